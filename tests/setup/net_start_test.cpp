// The first tick of an online match: every machine builds it from the host's start alone,
// whatever its own setup and its own match were, and gets its own setup back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/startup.h"
#include "match/match.h"
#include "match/world.h"
#include "setup/net_state.h"
#include "setup/settings.h"
#include "shell/textures.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

struct NetStart : ::testing::Test {
    std::string previousFolder;
    void SetUp() override {
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, std::string(ZERK_GAME_DIR) + "/pictures/weapons/pistol.bmp"))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousFolder = cwd;
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        preferencesPath = "/nonexistent/Zerk prefs";
        runStartup(programWorld);
    }
    void TearDown() override {
        if (!previousFolder.empty()) {
            ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        }
        net = NetGame();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeWeapons();
    }
    // As a machine of the lobby: the start read, the match begun, its first World kept,
    // the machine's own setup put back.
    World firstTick(const std::vector<uint8_t>& bytes, int32_t machine) {
        Replay r;
        EXPECT_TRUE(readReplay(bytes.data(), bytes.size(), r).usable);
        net.myMachine = machine;
        beginNetMatch(r.start);
        EXPECT_EQ(GameState, ScreenNetMatch);
        World w = net.session.world;
        putBackUserWorld();
        return w;
    }
};

TEST_F(NetStart, EveryMachineBuildsTheSameFirstTickWhateverItsOwnSetup) {
    uint8_t owners[netSlots];
    std::fill(owners, owners + netSlots, netComputerSlot);
    owners[0] = 0, owners[1] = 1;
    net.view.machines = 2;
    std::copy(owners, owners + netSlots, net.view.slotOwner);
    std::vector<uint8_t> bytes = netMatchStart(owners, 5);
    World host = firstTick(bytes, 0);
    EXPECT_EQ(host.fight.players.at(4).worm.inPlay, 1);
    EXPECT_EQ(host.fight.players.at(5).worm.inPlay, 0);
    EXPECT_EQ(host.fight.players.at(1).aiControlled, 0);
    EXPECT_EQ(host.fight.players.at(2).aiControlled, 1);

    // A client whose own setup and match are quite another: they stay its own.
    settings.gravity = 10;
    settings.gameType = GameFirstToDamage;
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Player& p = boundFight.players.at(i);
        p.worm.character = 0;
        p.aiControlled = 1;
        p.damageTakenPercent = 50;
        p.keys[4] = 'M';
    }
    for (int32_t t = 0; t < 50; ++t) stepBound(TickInput{});
    World clientOwn = takeWorld();
    // The keys come back up: what was held when the match began was let go during it.
    std::memset(clientOwn.keys, 0, sizeof clientOwn.keys);
    World client = firstTick(bytes, 1);
    // Where each worm's view stands on the screen is set by the first tick; from there on
    // the two are one match.
    for (int32_t t = 1; t <= 300; ++t) {
        TickInput in;
        in.controls[0] = uint16_t(t % 97 < 40 ? 1u << 3 | 1u << 4 : 1u << 6);
        in.controls[1] = uint16_t(t % 53 < 20 ? 1u << 2 : 1u << 4);
        step(host, in);
        step(client, in);
    }
    EXPECT_TRUE(sameWorld(host, client));
    EXPECT_EQ(worldHash(host), worldHash(client));
    EXPECT_TRUE(sameWorld(takeWorld(), clientOwn)) << "the client's own match and setup are back";
    EXPECT_EQ(settings.gravity, 10);
}

}  // namespace
}  // namespace zerk
