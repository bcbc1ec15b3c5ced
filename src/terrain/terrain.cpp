#include "terrain/terrain.h"

namespace zerk {

Terrain terrain;

Rgb cellColour(uint8_t, Rgb previous) { return previous; }
bool isSolidLeftOf(float, float) { return false; }
bool isSolidRightOf(float, float) { return false; }
bool isSolidAbove(float, float) { return false; }
bool isSolidBelow(float, float) { return false; }
void refreshCellPixel(int32_t, int32_t, bool) {}
void uploadLevelBlock(int32_t, int32_t, int32_t, int32_t) {}
void uploadWholeLevel() {}

}  // namespace zerk
