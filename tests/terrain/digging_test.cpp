/*
 * Checks the terrain rules of a level: what digging removes, what added or restored dirt may
 * cover, which square of the texture is sent, and how clods and blood drops are made, capped and
 * swept. The fixture tests share boundLevel, boundFight, settings and uploadStats: they paint
 * cells, call digCircle or addDirtCircle, then read back the cells, counters or particle list.
 * Loops that dig or add dirt repaint the level for each row, because the previous row's changes
 * would otherwise remain. Worm fields must be set before livingWormCentres is called, as its
 * result is handed to those functions.
 */
#include "level_fixture.h"
#include "shell/random.h"

namespace zerk {
namespace {

class DiggingTest : public LevelTest {};

// A cell whose distance equals the radius is still dug (7 with 7); one further out is not. Hard
// dirt at distance 4 stays under radius 7, whose half is 3.5, and goes under 8, whose half is
// exactly 4. Wet dirt leaves water behind, and the remaining materials survive even one cell from
// the centre of a radius 30 blast.
TEST_F(DiggingTest, RemovesWhatTheBlastCanReach) {
    struct Case {
        uint8_t before;
        int32_t distance, radius;
        uint8_t after;
    };
    const Case cases[] = {
        {Dirt, 7, 7, Empty},
        {Dirt, 8, 7, Dirt},
        {HardDirt, 4, 7, HardDirt},  // hard dirt only yields inside half the radius
        {HardDirt, 4, 8, Empty},
        {WetDirt, 2, 5, Water},
        {Rock, 1, 30, Rock},
        {GreenRock, 1, 30, GreenRock},
        {Lava, 1, 30, Lava},
        {Liquid, 1, 30, Liquid},
        {Water, 1, 30, Water},
        {PlayerCell + 3, 1, 30, PlayerCell + 3},
    };
    for (const Case& c : cases) {
        fillLevel(Empty);
        setCell(boundLevel, 500 + c.distance, 500, c.before);
        digCircle(boundLevel, livingWormCentres(boundFight), 500, 500, c.radius);
        EXPECT_EQ(cellAt(boundLevel, 500 + c.distance, 500), c.after) << int(c.before) << " at " << c.distance << " r " << c.radius;
    }
}

// From (1, 1) a radius of 10 covers (0, 5), about 4.1 cells away, yet column 0 and row 0 keep
// their dirt while the centre is dug. The second dig checks column 1023 from the opposite corner.
TEST_F(DiggingTest, NeverTouchesTheOutermostRowAndColumn) {
    fillLevel(Dirt);
    digCircle(boundLevel, livingWormCentres(boundFight), 1, 1, 10);
    EXPECT_EQ(cellAt(boundLevel, 0, 5), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 5, 0), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 1, 1), Empty);
    digCircle(boundLevel, livingWormCentres(boundFight), 1022, 1022, 10);
    EXPECT_EQ(cellAt(boundLevel, 1023, 1020), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 1022, 1022), Empty);
}

TEST_F(DiggingTest, RadiusZeroDoesNothingAndANegativeOneAddsDirt) {
    fillBox(490, 490, 510, 510, Dirt);
    // Taken after the setup, so the comparison below shows that radius zero draws no random
    // number, just as it sends no region.
    uint32_t state = boundLevel.random;
    digCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 0);
    EXPECT_EQ(cellAt(boundLevel, 500, 500), Dirt);
    EXPECT_EQ(uploadStats.regionUploads, 0);
    EXPECT_EQ(boundLevel.random, state);

    fillLevel(Empty);
    // A negative radius adds dirt: -5 must leave the same cells and the same random state as
    // addDirtCircle with 5.
    digCircle(boundLevel, livingWormCentres(boundFight), 500, 500, -5);
    BoundedArray2D<uint8_t> byDig = boundLevel.cells;
    uint32_t afterDig = boundLevel.random;
    fillLevel(Empty);
    // Both runs must begin from the same random state, or the comparison with afterDig would fail
    // even when the two calls do the same work.
    seedRandom(boundLevel.random, state);
    addDirtCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 5, false);
    EXPECT_EQ(boundLevel.random, afterDig);
    EXPECT_EQ(std::memcmp(byDig.cells, boundLevel.cells.cells, 1024 * 1024), 0);
    // The rim belongs to the circle: distance 5 is filled, distance 6 is not.
    EXPECT_EQ(cellAt(boundLevel, 505, 500), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 506, 500), Empty);
}

// For plain dirt, recycling acts as tenths: 3 gives roughly 30 clods per 100 dug cells, and 10 or
// more gives one for each. Wet dirt yields about a third of that. The ranges leave room for random
// spread.
TEST_F(DiggingTest, RecyclingDecidesHowManyClodsFly) {
    struct Case {
        uint8_t material;
        int32_t recycling;
        int32_t minPercent, maxPercent;
    };
    const Case cases[] = {
        {Dirt, 0, 0, 0},     {Dirt, 10, 100, 100},    {Dirt, 11, 100, 100}, {HardDirt, 10, 100, 100},
        {HardDirt, 11, 100, 100}, {WetDirt, 10, 30, 40}, {WetDirt, 11, 33, 44}, {Dirt, 3, 25, 35},
    };
    for (const Case& c : cases) {
        fillLevel(c.material);
        settings.dirtRecycling = c.recycling;
        // Clods from the previous row would be counted by countParticles and spoil the percentage.
        freeAllParticles(boundLevel);
        digCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 40);
        int32_t dug = 0;
        // The box just encloses radius 40. Dug cells are counted rather than derived from the
        // radius, since hard dirt yields only inside half of it; wet dirt counts as dug because it
        // turned to water.
        for (int32_t x = 460; x <= 540; ++x)
            for (int32_t y = 460; y <= 540; ++y) dug += cellAt(boundLevel, x, y) != c.material;
        int32_t percent = countParticles() * 100 / dug;
        EXPECT_GE(percent, c.minPercent) << int(c.material) << " recycling " << c.recycling;
        EXPECT_LE(percent, c.maxPercent) << int(c.material) << " recycling " << c.recycling;
    }
}

// The unclipped side is twice the radius rounded up to an even number: 12 for 5, 8 for 4, and the
// sign of the radius makes no difference. In the last row the side is 16: x starts at -4 and loses
// 4, leaving 12, while y runs from 1013 to 1029 and loses 5, leaving 11.
TEST_F(DiggingTest, SendsOneEvenSidedSquare) {
    struct Case {
        int32_t x, y, r;
        int32_t left, bottom, width, height;
    };
    const Case cases[] = {
        {100, 100, 5, 95, 95, 12, 12},
        {100, 100, 4, 96, 96, 8, 8},
        {100, 100, -5, 95, 95, 12, 12},
        {3, 1020, 7, 0, 1013, 12, 11},  // clipped to the texture
    };
    for (const Case& c : cases) {
        fillLevel(Empty);  // nothing to dig: only the square is sent
        uploadStats = UploadStats{};
        digCircle(boundLevel, livingWormCentres(boundFight), c.x, c.y, c.r);
        EXPECT_EQ(uploadStats.lastX, c.left) << c.r;
        EXPECT_EQ(uploadStats.lastY, c.bottom);
        EXPECT_EQ(uploadStats.lastWidth, c.width);
        EXPECT_EQ(uploadStats.lastHeight, c.height);
    }
    // The rows above look only at the last square sent; fresh counters here show that a dig makes
    // exactly one upload.
    fillLevel(Empty);
    uploadStats = UploadStats{};
    digCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 9);
    EXPECT_EQ(uploadStats.regionUploads, 1);
}

// The stain row fits a division by 0.7 with the fraction dropped: 105, 14, 8 become 150, 20, 11,
// which lies within the bounds isBloodColour accepts.
TEST_F(DiggingTest, ClodsTakeTheColourOfTheirTexel) {
    struct Case {
        Rgb texel;
        float size;
        bool chunk;
        Rgb colour;
        float expectedSize;
    };
    const Case cases[] = {
        {{140, 110, 70}, 1.5f, false, {140, 110, 70}, 1.5f},
        {{120, 120, 118}, 2.5f, true, {120, 120, 118}, 1.0f},  // grey: a chip of rock
        {{105, 14, 8}, 1.5f, false, {150, 20, 11}, 1.5f},      // a blood stain over black
    };
    for (const Case& c : cases) {
        setLevelTexel(boundLevel, 40, 60, c.texel);
        // With nullptr as the rest of the list the clod stands alone, so the test owns it and
        // deletes it below.
        Particle* p = newDirtClod(boundLevel, 40, 60, c.size, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->red, c.colour.red);
        EXPECT_EQ(p->green, c.colour.green);
        EXPECT_EQ(p->blue, c.colour.blue);
        EXPECT_EQ((p->flags & Chunk) != 0, c.chunk);
        EXPECT_EQ(p->flags & (Alive | Settles), Alive | Settles);
        EXPECT_FLOAT_EQ(p->size, c.expectedSize);
        EXPECT_EQ(p->x, 40.0f);
        EXPECT_EQ(p->y, 60.0f);
        EXPECT_EQ(p->angle, 0.0f);
        EXPECT_EQ(p->spin, 0.0f);
        EXPECT_EQ(p->life, 350);
        delete p;
    }
}

class AddedDirtTest : public LevelTest {};

// Water at (497, 500) becomes wet dirt and the empty cell at (500, 497) plain dirt, while rock and
// liquid inside the same circle stay as they were.
TEST_F(AddedDirtTest, FillsOpenCellsAndWetsWater) {
    fillBox(495, 500, 505, 500, Water);
    setCell(boundLevel, 500, 503, Rock);
    setCell(boundLevel, 500, 502, Liquid);
    addDirtCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 5, false);
    EXPECT_EQ(cellAt(boundLevel, 497, 500), WetDirt);
    EXPECT_EQ(cellAt(boundLevel, 500, 497), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 500, 503), Rock);
    EXPECT_EQ(cellAt(boundLevel, 500, 502), Liquid);
    Rgb t = levelTexel(boundLevel, 500, 497);  // the plain dirt colour
    EXPECT_TRUE(t.red >= 135 && t.red <= 149 && t.blue >= 65 && t.blue <= 74);
}

// A worm counts as living only when it is in play with health above 1, since exactly 1.0 is
// buried. Around a living one, cells up to 17 from its centre stay open and dirt starts again at
// 18, well inside the radius of 30.
TEST_F(AddedDirtTest, NeverBuriesALivingWorm) {
    struct Case {
        int32_t inPlay;
        float health;
        bool buried;
    };
    const Case cases[] = {{1, 50.0f, false}, {1, 1.0f, true}, {0, 50.0f, true}, {1, -10001.0f, true}};
    for (const Case& c : cases) {
        fillLevel(Empty);
        Worm& w = boundFight.players.at(5).worm;
        w.inPlay = c.inPlay;
        w.health = c.health;
        // A worm's x and y lie 9 below its centre on both axes, so 491 puts the centre on the
        // middle of the circle.
        w.x = 491.0f;  // centre (500, 500)
        w.y = 491.0f;
        addDirtCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 30, false);
        EXPECT_EQ(cellAt(boundLevel, 500, 500) == Dirt, c.buried) << c.inPlay << " " << c.health;
        EXPECT_EQ(cellAt(boundLevel, 517, 500) == Dirt, c.buried);
        EXPECT_EQ(cellAt(boundLevel, 518, 500), Dirt);
    }
}

// With true as the last argument, addDirtCircle takes the material from loadedCells. Only the
// three dirt kinds come back; loaded hard dirt replaces plain dirt but not the other way round,
// and player cells are left alone.
TEST_F(AddedDirtTest, RestoringPutsBackOnlyDugDirt) {
    struct Case {
        uint8_t loaded, current, after;
    };
    const Case cases[] = {
        {Dirt, Empty, Dirt},       {HardDirt, Empty, HardDirt},      {WetDirt, Water, WetDirt},
        {HardDirt, Dirt, HardDirt}, {Dirt, HardDirt, HardDirt},      {Rock, Empty, Empty},
        {Lava, Empty, Empty},      {GreenRock, Empty, Empty},         {Water, Empty, Empty},
        {Dirt, PlayerCell, PlayerCell}, {HardDirt, PlayerCell + 7, PlayerCell + 7},
    };
    for (const Case& c : cases) {
        fillLevel(Empty);
        boundLevel.loadedCells.set(501, 500, c.loaded);
        setCell(boundLevel, 501, 500, c.current);
        addDirtCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 3, true);
        EXPECT_EQ(cellAt(boundLevel, 501, 500), c.after) << int(c.loaded) << "/" << int(c.current);
    }
}

TEST_F(AddedDirtTest, RestoringIgnoresWorms) {
    fillLevel(Empty);
    fillBox(490, 490, 510, 510, Dirt);
    // The false keeps this second fill out of loadedCells, which must still hold dirt for the
    // restore to bring back.
    fillBox(490, 490, 510, 510, Empty, false);
    Worm& w = boundFight.players.at(0).worm;
    // In play, healthy and centred on the circle, this worm would keep the cell open if dirt were
    // being added rather than restored.
    w.inPlay = 1;
    w.health = 100.0f;
    w.x = 491.0f;
    w.y = 491.0f;
    addDirtCircle(boundLevel, livingWormCentres(boundFight), 500, 500, 4, true);
    EXPECT_EQ(cellAt(boundLevel, 500, 500), Dirt);
}

class ParticleListTest : public LevelTest {};

// The pattern covers a dead head, two dead neighbours and a dead tail, the places where relinking
// can go wrong.
TEST_F(ParticleListTest, SweepFreesTheDeadAndKeepsTheOrder) {
    const bool alive[] = {false, true, false, false, true, true, false};
    // New clods go in at the head, so counting down from 6 leaves the list in the order 0 to 6.
    for (int32_t k = 6; k >= 0; --k) {
        boundLevel.particles = newDirtClod(boundLevel, int16_t(k), 0, 1.0f, boundLevel.particles);
        if (!alive[k]) boundLevel.particles->flags &= uint8_t(~Alive);
    }
    removeDeadParticles(boundLevel);
    const float expected[] = {1.0f, 4.0f, 5.0f};
    int32_t n = 0;
    for (Particle* p = boundLevel.particles; p; p = p->next, ++n) {
        // Stops before expected is read past its end if too many particles survive.
        ASSERT_LT(n, 3);
        EXPECT_EQ(p->x, expected[n]);
    }
    EXPECT_EQ(n, 3);
}

TEST_F(ParticleListTest, AtTheCapNothingIsMadeAndNothingDrawn) {
    freeAllParticles(boundLevel);
    // Set by hand so that a single drop reaches the cap without filling the list.
    boundLevel.liveParticleCount = maxLiveParticles - 1;
    Worm w;
    w.x = 100.0f;
    w.y = 200.0f;
    boundLevel.particles = newBloodDrop(boundLevel, w.x + 9.0f, w.y + 9.0f, w.velX, w.velY, 1.0f, nullptr);
    ASSERT_NE(boundLevel.particles, nullptr);
    EXPECT_EQ(boundLevel.liveParticleCount, maxLiveParticles);
    uint32_t state = boundLevel.random;
    // At the cap the makers return the list they were given, so a caller can assign the result to
    // the head without losing particles.
    EXPECT_EQ(newBloodDrop(boundLevel, w.x + 9.0f, w.y + 9.0f, w.velX, w.velY, 1.0f, boundLevel.particles), boundLevel.particles);
    EXPECT_EQ(newDirtClod(boundLevel, 40, 60, 1.0f, boundLevel.particles), boundLevel.particles);
    EXPECT_EQ(boundLevel.random, state);
    boundLevel.particles->flags &= uint8_t(~Alive);
    removeDeadParticles(boundLevel);
    EXPECT_EQ(boundLevel.liveParticleCount, maxLiveParticles - 1);
    // The list is already empty here while the count is still high, so freeing must reset the
    // count, not merely subtract what it deletes.
    freeAllParticles(boundLevel);
    EXPECT_EQ(boundLevel.liveParticleCount, 0);
}

// About three in four small drops settle at blood level 100; size 3 or blood level 2000 makes all
// of them settle. Out of 1000 drops, settling / 10 is the percentage, so 750 gives 75.
TEST_F(ParticleListTest, BloodDropsAreDarkRedAndMostlySettle) {
    struct Case {
        int32_t bloodLevel;
        float size;
        int32_t minPercent, maxPercent;
    };
    const Case cases[] = {{100, 1.0f, 70, 80}, {100, 3.0f, 100, 100}, {2000, 1.0f, 100, 100}};
    Worm w;
    w.x = 100.0f;
    w.y = 200.0f;
    for (const Case& c : cases) {
        settings.bloodLevel = c.bloodLevel;
        int32_t settling = 0;
        for (int32_t n = 0; n < 1000; ++n) {
            Particle* p = newBloodDrop(boundLevel, w.x + 9.0f, w.y + 9.0f, w.velX, w.velY, c.size, nullptr);
            ASSERT_NE(p, nullptr);
            settling += (p->flags & Settles) != 0;
            EXPECT_TRUE(p->red >= 130 && p->red <= 219 && p->green >= 11 && p->green <= 32 && p->blue >= 7 &&
                        p->blue <= 18);
            // The drop starts exactly where it is told: the caller has added the 9 that leads from
            // the worm's corner to its centre.
            EXPECT_EQ(p->x, 109.0f);
            EXPECT_EQ(p->y, 209.0f);
            delete p;
        }
        EXPECT_GE(settling / 10, c.minPercent) << c.bloodLevel;
        EXPECT_LE(settling / 10, c.maxPercent) << c.bloodLevel;
    }
}

// Both ends are excluded: red must lie between 130 and 220, green between 11 and 33, blue between
// 7 and 19. The failing rows each break one bound only.
TEST(BloodColour, StrictBounds) {
    struct Case {
        int32_t r, g, b;
        bool blood;
    };
    const Case cases[] = {{150, 20, 10, true}, {130, 20, 10, false}, {131, 12, 8, true},
                          {219, 32, 18, true}, {220, 20, 10, false}, {150, 11, 10, false},
                          {150, 33, 10, false}, {150, 20, 7, false}, {150, 20, 19, false}};
    for (const Case& c : cases) EXPECT_EQ(isBloodColour(c.r, c.g, c.b), c.blood) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
}  // namespace zerk
