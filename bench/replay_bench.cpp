// Replays: how fast one plays headless, what a jump in a thirty-minute one costs and what
// its snapshots take, and what recording adds to a tick. An eight-worm match of the
// default map, recorded from its New Game.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <random>
#include <vector>

#include "app/startup.h"
#include "bench_match.h"
#include "match/match.h"
#include "match/replay_match.h"
#include "match/snapshots.h"
#include "match/world.h"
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
    runStartup(programWorld);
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

// The thirty-minute replay of the seeking benchmarks: recorded once a run, as it takes
// a quarter of a minute.
const Replay& thirtyMinuteReplay() {
    static Replay r = recordEightWormMatch(thirtyMinutes);
    return r;
}

size_t heapInUse() { return mallinfo2().uordblks; }

// Watching the thirty-minute replay: the scout plays all of it in frames of 24 ticks (the
// screen's share), keeping its snapshots; then jumps to random points of the match, each
// from where the last one landed.
void BM_ReplaySeek(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    const Replay& r = thirtyMinuteReplay();
    size_t heapBefore = heapInUse();
    beginWatching(r);
    // The frames that kept a snapshot apart from those that only played.
    std::vector<float> frames, keeping;
    for (size_t n = 0; watchScouted() < thirtyMinutes && n < size_t(thirtyMinutes); ++n) {
        size_t before = watchSnapshots().snapshots.size() + watchSnapshots().dropped.size();
        auto start = std::chrono::steady_clock::now();
        scoutWatched(24);
        float took = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        bool kept = watchSnapshots().snapshots.size() + watchSnapshots().dropped.size() != before;
        (kept ? keeping : frames).push_back(took);
    }
    const SnapshotStore& store = watchSnapshots();
    state.counters["snapshots"] = double(store.snapshots.size());
    state.counters["snapshot_mb"] = double(snapshotBytes(store)) / 1048576.0;
    state.counters["heap_mb"] = double(heapInUse() - std::min(heapInUse(), heapBefore)) / 1048576.0;
    state.counters["scout_frame_median_ratio"] = quantile(frames, 0.5) / 15.0f;
    state.counters["scout_frame_p99_ratio"] = quantile(frames, 0.99) / 15.0f;
    state.counters["scout_frame_max_ratio"] = quantile(frames, 1.0) / 15.0f;
    state.counters["keeping_frame_median_ratio"] = quantile(keeping, 0.5) / 15.0f;
    state.counters["keeping_frame_max_ratio"] = quantile(keeping, 1.0) / 15.0f;

    std::mt19937 pick(7);
    std::vector<float> ms;
    for (auto _ : state) {
        int32_t target = int32_t(pick() % uint32_t(thirtyMinutes));
        auto start = std::chrono::steady_clock::now();
        seekWatched(target);
        ms.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = quantile(ms, 0.5);
    state.counters["p99_ms"] = quantile(ms, 0.99);
    state.counters["median_frame_ratio"] = quantile(ms, 0.5) / 15.0f;
    state.counters["p99_frame_ratio"] = quantile(ms, 0.99) / 15.0f;
}
BENCHMARK(BM_ReplaySeek)->Iterations(200)->Unit(benchmark::kMillisecond);

// Keeping one snapshot of the eight-worm match a minute in, into a store that already
// holds the one before (so its tiles are compared and shared), and restoring it.
void BM_SnapshotKeepAndRestore(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    bench::startEightWormMatch();
    for (int32_t t = 0; t < 60 * 107; ++t) matchUpdate(programWorld);
    World w = takeWorld();
    SnapshotStore store;
    std::vector<float> keep, restore;
    for (auto _ : state) {
        keepSnapshot(store, w);
        for (int32_t t = 0; t < 321; ++t) step(w, TickInput{});
        auto start = std::chrono::steady_clock::now();
        keepSnapshot(store, w);
        auto kept = std::chrono::steady_clock::now();
        restoreSnapshot(store, int32_t(store.snapshots.size()) - 1, w);
        auto restored = std::chrono::steady_clock::now();
        keep.push_back(std::chrono::duration<float, std::milli>(kept - start).count());
        restore.push_back(std::chrono::duration<float, std::milli>(restored - kept).count());
        clearSnapshots(store);
    }
    state.counters["keep_median_frame_ratio"] = quantile(keep, 0.5) / 15.0f;
    state.counters["keep_p99_frame_ratio"] = quantile(keep, 0.99) / 15.0f;
    state.counters["restore_median_frame_ratio"] = quantile(restore, 0.5) / 15.0f;
    state.counters["restore_p99_frame_ratio"] = quantile(restore, 0.99) / 15.0f;
}
BENCHMARK(BM_SnapshotKeepAndRestore)->Iterations(30)->Unit(benchmark::kMillisecond);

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
