#include "view/view.h"

namespace zerk {

BoundedArray<Rgb> teamColours(8);
BoundedArray<int32_t> flameOffsetX(16);
BoundedArray<int32_t> flameOffsetY(16);

void drawGameView() {}
void updateCamera(Worm&) {}
float wormScreenX(const Worm&) { return 0; }
float wormScreenY(const Worm&) { return 0; }

}  // namespace zerk
