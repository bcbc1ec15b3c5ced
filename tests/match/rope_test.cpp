#include <cmath>

#include "match/worm_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

using NinjaRope = WormWorld;

// A straight chain from the hook to just short of the worm's centre, spaced 6 apart.
void layChain(Rope& rope, float hookX, float hookY, float endX, float endY, int32_t segments) {
    rope.hook = RopeSegment{};
    rope.hook.x = hookX;
    rope.hook.y = hookY;
    rope.hook.fixed = true;
    rope.lastNode = &rope.hook;
    rope.segmentCount = 0;
    rope.ropeTicks = 10;
    for (int32_t i = 1; i <= segments; ++i) {
        float t = float(i) / float(segments);
        RopeSegment* s = new RopeSegment();
        s->x = hookX + (endX - hookX) * t;
        s->y = hookY + (endY - hookY) * t;
        s->previous = rope.lastNode;
        rope.lastNode->next = s;
        rope.lastNode = s;
        rope.segmentCount += 1;
    }
}

TEST_F(NinjaRope, HookSticksInAWallThirtyCellsAway) {
    fill(539, 400, 700, 600, Dirt);  // 30 cells right of the worm's centre
    Worm& w = placeWorm(0, 500.0f, 500.0f);
    shootRope(programWorld, w);
    EXPECT_EQ(w.rope.ropeTicks, 1);
    EXPECT_EQ(w.rope.hook.x, 515.0f);
    for (int32_t i = 0; i < 4; ++i) wormStep(programWorld, w);
    const RopeSegment& hook = w.rope.hook;
    // The hook checks its cell before each step of 10/11 of a cell and sticks one step
    // further on: it went 0.55 into the first wall cell, so it rests in the second.
    EXPECT_EQ(hook.x, 540.5f);
    EXPECT_EQ(hook.y - std::trunc(hook.y), 0.5f);
    EXPECT_GT(w.rope.segmentCount, 0);
    float stuckX = hook.x, stuckY = hook.y;
    for (int32_t i = 0; i < 20; ++i) wormStep(programWorld, w);
    EXPECT_EQ(hook.x, stuckX);
    EXPECT_EQ(hook.y, stuckY);
    EXPECT_GT(w.velX, 0.0f);  // falling, it swings towards the wall
}

TEST_F(NinjaRope, PullsTheWormWhenTaut) {
    // Nothing under the worm: only the rope changes its speed.
    struct Case { float hookDistance; int32_t segments; float pull; };
    const Case cases[] = {
        {240.0f, 38, std::sqrt(150.0f - 24.0f) * 0.015f},  // long ropes pull as hard as 150
        {60.0f, 8, -1.0f},                                 // taut: sqrt(L - 24) * 0.015
        {60.0f, 3, 0.0f},                                  // four segments or fewer: no pull
        {30.0f, 9, 0.03f},                                 // slack: a gentle 0.03
    };
    for (const Case& c : cases) {
        SetUp();
        Worm& w = boundFight.players.at(0).worm;
        w.x = 500.0f;
        w.y = 500.0f;
        float cx = 509.0f, cy = 509.0f;
        float hookX = cx - c.hookDistance;
        fill(int32_t(hookX) - 3, 505, int32_t(hookX), 512, Dirt);
        float endX = cx - 7.2f;
        layChain(w.rope, hookX, cy, endX, cy, c.segments);
        ropeUpdate(programWorld, w.rope, w);
        const RopeSegment& last = *w.rope.lastNode;
        float dx = last.x - cx, dy = last.y - cy;
        float reach = std::sqrt(dx * dx + dy * dy);
        float pull = std::sqrt(w.velX * w.velX + w.velY * w.velY);
        float expected = c.pull;
        if (expected < 0.0f) {
            // The last node moved 0.19 (or 0.23 from beyond 6) towards the worm after the
            // pull was reckoned.
            float before = reach + 0.19f <= 6.0f ? reach + 0.19f : reach + 0.23f;
            float length = before + 6.0f * float(w.rope.segmentCount);
            expected = std::sqrt(length - 24.0f) * 0.015f;
        }
        EXPECT_NEAR(pull, expected, 2e-4f) << c.hookDistance << " " << c.segments;
        if (expected > 0.0f) {
            EXPECT_LT(w.velX, 0.0f);  // towards the hook, on the left
        }
    }
}

TEST_F(NinjaRope, HookedWormIsPulledToo) {
    Worm& w = boundFight.players.at(0).worm;
    w.x = 500.0f;
    w.y = 500.0f;
    Worm& q = placeWorm(1, 431.0f, 500.0f);  // centre (440, 509), 69 left of ours
    layChain(w.rope, 440.0f, 509.0f, 504.2f, 509.0f, 10);
    ropeUpdate(programWorld, w.rope, w);
    EXPECT_EQ(w.rope.hook.x, 440.0f);
    EXPECT_LT(w.velX, 0.0f);
    EXPECT_GT(q.velX, 0.0f);
    EXPECT_NEAR(q.velX, -w.velX, 0.01f);
}

TEST_F(NinjaRope, DragsACrateHomeAndLetsGoAtTwentyFive) {
    Worm& w = boundFight.players.at(0).worm;
    w.x = 500.0f;
    w.y = 500.0f;
    WeaponDef crate;
    crate.name = "bazooka";
    crate.crateX = 600.0f;
    crate.crateY = 509.0f;
    Rope& rope = w.rope;
    rope.hook = RopeSegment{};
    rope.hook.x = 600.0f;
    rope.hook.y = 509.0f;
    rope.hook.velX = 3.0f;
    rope.ropeTicks = 30;
    rope.hookedBonus = &crate;
    int32_t ticks = 0;
    float closest = 1e9f;
    while (rope.ropeTicks != 0 && ticks < 200) {
        ropeUpdate(programWorld, rope, w);
        crate.crateX += crate.crateVelX;  // what the crate's own update does with the speed
        crate.crateY += crate.crateVelY;
        closest = std::fmin(closest, distance(crate.crateX, crate.crateY, 509.0f, 509.0f));
        ++ticks;
    }
    ASSERT_EQ(rope.ropeTicks, 0) << "the crate never arrived";
    EXPECT_LT(closest, 40.0f);
    EXPECT_GE(closest, 10.0f);
    EXPECT_EQ(rope.hook.x, 509.0f);
    EXPECT_EQ(rope.hook.y, 509.0f);
    EXPECT_LT(std::fabs(crate.crateVelX), 6.0f);
}

TEST_F(NinjaRope, LetsGoOfACrateWithinTwentyFive) {
    struct Case { float distance; bool released; };
    const Case cases[] = {{24.0f, true}, {26.0f, false}};
    for (const Case& c : cases) {
        SetUp();
        Worm& w = boundFight.players.at(0).worm;
        w.x = 500.0f;
        w.y = 500.0f;
        WeaponDef crate;
        crate.crateX = 509.0f + c.distance;
        crate.crateY = 509.0f;
        Rope& rope = w.rope;
        rope.hook = RopeSegment{};
        rope.hook.x = crate.crateX + 3.0f;
        rope.hook.y = 509.0f;
        rope.hook.velX = -6.0f;
        rope.ropeTicks = 40;
        rope.hookedBonus = &crate;
        ropeUpdate(programWorld, rope, w);
        EXPECT_EQ(rope.ropeTicks == 0, c.released) << c.distance;
        EXPECT_EQ(crate.crateVelX, c.released ? -2.0f : -6.0f) << c.distance;
        EXPECT_EQ(rope.hookedBonus, &crate);
    }
}

TEST_F(NinjaRope, PuttingAwayFreesTheChain) {
    Worm& w = boundFight.players.at(0).worm;
    w.x = 500.0f;
    w.y = 500.0f;
    layChain(w.rope, 400.0f, 509.0f, 504.0f, 509.0f, 12);
    w.rope.ropeTicks = 0;  // as a respawn leaves it
    ropeUpdate(programWorld, w.rope, w);
    EXPECT_EQ(w.rope.segmentCount, 0);
    EXPECT_EQ(w.rope.hook.next, nullptr);
    EXPECT_EQ(w.rope.lastNode, &w.rope.hook);
    EXPECT_EQ(w.rope.hookedBonus, nullptr);
}

TEST_F(NinjaRope, StuckSegmentsAreMovedOutOfTheTerrain) {
    Rope rope;
    layChain(rope, 100.0f, 100.5f, 130.0f, 100.5f, 3);
    fill(108, 95, 112, 105, Dirt);  // the first segment lies at (110, 100.5)
    unstickSegments(programWorld, rope.hook.next);
    RopeSegment* s = rope.hook.next;
    EXPECT_FALSE(isSolid(cellAtPoint(boundLevel, s->x, s->y)));
    EXPECT_NEAR(s->x, 110.0f + 3.0f * 1.41421354f * std::cos(0.785398f), 1e-4f);  // 45 degrees, third try
    freeSegments(rope);
}

}  // namespace
}  // namespace zerk
