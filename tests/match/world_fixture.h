// A real match of the forged data in a World of its own, and humans' controls that change
// now and then: the fixture of the tests that copy, step and restore Worlds.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/startup.h"
#include "match/world.h"
#include "setup/user_settings.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"

namespace zerk {

inline uint32_t fixedClock() { return 15; }

// A real match of the forged data, taken out of the program into a World of its own: eight
// worms, players 1 and 2 at the keys, the others computer players.
struct WorldMatch : ::testing::Test {
    std::string previousFolder, previousPrefs;
    PlatformServices previousServices;
    World world;

    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousFolder = cwd;
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        previousPrefs = preferencesPath;
        preferencesPath = "/nonexistent/Zerk prefs";
        previousServices = platformServices;
        platformServices.clockMs = fixedClock;
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, gamePath("pictures\\weapons\\pistol.bmp")))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";

        settings = GameSettings();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i) = Player();
        // A level left by another test would be taken for the loaded map.
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        runStartup(programWorld);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            boundFight.players.at(i).worm.inPlay = 1;
            boundFight.players.at(i).aiControlled = i >= 2;
            boundFight.players.at(i).team = i;
        }
        settings.gameType = 0;
        rebuildTeamRoster(programWorld);
        newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
        matchStarted = true;
        if (GameState == ScreenMapLoading) openMap(programWorld, chosenMapList(), ScreenMatch);
        clearAllKeys();
        swapWorld(world);
    }
    void TearDown() override {
        // The program's own match gets its players back for the tests that follow, with
        // nothing of this match hanging from them.
        if (world.fight.players.size() > 0) swapWorld(world);
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
        freeAllCrates(programWorld);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeWeapons();  // what the start-up loaded
        platformServices = previousServices;
        preferencesPath = previousPrefs;
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        GameState = 2;
    }
};

// The humans' controls of a tick: each of the twenty keys changes now and then, so that
// worms walk, aim, fire, dig, jump and swing.
inline TickInput inputOf(int32_t tick) {
    TickInput in;
    uint32_t s = uint32_t(tick / 7) * 2654435761u;
    in.controls[0] = uint16_t((s >> 7) & 0x3FF);
    in.controls[1] = uint16_t((s >> 17) & 0x3FF);
    return in;
}

inline void run(World& w, int32_t from, int32_t ticks) {
    for (int32_t t = from; t < from + ticks; ++t) step(w, inputOf(t));
}

}  // namespace zerk
