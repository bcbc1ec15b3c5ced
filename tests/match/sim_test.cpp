#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/textures.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

const std::string simulator = std::string(ZERK_GAME_DIR) + "/zerk-sim";

struct SimRun {
    int status = -1;
    std::string out;
};
SimRun runSimulator(const std::string& arguments) {
    SimRun r;
    FILE* p = popen((simulator + " " + arguments + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
std::string value(const std::string& out, const std::string& name) {
    std::string text = "\n" + out;
    size_t at = text.find("\n" + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + 1 + name.size() + 1;
    return text.substr(start, text.find('\n', start) - start);
}

struct Simulator : ::testing::Test {
    void SetUp() override {
        if (access(simulator.c_str(), X_OK) != 0) GTEST_SKIP() << "zerk-sim is not built";
    }
    static bool dataLoadsHeadless() {
        uint32_t texture = 0;
        return loadBmpTexture(texture, std::string(ZERK_GAME_DIR) + "/pictures/weapons/pistol.bmp");
    }
};

TEST_F(Simulator, TheSameSeedAndScriptGiveTheSameMatch) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    char scriptPath[] = "/tmp/zerk-keys-XXXXXX";
    int fd = mkstemp(scriptPath);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(scriptPath) << "# walk and shoot\n1 1 right down\n40 1 right up\n41 1 fire down\n"
                                 "45 2 jump down\n46 2 jump up\n";
    for (const std::string& args : {std::string("--seed 11 --ticks 400 --players 8"),
                                    "--seed 11 --ticks 400 --keys " + std::string(scriptPath)}) {
        SimRun a = runSimulator(args), b = runSimulator(args);
        ASSERT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(value(a.out, "digest"), value(b.out, "digest")) << args;
        EXPECT_EQ(value(a.out, "digest").size(), 16u) << a.out;
        for (const char* name : {"ticks", "us_per_tick_median", "us_per_tick_p99", "kills", "deaths",
                                 "shots", "crates", "digs"})
            EXPECT_NE(value(a.out, name), "") << name << "\n" << a.out;
    }
    unlink(scriptPath);
}

TEST_F(Simulator, RefusesABadScriptNamingTheLine) {
    char scriptPath[] = "/tmp/zerk-keys-XXXXXX";
    int fd = mkstemp(scriptPath);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(scriptPath) << "1 1 fire down\n\n7 3 fire down\n";
    SimRun r = runSimulator("--seed 1 --ticks 10 --keys " + std::string(scriptPath));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
    unlink(scriptPath);
    EXPECT_EQ(runSimulator("--seed 1 --ticks lots").status, 2);
}

// The game folder again, its data linked and the runner copied (it finds its data beside
// itself), so a test can put a settings file there without touching the built game.
struct GameFolderCopy {
    ScratchFolder scratch{"sim_game"};
    GameFolderCopy() {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& e : fs::directory_iterator(ZERK_GAME_DIR)) {
            fs::path to = fs::path(scratch.path) / e.path().filename();
            if (e.path().filename() == "zerk-sim")
                fs::copy_file(e.path(), to);
            else if (e.path().filename() != "settings.txt")
                fs::create_symlink(e.path(), to);
        }
    }
    SimRun run(const std::string& settingsText, const std::string& arguments) {
        std::ofstream(scratch.file("settings.txt")) << settingsText;
        SimRun r;
        FILE* p = popen((scratch.file("zerk-sim") + " " + arguments + " 2>&1").c_str(), "r");
        if (!p) return r;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

TEST_F(Simulator, MatchOptionsOffPlayTheMatchAsWithoutThem) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    GameFolderCopy game;
    const std::string args = "--seed 5 --ticks 3000 --players 8";
    SimRun plain = game.run("", args);
    ASSERT_EQ(plain.status, 0) << plain.out;
    SimRun off = game.run("safe_spawns = 0\ncomputer_players = 0\nname_tags = 0\n", args);
    EXPECT_EQ(value(off.out, "digest"), value(plain.out, "digest"));

    // Each option turned on reaches the match the runner plays.
    for (const char* on : {"safe_spawns = 1\n", "computer_players = 1\n", "computer_players = 2\n"}) {
        SimRun r = game.run(on, args);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(value(r.out, "digest"), value(plain.out, "digest")) << on;
    }
}

}  // namespace
}  // namespace zerk
