#include "forge.h"

namespace forge {

bool forgeFont(const std::string&) { return true; }

}  // namespace forge
