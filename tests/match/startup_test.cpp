/*
 * Runs the program's whole start-up against the real game data and checks the state it leaves in
 * the globals. The fixture swaps in a missing preferences path and a clock the tests set by hand,
 * so that neither the user's files nor the real time affects the outcome. Each test sets fakeClock
 * before runStartup, because the clock seeds the random flame offsets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/startup.h"
#include "match/match.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "view/view.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"

namespace zerk {
namespace {

uint32_t fakeClock = 0;
uint32_t readFakeClock() { return fakeClock; }

// What SetUp replaces is saved before it is changed. TearDown also runs after a skipped SetUp, so
// the saved values must be in place before the skip can happen.
struct Startup : ::testing::Test {
    std::string previousFolder, previousPrefs;
    PlatformServices previousServices;
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousFolder = cwd;
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        previousPrefs = preferencesPath;
        preferencesPath = "/nonexistent/Zerk prefs";
        previousServices = platformServices;
        platformServices.clockMs = readFakeClock;
        // Start-up is judged by what it sets, so values left by an earlier test must go first.
        settings = GameSettings();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i) = Player();
        // The loaders end the program on a picture they cannot read.
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, gamePath("pictures\\weapons\\pistol.bmp")))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    }
    void TearDown() override {
        // The weapons the start-up loaded are this test's to free: a later test that puts
        // a list of its own in their place would leave them unreachable.
        freeWeapons();
        platformServices = previousServices;
        preferencesPath = previousPrefs;
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        GameState = 2;
    }
};

TEST_F(Startup, WithoutPreferencesTheDefaultsHold) {
    fakeClock = 1234;
    runStartup(programWorld);
    EXPECT_EQ(GameState, 4);
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        EXPECT_EQ(player(i).worm.index, i);
        // The first two players are humans, the rest computer players.
        EXPECT_EQ(player(i).aiControlled, i >= 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(player(0).worm.inPlay, 1);
    EXPECT_EQ(player(1).worm.inPlay, 1);
    EXPECT_EQ(player(0).keys[0], 'W');  // the shipped keys, as with a missing file
    GameSettings fresh;
    EXPECT_EQ(settings.gravity, fresh.gravity);
    EXPECT_EQ(settings.weaponRarity, fresh.weaponRarity);
    EXPECT_EQ(settings.gameType, fresh.gameType);
    EXPECT_EQ(settings.damageScoreLimit, fresh.damageScoreLimit);
    EXPECT_EQ(floatingMessages.growthPolicy, 4);
    EXPECT_EQ(boundFight.explosions.growthPolicy, 4);
    EXPECT_EQ(weaponList.growthPolicy, 7);
    EXPECT_EQ(teamColours.at(0).red, 200);
    EXPECT_EQ(teamColours.at(6).green, 150);
    EXPECT_EQ(teamColours.at(7).blue, 255);
    for (int32_t i = 0; i < 16; ++i) {
        // Sideways the scatter is centred, from -16 to 15. The other axis runs from 5 to 19, so it
        // is positive throughout.
        EXPECT_GE(flameOffsetX.at(i), -16);
        EXPECT_LT(flameOffsetX.at(i), 16);
        EXPECT_GE(flameOffsetY.at(i), 5);
        EXPECT_LT(flameOffsetY.at(i), 20);
    }
}

TEST_F(Startup, TheClockSeedsTheFlameScatter) {
    auto table = [] {
        std::string t;
        // The comma keeps neighbouring numbers apart: 1, 12 and 11, 2 would otherwise read the
        // same.
        for (int32_t i = 0; i < 16; ++i) t += std::to_string(flameOffsetX.at(i)) + ",";
        return t;
    };
    fakeClock = 1000;
    runStartup(programWorld);
    std::string first = table();
    fakeClock = 1000;
    runStartup(programWorld);
    EXPECT_EQ(table(), first);
    // A clock 17 ms later has to give another table, which shows that the seed is not fixed.
    fakeClock = 1017;
    runStartup(programWorld);
    EXPECT_NE(table(), first);
}

}  // namespace
}  // namespace zerk
