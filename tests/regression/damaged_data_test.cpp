// A damaged game folder ends the start-up with exit code 1 and a line on standard error
// that names the file, or, where the data is optional, the start-up goes on. Each case runs
// the real start-up (the first frame's font, then the start-up sequence) in a child
// process working in a copy of the forged game folder with one file taken away or garbled.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "match/match.h"
#include "match/world.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// The game folder's data, linked rather than copied where the file system allows it.
std::string damagedCopy() {
    std::string pattern = fs::path(ZERK_GAME_DIR).parent_path().string() + "/damaged-game-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return "";
    const fs::path into = buffer.data();
    for (const char* entry : {"characters.txt", "Zerk prefs", "maps", "pictures", "weapons"}) {
        const fs::path from = fs::path(ZERK_GAME_DIR) / entry;
        if (!fs::exists(from)) continue;
        std::error_code linked;
        fs::copy(from, into / entry, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
        if (linked) fs::copy(from, into / entry, fs::copy_options::recursive);
    }
    return into.string();
}

Outcome startUpIn(const std::string& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], 2);
        std::freopen("/dev/null", "w", stdout);
        if (chdir(folder.c_str()) != 0) _exit(99);
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        loadFont(gameCharset);
        runStartup(programWorld);
        std::fflush(nullptr);
        _exit(GameState == 4 ? 0 : 98);
    }
    close(pipeEnds[1]);
    Outcome o;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) o.errors.append(chunk, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

std::string firstWord(const std::string& file) {
    std::ifstream in(fs::path(ZERK_GAME_DIR) / file);
    std::string word;
    in >> word;
    return word;
}

std::string firstLine(const std::string& file) {
    std::ifstream in(fs::path(ZERK_GAME_DIR) / file);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
        if (c == '\\') c = '/';
    return line;
}

std::string secondWord(const std::string& file) {
    std::ifstream in(fs::path(ZERK_GAME_DIR) / file);
    std::string word;
    in >> word >> word;
    return word;
}

enum class Damage { Missing, Garbled };

struct Case {
    std::string file;  // in the game folder, this system's form
    Damage damage;
    int exitCode;  // 0: the start-up reaches the setup menu
};

class DamagedGameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(ZERK_GAME_DIR) / "weapons" / "weapons.txt") ||
            !fs::exists(fs::path(ZERK_GAME_DIR) / "maps" / "which map.txt"))
            GTEST_SKIP() << "the forged game data is not complete";
    }
};

TEST_F(DamagedGameFolder, EndsNamingTheFileOrGoesOn) {
    const std::string weapon = firstWord("weapons/weapons.txt");
    const std::string worm = firstWord("characters.txt");
    const std::string melee = secondWord("characters.txt");
    const std::string map = firstLine("maps/which map.txt");
    const Case cases[] = {
        {"pictures/fonts/A.bmp", Damage::Missing, 1},
        {"pictures/fonts/s3.bmp", Damage::Missing, 1},
        {"pictures/worms/worm" + worm + ".bmp", Damage::Missing, 1},
        {"pictures/weapons/melee/" + melee + ".bmp", Damage::Missing, 1},
        {"pictures/weapons/" + weapon + ".bmp", Damage::Missing, 1},
        {"pictures/projectile/" + weapon + "1.bmp", Damage::Missing, 1},
        {"pictures/weapons/pistol.bmp", Damage::Missing, 1},
        {map, Damage::Missing, 1},
        {"maps/which map.txt", Damage::Missing, 1},
        {"pictures/fonts/A.bmp", Damage::Garbled, 1},
        {"pictures/weapons/" + weapon + ".bmp", Damage::Garbled, 1},
        {map, Damage::Garbled, 1},
        // Data the game can do without.
        {"pictures/fonts/sizes.txt", Damage::Missing, 0},
        {"weapons/" + weapon + ".txt", Damage::Missing, 0},
        {"weapons/" + weapon + "1.txt", Damage::Garbled, 0},
        {"weapons/weapons.txt", Damage::Garbled, 0},
        {"characters.txt", Damage::Missing, 0},
        {"pictures/other/box.bmp", Damage::Missing, 0},
        {"pictures/exp/3.bmp", Damage::Garbled, 0},
        {"Zerk prefs", Damage::Garbled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.damage == Damage::Missing ? " missing" : " garbled"));
        const std::string folder = damagedCopy();
        ASSERT_FALSE(folder.empty());
        const fs::path damaged = fs::path(folder) / c.file;
        ASSERT_TRUE(fs::exists(damaged));
        fs::remove(damaged);
        if (c.damage == Damage::Garbled) std::ofstream(damaged, std::ios::binary) << "BM\x01\x02 not a picture";

        const Outcome o = startUpIn(folder);
        fs::remove_all(folder);

        EXPECT_EQ(o.exitCode, c.exitCode) << o.errors;
        if (c.exitCode == 0) continue;
        // A missing file gets one line; a garbled picture may first get the reader's
        // reason, a line of its own, but every line names the file.
        size_t lines = 0;
        for (size_t start = 0, end; (end = o.errors.find('\n', start)) != std::string::npos; start = end + 1) {
            ++lines;
            EXPECT_NE(o.errors.substr(start, end - start).find(c.file), std::string::npos) << o.errors;
        }
        EXPECT_EQ(o.errors.empty() ? 0 : o.errors.back(), '\n') << o.errors;
        EXPECT_EQ(lines, c.damage == Damage::Missing ? 1u : 2u) << o.errors;
    }
}

}  // namespace
}  // namespace zerk
