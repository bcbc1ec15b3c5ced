// The computer players' decision: eight of them deciding once per tick through a real
// match on the default map. Each tick the eight decisions are timed on their own, then
// the tick runs (and decides again, as it always does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

uint32_t fixedClock() { return 7; }

float quantile(std::vector<float> v, double q) {
    size_t k = size_t(q * double(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

void BM_EightComputerDecisionsPerTick(benchmark::State& state) {
    if (chdir(ZERK_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return;
    }
    platformServices.clockMs = fixedClock;
    runStartup();
    for (int32_t i = 0; i < players.size(); ++i) {
        players.at(i).worm.inPlay = 1;
        players.at(i).aiControlled = 1;
        players.at(i).team = i;
    }
    settings.gameType = 0;
    rebuildTeamRoster();
    newGame();
    matchStarted = true;
    if (GameState == 3) loadMap(gamePath("maps\\which map.txt"), 6);
    clearAllKeys();
    for (int32_t t = 0; t < 500; ++t) matchUpdate();

    std::vector<float> micros;
    micros.reserve(20000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < players.size(); ++i) {
            Player& p = players.at(i);
            if (p.worm.inPlay && p.worm.health > 0.0f) aiDecide(p);
        }
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
        clearAllKeys();
        matchUpdate();
    }
    state.counters["median_us"] = quantile(micros, 0.5);
    state.counters["p99_us"] = quantile(micros, 0.99);
}
BENCHMARK(BM_EightComputerDecisionsPerTick)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
