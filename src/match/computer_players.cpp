#include "match/match.h"

namespace zerk {

void aiDecide(Player&) {}
void aiFight(Player&, int32_t) {}
bool aiSeekBonus(Player&) { return false; }
float weaponScore(const WeaponDef&, float) { return 0; }

}  // namespace zerk
