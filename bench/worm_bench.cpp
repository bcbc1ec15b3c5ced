// The cost of one worm's physics step and of a long rope's update.
#include <benchmark/benchmark.h>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {
namespace {

// Builds a level whose floor fills rows 0 to 99, so row 100 is the first open one. Settings and
// the random seed are reset too, so that the benchmarks do not depend on their order.
void freshLevel() {
    boundLevel.cells.resize(0, 0);
    boundLevel.cells.resize(1024, 1024);
    for (int32_t x = 0; x < 1024; ++x)
        for (int32_t y = 0; y < 100; ++y) setCell(boundLevel, x, y, Dirt);
    settings = GameSettings{};
    seedRandom(boundLevel.random, 1);
}

// Replaces player 0 as a whole, so no speed or rope stays from an earlier benchmark. The reference
// points into the shared players array and holds only while that array is kept.
Worm& placedWorm(float x, float y) {
    boundFight.players.at(0) = Player{};
    Worm& w = boundFight.players.at(0).worm;
    w.index = 0;
    w.inPlay = 1;
    w.health = 100.0f;
    w.x = x;
    w.y = y;
    w.backdrop.resize(18, 18);
    w.stamped = true;
    return w;
}

void BM_WormStepResting(benchmark::State& state) {
    freshLevel();
    Worm& w = placedWorm(500.0f, 100.0f);
    for (auto _ : state) {
        wormStep(programWorld, w);
        // Health is restored so that harm cannot add up over the many passes.
        w.health = 100.0f;
    }
    freeAllParticles(boundLevel);
}
BENCHMARK(BM_WormStepResting);

// A worm thrown about at speed: one sub-step per cell of travel.
void BM_WormStepFlying(benchmark::State& state) {
    freshLevel();
    Worm& w = placedWorm(500.0f, 500.0f);
    for (auto _ : state) {
        // Without this reset the worm would fly on and end up resting. The speed of (9, 6) is
        // about 10.8 cells a tick.
        w.x = 500.0f;
        w.y = 500.0f;
        w.velX = 9.0f;
        w.velY = 6.0f;
        // The previous speed is matched to the new one, so that the reset does not look like a
        // sudden change of speed.
        w.prevVelX = w.velX;
        w.prevVelY = w.velY;
        wormStep(programWorld, w);
        w.health = 100.0f;
    }
    freeAllParticles(boundLevel);
}
BENCHMARK(BM_WormStepFlying);

// A rope of a few hundred segments hooked into the level's ceiling.
void BM_RopeUpdateLong(benchmark::State& state) {
    freshLevel();
    for (int32_t x = 0; x < 1024; ++x)
        for (int32_t y = 1000; y < 1024; ++y) setCell(boundLevel, x, y, Rock);
    Worm& w = placedWorm(500.0f, 300.0f);
    Rope& rope = w.rope;
    rope.hook = RopeSegment{};
    // Row 1000 is the lowest rock row, so the hook sits just inside the ceiling. Column 509 is the
    // middle of the 18-wide worm at 500.
    rope.hook.x = 509.0f;
    rope.hook.y = 1000.5f;
    rope.hook.fixed = true;
    rope.ropeTicks = 10;
    int32_t n = int32_t(state.range(0));
    for (int32_t i = 1; i <= n; ++i) {
        RopeSegment* s = new RopeSegment();
        s->x = 509.0f;
        // The rope always spans 690 cells and ends at y 310.5, near the worm: 115 segments are 6
        // cells apart, 300 are 2.3.
        s->y = 1000.5f - float(i) * (690.0f / float(n));
        // Both links are set before lastNode moves on, or the new segment would be linked to
        // itself.
        s->previous = rope.lastNode;
        rope.lastNode->next = s;
        rope.lastNode = s;
        rope.segmentCount += 1;
    }
    for (auto _ : state) {
        rope.ropeTicks = 10;
        ropeUpdate(programWorld, rope, w);
        // The rope's pull must not build up in the worm's speed between passes.
        w.velX = w.velY = 0.0f;
    }
    state.counters["segments"] = float(rope.segmentCount);
    freeSegments(rope);
}
BENCHMARK(BM_RopeUpdateLong)->Arg(115)->Arg(300);

}  // namespace
}  // namespace zerk
