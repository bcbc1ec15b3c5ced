#include "weapons/projectiles.h"

namespace zerk {

Projectile* projectiles = nullptr;

Projectile* launchProjectile(Worm&, const WeaponDef&, Projectile* next) { return next; }
void updateProjectile(Projectile&, BoundedArray<Player>&, Projectile*&) {}
void spawnChild(Projectile&, Projectile*&) {}
void removeDeadProjectiles() {}
void freeAllProjectiles() {}

}  // namespace zerk
