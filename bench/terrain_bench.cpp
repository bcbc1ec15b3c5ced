// The level's costs: the first map load, craters of two sizes in solid dirt, and one
// tick of many particles in flight or coming to rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>

#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

// Sets every cell of both grids to one type. The fills write 1024 * 1024 bytes straight into the
// storage, so the resizes must come first and the sizes must agree.
void freshLevel(uint8_t fill) {
    boundLevel.mapSize = 1024;
    boundLevel.cells.resize(1024, 1024);
    boundLevel.loadedCells.resize(1024, 1024);
    std::memset(boundLevel.cells.cells, fill, 1024 * 1024);
    std::memset(boundLevel.loadedCells.cells, fill, 1024 * 1024);
    prepareTerrainImages(boundLevel);
    // The worms go far outside the 0 to 1023 range, so that none is near the craters or the
    // particles being timed.
    for (int32_t slot = 0; slot < 8; ++slot) {
        boundFight.players.at(slot).worm.x = -5000.0f;
        boundFight.players.at(slot).worm.y = -5000.0f;
    }
}

void FirstMapLoad(benchmark::State& state) {
    char here[4096];
    // The folder is remembered before it is changed, because benchmarks that run later in this
    // process share it.
    if (!getcwd(here, sizeof here) || chdir(ZERK_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying both grids outside the timed part makes each pass begin without the cells of
        // the pass before.
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
        state.ResumeTiming();
        loadMap(boundLevel, "maps\\which map.txt");
    }
    if (chdir(here) != 0) state.SkipWithError("could not return");
}
BENCHMARK(FirstMapLoad)->Unit(benchmark::kMillisecond);

void DigInSolidDirt(benchmark::State& state) {
    const int32_t radius = int32_t(state.range(0));
    freshLevel(Dirt);
    settings.dirtRecycling = 3;
    for (auto _ : state) {
        state.PauseTiming();
        // Without the refill, every pass after the first would dig in its own old crater.
        // Particles left by the last pass go too, so they do not pile up.
        std::memset(boundLevel.cells.cells, Dirt, 1024 * 1024);
        freeAllParticles(boundLevel);
        state.ResumeTiming();
        // The worm centres are gathered inside the timed part and count towards the crater's cost.
        digCircle(boundLevel, livingWormCentres(boundFight), 512, 512, radius);
    }
    // Passes clean up only at their start, so the last one's particles are still here.
    freeAllParticles(boundLevel);
}
BENCHMARK(DigInSolidDirt)->Arg(16)->Arg(60)->Unit(benchmark::kMicrosecond);

// 10 000 particles spread over the level; airborne ones fly in open space, settling
// ones sit inside a dirt floor and come to rest on it in this tick.
void ParticleTick(benchmark::State& state) {
    const bool settling = state.range(0) != 0;
    freshLevel(Empty);
    for (auto _ : state) {
        state.PauseTiming();
        freeAllParticles(boundLevel);
        if (settling) {
            std::memset(boundLevel.cells.cells, Empty, 1024 * 1024);
            // The floor's top row is 100, and settling particles start at 100.5 moving down, so
            // they are already in it. Their columns, 30 to 989, lie within the floor's 20 to 1003.
            for (int32_t x = 20; x < 1004; ++x)
                for (int32_t y = 20; y <= 100; ++y) setCell(boundLevel, x, y, Dirt);
        }
        seedRandom(boundLevel.random, 5);
        for (int32_t k = 0; k < 10000; ++k) {
            Particle* p = new Particle;
            // Each row holds 960 particles one cell apart. Airborne rows are 60 apart: particle
            // 9999 is in row 10, at y 800.5, still inside the level.
            p->x = 30.5f + float(k % 960);
            p->y = settling ? 100.5f : 200.5f + float(k / 960) * 60.0f;
            p->velX = settling ? 0.0f : 0.5f;
            p->velY = settling ? -1.0f : 0.2f;
            p->flags = Alive | Settles | (k % 4 == 0 ? Chunk : 0);
            p->next = boundLevel.particles;
            boundLevel.particles = p;
        }
        state.ResumeTiming();
        // The walk reads next after each update, so dead particles are unlinked only once it is
        // over.
        for (Particle* p = boundLevel.particles; p; p = p->next) updateParticle(boundLevel, *p);
        removeDeadParticles(boundLevel);
    }
    freeAllParticles(boundLevel);
}
BENCHMARK(ParticleTick)->Arg(0)->Arg(1)->ArgNames({"settling"})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
