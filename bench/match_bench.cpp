// One match tick with eight computer worms fighting on the default map, and the start-up
// sequence up to the setup menu; both headless, on the data the forge writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_match.h"
#include "match/match.h"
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

void BM_MatchTickEightWorms(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    for (int32_t t = 0; t < 500; ++t) matchUpdate();  // everybody spawned and fighting

    std::vector<float> micros;
    micros.reserve(20000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        matchUpdate();
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
    }
    state.counters["median_us"] = quantile(micros, 0.5);
    state.counters["p99_us"] = quantile(micros, 0.99);
    state.counters["match_over"] = GameState == 6 ? 0 : 1;
}
BENCHMARK(BM_MatchTickEightWorms)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_StartupToSetupMenu(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        // A level that was never loaded, so that the map is read as on a real start.
        terrain.cells = BoundedArray2D<uint8_t>();
        terrain.loadedCells = BoundedArray2D<uint8_t>();
        state.ResumeTiming();
        runStartup();
        benchmark::DoNotOptimize(GameState);
    }
}
BENCHMARK(BM_StartupToSetupMenu)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerk
