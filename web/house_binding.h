// The house tables of the web module: a set read by quendrel_tables_read, held by a
// handle that JavaScript keeps until it frees it; the session binding takes the set
// from the handle for session({ tables }).
#pragma once

#include <memory>

#include "house/house_tables.h"

namespace quendrel {

struct HouseHandle {
  std::shared_ptr<const house::TableSet> tables;
};

// The set a handle holds (a session given it keeps it alive after the handle is freed).
inline std::shared_ptr<const house::TableSet> TablesOf(const HouseHandle* handle) {
  return handle != nullptr ? handle->tables : nullptr;
}

}  // namespace quendrel
