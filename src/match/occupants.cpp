// What the level must know of the worms and crates standing in it (see Occupants in
// terrain/terrain.h).
#include "match/match.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "weapons/player.h"
#include "match/world.h"

namespace zerk {

static bool nearAWorm(const World& world, float cx, float cy) {
    for (int32_t slot = 0; slot < 8; ++slot) {
        const Worm& w = world.fight.players.at(slot).worm;
        if (distance(cx, cy, w.x + 9.0f, w.y + 9.0f) < 27.0f) return true;
    }
    return false;
}

static bool nearACrate(const World& world, float cx, float cy) {
    for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate)
        if (distance(cx, cy, c->crateX, c->crateY) < 15.0f) return true;
    return false;
}

bool blocksRegrowth(const void* match, float x, float y) {
    const World& world = *static_cast<const World*>(match);
    return nearAWorm(world, x, y) || nearACrate(world, x, y);
}

}  // namespace zerk
