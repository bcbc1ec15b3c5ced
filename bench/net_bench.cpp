// What online play costs a frame on top of the tick: keeping a snapshot of every tick,
// the deepest rollback (the World put back eight ticks and stepped to the present again),
// and the hash machines compare. Figures as a share of the 15 ms frame.
#include <chrono>
#include <memory>

#include "bench_match.h"
#include "match/world.h"
#include "net/session.h"

namespace zerk {
namespace {

using namespace bench;

float shareOfFrame(float micros) { return micros / 15000.0f * 100.0f; }

// Two machines' sessions in one process, the remote controls always late: every frame
// of the timed one steps a tick and goes back the whole window.
void BM_NetDeepestRollbackEightWorms(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    for (int32_t i = 0; i < 2; ++i) boundFight.players.at(i).aiControlled = 0;
    World start;
    swapWorld(start);
    const TickInput idle;
    for (int32_t t = 0; t < 800; ++t) step(start, idle);
    start.matchTick = 0;

    NetSetup setup;
    setup.machines = 2;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
    NetSession s;
    std::string error;
    if (!startSession(s, setup, start, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> micros, hashMicros;
    uint16_t remote = 0;
    for (auto _ : state) {
        // The remote controls of the tick a window ago arrive, different from the
        // prediction.
        int32_t late = s.tick - rollbackWindow + 1;
        if (late >= 1) {
            NetPacket p;
            p.kind = NetInputs;
            p.blockCount = 1;
            p.blocks[0].slot = 1, p.blocks[0].firstTick = late, p.blocks[0].count = 1;
            remote = uint16_t((remote + 37) & netControlBits);
            p.blocks[0].controls[0] = remote;
            std::vector<uint8_t> bytes = encodePacket(p);
            receivePacket(s, 1, bytes.data(), bytes.size());
        }
        s.localControls[0] = uint16_t(s.tick / 20 * 7 & netControlBits);
        auto begin = std::chrono::steady_clock::now();
        advanceSession(s);
        auto end = std::chrono::steady_clock::now();
        s.outbox.clear();
        micros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    }
    for (int32_t i = 0; i < 50; ++i) {
        auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(checkHash(s.world));
        auto end = std::chrono::steady_clock::now();
        hashMicros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    }
    state.counters["rollbacks"] = float(s.stats.rollbackDepths.size());
    state.counters["frame_median_pct"] = shareOfFrame(quantile(micros, 0.5));
    state.counters["frame_p99_pct"] = shareOfFrame(quantile(micros, 0.99));
    state.counters["hash_median_pct"] = shareOfFrame(quantile(hashMicros, 0.5));
}
BENCHMARK(BM_NetDeepestRollbackEightWorms)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A machine that came back: the host's controls of the match so far are all there, and
// each frame steps as many ticks as a frame of catching up may (netRejoinCatchUp and one).
void BM_NetComingBackCatchUpFrame(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    for (int32_t i = 0; i < 2; ++i) boundFight.players.at(i).aiControlled = 0;
    World start;
    swapWorld(start);
    NetSetup setup;
    setup.machines = 2;
    setup.machine = 1;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
    setup.leftAt[1] = 1;  // its player the computer's from the start
    NetSession s;
    std::string error;
    if (!startSession(s, setup, start, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int32_t known = 40000;
    for (int32_t first = 1; first <= known; first += netMostBlockTicks) {
        NetPacket p;
        p.kind = NetInputs;
        p.tick = known;
        p.blockCount = 1;
        p.blocks[0].slot = 0, p.blocks[0].firstTick = first, p.blocks[0].count = uint8_t(netMostBlockTicks);
        for (int32_t i = 0; i < netMostBlockTicks; ++i) p.blocks[0].controls[i] = uint16_t((first + i) / 40 * 13 & netControlBits);
        std::vector<uint8_t> bytes = encodePacket(p);
        receivePacket(s, 0, bytes.data(), bytes.size());
    }
    std::vector<float> micros;
    int32_t firstTick = s.tick;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        advanceSession(s);
        auto end = std::chrono::steady_clock::now();
        s.outbox.clear();
        micros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    }
    float total = 0;
    for (float m : micros) total += m;
    state.counters["ticks_a_frame"] = float(s.tick - firstTick) / float(micros.size());
    state.counters["frame_median_pct"] = shareOfFrame(quantile(micros, 0.5));
    state.counters["frame_p99_pct"] = shareOfFrame(quantile(micros, 0.99));
    state.counters["catch_up_ticks_per_s"] = float(s.tick - firstTick) / (total / 1e6f);
}
BENCHMARK(BM_NetComingBackCatchUpFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
