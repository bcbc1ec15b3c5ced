// zerk-sim --record and --replay: a recorded match plays again to the same digest, and
// the replays a user can meet that do not fit are refused with one clear line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "match/sim_runner.h"
#include "shell/scratch_folder.h"
#include "shell/textures.h"

namespace zerk {
namespace {

const std::string gameFolder = ZERK_GAME_DIR;

// Each test gets its own fixture and so its own scratch folder. A skip in SetUp keeps the test
// body from running, so the bodies can take for granted that the runner exists. The picture is
// loaded in this process, as a sign of whether the game data can be read without a window.
struct SimReplay : ::testing::Test {
    ScratchFolder scratch{"sim_replay"};
    void SetUp() override {
        if (access((gameFolder + "/zerk-sim").c_str(), X_OK) != 0) GTEST_SKIP() << "zerk-sim is not built";
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, gameFolder + "/pictures/weapons/pistol.bmp"))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    }
    // A game folder of its own: the data linked from the build's, the program and the
    // files a case changes copied, so that the copy's own folder is where it reads.
    std::string ownGameFolder() {
        // The first cp rebuilds the folder tree with real directories and links for the files, and
        // a link made this way needs gameFolder to be an absolute path. The runner and the
        // preferences are then unlinked and copied as real files, so rewriting the preferences
        // here leaves the built game alone. Other files stay links: a test must remove one before
        // it writes to it.
        std::string folder = scratch.file("game");
        runProgram("cp -as '" + gameFolder + "/.' '" + folder + "/' && rm '" + folder + "/zerk-sim' '" + folder +
                   "/Zerk prefs' && cp '" + gameFolder + "/zerk-sim' '" + gameFolder + "/Zerk prefs' '" + folder + "/'");
        return folder;
    }
    std::string script() {
        std::string path = scratch.file("duel.keys");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a runner opens it. The first numbers run up to 901, inside the 1200
        // and 1500 ticks of the cases that use the script. Left and right are both held from 311
        // to 400.
        std::ofstream(path) << "1 1 fire down\n2 1 fire up\n1 2 fire down\n3 2 fire up\n10 1 right down\n"
                               "90 1 right up\n95 1 fire down\n140 1 fire up\n150 2 rope down\n300 2 rope up\n"
                               "310 2 left down\n311 2 right down\n400 2 left up\n401 2 right up\n"
                               "900 1 jump down\n901 1 jump up\n";
        return path;
    }
};

TEST_F(SimReplay, ARecordedMatchPlaysAgainToTheSameDigest) {
    std::string sim = gameFolder + "/zerk-sim";
    std::string keys = script();
    // These cover a match without a script, a script with and without a player count, and a match
    // of no ticks at all, whose recording must still replay.
    const std::string cases[] = {
        "--seed 3 --ticks 2500 --players 8",
        "--seed 11 --ticks 1500 --keys " + keys,
        "--seed 5 --ticks 1200 --players 4 --keys " + keys,
        "--seed 0 --ticks 0",
    };
    for (const std::string& c : cases) {
        std::string file = scratch.file("match.zrp");
        SimRun recorded = runProgram(sim + " " + c + " --record " + file);
        // A failed recording ends the test here, since the replay would have nothing valid to
        // read. The checks after it let the remaining cases run.
        ASSERT_EQ(recorded.status, 0) << c << "\n" << recorded.out;
        SimRun replayed = runProgram(sim + " --replay " + file);
        EXPECT_EQ(replayed.status, 0) << c << "\n" << replayed.out;
        EXPECT_EQ(value(replayed.out, "replay_ok"), "1") << c << "\n" << replayed.out;
        // The counters are compared besides the digest, so that a mismatch shows which part of the
        // match went another way.
        for (const char* name : {"digest", "ticks", "players", "kills", "deaths", "shots", "crates", "digs"})
            EXPECT_EQ(value(replayed.out, name), value(recorded.out, name)) << c << ": " << name;
    }
}

TEST_F(SimReplay, EveryMapAndGameTypeReplays) {
    std::string sim = gameFolder + "/zerk-sim";
    std::string maps = std::string(ZERK_SOURCE_DIR) + "/tests/golden/maps/";
    struct Case {
        const char* map;
        int type, players;
    };
    // The rows vary map, game type and player count together, from 2 to 8 players, rather than
    // trying each combination.
    const Case cases[] = {{"quarry", 0, 8}, {"skyreach", 3, 5}, {"warrens", 4, 8}, {"rootcaves", 5, 2}, {"quarry", 2, 3}};
    for (const Case& c : cases) {
        // The leading space lets this be appended straight after the game type's number.
        std::string list = " --maps " + maps + c.map + ".txt";
        std::string file = scratch.file("map.zrp");
        SimRun recorded = runProgram(sim + " --seed 8 --ticks 2000 --players " + std::to_string(c.players) +
                                     " --game-type " + std::to_string(c.type) + list + " --record " + file);
        ASSERT_EQ(recorded.status, 0) << c.map << recorded.out;
        // The replay names the map list it was played on.
        SimRun replayed = runProgram(sim + " --replay " + file);
        EXPECT_EQ(value(replayed.out, "replay_ok"), "1") << c.map << " " << c.type << "\n" << replayed.out;
        // The replay command gives no game type, so the number printed must have come from the
        // recording.
        EXPECT_EQ(value(replayed.out, "game_type"), std::to_string(c.type));
    }
}

TEST_F(SimReplay, GameTypesAndALevelCarriedOverReplayToo) {
    // The preferences' settings follow the two humans' records: these pick the game type
    // and whether the map is reloaded on New Game.
    std::string folder = ownGameFolder();
    std::ifstream in(folder + "/Zerk prefs", std::ios::binary);
    std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pattern is 11 characters long, spaces included, and so is each replacement below. Only
    // its last two numbers change, and the rest of the preferences keeps its place.
    size_t at = prefs.find(" 800 1 1 1 ");
    ASSERT_NE(at, std::string::npos) << "the preferences the forge writes have changed";
    for (const char* settings : {" 800 1 0 3 ", " 800 1 1 4 ", " 800 1 0 0 ", " 800 1 1 5 "}) {
        // Each round starts again from the untouched text, so the position found above stays
        // right.
        std::string changed = prefs;
        changed.replace(at, 11, settings);
        std::remove((folder + "/Zerk prefs").c_str());
        std::ofstream(folder + "/Zerk prefs", std::ios::binary) << changed;
        std::string file = scratch.file("typed.zrp");
        SimRun recorded = runProgram(folder + "/zerk-sim --seed 21 --ticks 3000 --players 6 --record " + file);
        ASSERT_EQ(recorded.status, 0) << settings << recorded.out;
        // The preferences are still those of the recording here, as the next round is what
        // rewrites them.
        SimRun replayed = runProgram(folder + "/zerk-sim --replay " + file);
        EXPECT_EQ(value(replayed.out, "replay_ok"), "1") << settings << "\n" << replayed.out;
        EXPECT_EQ(value(replayed.out, "digest"), value(recorded.out, "digest")) << settings;
        EXPECT_EQ(value(replayed.out, "game_type"), value(recorded.out, "game_type")) << settings;
    }
}

TEST_F(SimReplay, OtherDataIsRefusedUnlessForced) {
    // In this copy weapons/pistol.txt starts as a link. The edit below therefore removes it and
    // copies the real file before appending, because an append through the link would change the
    // built game's weapon too. The added empty line is the whole difference the replay has to
    // notice.
    std::string folder = ownGameFolder();
    std::string file = scratch.file("match.zrp");
    ASSERT_EQ(runProgram(gameFolder + "/zerk-sim --seed 4 --ticks 300 --record " + file).status, 0);
    // A modder changed a weapon in the copy.
    runProgram("cd '" + folder + "/weapons' && rm pistol.txt && cp '" + gameFolder + "/weapons/pistol.txt' . && echo >> pistol.txt");

    SimRun refused = runProgram(folder + "/zerk-sim --replay " + file);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("the weapons differ from this game folder's (--force plays it anyway)"), std::string::npos)
        << refused.out;
    // An empty value means no digest line was printed, so the refusal came without a match result.
    EXPECT_EQ(value(refused.out, "digest"), "");

    SimRun forced = runProgram(folder + "/zerk-sim --replay " + file + " --force");
    EXPECT_NE(forced.out.find("the weapons differ from this game folder's; playing it anyway"), std::string::npos)
        << forced.out;
    // Forced, the replay must reach a verdict, but either verdict passes, because different weapon
    // data may lead to a different match.
    EXPECT_NE(value(forced.out, "replay_ok"), "") << forced.out;
}

TEST_F(SimReplay, BadFilesGetOneLineNamingThem) {
    std::string sim = gameFolder + "/zerk-sim";
    std::string file = scratch.file("match.zrp");
    ASSERT_EQ(runProgram(sim + " --seed 9 --ticks 700 --players 3 --record " + file).status, 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Cut in its last chunk: what is there plays, but there is no end to check against.
    std::string cut = scratch.file("cut.zrp");
    // Losing the last 100 bytes leaves 642 of the 700 recorded ticks. That count and the time in
    // the message depend on how the recording is laid out, so a change to the format can move
    // both.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 100);
    SimRun r = runProgram(sim + " --replay " + cut);
    // Status 1 stands for a replay that played but could not be confirmed. The files refused below
    // end with 2.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(cut + " is cut off after 0:06; playing what is there"), std::string::npos) << r.out;
    EXPECT_EQ(value(r.out, "replay_ok"), "0");
    EXPECT_EQ(value(r.out, "ticks"), "642");

    struct Case {
        std::string bytes, message;
    };
    // The last row swaps bytes 8 and 9 for 7 and 0 and keeps the rest, so the file's length is
    // unchanged. The string is built with an explicit length of 2 because a plain literal would
    // end at the zero byte.
    const Case cases[] = {
        {"", "is not a replay file"},
        {"ticks=5\n", "is not a replay file"},
        {bytes.substr(0, 30), "is cut off before its start"},
        {bytes.substr(0, 8) + std::string("\x07\x00", 2) + bytes.substr(10), "was recorded by a newer Zerk"},
    };
    for (const Case& c : cases) {
        std::string bad = scratch.file("bad.zrp");
        std::ofstream(bad, std::ios::binary) << c.bytes;
        SimRun b = runProgram(sim + " --replay " + bad);
        EXPECT_EQ(b.status, 2) << c.message;
        // The message must start with the program's name and the file's path, not merely contain
        // the reason.
        EXPECT_NE(b.out.find("zerk-sim: " + bad + " " + c.message), std::string::npos) << b.out;
        EXPECT_EQ(value(b.out, "digest"), "") << c.message;
    }
    SimRun missing = runProgram(sim + " --replay " + scratch.file("none.zrp"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("none.zrp could not be opened"), std::string::npos) << missing.out;
    // The recording used here is the whole, valid one, so the refusal must come from giving
    // --players along with --replay. Likewise --force is refused when there is no replay to force.
    EXPECT_EQ(runProgram(sim + " --replay " + file + " --players 4").status, 2);
    EXPECT_EQ(runProgram(sim + " --force --seed 1").status, 2);
}

}  // namespace
}  // namespace zerk
