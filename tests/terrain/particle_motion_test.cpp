/*
 * Checks one particle at a time, mostly by a single updateParticle call: how it ages, drifts,
 * bounces off walls, dissolves in water, slides off or settles as cells. The last tests run
 * regrowStep, which brings loaded dirt back into dug holes. Everything acts on the shared
 * boundLevel and settings that LevelTest resets. Where the outcome is random, a test runs many
 * seeds and checks the range or the share of outcomes instead of one value.
 */
#include <cmath>

#include "match/world.h"
#include "level_fixture.h"

namespace zerk {
namespace {

class ParticleMotionTest : public LevelTest {
protected:
    // Puts the new particle at the head of the level's list, which owns it from then on; TearDown
    // frees the whole list. updateParticle only clears Alive on a particle that ends, so the
    // returned reference can still be read afterwards.
    Particle& add(float x, float y, float velX, float velY, uint8_t flags = Alive | Settles) {
        Particle* p = new Particle;
        p->x = x;
        p->y = y;
        p->velX = velX;
        p->velY = velY;
        p->flags = flags;
        p->red = 140;
        p->green = 110;
        p->blue = 70;
        p->next = boundLevel.particles;
        boundLevel.particles = p;
        return *p;
    }
    bool alive(const Particle& p) const { return (p.flags & Alive) != 0; }
};

TEST_F(ParticleMotionTest, RisingParticlesAgeThreeTimesAsFast) {
    struct Case {
        float velY;
        int16_t age;
    };
    // The limit for faster ageing lies between an upward speed of 0.06 and 0.07, and a falling
    // particle ages by one.
    const Case cases[] = {{1.0f, 3}, {0.07f, 3}, {0.06f, 1}, {-1.0f, 1}};
    for (const Case& c : cases) {
        Particle& p = add(500.5f, 500.5f, 0.0f, c.velY);
        updateParticle(boundLevel, p);
        EXPECT_EQ(p.age, c.age) << c.velY;
    }
}

TEST_F(ParticleMotionTest, WithoutGravityOnlyTheJitterMovesThem) {
    settings.gravity = 0;
    Particle& p = add(500.5f, 500.5f, 0.0f, 0.0f);
    for (int32_t tick = 0; tick < 100; ++tick) {
        float before = p.velX;
        updateParticle(boundLevel, p);
        ASSERT_TRUE(alive(p));
        EXPECT_EQ(p.velY, 0.0f);
        // Each tick keeps 0.9972 of the sideways speed and adds a jitter of about 0.015 at most,
        // so a particle at rest cannot pass 0.0151 after its first tick.
        EXPECT_LE(std::fabs(p.velX - before * 0.9972f), 0.0151f);
    }
    EXPECT_EQ(p.y, 500.5f);
}

TEST_F(ParticleMotionTest, OldAgeEndsEveryParticle) {
    Particle& p = add(500.5f, 500.5f, 0.0f, 0.0f);
    // A single tick from this age must end the particle, while the young one at 508 must outlive
    // its tick.
    p.age = 1350;
    updateParticle(boundLevel, p);
    EXPECT_FALSE(alive(p));
    Particle& young = add(500.5f, 500.5f, 0.0f, 0.0f);
    young.age = 508;
    updateParticle(boundLevel, young);
    EXPECT_TRUE(alive(young));
}

TEST_F(ParticleMotionTest, WallsThrowParticlesBackByTheirMaterial) {
    struct Case {
        uint8_t wall;
        float low, high;  // share of the speed that comes back
    };
    const Case cases[] = {{Dirt, 0.2f, 0.3667f}, {Rock, 0.2f, 0.3667f}, {GreenRock, 1.0f, 1.1f}};
    settings.gravity = 0;
    for (const Case& c : cases) {
        fillLevel(Empty);
        // The wall starts at x = 510. A particle at 505.5 with speed 8 would reach about 513.5, so
        // it meets the wall within the one tick.
        fillBox(510, 400, 600, 600, c.wall);
        float least = 10, most = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            seedRandom(boundLevel.random, seed);
            Particle& p = add(505.5f, 500.5f, 8.0f, 0.0f);
            updateParticle(boundLevel, p);
            // The sign is turned so that a rebound is positive: a speed of 8 that becomes -2 gives
            // a share of 0.25.
            float share = -p.velX / 8.0f;
            least = std::min(least, share);
            most = std::max(most, share);
        }
        // measured against the speed before the jitter and damping of the same tick
        EXPECT_GE(least, c.low * 0.99f) << int(c.wall);
        EXPECT_LE(most, c.high) << int(c.wall);
        // The shares must fill at least 80% of their range over the 300 seeds, so a fixed rebound
        // would fail. For Dirt that is a spread of more than 0.13.
        EXPECT_GT(most - least, (c.high - c.low) * 0.8f) << int(c.wall);
    }
}

TEST_F(ParticleMotionTest, LavaAndWormsDoNotThrowParticlesBack) {
    settings.gravity = 0;
    const uint8_t walls[] = {Lava, PlayerCell + 1};
    for (uint8_t wall : walls) {
        fillLevel(Empty);
        fillBox(510, 400, 600, 600, wall);
        Particle& p = add(505.5f, 500.5f, 8.0f, 0.0f);
        updateParticle(boundLevel, p);
        // With no bounce, just damping and jitter act: 8 * 0.9972 is about 7.98, which the jitter
        // can lower to about 7.96.
        EXPECT_GT(p.velX, 7.9f) << int(wall);
    }
}

TEST_F(ParticleMotionTest, WaterSlowsAFallingClodToAQuarter) {
    fillBox(100, 100, 900, 500, Water);
    // Starts just above the water's top row, 500, so the fall of 2 carries it in during this tick.
    Particle& p = add(500.5f, 501.5f, 1.0f, -2.0f, Alive | Settles | Airborne);
    updateParticle(boundLevel, p);
    // Life starts at 350 and one tick in water costs 1 here.
    EXPECT_EQ(p.life, 349);
    EXPECT_LT(std::fabs(p.velY), 0.9f);
    EXPECT_LT(std::fabs(p.velX), 0.6f);
    Particle& out = add(500.5f, 700.5f, 0.0f, 0.0f);
    out.life = 300;  // has been in water and is in the air now
    updateParticle(boundLevel, out);
    EXPECT_FALSE(alive(out));
}

TEST_F(ParticleMotionTest, WaterDissolvesThemFasterWithMoreBlood) {
    struct Case {
        int32_t bloodLevel, ticks;
    };
    // The ticks follow from the life lost per tick: 1 gives 350, 2 gives 175, and 3 gives 350 / 3,
    // rounded up to 117.
    const Case cases[] = {{100, 350}, {200, 350}, {300, 175}, {450, 175}, {500, 117}};
    fillBox(100, 100, 900, 900, Water);
    for (const Case& c : cases) {
        settings.bloodLevel = c.bloodLevel;
        Particle& p = add(500.5f, 850.5f, 0.0f, 0.0f);
        int32_t ticks = 0;
        // The limit of 1000 ticks turns a particle that never dissolves into a failed check
        // instead of an endless loop.
        while (alive(p) && ticks < 1000) {
            updateParticle(boundLevel, p);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.bloodLevel;
        EXPECT_GT(p.y, 100.0f);  // it sank slowly and never reached the bottom
    }
}

TEST_F(ParticleMotionTest, SplashesPassThroughLiquidButNotWater) {
    struct Case {
        uint8_t pool, flags;
        int16_t life;
    };
    // A life of 350 means the tick cost nothing. That needs both the Splash flag and Liquid;
    // changing either one costs the usual 1.
    const Case cases[] = {
        {Liquid, Alive | Splash, 350},
        {Liquid, Alive, 349},
        {Water, Alive | Splash, 349},
    };
    for (const Case& c : cases) {
        fillLevel(c.pool);
        Particle& p = add(500.5f, 500.5f, 0.0f, 0.0f, c.flags);
        updateParticle(boundLevel, p);
        EXPECT_EQ(p.life, c.life) << int(c.pool) << " " << int(c.flags);
    }
}

TEST_F(ParticleMotionTest, SlidesOffASpike) {
    int32_t slid = 0, settled = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        fillLevel(Empty);
        // A column one cell wide with its top at y = 200, so the cells on both sides are open for
        // the particle to slide into.
        fillBox(500, 100, 500, 200, Dirt);
        seedRandom(boundLevel.random, seed);
        Particle& p = add(500.0f, 200.5f, 0.0f, -1.0f);
        updateParticle(boundLevel, p);
        if (alive(p)) {
            ++slid;
            // Sliding moves the particle one cell to the right and keeps its height; the checks
            // below show that it leaves no dirt behind.
            EXPECT_EQ(p.x, 501.0f);
            EXPECT_EQ(p.y, 200.5f);
            EXPECT_GE(p.velX, 0.15f - 1e-6f);
            EXPECT_LT(p.velX, 0.35f);
            EXPECT_GE(p.velY, -0.6f);
            EXPECT_LE(p.velY, -0.5f);
            EXPECT_EQ(cellAt(boundLevel, 500, 201), Empty);
        } else {
            ++settled;
            EXPECT_EQ(cellAt(boundLevel, 500, 201), Dirt);
        }
    }
    // Sliding is the common result but not a certain one: more than 85 of the 100 seeds must slide
    // and at least one must settle.
    EXPECT_GT(slid, 85);
    EXPECT_GT(settled, 0);
}

TEST_F(ParticleMotionTest, ChunksSettleIntoTwoCells) {
    struct Case {
        uint8_t floor, flags;
        uint8_t own, beside;  // beside: the open cell next to it afterwards
        bool stillFlying;
    };
    const Case cases[] = {
        {Dirt, Alive | Settles | Chunk, Dirt, Dirt, false},
        {WetDirt, Alive | Settles | Chunk, HardDirt, HardDirt, false},
        {HardDirt, Alive | Settles | Chunk, HardDirt, HardDirt, false},
        {Rock, Alive | Settles | Chunk, HardDirt, HardDirt, false},
        {Rock, Alive | Settles, Dirt, Empty, false},
        {Rock, Alive | Chunk, Empty, Empty, false},  // does not settle: it vanishes
        {GreenRock, Alive | Settles | Chunk, Empty, Empty, true},
        {Lava, Alive | Settles | Chunk, Empty, Empty, false},
    };
    for (const Case& c : cases) {
        fillLevel(Empty);
        // The floor's top row is 300, so a particle that settles fills (500, 301), the open cell
        // directly above it.
        fillBox(400, 250, 600, 300, c.floor);
        Particle& p = add(500.5f, 300.5f, 0.0f, -1.0f, c.flags);
        updateParticle(boundLevel, p);
        EXPECT_EQ(alive(p), c.stillFlying) << int(c.floor);
        EXPECT_EQ(cellAt(boundLevel, 500, 301), c.own) << int(c.floor) << " " << int(c.flags);
        uint8_t left = cellAt(boundLevel, 499, 301), right = cellAt(boundLevel, 501, 301);
        // The second cell of a chunk may land on either side, so whichever neighbour is filled is
        // compared. The check after it makes sure that not both are.
        uint8_t beside = left != Empty ? left : right;
        EXPECT_EQ(beside, c.beside) << int(c.floor) << " " << int(c.flags);
        EXPECT_TRUE(left == Empty || right == Empty);
        // Picks out the plain particle settling on Rock, whose cell must show the particle's own
        // colour.
        if (c.own == Dirt && c.flags != (Alive | Settles | Chunk)) {
            Rgb t = levelTexel(boundLevel, 500, 301);
            EXPECT_EQ(t.red, 140);
            EXPECT_EQ(t.green, 110);
            EXPECT_EQ(t.blue, 70);
        }
    }
}

TEST_F(ParticleMotionTest, BloodStainsComeBackAsBlood) {
    struct Case {
        bool background;
        Rgb blood;
    };
    const Case cases[] = {{false, {150, 20, 10}}, {false, {200, 25, 15}}, {true, {150, 20, 10}}, {true, {180, 28, 14}}};
    for (const Case& c : cases) {
        fillLevel(Empty);
        fillBox(400, 250, 600, 300, Dirt);
        mapPictures.hasBackgroundPicture = c.background;
        paintPicture(mapPictures.backgroundPicture, Rgb{100, 150, 200});
        Particle& p = add(500.5f, 300.5f, 0.0f, -1.0f, Alive | Settles);
        p.red = c.blood.red;
        p.green = c.blood.green;
        p.blue = c.blood.blue;
        updateParticle(boundLevel, p);
        ASSERT_EQ(cellAt(boundLevel, 500, 301), Dirt);
        Rgb stain = levelTexel(boundLevel, 500, 301);
        Rgb behind = backgroundTexel(500, 301);
        // A stain mixes 30% of the background with 70% of the blood. Over a background red of 100,
        // blood red of 150 gives 30 + 105 = 135.
        EXPECT_NEAR(stain.red, 0.3 * behind.red + 0.7 * c.blood.red, 1.0);
        Particle* clod = newDirtClod(boundLevel, 500, 301, 1.0f, nullptr);
        EXPECT_TRUE(isBloodColour(clod->red, clod->green, clod->blue));
        // Turning the clod back undoes the mix: (135 - 30) / 0.7 = 150. Rounding to whole bytes
        // can cost 1 in the stain, which grows to about 1.4 here, hence the tolerance of 2.
        EXPECT_NEAR(clod->red, c.blood.red, 2);
        EXPECT_NEAR(clod->green, c.blood.green, 2);
        EXPECT_NEAR(clod->blue, c.blood.blue, 2);
        // The test deletes this clod itself, so it must not be linked into the level's list, which
        // TearDown frees.
        delete clod;
    }
}

TEST_F(ParticleMotionTest, BloodThatDoesNotSettleDisappears) {
    fillBox(400, 250, 600, 300, Dirt);
    // Without Settles the blood must end on the dirt and leave the cell above it open.
    Particle& p = add(500.5f, 300.5f, 0.0f, -1.0f, Alive);
    p.red = 150;
    p.green = 20;
    p.blue = 10;
    updateParticle(boundLevel, p);
    EXPECT_FALSE(alive(p));
    EXPECT_EQ(cellAt(boundLevel, 500, 301), Empty);
}

TEST_F(ParticleMotionTest, SettlingSendsTheShadowBlock) {
    fillBox(400, 250, 600, 300, Rock);
    Particle& p = add(500.5f, 300.5f, 0.0f, -1.0f, Alive | Settles);
    updateParticle(boundLevel, p);
    EXPECT_EQ(uploadStats.regionUploads, 1);
    // The block sent starts 8 cells before the settled cell on both axes: 500 - 8 = 492 and 301 -
    // 8 = 293.
    EXPECT_EQ(uploadStats.lastX, 492);
    EXPECT_EQ(uploadStats.lastY, 293);
}

class RegrowthTest : public LevelTest {};

TEST_F(RegrowthTest, ClosesHolesFromTheirRimsButNotNearWormsOrCrates) {
    fillLevel(Dirt);
    fillBox(300, 300, 700, 700, Empty, false);  // a big hole in the loaded dirt
    // The order matters: the rock goes into both copies, then the next line clears just the
    // current one. The loaded level thus still holds rock there, which regrowth must not bring
    // back.
    fillBox(480, 480, 520, 520, Rock, true);    // a loaded pillar that was blasted away
    fillBox(480, 480, 520, 520, Empty, false);
    fillBox(0, 0, 40, 1023, Empty, false);      // dug along the left edge
    Worm& w = boundFight.players.at(6).worm;  // in play or not, a worm keeps regrowth away
    w.x = 291.0f;
    w.y = 491.0f;  // centre (300, 500), on the rim
    WeaponDef crate;
    crate.crateX = 700.0f;
    crate.crateY = 500.0f;
    bonusCrates = &crate;
    // A setting this high lets a single step restore well over a thousand cells, enough to test
    // the limits below.
    settings.mapRegrowth = 200000;
    regrowStep(boundLevel, blocksRegrowth, &programWorld);

    int32_t restored = 0;
    for (int32_t x = 0; x < 1024; ++x)
        for (int32_t y = 0; y < 1024; ++y) {
            uint8_t c = cellAt(boundLevel, x, y);
            if (c == Empty) continue;
            if (x <= 40) {
                // Columns 0 to 10 stay open even though their loaded cells are dirt; column 11 is
                // the first that may grow back.
                ASSERT_GE(x, 11) << y;
            }
            if (x < 300 || x > 700 || y < 300 || y > 700) continue;
            ++restored;
            ASSERT_NE(c, Rock) << x << "," << y;
            // A cell at (321, 500) is 21 from the worm's centre and must stay open, while (322,
            // 500) may return. Around the crate the limit is 10.
            ASSERT_GE(distance(float(x), float(y), 300.0f, 500.0f), 22.0f) << x << "," << y;
            ASSERT_GE(distance(float(x), float(y), 700.0f, 500.0f), 10.0f) << x << "," << y;
        }
    EXPECT_GT(restored, 1000);
    bonusCrates = nullptr;
}

TEST_F(RegrowthTest, OffDrawsNothing) {
    settings.mapRegrowth = 0;
    // The random state must not move when regrowth is off, or each later draw from the level's
    // sequence would change.
    uint32_t state = boundLevel.random;
    regrowStep(boundLevel, blocksRegrowth, &programWorld);
    EXPECT_EQ(boundLevel.random, state);
}

}  // namespace
}  // namespace zerk
