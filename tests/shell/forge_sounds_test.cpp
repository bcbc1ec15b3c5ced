// The forge's sounds: every one the game plays is there, a real sound in the plain WAV
// layout, and two runs of the forge write the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each name is a file stem: both tests build "/sounds/" + name + ".wav" from it, so a name added
// here is covered by both.
const char* const sounds[] = {
    "pistol", "rifle", "shotgun", "launcher", "flamer", "laser", "thrown", "swing", "melee_hit",
    "blast_small", "blast_medium", "blast_large", "impact", "bounce", "rope_shot", "rope_catch",
    "rope_release", "dig", "splash_water", "splash_liquid", "lava_hiss", "worm_hurt", "worm_dies",
    "worm_returns", "crate_lands", "pickup_health", "pickup_weapon", "pickup_invisibility",
    "pickup_invincibility", "reload", "menu_move", "menu_choose", "match_start", "match_end",
};

// A file that cannot be opened comes back as an empty vector, just like an empty file, so callers
// check the size before they index or compare.
std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the bytes lowest first by shifting, whatever the host's byte order; b must reach at least
// to at + 3.
uint32_t little32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Runs the forge on a fresh folder and gives its path, or "" when the folder cannot be made or the
// forge exits with an error. Removing the folder is left to the caller.
std::string forgeInto(const std::string& stem) {
    char name[256];
    std::snprintf(name, sizeof name, "/tmp/zerk-%s-XXXXXX", stem.c_str());
    if (mkdtemp(name) == nullptr) return "";
    std::string command = std::string("'") + ZERK_FORGE + "' '" + name + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    return name;
}

TEST(ForgeSounds, EverySoundIsARealWaveFile) {
    for (const char* s : sounds) {
        std::vector<unsigned char> b = bytesOf(std::string(ZERK_GAME_DIR) + "/sounds/" + s + ".wav");
        // Stops the test before the fixed offsets below can run past a short file: 44 header
        // bytes, then at least 1000 samples of two bytes.
        ASSERT_GE(b.size(), 44u + 2000u) << s;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << s;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << s;
        EXPECT_EQ(little32(b, 24), 44100u) << s;
        EXPECT_EQ(little32(b, 40), b.size() - 44) << s << ": the data chunk's length";
        int loudest = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) {
            // The cast to int16_t brings the sign back, and widening to int before abs lets -32768
            // become 32768, which then counts as clipping.
            int v = std::abs(int(int16_t(uint16_t(b[i]) | uint16_t(b[i + 1]) << 8)));
            if (v > loudest) loudest = v;
        }
        EXPECT_GT(loudest, 8000) << s << " is nearly silent";
        EXPECT_LT(loudest, 32767) << s << " clips";
    }
}

TEST(ForgeSounds, TwoRunsWriteTheSameBytes) {
    std::string a = forgeInto("forge-a"), b = forgeInto("forge-b");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    std::vector<std::string> files = {"/weapons/sounds.txt"};
    for (const char* s : sounds) files.push_back(std::string("/sounds/") + s + ".wav");
    for (const std::string& f : files) {
        std::vector<unsigned char> first = bytesOf(a + f);
        ASSERT_FALSE(first.empty()) << f;
        EXPECT_TRUE(first == bytesOf(b + f)) << f << " differs between two runs";
        EXPECT_TRUE(first == bytesOf(ZERK_GAME_DIR + f)) << f << " differs from the build's";
    }
    std::system(("rm -rf '" + a + "' '" + b + "'").c_str());
}

}  // namespace
