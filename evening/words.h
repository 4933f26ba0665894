// What the evening library says of a log, in the words of the C++ front end (the window):
// the lines it skipped and how the session goes on, a sentence each. The page words the
// same codes in its own terms (web/site/evening.js).
#pragma once

#include <string>

#include "evening/evening.h"

namespace quendrel {

std::string Worded(const EveningFact& fact);

}  // namespace quendrel
