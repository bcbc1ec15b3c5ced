// Everything a weapon shoots, flying through the level, and the explosion animations.
#pragma once
#include <cstdint>

#include "shell/bounded_array.h"
#include "weapons/weapon_defs.h"

namespace zerk {

struct Worm;
struct Player;

extern Projectile* projectiles;  // newest first

Projectile* launchProjectile(Worm& worm, const WeaponDef& weapon, Projectile* next);
void updateProjectile(Projectile& p, BoundedArray<Player>& players, Projectile*& list);
void spawnChild(Projectile& parent, Projectile*& list);
void removeDeadProjectiles();
void freeAllProjectiles();
inline bool isDead(const Projectile& p) { return p.age > p.lifetime; }

struct Explosion {
    float x = 0, y = 0;
    float size = 0;
    int32_t frame = 1;
};

extern BoundedArray<Explosion> explosions;  // growth policy 4

void addExplosion(float x, float y, float size);
void removeFinishedExplosions();

}  // namespace zerk
