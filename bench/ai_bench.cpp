// The computer players' decision: eight of them deciding once per tick through a real
// match on the default map. Each tick the eight decisions are timed on their own, then
// the tick runs (and decides again, as it always does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

void BM_EightComputerDecisionsPerTick(benchmark::State& state) {
    if (!bench::enterGameFolder(state)) return;
    bench::startEightWormMatch();
    for (int32_t t = 0; t < 500; ++t) stepBound(TickInput{});

    std::vector<float> micros;
    micros.reserve(20000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            Player& p = boundFight.players.at(i);
            if (p.worm.inPlay && p.worm.health > 0.0f) aiDecide(programWorld, p);
        }
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
        clearAllKeys();
        stepBound(TickInput{});
    }
    state.counters["median_us"] = bench::quantile(micros, 0.5);
    state.counters["p99_us"] = bench::quantile(micros, 0.99);
}
BENCHMARK(BM_EightComputerDecisionsPerTick)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
