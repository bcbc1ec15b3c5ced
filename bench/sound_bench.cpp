// The sound system's share of a frame in the eight-worm fight: taking the tick's cues,
// placing them in the two views and starting them on the mixer (SDL's silent "dummy"
// driver, so the mixer really mixes). The tick itself is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench_match.h"
#include "match/match.h"
#include "match/world.h"
#include "platform/platform.h"
#include "shell/sound_cues.h"
#include "sound/audio_door.h"
#include "sound/sound.h"
#include "view/view.h"

namespace zerk {
namespace {

void BM_SoundFrameInTheFight(benchmark::State& state) {
    if (!bench::enterGameFolder(state)) return;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!startAudio()) {
        state.SkipWithError("no audio driver");
        return;
    }
    bench::startEightWormMatch();
    startSound();
    for (int32_t t = 0; t < 500; ++t) stepBound(TickInput{});  // everybody spawned and fighting
    clearSoundCues();

    std::vector<float> micros;
    micros.reserve(size_t(state.max_iterations));
    int64_t busy = 0;  // channels playing after each frame, added up
    for (auto _ : state) {
        stepBound(TickInput{});
        updateCamera(programWorld, boundFight.players.at(0).worm);
        updateCamera(programWorld, boundFight.players.at(1).worm);
        auto start = std::chrono::steady_clock::now();
        soundFrame();
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<float, std::micro>(end - start).count());
        for (int32_t c = 0; c < mixerChannels; ++c) busy += audioDoor.playing(c) ? 1 : 0;
    }
    float median = bench::quantile(micros, 0.5), p99 = bench::quantile(micros, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    // Of the 15 ms frame, in percent.
    state.counters["median_frame_pct"] = median / 150.0f;
    state.counters["p99_frame_pct"] = p99 / 150.0f;
    state.counters["channels_busy"] = float(busy) / float(micros.size());
    stopAudio();
}
BENCHMARK(BM_SoundFrameInTheFight)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zerk
