// Everything a weapon shoots, flying through the level, and the explosion animations.
#pragma once
#include <cstdint>

#include "shell/bounded_array.h"
#include "weapons/weapon_defs.h"

namespace zerk {

struct Level;
struct Fight;
struct Worm;
struct Player;

// A fight's liveProjectileCount counts its projectiles, dead ones included until the sweep frees them. A chain whose stages
// multiply could otherwise fill memory within a few frames, so no projectile is made
// while maxLiveProjectiles exist: launchProjectile then returns next unchanged (no recoil,
// no random draws) and spawnChild makes nothing. Matches of the shipped arsenal peak well
// below a hundred; the bound keeps a tick of the worst data near the stress budget.
constexpr int32_t maxLiveProjectiles = 2000;

Projectile* launchProjectile(Level& level, Fight& fight, Worm& worm, const WeaponDef& weapon, Projectile* next);
void updateProjectile(Level& level, Fight& fight, Projectile& p, BoundedArray<Player>& players, Projectile*& list);
void spawnChild(Level& level, Fight& fight, Projectile& parent, Projectile*& list);
void removeDeadProjectiles(Fight& fight);
void freeAllProjectiles(Fight& fight);
inline bool isDead(const Projectile& p) { return p.age > p.lifetime; }
inline void markDead(Projectile& p) { p.age = p.lifetime + 1; }

// The craters blasts dig in one tick, counted as the squares around them (a radius r
// counts (2r + 1)^2 cells). A burst of thousands of pieces with wide craters would dig for
// seconds; a blast that would go beyond the budget digs nothing (and draws nothing) and
// still does the rest. Matches of the shipped weapons stay far below; the tick starts
// each at 0.
constexpr int64_t maxCraterAreaPerTick = 65536;

// The explosion of p where it stands: crater, damage, blood, burning, the animation and
// the next stage. p is dead afterwards.
void explodeProjectile(Level& level, Fight& fight, Projectile& p, BoundedArray<Player>& players, Projectile*& list);
// The size of one explosion of p, a draw from its size range; an inverted range
// (explosionSizeMax below explosionSizeMin) gives explosionSizeMin. One draw either way.
int32_t drawExplosionSize(Level& level, const ProjectileDef& p);
// Which stage of its weapon's chain p is a copy of (1 for the first); 1 when the weapon
// is unknown. Reads the weapon list only.
int32_t stageNumber(const Projectile& p);
// A launch speed in the stage's range; one draw.
float drawLaunchSpeed(Level& level, const ProjectileDef& p);
// The cell under a position, Empty far outside the level.
uint8_t cellUnder(const Level& level, float x, float y);

struct Explosion {
    float x = 0, y = 0;
    float size = 0;
    int32_t frame = 1;
};

inline BoundedArray<Explosion> explosionList() {
    BoundedArray<Explosion> list;
    list.growthPolicy = 4;
    return list;
}

// A burst of thousands of pieces would otherwise stack thousands of fireballs; beyond this
// many running animations a new one is not shown (the explosion itself still happens).
constexpr int32_t maxExplosions = 1000;
void addExplosion(Fight& fight, float x, float y, float size);
// An explosion's frame counts the ticks it has been going (1 in the tick it went off): each
// tick first ages the ones there are, then, last of all, sweeps those past the animation.
void ageExplosions(Fight& fight);
void removeFinishedExplosions(Fight& fight);

}  // namespace zerk
