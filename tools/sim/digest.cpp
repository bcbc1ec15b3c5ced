/*
 * Reduces the state of a match to a single number, so that equal runs give equal values.
 * matchDigest hands over the game's own hash, while traceStep hashes a smaller selection of the
 * world on top of an earlier trace.
 */
#include <cstring>


#include "match/match.h"
#include "match/match_digest.h"
#include "match/world.h"
#include "sim.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace sim {

uint64_t matchDigest(const zerk::World& world) { return zerk::matchDigest(world); }

uint64_t traceStep(uint64_t trace, const zerk::World& world) {
    using namespace zerk;
    zerk::DigestHash h;
    // Chains the steps: pass each result into the next call, and a difference carries forward.
    h.i(int64_t(trace));
    h.i(world.matchTick);
    h.i(world.level.random);
    for (int32_t slot = 0; slot < world.fight.players.size(); ++slot) {
        const Worm& w = world.fight.players.at(slot).worm;
        h.f(w.x), h.f(w.y), h.f(w.velX), h.f(w.velY), h.f(w.health);
        h.i(w.inPlay), h.i(w.weaponSlot), h.f(w.rope.hook.x), h.f(w.rope.hook.y);
    }
    // Lists contribute only their lengths, not their contents.
    int64_t count = 0;
    for (const Projectile* p = world.fight.projectiles; p; p = p->next) ++count;
    h.i(count);
    count = 0;
    for (const Particle* p = world.level.particles; p; p = p->next) ++count;
    h.i(count);
    count = 0;
    for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) ++count;
    h.i(count);
    h.i(world.floatingMessages.size());
    return h.value;
}

}  // namespace sim
