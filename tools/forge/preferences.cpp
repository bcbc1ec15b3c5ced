#include "forge.h"

namespace forge {

bool forgePreferences(const std::string&) { return true; }

}  // namespace forge
