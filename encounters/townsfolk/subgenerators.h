// The townsperson kinds. Each fills the caller's target string with one complete
// description and writes no line: whatever the string held is discarded, the result
// ends with a full stop and no trailing space, and EncounterRoll is neither read nor
// changed. Only nondescript also leaves its description in EncounterText.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

void nondescript(Desk& desk, std::string& target);
void madman(Desk& desk, std::string& target);
void Drunk(Desk& desk, std::string& target);  // also told by peasants, sailors and the deity
void peasant(Desk& desk, std::string& target);
void sailor(Desk& desk, std::string& target);
void hag(Desk& desk, std::string& target);
void rumormonger(Desk& desk, std::string& target);
void merchant(Desk& desk, std::string& target);
void prophet(Desk& desk, std::string& target);  // also told by the holy man
void holyman(Desk& desk, std::string& target);

}  // namespace quendrel
