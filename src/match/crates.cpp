#include "match/match.h"

namespace zerk {

WeaponDef* bonusCrates = nullptr;
int32_t bonusCount = 0;

void dropRandomCrate() {}
void crateUpdate(WeaponDef&, BoundedArray<Player>&) {}
uint8_t crateProbe(const WeaponDef&, int32_t, int32_t) { return 0; }
void addCrate(const WeaponDef&) {}
void removeDeadCrates() {}
void freeAllCrates() {}

}  // namespace zerk
