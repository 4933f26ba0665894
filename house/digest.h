// SHA-256 of a text, as lowercase hex: the name a house file goes by in the records, so
// that an evening resumes only with the very tables it was rolled with.
#pragma once

#include <string>
#include <string_view>

namespace quendrel::house {

std::string Sha256Hex(std::string_view bytes);

}  // namespace quendrel::house
