// Drawing reads the match and never changes it: the same match drawn every frame, every
// fourth frame (as F3 does) and never ends the same, and the picture's own state is not
// part of the match.
#include <cstring>

#include "app/startup.h"
#include "match/match.h"
#include "match/world.h"
#include "setup/user_settings.h"
#include "render_fixture.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "app/frame_loop.h"
#include "terrain/terrain.h"
#include "view/view.h"

namespace zerk {
namespace {

// The start-up seeds the match from the clock: a fixed one gives the same match every run,
// one in which shots fly and blasts go off.
uint32_t fixedStartClock() { return 7; }

class DrawnMatch : public RenderTest {
protected:
    World start;
    uint32_t (*previousClock)() = nullptr;

    void SetUp() override {
        RenderTest::SetUp();
        if (!ready) return;
        // The whole start-up on the real data, the map read afresh.
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        settings = GameSettings();
        previousClock = platformServices.clockMs;
        platformServices.clockMs = fixedStartClock;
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
        uploadWholeLevel(boundLevel);
        start = takeWorld();
    }
    void TearDown() override {
        // Nothing of these matches stays behind for the tests that follow.
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
        freeAllCrates(programWorld);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeWeapons();  // what the start-up loaded
        if (previousClock) platformServices.clockMs = previousClock;
        RenderTest::TearDown();
    }
};

TickInput inputOf(int32_t tick) {
    TickInput in;
    uint32_t s = uint32_t(tick / 9) * 2654435761u;
    in.controls[0] = uint16_t((s >> 5) & 0x3FF);
    in.controls[1] = uint16_t((s >> 19) & 0x3FF);
    return in;
}

// Plays the match from its start on the program's own match, drawing the frames that
// `drawEvery` picks (0: none), and gives back what it became.
World play(const World& from, int32_t ticks, int32_t drawEvery) {
    putWorld(from);
    uploadWholeLevel(boundLevel);
    viewState = ViewState{};
    for (int32_t t = 1; t <= ticks; ++t) {
        stepBound(inputOf(t));
        if (drawEvery > 0 && matchTick % drawEvery == 0) drawWholeFrame(programWorld);
    }
    return takeWorld();
}

TEST_F(DrawnMatch, EndsTheSameDrawnEveryFrameEveryFourthOrNever) {
    if (!ready) GTEST_SKIP() << "no window on the virtual display";
    const int32_t ticks = 1500;
    World never = play(start, ticks, 0);
    World everyFourth = play(start, ticks, 4);
    World every = play(start, ticks, 1);
    EXPECT_TRUE(sameWorld(every, never));
    EXPECT_TRUE(sameWorld(everyFourth, never));

    // A World stepped on its own, never bound to the program, too.
    World apart = start;
    for (int32_t t = 1; t <= ticks; ++t) step(apart, inputOf(t));
    EXPECT_TRUE(sameWorld(apart, never));

    // Something happened that a picture could have disturbed: shots, blasts, a shaken view.
    EXPECT_GT(never.fight.explosions.size() + (never.fight.projectiles != nullptr), 0);
}

TEST_F(DrawnMatch, PuttingBackASnapshotLeavesThePictureAlone) {
    if (!ready) GTEST_SKIP() << "no window on the virtual display";
    World later = play(start, 600, 1);
    ViewState before = viewState;
    putWorld(start);
    EXPECT_EQ(std::memcmp(&before, &viewState, sizeof before), 0);

    // And the picture of the restored match draws from it without moving the match.
    World restored = takeWorld();
    drawWholeFrame(programWorld);
    EXPECT_TRUE(sameWorld(takeWorld(), restored));
    EXPECT_FALSE(sameWorld(later, restored));
}

}  // namespace
}  // namespace zerk
