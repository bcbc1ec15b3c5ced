#include "forge.h"

namespace forge {

bool forgePictures(const std::string&) { return true; }

}  // namespace forge
