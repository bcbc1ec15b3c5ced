// The menus' one heavy step: the thumbnail of a level, made in the frame the "Map:" line
// changes (three pictures of 1024 x 1024 read and sampled), for each forged map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "setup/map_choice.h"

namespace zerk {
namespace {

void MapThumbnail(benchmark::State& state) {
    static const char* const lists[] = {"rootcaves.txt", "skyreach.txt", "warrens.txt", "quarry.txt"};
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(ZERK_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return;
    }
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        if (!mapThumbnail(lists[state.range(0)], 128, pixels)) state.SkipWithError("the map could not be read");
        benchmark::DoNotOptimize(pixels.data());
    }
    if (chdir(here) != 0) state.SkipWithError("could not return");
}
BENCHMARK(MapThumbnail)->DenseRange(0, 3)->ArgName("rootcaves0_skyreach1_warrens2_quarry3")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerk
