// What the roller's --dice wants, in the words the roller and the web module say it.
#pragma once

namespace quendrel {

// What --dice wants, as the message for a script left empty says.
inline constexpr char kDiceWanted[] = "die faces separated by commas, such as 45,6,2";

}  // namespace quendrel
