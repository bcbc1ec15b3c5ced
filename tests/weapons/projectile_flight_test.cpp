#include <gtest/gtest.h>

#include <cmath>

#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

class Flight : public OpenLevel {
protected:
    // One frame of a shot in the global list, as the match update runs it.
    void frame(Projectile& p) { updateProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles); }
    static float degreesFromVertical(const Projectile& p) {
        return std::atan(std::fabs(p.vx) / std::fabs(p.vy)) / degreesToRadians;
    }
};

TEST_F(Flight, FrictionThenGravityThenLiquid) {
    struct Case { uint8_t cell; float air, liquid, gravityFactor, vx, vy, expectVx, expectVy; };
    const Case cases[] = {
        {Empty, 1.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, -0.75f},    // falls 0.75 a frame at gravity 75
        {Empty, 1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.5f},       // a positive factor rises
        {Empty, 0.5f, 1.0f, 0.0f, 2.0f, 2.0f, 1.0f, 1.0f},
        {Empty, 0.5f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f, -0.25f},    // friction before gravity
        {Water, 0.5f, 0.5f, -1.0f, 2.0f, 0.0f, 1.0f, -0.375f},   // liquid friction after gravity
        {Rock, 0.5f, 0.5f, -1.0f, 2.0f, 0.0f, 2.0f, -0.75f},     // no friction inside solid ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cell));
        fill(300, 300, 700, 700, c.cell);
        Projectile p = plainShot(500, 500, c.vx, c.vy);
        p.airFriction = c.air;
        p.liquidFriction = c.liquid;
        p.gravityFactor = c.gravityFactor;
        frame(p);
        EXPECT_FLOAT_EQ(p.vx, c.expectVx);
        EXPECT_FLOAT_EQ(p.vy, c.expectVy);
    }
}

TEST_F(Flight, SubStepsGrowWithSpeedAndRefraction) {
    // In a pool of liquid every sub-step makes one draw (the bubbling), after one for the
    // frame's drift; counting draws counts sub-steps.
    struct Case { float speed, refraction; int subSteps; };
    const Case cases[] = {
        {10.0f, 1.0f, 9}, {10.0f, 0.0f, 6}, {10.0f, 1.04f, 9}, {10.0f, 0.94f, 6},
        {0.0f, 0.0f, 1}, {3.9f, 0.0f, 2}, {20.0f, 0.0f, 11},
    };
    fill(100, 100, 900, 900, Liquid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Projectile p = plainShot(300, 700, c.speed, 0.0f);
        p.surfaceRefraction = c.refraction;
        uint32_t before = boundLevel.random;
        frame(p);
        EXPECT_EQ(drawsBetween(before, boundLevel.random), 1 + c.subSteps);
    }
}

TEST_F(Flight, SoftShotsLandInsteadOfBouncing) {
    // Ground: dirt below y = 100. The shot starts at y = 103 and meets the ground in its first
    // sub-step; vy is the speed before gravity (gravity factor -1 adds -0.75).
    struct Case { float bounce, vy, expectVy, expectRise; };
    const Case cases[] = {
        {0.5f, -3.0f, 1.5f, 1.5f},       // back one sub-step, lifted 0.3 + 1.2, gravity / 50 up
        {0.5f, -8.0f, 1.5f, 1.5f},       // whatever the impact speed
        {0.95f, -3.0f, 3.5625f, 0.3f},   // a lively bounce keeps its speed times bounce
        {0.95f, -8.0f, 8.3125f, 0.3f},
    };
    fill(0, 0, 1023, 99, Dirt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounce);
        SCOPED_TRACE(c.vy);
        Projectile p = plainShot(500, 103, 0.0f, c.vy);
        p.bounce = c.bounce;
        p.gravityFactor = -1.0f;
        frame(p);
        EXPECT_FLOAT_EQ(p.vy, c.expectVy);
        EXPECT_NEAR(p.y, 103.0f + c.expectRise, 1e-4);
        EXPECT_EQ(p.armed, 1);
        EXPECT_FALSE(isDead(p));
    }
}

TEST_F(Flight, ReboundsCapTheSpeed) {
    fill(600, 0, 610, 1023, Rock);
    Projectile p = plainShot(595, 500, 60.0f, 0.0f);
    p.bounce = 1.0f;
    frame(p);
    EXPECT_LE(std::fabs(p.vx), 35.0f);
    EXPECT_GT(std::fabs(p.vx), 35.0f * 0.9f);
    EXPECT_LT(p.vx, 0.0f);
}

TEST_F(Flight, LeavingTheMapOrDrowningKillsWithoutAnExplosion) {
    struct Case { const char* label; float x, y, vx, vy; uint8_t pool; float liquid; };
    const Case cases[] = {
        {"right edge", 1021.8f, 500, 0.5f, 0, Empty, 1.0f},
        {"left edge", 2.2f, 500, -0.5f, 0, Empty, 1.0f},
        {"top edge", 500, 1021.8f, 0, 0.5f, Empty, 1.0f},
        {"bottom edge", 500, 2.3f, 0, -0.5f, Empty, 1.0f},
        {"drowned in water", 500, 500.2f, 0, -1.0f, Water, 0.0f},
        {"drowned in liquid", 500, 500.2f, 0, -1.0f, Liquid, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fill(300, 300, 700, 499, c.pool);
        Projectile p = plainShot(c.x, c.y, c.vx, c.vy);
        p.impactMode = 1;
        p.liquidFriction = c.liquid;
        p.subProjectile = nullptr;
        frame(p);
        EXPECT_TRUE(isDead(p));
        EXPECT_EQ(boundFight.explosions.size(), 0);
    }
}

TEST_F(Flight, GreenRockReboundsUntilTheNineteenth) {
    fill(470, 0, 480, 1023, GreenRock);
    fill(520, 0, 530, 1023, GreenRock);
    Projectile p = plainShot(500, 500, 80.0f, 0.0f);
    p.greenRockBounce = 1.0f;
    p.impactMode = 1;
    frame(p);
    EXPECT_EQ(p.greenRockBounces, 1);
    EXPECT_EQ(p.armed, 1);
    EXPECT_LE(std::fabs(p.vx), 55.0f);  // green rock caps at 55
    EXPECT_GT(std::fabs(p.vx), 55.0f * 0.9f);
    int frames = 1;
    while (!isDead(p) && frames < 200) {
        frame(p);
        frames += 1;
    }
    EXPECT_TRUE(isDead(p));
    EXPECT_EQ(p.greenRockBounces, 19);
    EXPECT_EQ(boundFight.explosions.size(), 0);
}

TEST_F(Flight, AShotInsideGreenRockDies) {
    fill(500, 0, 510, 1023, GreenRock);
    Projectile p = plainShot(495, 500, 3.0f, 0.0f);  // no green-rock bounce: it goes in
    frame(p);
    EXPECT_FALSE(isDead(p));
    frame(p);
    frame(p);
    EXPECT_TRUE(isDead(p));
    EXPECT_EQ(boundFight.explosions.size(), 0);
}

TEST_F(Flight, RefractionAtAWaterSurface) {
    fill(0, 300, 1023, 499, Water);  // flat surface: water below y = 500
    struct Case { const char* label; float y, heading; bool reflected; float fromVertical; };
    const Case cases[] = {
        {"in at 45", 500.4f, 315.0f, false, 28.13f},  // sin 45 / 1.5
        {"out at 20", 499.6f, 70.0f, false, 30.87f},  // asin(1.5 sin 20)
        {"out at 50", 499.6f, 40.0f, true, 0.0f},     // beyond 38 degrees: reflected back down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float speed = 3.0f * std::sqrt(2.0f);
        Projectile p = plainShot(500, c.y, speed * cosDeg(c.heading), speed * sinDeg(c.heading));
        p.surfaceRefraction = 1.0f;
        frame(p);
        EXPECT_NEAR(std::sqrt(p.vx * p.vx + p.vy * p.vy), speed, 1e-3);
        if (c.reflected) {
            EXPECT_NEAR(p.vx, speed * cosDeg(c.heading), 1e-4);
            EXPECT_NEAR(p.vy, -speed * sinDeg(c.heading), 1e-4);
        } else {
            // The surface direction is found on a coarse circle around the crossing point,
            // which costs up to a degree against the ideal refraction.
            EXPECT_NEAR(degreesFromVertical(p), c.fromVertical, 1.2);
            EXPECT_GT(p.vx, 0.0f);
            EXPECT_EQ(p.vy > 0.0f, c.heading < 180.0f);  // still on its way
        }
    }
}

TEST_F(Flight, WithoutRefractionTheSurfaceIsNoBend) {
    fill(0, 300, 1023, 499, Water);
    Projectile p = plainShot(500, 500.4f, 3.0f, -3.0f);
    frame(p);
    EXPECT_FLOAT_EQ(p.vx, 3.0f);
    EXPECT_FLOAT_EQ(p.vy, -3.0f);
}

TEST_F(Flight, HomingTurnsTowardsTheNearestEnemy) {
    struct Case { const char* label; std::vector<int> inPlay; float expectHeading; };
    // The shot flies straight up from (500, 509); slot 1 waits to the right, slot 3 (nearer)
    // to the left, slot 2 is on the owner's team, above.
    const Case cases[] = {
        {"nearest enemy", {1, 3}, 95.0f},
        {"only the far enemy", {1}, 85.0f},
        {"teammates are no target", {1, 2}, 85.0f},
        {"nobody in play keeps its heading", {}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        boundFight.players.at(2).team = 0;
        boundFight.players.at(1).worm.x = 700;
        boundFight.players.at(1).worm.y = 500;
        boundFight.players.at(3).worm.x = 400;
        boundFight.players.at(3).worm.y = 500;
        boundFight.players.at(2).worm.x = 491;
        boundFight.players.at(2).worm.y = 600;
        for (int slot : c.inPlay) boundFight.players.at(slot).worm.inPlay = 1;
        Projectile p = plainShot(500, 509, 0.0f, 2.0f);
        p.turnRate = 5.0f;
        p.acceleration = 0.1f;
        uint32_t state = boundLevel.random;
        frame(p);
        EXPECT_NEAR(angleDeg(p.vx, p.vy), c.expectHeading, 1e-3);
        EXPECT_NEAR(std::sqrt(p.vx * p.vx + p.vy * p.vy), 2.1f, 1e-5);
        EXPECT_EQ(boundLevel.random, state);
    }
}

TEST_F(Flight, HomingWithNoEnemyInPlayPicksAPlayerInPlayAtRandom) {
    boundFight.players.at(2).team = 0;
    boundFight.players.at(2).worm.inPlay = 1;  // a teammate is the only one in play
    boundFight.players.at(2).worm.x = 700;
    boundFight.players.at(2).worm.y = 500;
    Projectile p = plainShot(500, 509, 0.0f, 2.0f);
    p.turnRate = 200.0f;  // turns all the way at once
    uint32_t state = boundLevel.random;
    frame(p);
    EXPECT_NEAR(angleDeg(p.vx, p.vy), 0.0f, 1e-3);
    EXPECT_GT(drawsBetween(state, boundLevel.random), 0);
}

TEST_F(Flight, AbsurdDefinitionsStillEndTheirFrames) {
    // Factors near the float limit must neither hang the speed limits nor the sub-steps.
    struct Case { const char* label; uint8_t ground; float vx, vy, acceleration, gravityFactor, bounce, greenRockBounce; };
    const Case cases[] = {
        {"huge rebound", Rock, 0.0f, -30.0f, 0.0f, 0.0f, 3.0e38f, 0.0f},
        {"huge green-rock rebound", GreenRock, 0.0f, -30.0f, 0.0f, 0.0f, 0.0f, 3.0e38f},
        {"huge acceleration", Water, 1.0f, 0.0f, 3.0e38f, 0.0f, 0.5f, 0.5f},
        {"huge gravity", Rock, 0.0f, 0.0f, 0.0f, 3.0e38f, 0.5f, 0.5f},
        {"huge speed", Water, 3.0e38f, 3.0e38f, 0.0f, 0.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fill(0, 0, 1023, 499, c.ground);
        boundFight.players.at(1).worm.inPlay = 1;
        Projectile p = plainShot(500, 520, c.vx, c.vy);
        p.acceleration = c.acceleration;
        p.turnRate = 10.0f;
        p.gravityFactor = c.gravityFactor;
        p.bounce = c.bounce;
        p.greenRockBounce = c.greenRockBounce;
        p.surfaceRefraction = 1.0f;
        p.lifetime = 200;
        for (int f = 0; f < 300; ++f) frame(p);
        EXPECT_TRUE(isDead(p));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
}  // namespace zerk
