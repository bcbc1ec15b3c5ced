#include <cstring>


#include "match/match.h"
#include "match/match_digest.h"
#include "match/world.h"
#include "sim.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace sim {

namespace {

// 64-bit FNV-1a: simple, and the same on every machine for the same bytes.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void f(float v) { bytes(&v, sizeof v); }
    void i(int64_t v) { bytes(&v, sizeof v); }
    void s(const std::string& v) {
        i(int64_t(v.size()));
        bytes(v.data(), v.size());
    }
};

}  // namespace

uint64_t matchDigest(const zerk::World& world) { return zerk::matchDigest(world); }

uint64_t traceStep(uint64_t trace, const zerk::World& world) {
    using namespace zerk;
    Hash h;
    h.i(int64_t(trace));
    h.i(world.matchTick);
    h.i(world.randomState);
    for (int32_t slot = 0; slot < world.players.size(); ++slot) {
        const Worm& w = world.players.at(slot).worm;
        h.f(w.x), h.f(w.y), h.f(w.velX), h.f(w.velY), h.f(w.health);
        h.i(w.inPlay), h.i(w.weaponSlot), h.f(w.rope.hook.x), h.f(w.rope.hook.y);
    }
    int64_t count = 0;
    for (const Projectile* p = world.projectiles; p; p = p->next) ++count;
    h.i(count);
    count = 0;
    for (const Particle* p = world.particles; p; p = p->next) ++count;
    h.i(count);
    count = 0;
    for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) ++count;
    h.i(count);
    h.i(world.floatingMessages.size());
    return h.value;
}

}  // namespace sim
