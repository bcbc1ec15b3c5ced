// Replays: how fast one plays headless, what a jump costs, and what recording adds to a
// tick. An eight-worm match of the default map, recorded from its New Game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "app/startup.h"
#include "bench_match.h"
#include "match/match.h"
#include "match/replay_match.h"
#include "setup/map_choice.h"
#include "setup/replays.h"
#include "shell/textures.h"
#include "match/world.h"
#include "setup/user_settings.h"

namespace zerk {
namespace {

using bench::quantile;

bool enterGameFolder(benchmark::State& state) {
    if (!bench::enterGameFolder(state)) return false;
    uint32_t texture = 0;
    if (!loadBmpTexture(texture, gamePath("pictures\\weapons\\pistol.bmp"))) {
        state.SkipWithError("the game data cannot be loaded without a window");
        return false;
    }
    return true;
}

// The eight-worm match of the other benchmarks, its start and ticks kept as a replay.
Replay recordEightWormMatch(int32_t ticks) {
    runStartup();
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        boundFight.players.at(i).worm.inPlay = 1;
        boundFight.players.at(i).aiControlled = 1;
        boundFight.players.at(i).team = i;
    }
    settings.gameType = 0;
    rebuildTeamRoster(programWorld);
    Replay r;
    captureReplayStart(programWorld, r.start, chosenMapList());
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    matchStarted = true;
    if (GameState == 3) openMap(programWorld, chosenMapList(), 6);
    clearAllKeys();
    for (int32_t t = 0; t < ticks; ++t) {
        r.ticks.push_back(readTickInput(programWorld));
        matchUpdate(programWorld);
    }
    return r;
}

constexpr int32_t thirtyMinutes = 30 * 60 * 107;

void BM_ReplayHeadless(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    const int32_t ticks = 20000;
    Replay r = recordEightWormMatch(ticks);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        startReplayMatch(programWorld, r.start, userSettings.safeSpawns, userSettings.computerSkill);
        for (int32_t t = 0; t < ticks; ++t) stepReplayTick(programWorld, r.ticks[size_t(t)]);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perSecond = double(ticks) * double(state.iterations()) / seconds;
    state.counters["ticks_per_s"] = perSecond;
    state.counters["thirty_minutes_s"] = double(thirtyMinutes) / perSecond;
    state.counters["frame_ratio_per_tick"] = 1.0 / perSecond / 0.015;
}
BENCHMARK(BM_ReplayHeadless)->Iterations(3)->Unit(benchmark::kSecond);

// A jump to a random point: the nearest kept point before it restored, and the ticks from
// there played. The only point kept today is the start, so the figure grows with the
// target; it is measured on three minutes and the thirty-minute figure follows from it.
void BM_ReplaySeek(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    const int32_t ticks = 3 * 60 * 107;
    Replay r = recordEightWormMatch(ticks);
    beginWatching(r);
    std::mt19937 pick(7);
    std::vector<float> ms, perTick;
    for (auto _ : state) {
        int32_t target = int32_t(pick() % uint32_t(ticks));
        seekWatched(0);
        auto start = std::chrono::steady_clock::now();
        seekWatched(target);
        float took = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms.push_back(took);
        if (target > 1000) perTick.push_back(took / float(target));
    }
    state.counters["median_ms"] = quantile(ms, 0.5);
    state.counters["p99_ms"] = quantile(ms, 0.99);
    // Uniform targets in thirty minutes: the median is at fifteen, the 99th percentile near
    // the end.
    float tickMs = quantile(perTick, 0.5);
    state.counters["thirty_min_median_ms"] = tickMs * float(thirtyMinutes) * 0.5f;
    state.counters["thirty_min_p99_ms"] = tickMs * float(thirtyMinutes) * 0.99f;
}
BENCHMARK(BM_ReplaySeek)->Iterations(20)->Unit(benchmark::kMillisecond);

// What the frame adds to a match tick while recording: the controls read, kept, and every
// 214 ticks compressed and appended to the file.
void BM_RecordingPerTick(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    bench::startEightWormMatch();
    ReplayStart start;
    captureReplayStart(programWorld, start, chosenMapList());
    std::string path = "/dev/null";
    ReplayRecorder rec;
    beginRecording(rec, path, start);
    std::vector<float> micros;
    micros.reserve(size_t(state.max_iterations));
    int32_t t = 0;
    for (auto _ : state) {
        // Keys change now and then, as a human's do.
        TickInput in;
        in.controls[0] = uint16_t((t / 13) & 1023);
        in.controls[1] = uint16_t((t / 29) & 1023);
        ++t;
        auto begin = std::chrono::steady_clock::now();
        readTickInput(programWorld);
        recordTick(rec, in);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    }
    double sum = 0;
    for (float m : micros) sum += m;
    state.counters["mean_us"] = sum / double(micros.size());
    state.counters["p99_us"] = quantile(micros, 0.99);
    state.counters["max_us"] = quantile(micros, 1.0);
    state.counters["mean_frame_ratio"] = sum / double(micros.size()) / 15000.0;
}
BENCHMARK(BM_RecordingPerTick)->Iterations(21400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
