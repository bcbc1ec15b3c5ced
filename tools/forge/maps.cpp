#include "forge.h"

namespace forge {

bool forgeMaps(const std::string&) { return true; }

}  // namespace forge
