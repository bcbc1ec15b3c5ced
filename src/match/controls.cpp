#include "match/match.h"

namespace zerk {

void playerFrame(Player&) {}
void fireWeapon(WeaponDef&, Worm&, Projectile*&) {}

}  // namespace zerk
