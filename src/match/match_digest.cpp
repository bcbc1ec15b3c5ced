/*
 * Folds the state of a match into one 64-bit number, so two runs can be compared without holding
 * both worlds. Level size and cells go in first, then the players in slot order with their
 * inventories, then projectiles, particles and crates in list order. The hash depends on the order
 * of its input, so moving a field or a list changes the digest of an unchanged match. One entry
 * point reads the bound level and fight, the other the World it is given.
 */
#include "match/match_digest.h"

#include <cstring>

#include "match/match.h"
#include "match/world.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {


// The live match and a World are digested alike, from the same pieces.
static uint64_t digestOf(const BoundedArray2D<uint8_t>& cells, const BoundedArray<Player>& players,
                         const Projectile* projectiles, const Particle* particles, const WeaponDef* bonusCrates) {
    DigestHash h;
    h.i(cells.rows);
    h.i(cells.columns);
    if (cells.cells) h.bytes(cells.cells, size_t(cells.rows) * size_t(cells.columns));

    for (int32_t slot = 0; slot < players.size(); ++slot) {
        const Player& p = players.at(slot);
        const Worm& w = p.worm;
        // Floats go in as raw bytes, so the smallest rounding difference shows, and 0.0 and -0.0
        // hash differently though they compare equal.
        h.f(w.x), h.f(w.y), h.f(w.velX), h.f(w.velY), h.f(w.health), h.f(w.aimAngle), h.f(w.burn);
        h.i(w.inPlay), h.i(w.facing), h.i(w.weaponSlot), h.i(w.character), h.i(w.stamped);
        h.f(w.rope.hook.x), h.f(w.rope.hook.y), h.i(w.rope.ropeTicks), h.i(w.rope.segmentCount);
        h.i(p.kills), h.i(p.deaths), h.i(p.lives), h.f(p.damageDealt), h.f(p.damageTaken);
        for (int32_t k = 0; k < w.inventory.size(); ++k) {
            h.s(w.inventory.at(k).name);
            h.i(w.inventory.at(k).ammo);
        }
    }
    for (const Projectile* p = projectiles; p; p = p->next) {
        h.f(p->x), h.f(p->y), h.f(p->vx), h.f(p->vy);
        h.i(p->age), h.i(p->owner);
        h.s(p->name);
    }
    for (const Particle* p = particles; p; p = p->next) {
        h.f(p->x), h.f(p->y), h.f(p->velX), h.f(p->velY);
        h.i(p->age), h.i(p->flags);
    }
    for (const WeaponDef* c = bonusCrates; c; c = c->nextCrate) {
        h.f(c->crateX), h.f(c->crateY), h.f(c->crateVelX), h.f(c->crateVelY);
        h.i(c->crateLife), h.i(c->ammo);
        h.s(c->name);
    }
    return h.value;
}

uint64_t matchDigest() { return digestOf(boundLevel.cells, boundFight.players, boundFight.projectiles, boundLevel.particles, bonusCrates); }

uint64_t matchDigest(const World& world) {
    return digestOf(world.level.cells, world.fight.players, world.fight.projectiles, world.level.particles, world.bonusCrates);
}

}  // namespace zerk
