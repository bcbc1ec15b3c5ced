#include "forge.h"

namespace forge {

bool forgeCharacters(const std::string&) { return true; }

}  // namespace forge
