#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "match/sim_runner.h"
#include "shell/textures.h"

namespace zerk {
namespace {

const std::string simulator = std::string(ZERK_GAME_DIR) + "/zerk-sim";

SimRun runSimulator(const std::string& arguments) { return runProgram(simulator + " " + arguments); }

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

}  // namespace
}  // namespace zerk
