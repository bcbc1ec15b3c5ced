// What the level must know of the worms and crates standing in it (see Occupants in
// terrain/terrain.h).
#include "match/match.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "weapons/player.h"

namespace zerk {

// Living worms in play keep their surroundings free: dirt never buries them.
static int32_t livingWormCentres(float centreX[8], float centreY[8]) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < 8; ++slot) {
        const Worm& w = boundFight.players.at(slot).worm;
        if (!w.inPlay || !(w.health > 1.0f)) continue;
        centreX[count] = w.x + 9.0f;
        centreY[count] = w.y + 9.0f;
        count += 1;
    }
    return count;
}

static bool nearAWorm(float cx, float cy) {
    for (int32_t slot = 0; slot < 8; ++slot) {
        const Worm& w = boundFight.players.at(slot).worm;
        if (distance(cx, cy, w.x + 9.0f, w.y + 9.0f) < 27.0f) return true;
    }
    return false;
}

static bool nearACrate(float cx, float cy) {
    for (const WeaponDef* c = bonusCrates; c; c = c->nextCrate)
        if (distance(cx, cy, c->crateX, c->crateY) < 15.0f) return true;
    return false;
}

static bool blocksRegrowth(float x, float y) { return nearAWorm(x, y) || nearACrate(x, y); }

const Occupants occupants = {livingWormCentres, blocksRegrowth};

}  // namespace zerk
