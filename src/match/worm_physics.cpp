#include "match/match.h"

namespace zerk {

uint8_t groundUnder(const Worm&, int32_t) { return 0; }
uint8_t ceilingOver(const Worm&, int32_t) { return 0; }
uint8_t wallLeft(const Worm&, int32_t) { return 0; }
uint8_t wallRight(const Worm&, int32_t) { return 0; }
void wormStep(Worm&) {}
void unstampWorm(Worm&) {}

}  // namespace zerk
