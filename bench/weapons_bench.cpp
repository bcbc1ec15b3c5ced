// Projectile updates in a dug level and the explosion of a stage with many children.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {
namespace {

// Both corners are included, so y to y + 6 is seven rows. Coordinates go to setCell as they are,
// and callers here stay within 0 to 1023.
void fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t type) {
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) setCell(boundLevel, x, y, type);
}

// Dirt below 700 with rock seams, tunnels dug through it, a water pool, green-rock pillars
// and eight worms standing in the tunnels.
void buildDugLevel() {
    boundLevel.mapSize = 1024;
    // Going through size zero drops the cells of an earlier benchmark. This matters from row 700
    // up, where only the pillars, the worms and the rims of a few circles are written.
    boundLevel.cells.resize(0, 0);
    boundLevel.cells.resize(1024, 1024);
    fillBox(0, 0, 1023, 699, Dirt);
    // Seams start at rows 100, 250, 400 and 550.
    for (int32_t y = 100; y < 700; y += 150) fillBox(0, y, 1023, y + 6, Rock);
    for (int32_t k = 0; k < 60; ++k) {
        // The strides scatter the circles the same way on every run: k = 1 gives centre (203, 137)
        // and radius 13. Centres keep at least 30 columns and 40 rows from the low edges and the
        // radius is at most 26, so no circle leaves the level.
        int32_t cx = 30 + (k * 173) % 960, cy = 40 + (k * 97) % 640, r = 12 + k % 15;
        for (int32_t x = cx - r; x <= cx + r; ++x)
            for (int32_t y = cy - r; y <= cy + r; ++y)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) setCell(boundLevel, x, y, Empty);
    }
    // Later boxes overwrite earlier ones, so the pool also fills the tunnels that cross it.
    fillBox(300, 600, 700, 699, Water);
    for (int32_t x = 100; x < 1000; x += 200) fillBox(x, 700, x + 8, 900, GreenRock);
    settings = GameSettings{};
    boundFight.players = BoundedArray<Player>(8);
    for (int32_t i = 0; i < 8; ++i) {
        Player& p = boundFight.players.at(i);
        p.team = i;
        Worm& w = p.worm;
        w.index = i;
        w.inPlay = 1;
        // Health is huge next to the 1.0 damage of a mixedShot, so that hits do not remove worms
        // and change the work from pass to pass.
        w.health = 1.0e9f;
        w.x = float(60 + i * 120);
        w.y = float(720 + (i % 3) * 60);
        // Each worm is an 18 x 18 block of its own cell type. It comes after the pillars because
        // it may replace part of one: worm 2 at (300, 840) covers some of the pillar at columns
        // 300 to 308.
        fillBox(int32_t(w.x), int32_t(w.y), int32_t(w.x) + 17, int32_t(w.y) + 17, uint8_t(PlayerCell + i));
    }
}

// Five kinds: bullets, bouncing grenades, homing rockets, refracting darts, flames.
Projectile mixedShot(int32_t k) {
    // Everything follows from k, with no random draw. Shot 12, for instance, is of kind 2, belongs
    // to player 4 and leaves at 84 degrees with speed 7.
    Projectile p;
    p.airFriction = 0.99f;
    p.liquidFriction = 0.8f;
    // This is far more than the ten frames of a pass, so that shots do not run out of time while
    // being measured.
    p.lifetime = 1000000;
    p.owner = int16_t(k % 8);
    p.armed = 1;
    p.damage = 1.0f;
    float angle = float((k * 37) % 360);
    float speed = 2.0f + float(k % 7);
    switch (k % 5) {
        // The extra speed has to be added before vx and vy are worked out below.
        case 0: p.impactMode = 0; p.gravityFactor = 0.2f; speed += 6.0f; break;
        case 1: p.bounce = 0.6f; p.gravityFactor = -1.0f; p.greenRockBounce = 0.8f; break;
        case 2: p.acceleration = 0.05f; p.turnRate = 4.0f; break;
        case 3: p.surfaceRefraction = 1.0f; p.gravityFactor = -0.5f; p.bounce = 0.95f; break;
        default: p.burn = 0.5f; p.gravityFactor = 0.3f; p.airFriction = 0.95f; break;
    }
    // Start points lie between 20 and 999 and are not checked against the cells, so a shot may
    // begin inside solid ground.
    p.x = float(20 + (k * 131) % 980);
    p.y = float(20 + (k * 71) % 980);
    p.vx = speed * cosDeg(angle);
    p.vy = speed * sinDeg(angle);
    return p;
}

void BM_UpdateThousandMixedProjectiles(benchmark::State& state) {
    buildDugLevel();
    // Shots can change the level, so this copy of the finished one is put back before each pass.
    BoundedArray2D<uint8_t> level = boundLevel.cells;
    std::vector<Projectile> shots;
    for (int32_t k = 0; k < 1000; ++k) shots.push_back(mixedShot(k));
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        boundLevel.cells = level;
        freeAllProjectiles(boundFight);
        for (const Projectile& s : shots) {
            Projectile* p = new Projectile(s);
            // The list is linked by hand here, so the live count has to be raised by hand as well.
            boundFight.liveProjectileCount += 1;
            p->next = boundFight.projectiles;
            boundFight.projectiles = p;
        }
        seedRandom(boundLevel.random, 99);
        state.ResumeTiming();
        // Ten frames from the same start, so that shots settle into their kinds of motion.
        for (int32_t f = 0; f < 10; ++f) {
            // As the loop reads next after the update, dead shots are removed only when the whole
            // list has been walked.
            for (Projectile* p = boundFight.projectiles; p != nullptr; p = p->next) updateProjectile(boundLevel, boundFight, *p, boundFight.players, boundFight.projectiles);
            removeDeadProjectiles(boundFight);
            ++frames;
        }
        state.PauseTiming();
        // What the ten frames left behind is cleared untimed, so that it does not grow from pass
        // to pass.
        boundFight.explosions.resize(0);
        freeAllParticles(boundLevel);
        state.ResumeTiming();
    }
    // The reported time of a pass covers ten frames; this counter gives frames per second instead.
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    freeAllProjectiles(boundFight);
}
BENCHMARK(BM_UpdateThousandMixedProjectiles)->Unit(benchmark::kMicrosecond);

void BM_ChainExplosionOfTwoHundredChildren(benchmark::State& state) {
    buildDugLevel();
    ProjectileDef shard;
    shard.minSpeed = 1.0f;
    shard.maxSpeed = 4.0f;
    shard.spreadMean = 0.0f;
    shard.spreadDeviation = 60.0f;
    shard.randomReverse = 1;
    shard.lifetime = 40;
    shard.count = 200;
    Projectile parent;
    // The parent only points at shard, which lives on this function's stack. The children are
    // freed in every pass, before shard goes away.
    parent.subProjectile = &shard;
    parent.lifetime = 1000;
    parent.explosionSizeMin = 20;
    parent.explosionSizeMax = 30;
    for (auto _ : state) {
        // The explosion gets a copy it may change, so each pass starts from the same parent. The
        // point is on the left edge of the green-rock pillar at columns 500 to 508.
        Projectile p = parent;
        p.x = 500.0f;
        p.y = 800.0f;
        p.vx = 3.0f;
        explodeProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        state.PauseTiming();
        freeAllProjectiles(boundFight);
        boundFight.explosions.resize(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChainExplosionOfTwoHundredChildren)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
