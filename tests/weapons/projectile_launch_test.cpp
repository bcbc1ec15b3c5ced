/*
 * Fires projectiles from a bare worm in the open level and compares launch velocity, recoil and
 * use of the generator with values worked out by hand. The tests fill in a WeaponDef and a Worm,
 * then call launchProjectile with the current list head. What comes back is both the new
 * projectile and the new head, so after a launch it has to go into boundFight.projectiles, where
 * the next launch and the fixture's clean-up find the list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

class Launching : public OpenLevel {};

static double rad(double degrees) { return degrees * 3.14159265358979 / 180.0; }

TEST_F(Launching, LeavesTheWormAlongItsAimAndPushesItBack) {
    struct Case { int facing; float aim; };
    const Case cases[] = {{1, 0.0f}, {-1, 30.0f}, {1, -60.0f}, {-1, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim);
        WeaponDef w;
        w.projectile.minSpeed = w.projectile.maxSpeed = 4.0f;
        w.projectile.impulse = 0.1f;
        w.charge = 10;
        w.chargeSpeed = 0.2f;  // charged to speed 6
        w.listIndex = 7;
        Worm worm;
        worm.x = 100;
        worm.y = 200;
        worm.velX = 1.0f;
        worm.velY = 0.5f;
        worm.facing = c.facing;
        worm.aimAngle = c.aim;
        worm.index = 3;

        Projectile* p = launchProjectile(boundLevel, boundFight, worm, w, boundFight.projectiles);
        ASSERT_NE(p, nullptr);
        boundFight.projectiles = p;
        // Expected are speed 6, a fifth of the worm's own velocity on top, and a recoil of impulse
        // times speed, 0.1 * 6 = 0.6. For facing -1 and aim 30, ax is -0.866 and ay 0.5, so the
        // shot gets vx -4.996 and vy 3.1 while the worm ends with velX 1.52 and velY 0.2.
        double ax = std::cos(rad(c.aim)) * c.facing, ay = std::sin(rad(c.aim));
        EXPECT_NEAR(p->vx, ax * 6 + 0.2, 1e-4);
        EXPECT_NEAR(p->vy, ay * 6 + 0.1, 1e-4);
        EXPECT_NEAR(worm.velX, 1.0 - ax * 0.6, 1e-4);
        EXPECT_NEAR(worm.velY, 0.5 - ay * 0.6, 1e-4);
        EXPECT_FLOAT_EQ(p->x, c.facing == 1 ? 100.0f : 118.0f);  // the side the worm faces
        EXPECT_FLOAT_EQ(p->y, 206.0f);
        EXPECT_EQ(p->owner, 3);
        EXPECT_EQ(p->weaponIndex, 7);
        EXPECT_EQ(p->armed, 0);
    }
}

TEST_F(Launching, SpeedAndSpreadStayInTheirRanges) {
    WeaponDef w;
    w.projectile.minSpeed = 2.0f;
    w.projectile.maxSpeed = 5.0f;
    w.projectile.spreadMean = 10.0f;
    w.projectile.spreadDeviation = 2.0f;
    Worm worm;
    float lowSpeed = 99, highSpeed = 0, lowAngle = 99, highAngle = 0;
    for (int k = 0; k < 3000; ++k) {
        Projectile* p = launchProjectile(boundLevel, boundFight, worm, w, boundFight.projectiles);
        boundFight.projectiles = p;
        float speed = std::sqrt(p->vx * p->vx + p->vy * p->vy);
        float angle = angleDeg(p->vx, p->vy);
        lowSpeed = std::min(lowSpeed, speed);
        highSpeed = std::max(highSpeed, speed);
        lowAngle = std::min(lowAngle, angle);
        highAngle = std::max(highAngle, angle);
    }
    EXPECT_GE(lowSpeed, 2.0f - 1e-5f);
    EXPECT_LE(highSpeed, 5.0f + 1e-5f);
    // The range checks alone would pass for a launch with one fixed speed, so the draws must also
    // come close to both ends.
    EXPECT_LT(lowSpeed, 2.1f);
    EXPECT_GT(highSpeed, 4.9f);
    EXPECT_GE(lowAngle, 4.0f - 1e-3f);  // three deviations either side of the mean
    EXPECT_LE(highAngle, 16.0f + 1e-3f);
    EXPECT_LT(lowAngle, 7.0f);
    EXPECT_GT(highAngle, 13.0f);
}

TEST_F(Launching, AWormAlmostAtRestStops) {
    struct Case { float velX; float after; };
    const Case cases[] = {{0.0005f, 0.0f}, {0.002f, 0.002f}};
    for (const Case& c : cases) {
        WeaponDef w;
        Worm worm;
        worm.velX = c.velX;
        boundFight.projectiles = launchProjectile(boundLevel, boundFight, worm, w, boundFight.projectiles);
        EXPECT_FLOAT_EQ(worm.velX, c.after);
    }
}

TEST_F(Launching, NothingLeavesOnceTheProjectileLimitIsReached) {
    WeaponDef w;
    w.projectile.minSpeed = w.projectile.maxSpeed = 4.0f;
    // With this impulse a launch that went through would visibly push the worm, so an unchanged
    // velX shows that the refusal comes before the recoil.
    w.projectile.impulse = 1.0f;
    Worm worm;
    int32_t saved = boundFight.liveProjectileCount;
    boundFight.liveProjectileCount = maxLiveProjectiles;
    uint32_t state = boundLevel.random;
    EXPECT_EQ(launchProjectile(boundLevel, boundFight, worm, w, boundFight.projectiles), boundFight.projectiles);
    EXPECT_EQ(worm.velX, 0.0f);
    EXPECT_EQ(boundLevel.random, state);
    boundFight.liveProjectileCount = saved;
}

}  // namespace
}  // namespace zerk
