/*
 * Checks what a projectile leaves behind when it ends: the children of its next stage, the linked
 * list of live projectiles, the explosion animations and the crater. The parent shot is a local
 * value outside the fight's list; a test runs one update on it or calls the spawning or exploding
 * function directly, then reads the list, the live count, the explosions and the ground cells.
 * Chance is checked by many repetitions, and some tests also count random draws. Tables whose rows
 * need fresh ground call SetUp again for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

class Chains : public OpenLevel {
protected:
    // The parent shot keeps a pointer to this definition, so it has to outlive parentShot and is a
    // member of the fixture, not a local.
    ProjectileDef shard;
    // Builds a parent flying right at speed 3 whose next stage has equal minimum and maximum
    // speed, which leaves no spread and gives children an exact expected velocity. Owner 4 and
    // weapon 9 are there to be recognised in the children.
    Projectile parentShot(float x, float y, int16_t children) {
        shard = ProjectileDef{};
        shard.minSpeed = shard.maxSpeed = 2.0f;
        shard.lifetime = 100;
        shard.count = children;
        Projectile p = plainShot(x, y, 3.0f, 0.0f);
        p.subProjectile = &shard;
        p.owner = 4;
        p.weaponIndex = 9;
        p.explosionSizeMin = p.explosionSizeMax = 20;
        return p;
    }
    static int listLength() {
        // Counts what is linked, so dead shots that have not been swept yet are included.
        int n = 0;
        for (Projectile* p = boundFight.projectiles; p; p = p->next) ++n;
        return n;
    }
};

TEST_F(Chains, AnExplosionSpawnsItsNextStageAtTheFront) {
    // Nodes of the list live on the heap and are counted in liveProjectileCount by whoever links
    // them, so a test that adds one by hand has to do both.
    Projectile* old = new Projectile(plainShot(100, 100, 0, 0));
    boundFight.liveProjectileCount += 1;
    old->next = boundFight.projectiles;
    boundFight.projectiles = old;
    Projectile p = parentShot(500, 500, 5);
    p.lifetime = 1;  // explodes in its first frame where it flies
    updateProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
    EXPECT_TRUE(isDead(p));
    // Five children and the old shot; the parent is a local and not part of the list.
    ASSERT_EQ(listLength(), 6);
    int k = 0;
    // Stopping at old visits just the nodes in front of it, so k reaching 5 shows that the
    // children went in ahead of it.
    for (Projectile* c = boundFight.projectiles; c != old; c = c->next, ++k) {
        EXPECT_EQ(c->armed, 1);
        EXPECT_EQ(c->owner, 4);
        EXPECT_EQ(c->weaponIndex, 9);
        EXPECT_EQ(c->age, 0);
        // Forward along the parent's heading at speed 2, plus a fifth of the parent's velocity.
        EXPECT_NEAR(c->vx, 2.0f + 0.2f * 3.0f, 1e-5);
        EXPECT_NEAR(c->vy, 0.0f, 1e-5);
        // Measured from where the parent ended, not from where it started: two cells ahead, less
        // half of its velocity of 3.
        EXPECT_NEAR(c->x, p.x + 2.0f - 1.5f, 1e-4);
    }
    EXPECT_EQ(k, 5);
    ASSERT_EQ(boundFight.explosions.size(), 1);
    EXPECT_FLOAT_EQ(boundFight.explosions.at(0).size, 20.0f);
}

TEST_F(Chains, ZeroOrNegativeCountsSpawnNothing) {
    for (int16_t count : {0, -3}) {
        Projectile p = parentShot(500, 500, count);
        p.lifetime = 1;
        updateProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        EXPECT_TRUE(isDead(p));
        EXPECT_EQ(listLength(), 0);
    }
}

TEST_F(Chains, ChildrenFlyBackwardsByChanceOrOutOfRock) {
    // The cells here and behind are the ground at the parent and three cells to its left; someBack
    // and someOn say whether children should turn up in that direction.
    struct Case { const char* label; int16_t randomReverse; uint8_t here, behind; bool someBack, someOn; };
    const Case cases[] = {
        {"plain", 0, Empty, Empty, false, true},
        {"random reverse", 1, Empty, Empty, true, true},
        {"out of a rock face", 0, Rock, Empty, true, true},
        {"deep in rock", 0, Rock, Rock, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        fill(500, 500, 500, 500, c.here);
        fill(497, 500, 497, 500, c.behind);  // the parent came from three cells to the left
        Projectile p = parentShot(500.5f, 500.5f, 1);
        // Has to follow parentShot, which resets shard; the parent points at shard, so the change
        // still reaches it.
        shard.randomReverse = c.randomReverse;
        int back = 0, on = 0;
        for (int k = 0; k < 400; ++k) {
            spawnChild(boundLevel, boundFight, p, boundFight.projectiles);
            // New children go in at the head, so the head is the one just spawned.
            const Projectile& child = *boundFight.projectiles;
            bool reversed = child.vx < 0.0f;
            (reversed ? back : on) += 1;
            // Two cells out along the heading, half the parent's velocity back; mirrored when reversed.
            EXPECT_FLOAT_EQ(child.x, reversed ? 497.0f : 501.0f);
            // From 500.5, a forward child starts at 500.5 + 2 - 1.5 = 501 and a reversed one at
            // 500.5 - 2 - 1.5 = 497: the heading flips, the step back does not. The velocity flips
            // as a whole, 2 + 0.2 x 3 = 2.6 either way.
            EXPECT_FLOAT_EQ(std::fabs(child.vx), 2.6f);
        }
        // With 400 children, a row that wants both directions passes when 101 to 299 of them flew
        // back.
        EXPECT_EQ(back > 100, c.someBack) << back;
        EXPECT_EQ(on > 100, c.someOn) << on;
    }
}

TEST_F(Chains, NoChildrenBeyondTheProjectileLimit) {
    Projectile p = parentShot(500, 500, 1);
    // The limit is reached by setting the counter, without creating the projectiles. It is put
    // back afterwards so that it matches the list again.
    int32_t saved = boundFight.liveProjectileCount;
    boundFight.liveProjectileCount = maxLiveProjectiles;
    spawnChild(boundLevel, boundFight, p, boundFight.projectiles);
    EXPECT_EQ(boundFight.projectiles, nullptr);
    boundFight.liveProjectileCount = saved;
}

TEST_F(Chains, TheSweepFreesTheDeadAndKeepsTheOrder) {
    // Each letter is one projectile, a for alive and d for dead. The patterns cover an empty list,
    // dead nodes at the head, at the tail and side by side, and a list that empties completely.
    const char* patterns[] = {"", "a", "d", "dd", "adda", "daad", "dadada", "aaaa", "dddd"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        freeAllProjectiles(boundFight);
        std::string text = pattern;
        for (int i = int(text.size()) - 1; i >= 0; --i) {  // built from the back: pattern order from the head
            Projectile* p = new Projectile(plainShot(0, 0, 0, 0));
            boundFight.liveProjectileCount += 1;
            // The index serves as a label for the position: "adda" has to come out as "03" with a
            // live count of 2.
            p->weaponIndex = int16_t(i);
            if (text[size_t(i)] == 'd') markDead(*p);
            p->next = boundFight.projectiles;
            boundFight.projectiles = p;
        }
        removeDeadProjectiles(boundFight);
        std::string kept, expected;
        for (Projectile* p = boundFight.projectiles; p; p = p->next) kept += std::to_string(p->weaponIndex);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == 'a') expected += std::to_string(i);
        EXPECT_EQ(kept, expected);
        // The length of the text equals the number of survivors because each label is a single
        // digit.
        EXPECT_EQ(boundFight.liveProjectileCount, int(expected.size()));
    }
}

class Explosions : public OpenLevel {};

TEST_F(Explosions, TheSweepDropsFinishedAnimationsAndKeepsTheOrder) {
    // Frame 16 is still running and 17 is finished, so entries 1, 3 and 5 go. Since x holds the
    // original index, the survivors must read 0, 2, 4.
    const int frames[] = {1, 17, 16, 20, 3, 17};
    for (int i = 0; i < 6; ++i) {
        addExplosion(boundFight, float(i), 0.0f, 10.0f);
        EXPECT_EQ(boundFight.explosions.at(i).frame, 1);
        boundFight.explosions.at(i).frame = frames[i];
    }
    EXPECT_EQ(boundFight.explosions.growthPolicy, 4);
    removeFinishedExplosions(boundFight);
    ASSERT_EQ(boundFight.explosions.size(), 3);
    const float kept[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(boundFight.explosions.at(i).x, kept[i]);
}

TEST_F(Explosions, ABurstOfThousandsShowsABoundedNumberOfFireballs) {
    // As x is the order of arrival, the last entry shows that the 50 extra ones were turned away
    // and replaced nothing.
    for (int32_t i = 0; i < maxExplosions + 50; ++i) addExplosion(boundFight, float(i), 0.0f, 10.0f);
    ASSERT_EQ(boundFight.explosions.size(), maxExplosions);
    EXPECT_FLOAT_EQ(boundFight.explosions.at(maxExplosions - 1).x, float(maxExplosions - 1));  // the first ones stay
}

TEST_F(Explosions, SizesComeFromTheRangeAndAnInvertedRangeGivesTheMinimum) {
    struct Case { int16_t low, high; int expectLow, expectHigh; };
    const Case cases[] = {{12, 12, 12, 12}, {10, 14, 10, 14}, {30, 20, 30, 30}, {5, -5, 5, 5}};
    for (const Case& c : cases) {
        ProjectileDef d;
        d.explosionSizeMin = c.low;
        d.explosionSizeMax = c.high;
        // Both start outside the range of a 16-bit size, so the first draw replaces them.
        int seenLow = 1 << 20, seenHigh = -(1 << 20);
        for (int k = 0; k < 500; ++k) {
            // One draw is spent even when the range is a single value or inverted, so the random
            // sequence does not depend on the sizes in a definition.
            uint32_t state = boundLevel.random;
            int size = drawExplosionSize(boundLevel, d);
            EXPECT_EQ(drawsBetween(state, boundLevel.random), 1);
            seenLow = std::min(seenLow, size);
            seenHigh = std::max(seenHigh, size);
        }
        // The 500 draws are there to make both ends of a range such as 10 to 14 turn up, as the
        // check wants the exact ends.
        EXPECT_EQ(seenLow, c.expectLow);
        EXPECT_EQ(seenHigh, c.expectHigh);
    }
}

TEST_F(Explosions, ABlastOnHardGroundShowsAFireballOfItsDrawnSizeAndDrawsNothingMore) {
    fill(0, 0, 1023, 1023, Rock);  // hard ground: the blast shows without a next stage
    // There is no SetUp between blasts, so the animations pile up: after blast k there are k, with
    // the newest at k - 1.
    for (int32_t k = 1; k <= 14; ++k) {
        Projectile p = plainShot(499.5f, 500, 0, 0);
        p.explosionSizeMin = p.explosionSizeMax = 30;
        uint32_t before = boundLevel.random;
        explodeProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        EXPECT_TRUE(isDead(p));
        // One draw, the size: which views shake is the picture's business, not the match's.
        EXPECT_EQ(drawsBetween(before, boundLevel.random), 1);
        EXPECT_EQ(boundFight.explosions.size(), k);
        EXPECT_FLOAT_EQ(boundFight.explosions.at(k - 1).size, 30.0f);
    }
}

TEST_F(Explosions, SoftGroundShowsNoFireballWithoutANextStage) {
    struct Case { uint8_t cell; int animations; };
    const Case cases[] = {{Empty, 0}, {Water, 0}, {Lava, 0}, {Dirt, 1}, {Rock, 1}, {GreenRock, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cell));
        SetUp();
        // The shot sits in the centre of a 21 x 21 patch, so its surroundings are of one kind too.
        fill(490, 490, 510, 510, c.cell);
        Projectile p = plainShot(500, 500, 0, 0);
        explodeProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        EXPECT_EQ(boundFight.explosions.size(), c.animations);
    }
}

TEST_F(Explosions, CratersAndTheFireballRule) {
    struct Case { const char* label; uint8_t ground; int16_t mode, radius; uint8_t centreAfter; int animations; };
    const Case cases[] = {
        {"contact into dirt: crater, no fireball", Dirt, 1, 5, Empty, 0},
        {"contact into rock: fireball", Rock, 1, 5, Rock, 1},
        {"timed out in dirt: fireball, then crater", Dirt, 0, 5, Empty, 1},
        {"dirt thrower in the air", Empty, 1, -4, Dirt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        fill(480, 480, 520, 520, c.ground);
        Projectile p = plainShot(500, 500, 0, 0);
        // With mode 1 the crater comes before the fireball is decided: dirt is already Empty by
        // then and shows none, while the negative radius has turned air into Dirt and earns one.
        // With mode 0 the dirt is still there at that moment.
        p.impactMode = c.mode;
        p.digRadius = c.radius;
        explodeProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        EXPECT_EQ(cellAt(boundLevel, 500, 500), c.centreAfter);
        EXPECT_EQ(boundFight.explosions.size(), c.animations);
    }
}

TEST_F(Explosions, BeyondTheTickBudgetABlastDigsNothing) {
    struct Case { int64_t spent; uint8_t centreAfter; int64_t spentAfter; };
    const Case cases[] = {
        {0, Empty, 242},  // radius 5: 11 x 11, dug on contact and again as the last stage
        {maxCraterAreaPerTick - 121, Empty, maxCraterAreaPerTick},          // the first fits
        {maxCraterAreaPerTick - 120, Dirt, maxCraterAreaPerTick - 120},     // does not
    };
    for (const Case& c : cases) {
        SetUp();
        fill(480, 480, 520, 520, Dirt);
        settings.dirtRecycling = 5;
        // A dig of 121 cells is done whole or not at all. With 121 left the first one uses up the
        // budget exactly and the second is refused; with 120 left even the first is refused, and
        // the amount spent stays as it was.
        boundFight.craterAreaThisTick = c.spent;
        Projectile p = plainShot(500, 500, 0, 0);
        p.impactMode = 1;
        p.digRadius = 5;
        explodeProjectile(boundLevel, boundFight, p, boundFight.players, boundFight.projectiles);
        EXPECT_EQ(cellAt(boundLevel, 500, 500), c.centreAfter) << c.spent;
        EXPECT_EQ(boundFight.craterAreaThisTick, c.spentAfter) << c.spent;
    }
}

}  // namespace
}  // namespace zerk
