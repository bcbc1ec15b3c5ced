#include "forge.h"

namespace forge {

bool forgeWeapons(const std::string&) { return true; }

}  // namespace forge
