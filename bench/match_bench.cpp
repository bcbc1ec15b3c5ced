// One match tick with eight computer worms fighting on the default map, and the start-up
// sequence up to the setup menu; both headless, on the data the forge writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "bench_match.h"
#include "match/match.h"
#include "match/world.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

using bench::quantile;
using bench::startEightWormMatch;

// The loaders end the program on a picture they cannot read; say so instead.
bool enterGameFolder(benchmark::State& state) {
    if (!bench::enterGameFolder(state)) return false;
    uint32_t texture = 0;
    if (!loadBmpTexture(texture, gamePath("pictures\\weapons\\pistol.bmp"))) {
        state.SkipWithError("the game data cannot be loaded without a window");
        return false;
    }
    return true;
}

// The tick as every caller runs it: one step of a World of its own.
void BM_MatchTickEightWorms(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    World world;
    swapWorld(world);
    const TickInput idle;
    for (int32_t t = 0; t < 500; ++t) step(world, idle);  // everybody spawned and fighting

    std::vector<float> micros;
    micros.reserve(20000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        step(world, idle);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
    }
    state.counters["median_us"] = quantile(micros, 0.5);
    state.counters["p99_us"] = quantile(micros, 0.99);
    state.counters["match_over"] = world.gameState == 6 ? 0 : 1;
    swapWorld(world);
}
BENCHMARK(BM_MatchTickEightWorms)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A snapshot of an eight-worm match in full fight (a copy of its World), and putting one
// back into a World that has moved on (an assignment): what replays and rollback pay.
void snapshotBenchmark(benchmark::State& state, bool restore) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    World world;
    swapWorld(world);
    const TickInput idle;
    for (int32_t t = 0; t < 800; ++t) step(world, idle);
    World snapshot = world;
    for (int32_t t = 0; t < 50; ++t) step(world, idle);

    std::vector<float> micros;
    for (auto _ : state) {
        // The copy is timed, its freeing is not.
        std::unique_ptr<World> copy;
        auto start = std::chrono::steady_clock::now();
        if (restore)
            world = snapshot;
        else
            copy.reset(new World(world));
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world.matchTick);
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
    }
    state.counters["median_us"] = quantile(micros, 0.5);
    state.counters["p99_us"] = quantile(micros, 0.99);
    swapWorld(world);
}
void BM_WorldSnapshotEightWorms(benchmark::State& state) { snapshotBenchmark(state, false); }
void BM_WorldRestoreEightWorms(benchmark::State& state) { snapshotBenchmark(state, true); }
BENCHMARK(BM_WorldSnapshotEightWorms)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldRestoreEightWorms)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_StartupToSetupMenu(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        // A level that was never loaded, so that the map is read as on a real start.
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        state.ResumeTiming();
        runStartup(programWorld);
        benchmark::DoNotOptimize(GameState);
    }
}
BENCHMARK(BM_StartupToSetupMenu)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerk
