#include "match/world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "match/match_fixture.h"
#include "match/world_fixture.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"

namespace zerk {
namespace {

TEST_F(WorldMatch, ACopyStepsExactlyAsTheOriginal) {
    // From the start, and from the middle of a fight (shots, particles, crates, ropes).
    for (int32_t start : {0, 600}) {
        SCOPED_TRACE(start);
        run(world, 0, start);
        World copy = world;
        EXPECT_TRUE(sameWorld(copy, world));
        run(world, start, 500);
        run(copy, start, 500);
        EXPECT_TRUE(sameWorld(copy, world));
        EXPECT_EQ(worldHash(copy), worldHash(world));

        // They are two matches: one more tick of one alone parts them.
        step(copy, inputOf(start + 500));
        EXPECT_FALSE(sameWorld(copy, world));
    }
}

TEST_F(WorldMatch, ARestoredSnapshotContinuesAsTheOriginalDid) {
    // Taken while shots fly and dirt rains.
    int32_t start = 700;
    run(world, 0, start);
    for (; start < 3000 && !(world.fight.projectiles && world.level.particles); ++start) step(world, inputOf(start));
    World snapshot = world;
    ASSERT_NE(snapshot.level.particles, nullptr);
    ASSERT_NE(snapshot.fight.projectiles, nullptr);
    std::vector<uint64_t> first;
    for (int32_t t = start; t < start + 500; ++t) {
        step(world, inputOf(t));
        if (t % 25 == 0) first.push_back(worldHash(world));
    }
    World end = world;

    world = snapshot;
    EXPECT_TRUE(sameWorld(world, snapshot));
    size_t k = 0;
    for (int32_t t = start; t < start + 500; ++t) {
        step(world, inputOf(t));
        if (t % 25 == 0) ASSERT_EQ(worldHash(world), first[k++]) << "tick " << t;
    }
    EXPECT_TRUE(sameWorld(world, end));
}

TEST_F(WorldMatch, TheBoundMatchTakesAndGivesBackAWorld) {
    run(world, 0, 400);
    putWorld(world);
    World taken = takeWorld();
    EXPECT_TRUE(sameWorld(taken, world));

    // Stepping the bound match is stepping the World.
    for (int32_t t = 400; t < 600; ++t) {
        stepBound(inputOf(t));
        step(world, inputOf(t));
    }
    EXPECT_TRUE(sameWorld(takeWorld(), world));
}

// The tick works on the World it is given: a match stepped apart from the program's, in
// the middle of a fight, changes nothing of the program's own.
TEST_F(WorldMatch, AWorldOfItsOwnLeavesTheProgramsMatchAlone) {
    run(world, 0, 600);
    putWorld(world);
    const uint64_t before = worldHash(programWorld);
    run(world, 600, 300);
    EXPECT_EQ(worldHash(programWorld), before);
    EXPECT_FALSE(sameWorld(world, programWorld));
}

}  // namespace
}  // namespace zerk

namespace zerk {
namespace {

// The keys a tick's input sets, and those it leaves as the match left them.
struct TickInputKeys : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        // Keys of their own, apart from the computer players' codes 1 to 10.
        for (int32_t h = 0; h < 2; ++h)
            for (int32_t k = 0; k < 10; ++k) boundFight.players.at(h).keys[k] = uint8_t(0x41 + 10 * h + k);
        stepBound(TickInput{});  // whatever an earlier match's input was, it is none now
    }
};

TEST_F(TickInputKeys, AnInputChangesOnlyTheKeysThatChanged) {
    const uint8_t fire = player(0).keys[FireKey], jump = player(1).keys[JumpKey];
    TickInput in;
    in.controls[0] = uint16_t(1u << FireKey);
    in.controls[1] = uint16_t(1u << JumpKey);
    stepBound(in);
    EXPECT_TRUE(isKeyDown(fire));
    EXPECT_TRUE(isKeyDown(jump));

    // A key the match let go of stays up while the input holds it unchanged, as a held key
    // on the keyboard does: it comes down again only when the player presses it anew.
    setKey(fire, false);
    stepBound(in);
    EXPECT_FALSE(isKeyDown(fire));
    EXPECT_TRUE(isKeyDown(jump));
    in.controls[0] = 0;
    stepBound(in);
    EXPECT_FALSE(isKeyDown(fire));
    in.controls[0] = uint16_t(1u << FireKey);
    stepBound(in);
    EXPECT_TRUE(isKeyDown(fire));

    // What the keyboard holds reads back as the same input.
    TickInput read = readTickInput(programWorld, KeyState);
    EXPECT_EQ(read.controls[0], in.controls[0]);
    EXPECT_EQ(read.controls[1], in.controls[1]);
    EXPECT_FALSE(read.escape);
}

}  // namespace
}  // namespace zerk
