#include <cmath>
#include <limits>

#include "match/worm_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

using WormPhysics = WormWorld;

TEST_F(WormPhysics, RestingOnDirtBouncesGravityBackAndStaysPut) {
    fill(400, 0, 600, 99, Dirt);
    Worm& w = placeWorm(0, 500.0f, 100.0f);
    wormStep(programWorld, w);
    // Gravity takes 0.075, air drag a little of that, and the floor returns a quarter:
    // 0.01873, where the rounder 0.01875 would leave the drag out.
    EXPECT_FLOAT_EQ(w.velY, -0.25f * (-0.075f * 0.99922f));
    EXPECT_NEAR(w.velY, 0.01875f, 0.00003f);
    EXPECT_EQ(w.y, 100.0f);
    EXPECT_EQ(w.health, 100.0f);
    EXPECT_EQ(boundFight.players.at(0).damageTaken, 0.0f);
    EXPECT_EQ(cellAt(boundLevel, 500, 100), PlayerCell + 0);
    EXPECT_EQ(cellAt(boundLevel, 517, 117), PlayerCell + 0);
    EXPECT_EQ(cellAt(boundLevel, 500, 99), Dirt);
    EXPECT_EQ(w.backdrop.row(0).at(0), Empty);
}

TEST_F(WormPhysics, HardLandingsHurtByTheSurface) {
    // A fall at 12 cells a tick, stopped in one step. The steps' rebound on green rock is
    // -0.5 v + 1.2, so the jolt there is 19.2, not 15, and it still hurts a little.
    struct Case { uint8_t ground; float fallSpeed; int32_t takenPercent, invincible; const char* text; };
    const Case cases[] = {
        {Dirt, -12.0f, 100, 0, "Fall Damage:6.5"},
        {GreenRock, -12.0f, 100, 0, "Fall Damage:2.1"},
        {Rock, -12.0f, 100, 0, "Fall Damage:11.0"},
        {Dirt, -12.0f, 50, 0, "Fall Damage:3.2"},
        {Dirt, -12.0f, 100, 5, nullptr},
        {Dirt, -5.0f, 100, 0, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(400, 0, 600, 99, c.ground);
        Worm& w = placeWorm(0, 500.0f, 105.0f);
        boundFight.players.at(0).damageTakenPercent = c.takenPercent;
        w.invincibleFrames = c.invincible;
        w.velY = w.prevVelY = c.fallSpeed;
        wormStep(programWorld, w);
        EXPECT_GE(w.y, 100.0f);
        EXPECT_LT(w.y, 101.0f);
        float taken = boundFight.players.at(0).damageTaken;
        if (c.text == nullptr) {
            EXPECT_EQ(taken, 0.0f) << int(c.ground);
            EXPECT_EQ(w.health, 100.0f);
            EXPECT_EQ(floatingMessages.size(), 0);
        } else {
            EXPECT_EQ(fallDamageText(taken), c.text) << int(c.ground);
            EXPECT_FLOAT_EQ(w.health, 100.0f - taken);
            ASSERT_EQ(floatingMessages.size(), 1);
            const FloatingMessage& m = floatingMessages.at(0);
            EXPECT_EQ(m.text, c.text);
            EXPECT_EQ(m.life, 500);
            EXPECT_EQ(m.x, w.x + 9.0f);
            EXPECT_GE(m.velX, -0.1f);
            EXPECT_LT(m.velX, 0.1f);
        }
    }
}

TEST_F(WormPhysics, FallDamageTextTruncatesToOneDecimal) {
    EXPECT_EQ(fallDamageText(6.5115f), "Fall Damage:6.5");
    EXPECT_EQ(fallDamageText(2.99f), "Fall Damage:2.9");
    EXPECT_EQ(fallDamageText(11.0f), "Fall Damage:11.0");
    // A handicap of billions of percent: more than 32 bits hold, said as a billion.
    EXPECT_EQ(fallDamageText(3.0e10f), "Fall Damage:1000000000.0");
    EXPECT_EQ(fallDamageText(-3.0e10f), "Fall Damage:-1000000000.0");
}

TEST_F(WormPhysics, SinksSlowlyInOpenWater) {
    fill(400, 400, 600, 600, Water);
    Worm& w = placeWorm(0, 500.0f, 500.0f);
    w.velX = 1.0f;
    wormStep(programWorld, w);
    EXPECT_FLOAT_EQ(w.velY, -0.015f * 0.94f * 0.99922f);
    EXPECT_FLOAT_EQ(w.velX, 0.94f * 0.99922f);
    EXPECT_FLOAT_EQ(w.x, 500.0f + w.velX);
    EXPECT_EQ(w.underwaterFrames, 1);
}

TEST_F(WormPhysics, DrownsOnlyAfterItsBreathIsGone) {
    struct Case { int32_t framesBefore, invincible; float damage; };
    const Case cases[] = {
        {534, 0, 0.0f},  // the 536th frame under water is the first that hurts
        {535, 0, (1.0f / 22000.0f + 0.005f)},
        {536, 0, (2.0f / 22000.0f + 0.005f)},
        {900, 0, (366.0f / 22000.0f + 0.005f)},
        {900, 9, 0.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(400, 400, 600, 600, Water);
        Worm& w = placeWorm(0, 500.0f, 500.0f);
        w.underwaterFrames = c.framesBefore;
        w.invincibleFrames = c.invincible;
        wormStep(programWorld, w);
        EXPECT_FLOAT_EQ(boundFight.players.at(0).damageTaken, c.damage) << c.framesBefore;
        EXPECT_EQ(w.underwaterFrames, c.framesBefore + 1);
    }
}

TEST_F(WormPhysics, SlopeAngleFollowsTheGroundUnderBothFeet) {
    // The top row of the ground under the left foot (column x + 6) and the right one.
    struct Case { int32_t leftTop, rightTop; float degrees; };
    const Case cases[] = {
        {99, 99, 0.0f},
        {99, 98, -42.6f},  // falls to the right: the downward vector's angle, shrunk to 45
        {98, 99, 9.46f},   // falls to the left
        {93, 99, 45.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(400, 0, 508, c.leftTop, Dirt);
        fill(509, 0, 600, c.rightTop, Dirt);
        Worm& w = boundFight.players.at(0).worm;
        w.x = 500.0f;
        w.y = 100.0f;
        EXPECT_NEAR(slopeAngle(programWorld, w), c.degrees, 0.05f) << c.leftTop << " " << c.rightTop;
    }
}

TEST_F(WormPhysics, RockInsideTheBodyKills) {
    struct Case { int32_t i, j; uint8_t type; bool dies; };
    const Case cases[] = {
        {8, 8, Rock, true},       {3, 15, Rock, true},  {15, 3, GreenRock, true},
        {2, 8, Rock, false},      {8, 16, Rock, false}, {8, 8, HardDirt, false},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(400, 0, 600, 99, Dirt);
        setCell(boundLevel, 500 + c.i, 100 + c.j, c.type);
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        boundFight.players.at(0).damageTaken = 12.0f;
        w.health = 80.0f;
        wormStep(programWorld, w);
        if (c.dies) {
            EXPECT_EQ(w.health, -1.0f) << c.i << "," << c.j;
            // The statistic keeps what came before and grows by the health that was lost.
            EXPECT_FLOAT_EQ(boundFight.players.at(0).damageTaken, 92.0f);
        } else {
            EXPECT_GT(w.health, 0.0f) << c.i << "," << c.j;
            EXPECT_EQ(boundFight.players.at(0).damageTaken, 12.0f);
        }
        EXPECT_EQ(w.backdrop.row(c.i).at(c.j), c.type);
    }
}

TEST_F(WormPhysics, ProbesLookAtTheirOwnLines) {
    struct Case { int32_t x, y; uint8_t ground0, ground1, ceiling0, ceilingMinus1, left0, left1, right0, rightMinus1; };
    const Case cases[] = {
        {505, 99, Dirt, 0, 0, 0, 0, 0, 0, 0},   // row under the box
        {505, 100, 0, Dirt, 0, 0, 0, 0, 0, 0},  // the box's own bottom row
        {505, 119, 0, 0, Dirt, 0, 0, 0, 0, 0},  // two rows above the box
        {505, 118, 0, 0, 0, Dirt, 0, 0, 0, 0},  // the row just above
        {499, 105, 0, 0, 0, 0, Dirt, 0, 0, 0},
        {500, 105, 0, 0, 0, 0, 0, Dirt, 0, 0},
        {519, 105, 0, 0, 0, 0, 0, 0, Dirt, 0},
        {518, 105, 0, 0, 0, 0, 0, 0, 0, Dirt},
        {499, 99, Dirt, 0, 0, 0, 0, 0, 0, 0},   // the corner of a step counts as ground
    };
    Worm& w = boundFight.players.at(0).worm;
    for (const Case& c : cases) {
        SetUp();
        w.x = 500.0f;
        w.y = 100.0f;
        setCell(boundLevel, c.x, c.y, Dirt);
        EXPECT_EQ(groundUnder(programWorld, w, 0), c.ground0) << c.x << "," << c.y;
        EXPECT_EQ(groundUnder(programWorld, w, 1), c.ground1) << c.x << "," << c.y;
        EXPECT_EQ(ceilingOver(programWorld, w, 0), c.ceiling0) << c.x << "," << c.y;
        EXPECT_EQ(ceilingOver(programWorld, w, -1), c.ceilingMinus1) << c.x << "," << c.y;
        EXPECT_EQ(wallLeft(programWorld, w, 0), c.left0) << c.x << "," << c.y;
        EXPECT_EQ(wallLeft(programWorld, w, 1), c.left1) << c.x << "," << c.y;
        EXPECT_EQ(wallRight(programWorld, w, 0), c.right0) << c.x << "," << c.y;
        EXPECT_EQ(wallRight(programWorld, w, -1), c.rightMinus1) << c.x << "," << c.y;
    }
    // The foot of a wall is not ground: the corner cell has solid terrain 4 rows up.
    SetUp();
    w.x = 500.0f;
    w.y = 100.0f;
    fill(499, 99, 499, 103, Dirt);
    EXPECT_EQ(groundUnder(programWorld, w, 0), 0);
}

TEST_F(WormPhysics, WalksUpAStepAndOutOfOverlaps) {
    // A worm whose bottom rows went into a low step is lifted on top of it.
    fill(400, 0, 600, 99, Dirt);
    fill(400, 100, 600, 102, Dirt);
    Worm& w = boundFight.players.at(0).worm;
    w.x = 500.0f;
    w.y = 100.0f;
    EXPECT_LE(pushOut(programWorld, w), 5);
    EXPECT_EQ(w.y, 103.0f);
}

TEST_F(WormPhysics, PushOutFreesAWholeBodyWellWithinItsBound) {
    // Caught inside the foot of a tall column with open space below: one cell per pass
    // until the box is clear of it: 19 moves and a pass that finds nothing more to do.
    fill(495, 100, 525, 400, Dirt);
    Worm& w = boundFight.players.at(0).worm;
    w.x = 500.0f;
    w.y = 100.0f;
    int32_t passes = pushOut(programWorld, w);
    EXPECT_EQ(passes, 20);
    EXPECT_LT(passes, pushOutPassLimit);
    EXPECT_EQ(w.y, 81.0f);
    EXPECT_EQ(w.x, 500.0f);
}

TEST_F(WormPhysics, LavaThrowsBurnsAndHurtsUnlessInvincible) {
    // Lava takes a tenth of the handicap; the first tick of burning may add 0.3 % of it.
    struct Case { int32_t invincible, takenPercent; float health, burning; };
    const Case cases[] = {
        {0, 100, 90.0f, 0.31f},
        {7, 100, 100.0f, 0.31f},
        {0, 15, 99.0f, 0.05f},                     // truncated to a whole point
        {0, 300000000, -29999900.0f, 1.0e6f},     // ten times the handicap overflows 32 bits
    };
    for (const Case& c : cases) {
        SetUp();
        fill(400, 0, 600, 99, Dirt);
        fill(520, 100, 530, 130, Lava);  // two cells right of the box
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        boundFight.players.at(0).damageTakenPercent = c.takenPercent;
        w.invincibleFrames = c.invincible;
        wormStep(programWorld, w);
        EXPECT_LE(w.health, c.health + 0.001f * std::fabs(c.health)) << c.takenPercent;
        EXPECT_GE(w.health, c.health - c.burning) << c.takenPercent;
        EXPECT_LT(w.velX, -3.0f);
        EXPECT_GT(w.burn, 150.0f);
    }
}

TEST_F(WormPhysics, RunawaySpeedsStopDeadBeforeTheWormMoves) {
    // A shot's push arrives after the controls kept the speed in limits; the step itself
    // must not carry a worm out of every cell index on it.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float velX, velY; bool keptX, keptY; };
    const Case cases[] = {
        {1.0e30f, 0.0f, false, true},
        {nan, -0.5f, false, true},
        {-inf, 3.0e38f, false, false},
        {-2000.0f, nan, false, false},
        {3.0f, -2.0f, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(300, 0, 700, 99, Dirt);
        Worm& w = placeWorm(0, 500.0f, 300.0f);
        w.velX = w.prevVelX = c.velX;
        w.velY = w.prevVelY = c.velY;
        wormStep(programWorld, w);
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y)) << c.velX << " " << c.velY;
        EXPECT_TRUE(std::isfinite(w.velX) && std::isfinite(w.velY)) << c.velX << " " << c.velY;
        EXPECT_GE(w.x, 0.0f);
        EXPECT_LT(w.x, 1024.0f);
        EXPECT_GE(w.y, 0.0f);
        EXPECT_LT(w.y, 1024.0f);
        if (!c.keptX) EXPECT_NEAR(w.velX, 0.0f, 0.01f) << c.velX;
        if (c.keptX) EXPECT_NEAR(w.velX, c.velX, 0.1f);
        if (!c.keptY) EXPECT_NEAR(w.velY, -0.075f, 0.01f) << c.velY;  // dropped, then gravity
    }
}

TEST_F(WormPhysics, LeavesTheLevelAsItFoundIt) {
    fill(400, 0, 600, 99, Dirt);
    Worm& w = placeWorm(0, 500.0f, 140.0f);
    for (int32_t i = 0; i < 60; ++i) wormStep(programWorld, w);
    EXPECT_GE(w.y, 100.0f);
    EXPECT_LT(w.y, 101.0f);
    unstampWorm(programWorld, w);
    for (int32_t x = 480; x < 540; ++x)
        for (int32_t y = 90; y < 180; ++y) ASSERT_EQ(cellAt(boundLevel, x, y), y < 100 ? Dirt : Empty) << x << "," << y;
}

}  // namespace
}  // namespace zerk
