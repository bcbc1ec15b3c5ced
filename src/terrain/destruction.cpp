#include "terrain/terrain.h"

namespace zerk {

void digCircle(int32_t, int32_t, int32_t) {}
void addDirtCircle(int32_t, int32_t, int32_t, bool) {}

}  // namespace zerk
