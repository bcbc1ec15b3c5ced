/*
 * Checks what a projectile does to the worms and ground it meets: when it arms, whom it may hurt,
 * and how damage, push, burning and blood follow. Typically a worm is placed, a shot is put inside
 * it, one frame is run, and the results are read from the worm, the player's statistics or the
 * particle list. The settings and the fight are globals, so tables that change health, teams or
 * settings call SetUp for each row and make their changes after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/particles.h"
#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

class Hits : public OpenLevel {
protected:
    // The shot stays a local of the test, so its fields can still be read after it has died.
    void frame(Projectile& p) { updateProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles); }
    // A contact shot of player 0 crawling through the middle of the worm in slot at (500, 500).
    Projectile shotInto(int32_t slot, float damage) {
        // The worm's position is not its middle, hence the offset of 5 and 9. At speed 0.1 the
        // shot stays inside the body for the whole frame.
        placeWorm(slot, 500, 500);
        Projectile p = plainShot(505, 509, 0.1f, 0.0f);
        p.impactMode = 1;
        p.damage = damage;
        return p;
    }
};

TEST_F(Hits, ArmingAfterFiftyFramesAwayFromTheShooter) {
    struct Case { int32_t ageBefore; float speed, shooterVelX, minSpeed; bool armed; };
    const Case cases[] = {
        {49, 4.0f, 0.0f, 4.0f, false},  // fifty frames are not enough
        {50, 4.0f, 0.0f, 4.0f, true},
        {50, 2.9f, 0.0f, 4.0f, false},  // too slow against the shooter: 2.9 < 0.75 x 4
        {50, 3.1f, 0.0f, 4.0f, true},
        {50, 4.0f, 4.0f, 4.0f, false},  // the shooter runs along with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageBefore);
        SCOPED_TRACE(c.speed);
        // The speed that counts is relative to the shooter: 4 - 4 = 0 is below 0.75 x 4 = 3, so a
        // fast shot that its shooter keeps up with stays unarmed.
        boundFight.players.at(0).worm.velX = c.shooterVelX;
        Projectile p = plainShot(500, 500, c.speed, 0.0f);
        p.minSpeed = c.minSpeed;
        p.age = c.ageBefore;
        frame(p);
        EXPECT_EQ(p.armed != 0, c.armed);
    }
}

TEST_F(Hits, AnUnarmedShotPassesThroughItsShooter) {
    struct Case { int32_t slot; bool armed; bool explodes; };
    const Case cases[] = {
        {0, false, false},  // its own shooter
        {0, true, true},
        {1, false, true},   // anyone else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        SCOPED_TRACE(c.armed);
        SetUp();
        Projectile p = shotInto(c.slot, 10.0f);
        // Arming matters for the shooter alone; the worm in slot 1 is hit by an unarmed shot as
        // well.
        p.armed = c.armed;
        frame(p);
        EXPECT_EQ(isDead(p), c.explodes);
        EXPECT_FLOAT_EQ(boundFight.players.at(c.slot).worm.health, c.explodes ? 90.0f : 100.0f);
    }
}

TEST_F(Hits, TeamAttackOffSparesTheTeamUntilSixGreenRockBounces) {
    struct Case { int32_t slot; int32_t team; int16_t bounces; int32_t teamAttack; bool hurt; };
    const Case cases[] = {
        {2, 0, 0, 0, false},  // a teammate
        {2, 0, 5, 0, false},
        {2, 0, 6, 0, true},   // six rebounds off green rock and it hurts anyone
        {0, 0, 5, 0, false},  // the thrower itself
        {0, 0, 6, 0, true},
        {2, 0, 0, 1, true},   // team attack on
        {3, 3, 0, 0, true},   // an enemy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        SCOPED_TRACE(c.bounces);
        SetUp();
        settings.teamAttack = c.teamAttack;
        boundFight.players.at(c.slot).team = c.team;
        Projectile p = shotInto(c.slot, 10.0f);
        p.armed = 1;
        p.greenRockBounces = c.bounces;
        // Burn goes along with the damage, so a spared worm must come out without either.
        p.burn = 4.0f;
        frame(p);
        EXPECT_FLOAT_EQ(boundFight.players.at(c.slot).worm.health, c.hurt ? 90.0f : 100.0f);
        EXPECT_FLOAT_EQ(boundFight.players.at(c.slot).worm.burn, c.hurt ? 4.0f : 0.0f);
    }
}

TEST_F(Hits, TeamAttackOffOverARealRoundOfGreenRockBounces) {
    // A grenade bounces between two green-rock walls through a teammate standing between them;
    // the teammate is safe until the grenade's sixth rebound.
    settings.teamAttack = 0;
    boundFight.players.at(2).team = 0;
    fill(440, 0, 450, 1023, GreenRock);
    fill(570, 0, 580, 1023, GreenRock);
    placeWorm(2, 500, 500);
    Projectile p = plainShot(460, 509, 6.0f, 0.0f);
    p.impactMode = 1;
    p.armed = 1;
    p.damage = 10.0f;
    p.greenRockBounce = 1.0f;
    // Stays at -1 if the shot never dies, which then fails the check below.
    int16_t bouncesAtHit = -1;
    // The inner faces of the walls are about 120 cells apart, some 20 frames at speed 6. The sixth
    // rebound and the way back to the worm take roughly 130 frames, well within the 400 that keep
    // the loop from running on.
    for (int f = 0; f < 400 && !isDead(p); ++f) {
        // Read before the frame, so that it is the number of rebounds the shot had when it entered
        // its last frame.
        int16_t bounces = p.greenRockBounces;
        frame(p);
        if (isDead(p)) bouncesAtHit = bounces;
    }
    EXPECT_EQ(bouncesAtHit, 6);
    EXPECT_FLOAT_EQ(boundFight.players.at(2).worm.health, 90.0f);
}

TEST_F(Hits, DamageHandicapsAndStatistics) {
    struct Case {
        const char* label; int32_t slot; float health, damage; int32_t takenPercent, dealtPercent, invincible;
        float expectHealth, expectTaken, expectDealt; int32_t expectAttacker; float expectBurn;
    };
    // Both percentages multiply the damage: 30 x 50% x 200% is 30 again, and 30 x 200% is 60.
    // Health may fall below zero, 10 - 30 = -20, but the statistics count just the 10 that were
    // left. The attacker is set by the killing blow alone and is -1 in the other rows.
    const Case cases[] = {
        {"plain", 1, 100, 30, 100, 100, 0, 70, 30, 30, -1, 5},
        {"handicaps cancel", 1, 100, 30, 50, 200, 0, 70, 30, 30, -1, 5},
        {"takes double", 1, 100, 30, 200, 100, 0, 40, 60, 60, -1, 5},
        {"killing blow counts what was left", 1, 10, 30, 100, 100, 0, -20, 10, 10, 0, 5},
        {"hurting oneself deals nothing", 0, 100, 30, 100, 100, 0, 70, 30, 0, -1, 5},
        {"invincible still burns", 1, 100, 30, 100, 100, 50, 100, 0, 0, -1, 5},
        {"no damage still burns", 1, 100, 0, 100, 100, 0, 100, 0, 0, -1, 5},
        {"the dead feel nothing", 1, 0, 30, 100, 100, 0, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        Player& victim = boundFight.players.at(c.slot);
        victim.worm.health = c.health;
        victim.damageTakenPercent = c.takenPercent;
        boundFight.players.at(0).damageDealtPercent = c.dealtPercent;
        victim.worm.invincibleFrames = c.invincible;
        // Health and invincibility are already set here, so placing the worm inside shotInto must
        // leave both alone.
        Projectile p = shotInto(c.slot, c.damage);
        p.armed = 1;
        p.burn = 5.0f;
        frame(p);
        EXPECT_TRUE(isDead(p));
        EXPECT_FLOAT_EQ(victim.worm.health, c.expectHealth);
        EXPECT_FLOAT_EQ(victim.damageTaken, c.expectTaken);
        EXPECT_FLOAT_EQ(boundFight.players.at(0).damageDealt, c.expectDealt);
        EXPECT_EQ(victim.lastAttacker, c.expectAttacker);
        EXPECT_FLOAT_EQ(victim.worm.burn, c.expectBurn);
    }
}

TEST_F(Hits, TheBlastPushesTheWormAndCoolingShotsPutOutFire) {
    Projectile p = shotInto(1, 0.0f);
    p.armed = 1;
    p.vx = 2.0f;
    p.impulse = 0.5f;
    // A negative burn cools. The worm's 3 less 10 would be -7, and the result has to stop at 0.
    p.burn = -10.0f;
    boundFight.players.at(1).worm.burn = 3.0f;
    frame(p);
    EXPECT_FLOAT_EQ(boundFight.players.at(1).worm.velX, 1.5f);  // 2 x 0.5 x 1.5
    EXPECT_FLOAT_EQ(boundFight.players.at(1).worm.burn, 0.0f);
}

TEST_F(Hits, AShotThatNeverExplodesShovesOncePerFrame) {
    placeWorm(1, 500, 500);
    Projectile p = plainShot(505, 509, 2.0f, 0.0f);
    p.impulse = 0.5f;
    p.burn = 2.0f;
    p.armed = 1;
    frame(p);
    EXPECT_FALSE(isDead(p));
    // One shove of 2 x 0.5 = 1, without the factor 1.5 that an explosion brings; a second shove in
    // the same frame would make it 2.
    EXPECT_FLOAT_EQ(boundFight.players.at(1).worm.velX, 1.0f);
    EXPECT_FLOAT_EQ(boundFight.players.at(1).worm.burn, 2.0f);
    EXPECT_FLOAT_EQ(boundFight.players.at(1).worm.health, 100.0f);
}

TEST_F(Hits, ImpactModes) {
    struct Case { int16_t mode; uint8_t target; bool explodes; };
    // Mode 1 explodes on ground and players, mode -1 on players alone, mode 0 on neither.
    const Case cases[] = {
        {1, Dirt, true}, {1, PlayerCell + 1, true},
        {-1, Dirt, false}, {-1, PlayerCell + 1, true},
        {0, Dirt, false}, {0, PlayerCell + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(int(c.target));
        SetUp();
        fill(500, 400, 520, 600, c.target);
        Projectile p = plainShot(499, 500, 0.5f, 0.0f);
        p.impactMode = c.mode;
        p.armed = 1;
        // Half a cell per frame takes the shot from 499 to the block at 500 within the four
        // frames. The loop goes on after an explosion, so updating a dead shot must leave it dead.
        for (int f = 0; f < 4; ++f) frame(p);
        EXPECT_EQ(isDead(p), c.explodes);
    }
}

TEST_F(Hits, BloodFollowsDamageAndTheBloodLevel) {
    struct Case { int32_t bloodLevel; float damage; int low, high; };
    const Case cases[] = {
        {100, 30.0f, 90, 90},  // three drops per whole point of blood level x damage / 100
        {200, 1.0f, 6, 6},
        {0, 30.0f, 0, 0},
        {100, 0.5f, 0, 1},     // weak hits bleed a drop now and then
        {100, 1.0e9f, 30000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        SetUp();
        settings.bloodLevel = c.bloodLevel;
        // Enough health to survive the hit of 1.0e9, so the worm is alive after each row.
        boundFight.players.at(1).worm.health = 1.0e30f;
        Projectile p = shotInto(1, c.damage);
        p.vx = 4.0f;
        frame(p);
        int drops = 0;
        for (Particle* d = boundLevel.particles; d; d = d->next) {
            ++drops;
            EXPECT_NEAR(d->x, p.x, 40.0f);
        }
        // The rows work out as 100 x 30 / 100 = 30 points and 90 drops, then 200 x 1 / 100 = 2
        // points and 6 drops. The largest hit is held at 30000 drops.
        EXPECT_GE(drops, c.low);
        EXPECT_LE(drops, c.high);
        freeAllParticles(boundLevel);
    }
}

TEST_F(Hits, ALifetimeOfZeroEndsTheShotUnexploded) {
    Projectile p = plainShot(500, 500, 1.0f, 0.0f);
    // Unlike a lifetime of 1, which explodes in the first frame, zero removes the shot without a
    // fireball.
    p.lifetime = 0;
    frame(p);
    EXPECT_TRUE(isDead(p));
    EXPECT_EQ(boundFight.explosions.size(), 0);
}

}  // namespace
}  // namespace zerk
