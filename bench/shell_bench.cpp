// The shell's costs: reading a level-sized picture in the forms the readers accept, and
// turning the game's font pictures into texels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/picture_files.h"
#include "shell/text.h"
#include "shell/textures.h"

namespace zerk {
namespace {

// A 1024 x 1024 picture of large patches, as colour-coded maps are drawn.
std::string writeLevelPicture(bool tga, bool rle) {
    // The process id in the name keeps two runs at the same time from writing to the same file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("zerk_bench_level_" + std::to_string(getpid()) + (tga ? ".tga" : ".bmp"))).string();
    std::vector<uint8_t> out;
    // Both formats store numbers low byte first, and put32 keeps that order by sending its low
    // half first.
    auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // Patch numbers run from 0 to 15, so their XOR does too, and times 40 cut to eight bits still
    // gives 16 different values: 7 gives 280, stored as 24. Neighbouring patches therefore always
    // differ.
    auto pixel = [](int x, int y) { return uint8_t(((x / 64) ^ (y / 64)) * 40); };
    if (tga) {
        out.assign(18, 0);
        // Type 10 is run-length true colour and type 2 is plain true colour. Width and height are
        // low byte first, so 0 and 4 make 1024.
        out[2] = rle ? 10 : 2;
        out[12] = 0, out[13] = 4, out[14] = 0, out[15] = 4, out[16] = 24;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024;) {
                int run = 1;
                if (rle) {
                    while (x + run < 1024 && run < 128 && pixel(x + run, y) == pixel(x, y)) ++run;
                    // The top bit marks a run and the low seven bits hold its length less one,
                    // hence the limit of 128. Runs here end at patch edges: 64 pixels give 0xBF
                    // and one colour, four bytes instead of 192.
                    out.push_back(uint8_t(0x80 | (run - 1)));
                    for (int k = 0; k < 3; ++k) out.push_back(pixel(x, y));
                } else {
                    for (int k = 0; k < 3; ++k) out.push_back(pixel(x, y));
                }
                x += run;
            }
    } else {
        out = {'B', 'M'};
        put32(54 + 1024 * 1024 * 3), put32(0), put32(54), put32(40), put32(1024), put32(1024);
        put16(1), put16(24), put32(0), put32(1024 * 1024 * 3), put32(2835), put32(2835), put32(0), put32(0);
        // A row takes 3072 bytes, already a multiple of four, so the padding BMP asks for is not
        // needed.
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x)
                for (int k = 0; k < 3; ++k) out.push_back(pixel(x, y));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return path;
}

void ReadLevelPicture(benchmark::State& state) {
    bool tga = state.range(0) > 0, rle = state.range(0) > 1;
    std::string path = writeLevelPicture(tga, rle);
    for (auto _ : state) {
        // A new picture for each pass keeps one read from reusing the memory of the last.
        PictureFile picture;
        bool ok = tga ? readTgaFile(path, picture) : readBmpFile(path, picture);
        benchmark::DoNotOptimize(ok);
    }
    std::remove(path.c_str());
}
BENCHMARK(ReadLevelPicture)->Arg(0)->Arg(1)->Arg(2)->ArgName("bmp0_tga1_rle2")->Unit(benchmark::kMillisecond);

// The first frame's font load without a rendering context: 85 pictures read and keyed.
void LoadGameFont(benchmark::State& state) {
    if (chdir(ZERK_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        loadFont(gameCharset);
        benchmark::DoNotOptimize(textRenderer.glyphWidths.at(0));
    }
}
BENCHMARK(LoadGameFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerk
