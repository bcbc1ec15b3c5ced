#include "terrain/terrain.h"

namespace zerk {

bool loadMap(const std::string&, int32_t) { return false; }
bool loadMapPicture(const std::string&, BoundedArray2D<Rgb>&) { return false; }
bool readBmpMapPicture(const std::string&, BoundedArray2D<Rgb>&) { return false; }
bool readTgaMapPicture(const std::string&, BoundedArray2D<Rgb>&) { return false; }
uint8_t classifyMapColour(int32_t, int32_t, int32_t) { return Empty; }

}  // namespace zerk
