#include "setup/settings.h"

namespace zerk {

std::string preferencesPath = "Zerk prefs";
void readPreferences() {}
void writePreferences() {}

}  // namespace zerk
