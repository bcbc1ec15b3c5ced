// The watched match: jumps back and forth, then playing on, end where the recording ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "app/startup.h"
#include "match/match.h"
#include "match/match_digest.h"
#include "match/replay_match.h"
#include "setup/map_choice.h"
#include "match/replay_file.h"
#include "match/sim_runner.h"
#include "setup/replays.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/scratch_folder.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "match/world.h"
#include "setup/user_settings.h"

namespace zerk {
namespace {

// Records a real match with zerk-sim in a process of its own, then loads the game into this
// process so that the recording can be watched. Each test gets a fresh recording from the same
// seed and key script.
struct ReplayWatch : ::testing::Test {
    ScratchFolder scratch{"replay_watch"};
    std::string previousFolder;
    Replay replay;
    void SetUp() override {
        std::string game = ZERK_GAME_DIR;
        // A skip only leaves SetUp; TearDown still runs, so it has to cope with a set-up that
        // stopped at any of these points.
        if (access((game + "/zerk-sim").c_str(), X_OK) != 0) GTEST_SKIP() << "zerk-sim is not built";
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, game + "/pictures/weapons/pistol.bmp"))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";
        std::string keys = scratch.file("keys");
        std::ofstream(keys) << "1 1 fire down\n3 1 fire up\n20 1 left down\n300 1 left up\n310 1 fire down\n"
                               "700 1 fire up\n800 2 rope down\n1200 2 rope up\n";
        std::string file = scratch.file("match.zrp");
        SimRun r = runProgram(game + "/zerk-sim --seed 17 --ticks 2600 --players 6 --keys " + keys + " --record " + file);
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_EQ(readReplayFile(file, replay).problem, "");
        ASSERT_TRUE(replay.ended);

        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Set only once the folder is about to change. While it is empty, TearDown knows there is
        // nothing to go back to.
        previousFolder = cwd;
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        // A path in a folder that should not exist keeps the preferences of whoever runs the test
        // out of the match.
        preferencesPath = "/nonexistent/Zerk prefs";
        runStartup(programWorld);
    }
    void TearDown() override {
        if (!previousFolder.empty()) {
            ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        }
        // The rope segments belong to the individual worms, so they are released player by player.
        for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeWeapons();  // what the start-up loaded
    }
    void playToTheEnd() {
        while (!watchedMatchOver()) stepWatched();
    }
};

// The first pass plays straight through and shows that the recording itself can be reproduced. The
// second must reach the same digest after the jumps, so a failure there alone points at seeking.
TEST_F(ReplayWatch, JumpsAboutThenPlayingOnEndAsRecorded) {
    beginWatching(replay);
    playToTheEnd();
    EXPECT_EQ(matchTick, replay.end.ticks);
    EXPECT_EQ(matchDigest(), replay.end.digest);

    beginWatching(replay);
    // Mixes long jumps both ways with the edges: the very start, the 2600 ticks the match was
    // recorded for, and 1070 to 1069, a step back of a single tick.
    for (int32_t tick : {1500, 300, 2000, 0, 1070, 1069, 2600, 5}) {
        seekWatched(tick);
        EXPECT_EQ(matchTick, tick);
    }
    playToTheEnd();
    EXPECT_EQ(matchTick, replay.end.ticks);
    EXPECT_EQ(matchDigest(), replay.end.digest);
}

TEST_F(ReplayWatch, AJumpLandsOnTheSameMatchAsPlayingThere) {
    beginWatching(replay);
    for (int32_t t = 0; t < 900; ++t) stepWatched();
    uint64_t played = matchDigest();
    seekWatched(2000);
    // Reaches 900 from a later tick, so the state has to be rebuilt from an earlier point; the
    // digest must equal that of plain stepping.
    seekWatched(900);
    EXPECT_EQ(matchDigest(), played);
    // Targets outside the recording are clamped: below zero to the first tick, far past the end to
    // the last, where the match also counts as over.
    seekWatched(-50);
    EXPECT_EQ(matchTick, 0);
    seekWatched(1 << 30);
    EXPECT_EQ(matchTick, replay.end.ticks);
    EXPECT_TRUE(watchedMatchOver());
}

TEST_F(ReplayWatch, JumpsOntoScoutedSnapshotsLandWhereTheMatchWas) {
    // 400 comes twice, so landing on a tick must not spoil a later landing there, and 2599 lies
    // one tick before the end of a full 2600.
    const int32_t landings[] = {2300, 400, 1700, 1000, 400, 2599};
    std::map<int32_t, uint64_t> played;
    beginWatching(replay);
    while (!watchedMatchOver()) {
        stepWatched();
        for (int32_t t : landings)
            if (matchTick == t) played[t] = matchDigest();
    }

    // Watched as the screen does it: each frame a tick of the match and the scout's share.
    beginWatching(replay);
    // A share of 24 over 150 frames comes to 3600, more than the 2600 ticks asked for, so the
    // scout has room to reach the end while the watched match is still near tick 150.
    for (int32_t frame = 0; frame < 150; ++frame) {
        stepWatched();
        scoutWatched(24);
    }
    EXPECT_EQ(watchScouted(), replay.end.ticks);
    // One snapshot for the start and one for every full 321 ticks: 2600 / 321 is 8, so a full
    // recording has 9.
    EXPECT_EQ(watchSnapshots().snapshots.size(), size_t(1 + replay.end.ticks / 321));
    for (int32_t t : landings) {
        seekWatched(t);
        EXPECT_EQ(matchDigest(), played[t]) << "landed at " << t;
    }
    seekWatched(0);
    playToTheEnd();
    EXPECT_EQ(matchDigest(), replay.end.digest);
}

TEST_F(ReplayWatch, ALevelCarriedOverFromTheLastMatchIsInTheReplay) {
    // The last match left holes, a worm mid-air and shots flying; this one keeps the level.
    settings.reloadMapOnNewGame = 0;
    settings.gameType = 0;
    for (int32_t i = 0; i < 6; ++i) {
        boundFight.players.at(i).worm.inPlay = 1;
        boundFight.players.at(i).aiControlled = 1;
        // Six worms in three teams of two: 0, 1, 2, 0, 1, 2.
        boundFight.players.at(i).team = i % 3;
    }
    // The roster is derived from the players' marks and teams, so it is rebuilt after they are set
    // and before the match starts.
    rebuildTeamRoster(programWorld);
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    matchStarted = true;
    for (int32_t t = 0; t < 1500; ++t) matchUpdate(programWorld);
    // Six holes, at x = 100, 250, 400, 550, 700 and 850, make the level differ from the one in the
    // map file.
    for (int32_t x = 100; x < 900; x += 150) digCircle(settings, boundLevel, livingWormCentres(boundFight), x, 500, 40);

    // New Game, as the setup menu runs it.
    Replay r;
    // The start has to be captured before newGame changes the world. Putting it straight back
    // makes the live match begin from the same restored state that watching will begin from.
    captureReplayStart(programWorld, r.start, chosenMapList());
    r.start.texelRandomState = r.start.randomState;
    putBackReplayStart(programWorld, r.start, false);
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    // Stops early if GameState leaves 6, so r.ticks holds exactly the ticks that were played.
    for (int32_t t = 0; t < 1200 && GameState == 6; ++t) {
        // The input is read before the update that uses it; the other way round every input would
        // be replayed one tick late.
        r.ticks.push_back(readTickInput(programWorld));
        matchUpdate(programWorld);
    }
    uint64_t played = matchDigest();

    // Watching starts on top of the world the live match has just left behind, so anything the
    // replay fails to restore shows up in the digest.
    beginWatching(r);
    while (!watchedMatchOver()) stepWatched();
    EXPECT_EQ(matchTick, int32_t(r.ticks.size()));
    EXPECT_EQ(matchDigest(), played);
}

}  // namespace
}  // namespace zerk
