/*
 * Checks how a level cell becomes a coloured pixel and which neighbouring cells count as solid.
 * The colour tests seed the generator in boundLevel and compare ranges, draw counts and draw
 * order. The neighbour and texel tests run on LevelTest: they place cells, call the function and
 * read back its answer, the texel or uploadStats. They all work on the one global boundLevel, so
 * cells and seeds have to be set before the call that depends on them.
 */
#include "level_fixture.h"

namespace zerk {
namespace {

struct ColourRange {
    uint8_t type;
    Rgb low, high;  // inclusive
    // Calls of rand that one colour costs: three where the channels vary, none where low and high
    // are the same colour.
    int32_t draws;
};

// The spans follow from a base plus a remainder. Dirt's red is 135 + r % 15, so it ends at 149,
// and its blue is 65 + b % 10, ending at 74.
const ColourRange colourRanges[] = {
    {Empty, {205, 185, 135}, {229, 209, 159}, 3},
    {Water, {0, 80, 180}, {3, 109, 209}, 3},
    {Liquid, {0, 80, 180}, {3, 109, 209}, 3},
    {Lava, {210, 10, 0}, {239, 19, 9}, 3},
    {Dirt, {135, 105, 65}, {149, 119, 74}, 3},
    {WetDirt, {135, 105, 65}, {149, 119, 74}, 3},
    {HardDirt, {85, 60, 30}, {96, 71, 34}, 3},
    {Rock, {55, 35, 10}, {64, 44, 16}, 3},
    {GreenRock, {5, 180, 5}, {5, 180, 5}, 0},
};

bool within(Rgb c, Rgb low, Rgb high) {
    return c.red >= low.red && c.red <= high.red && c.green >= low.green && c.green <= high.green &&
           c.blue >= low.blue && c.blue <= high.blue;
}

TEST(CellColour, StaysInItsTypesRangeAndDrawsOncePerChannel) {
    for (const ColourRange& c : colourRanges) {
        // A fixed seed makes the 2000 samples the same on every run, so a failure can be repeated.
        seedRandom(boundLevel.random, 99);
        for (int32_t n = 0; n < 2000; ++n) {
            Rgb colour = cellColour(boundLevel, c.type);
            ASSERT_TRUE(within(colour, c.low, c.high)) << int(c.type);
        }
        // The draws are counted by comparing generator states: one cellColour call from seed 5
        // must end in the same state as c.draws plain calls of rand from seed 5. One draw more or
        // less would shift every random number that follows.
        seedRandom(boundLevel.random, 5);
        cellColour(boundLevel, c.type);
        uint32_t after = boundLevel.random;
        seedRandom(boundLevel.random, 5);
        for (int32_t k = 0; k < c.draws; ++k) rand(boundLevel.random);
        EXPECT_EQ(boundLevel.random, after) << int(c.type);
    }
}

TEST(CellColour, RedIsDrawnBeforeGreenAndBlue) {
    seedRandom(boundLevel.random, 42);
    // Declarators in one declaration are evaluated from left to right, so r is certainly the first
    // draw. As arguments of one call their order would be open.
    int32_t r = rand(boundLevel.random), g = rand(boundLevel.random), b = rand(boundLevel.random);
    seedRandom(boundLevel.random, 42);
    Rgb c = cellColour(boundLevel, Dirt);
    EXPECT_EQ(c.red, 135 + r % 15);
    EXPECT_EQ(c.green, 105 + g % 15);
    EXPECT_EQ(c.blue, 65 + b % 10);
}

TEST(CellColour, WormCellsKeepTheCallersColourAndDrawNothing) {
    seedRandom(boundLevel.random, 3);
    Rgb c = cellColour(boundLevel, PlayerCell + 4, Rgb{1, 2, 3});
    // The state still equals the seed, which shows that no number was drawn.
    EXPECT_EQ(boundLevel.random, 3u);
    EXPECT_EQ(c.red, 1);
    EXPECT_EQ(c.green, 2);
    EXPECT_EQ(c.blue, 3);
}

class NeighbourTest : public LevelTest {};

// One solid cell at a time stands in an otherwise empty level, so a row tells exactly which cell
// is looked at. From (50.5, 50.5) the left side is column 49 with rows 49, 50 and 51.
TEST_F(NeighbourTest, ThreeCellsOnOneSideInTruncatedCoordinates) {
    struct Case {
        bool (*test)(const Level&, float, float);
        float x, y;
        int32_t solidX, solidY;
        bool expected;
    };
    const Case cases[] = {
        {isSolidLeftOf, 50.5f, 50.5f, 49, 50, true},
        {isSolidLeftOf, 50.5f, 50.5f, 49, 51, true},
        {isSolidLeftOf, 50.5f, 50.5f, 49, 49, true},
        {isSolidLeftOf, 50.5f, 50.5f, 51, 50, false},
        {isSolidLeftOf, 0.5f, 50.0f, 0, 50, true},  // -0.5 truncates to cell 0
        {isSolidRightOf, 50.5f, 50.5f, 51, 51, true},
        {isSolidRightOf, 50.5f, 50.5f, 49, 50, false},
        {isSolidAbove, 50.5f, 50.5f, 51, 51, true},
        {isSolidAbove, 50.5f, 50.5f, 50, 49, false},
        {isSolidBelow, 50.5f, 50.5f, 49, 49, true},
        {isSolidBelow, 50.5f, 50.5f, 50, 51, false},
    };
    for (const Case& c : cases) {
        // Clearing the level removes the previous case's rock, which could otherwise turn an
        // expected false into true.
        fillLevel(Empty);
        setCell(boundLevel, c.solidX, c.solidY, Rock);
        EXPECT_EQ(c.test(boundLevel, c.x, c.y), c.expected) << c.x << "," << c.y << " solid at " << c.solidX << "," << c.solidY;
    }
    // Water on every side still does not count as solid.
    fillLevel(Water);
    EXPECT_FALSE(isSolidBelow(boundLevel, 50, 50));
}

class TexelTest : public LevelTest {
protected:
    // Sets what the cell holds now and what loadedCells has for it, then returns the texel that
    // the refresh wrote. Both values are needed because the colour depends on the pair: Empty over
    // Water still looks like water.
    Rgb texelAfterRefresh(int32_t x, int32_t y, uint8_t current, uint8_t loaded) {
        setCell(boundLevel, x, y, current);
        boundLevel.loadedCells.set(x, y, loaded);
        refreshCellPixel(boundLevel, x, y, false);
        return levelTexel(boundLevel, x, y);
    }
};

TEST_F(TexelTest, ColourRulesWithoutPictures) {
    struct Case {
        uint8_t current, loaded;
        Rgb low, high;
    };
    const Case cases[] = {
        {Dirt, Dirt, {135, 105, 65}, {149, 119, 74}},
        {Empty, Empty, {205, 185, 135}, {229, 209, 159}},
        {Rock, Rock, {55, 35, 10}, {64, 44, 16}},
        {GreenRock, GreenRock, {5, 180, 5}, {5, 180, 5}},
        // a worm standing in dug dirt shows open space, never dirt
        {PlayerCell + 2, Dirt, {205, 185, 135}, {229, 209, 159}},
        {PlayerCell + 2, HardDirt, {205, 185, 135}, {229, 209, 159}},
        {PlayerCell + 2, Rock, {55, 35, 10}, {64, 44, 16}},
        // liquids are averaged with their own colour, which leaves them in range
        {Water, Water, {0, 80, 180}, {3, 109, 209}},
        {PlayerCell, WetDirt, {0, 80, 180}, {3, 109, 209}},
        {Empty, Water, {0, 80, 180}, {3, 109, 209}},
        {Liquid, Liquid, {0, 80, 180}, {3, 109, 209}},
    };
    for (const Case& c : cases) {
        // The colours are random within their range, so one sample would prove little.
        for (int32_t n = 0; n < 50; ++n) {
            Rgb t = texelAfterRefresh(300, 300, c.current, c.loaded);
            ASSERT_TRUE(within(t, c.low, c.high)) << int(c.current) << "/" << int(c.loaded) << ": " << int(t.red)
                                                  << "," << int(t.green) << "," << int(t.blue);
        }
    }
}

TEST_F(TexelTest, PicturesShowWhereTheyBelong) {
    // One-colour pictures make the texel show its source, whichever place in the picture is
    // sampled.
    paintPicture(mapPictures.backgroundPicture, Rgb{100, 100, 100});
    paintPicture(mapPictures.terrainPicture, Rgb{200, 0, 200});
    mapPictures.hasBackgroundPicture = true;
    mapPictures.hasTerrainPicture = true;
    struct Case {
        uint8_t current, loaded;
        Rgb low, high;
    };
    // Half over the background is a plain average, cut to a whole number. Water's blue of 180 to
    // 209 with 100 gives 140 to 154, and its red of 0 to 3 gives 50 to 51. The terrain picture's
    // 200 gives (200 + 100) / 2 = 150.
    const Case cases[] = {
        {Dirt, Dirt, {200, 0, 200}, {200, 0, 200}},
        {HardDirt, Empty, {200, 0, 200}, {200, 0, 200}},
        {Empty, Dirt, {100, 100, 100}, {100, 100, 100}},
        {PlayerCell + 1, Dirt, {100, 100, 100}, {100, 100, 100}},
        // water: its own colour, half over the background
        {Water, Water, {50, 90, 140}, {51, 104, 154}},
        {PlayerCell + 1, WetDirt, {50, 90, 140}, {51, 104, 154}},
        // liquid does not take the liquid look: the terrain picture, half over the background
        {Liquid, Liquid, {150, 50, 150}, {150, 50, 150}},
    };
    for (const Case& c : cases) {
        Rgb t = texelAfterRefresh(300, 300, c.current, c.loaded);
        EXPECT_TRUE(within(t, c.low, c.high)) << int(c.current) << "/" << int(c.loaded) << ": " << int(t.red)
                                              << "," << int(t.green) << "," << int(t.blue);
    }
}

TEST_F(TexelTest, OpenCellsBelowAndLeftOfTerrainAreShaded) {
    // The odd green value fixes the rounding: half of 101 must come out as 50.
    paintPicture(mapPictures.backgroundPicture, Rgb{200, 101, 50});
    mapPictures.hasBackgroundPicture = true;
    struct Case {
        int32_t x, y;
        uint8_t shading;
        int32_t red;
    };
    // The shadow comes from the cell 6 to the right and 6 up. For 1017 that is 1023, the last
    // column or row of 1024; for 1018 it would be 1024, which is outside.
    const Case cases[] = {
        {100, 100, Rock, 100},      // shaded
        {100, 100, Water, 200},     // water casts no shadow
        {100, 100, PlayerCell, 200},
        {1017, 1017, Dirt, 100},
        {1018, 500, Rock, 200},     // too close to the edge for a shadow
        {500, 1018, Rock, 200},
    };
    for (const Case& c : cases) {
        fillLevel(Empty);
        setCell(boundLevel, c.x + 6, c.y + 6, c.shading);
        refreshCellPixel(boundLevel, c.x, c.y, false);
        Rgb t = levelTexel(boundLevel, c.x, c.y);
        EXPECT_EQ(t.red, c.red) << c.x << "," << c.y;
        if (c.red == 100) {
            EXPECT_EQ(t.green, 50);
        }
    }
}

// The block is 8 x 8 and ends just before the cell, so x = 100 uploads columns 92 to 99. At (3, 5)
// the part below zero is cut off, leaving 3 x 5. At x = 0 no width is left and nothing is
// uploaded. At 1030 the block starts at 1022 and only 2 columns lie inside 1024.
TEST_F(TexelTest, UploadsTheBlockBelowAndLeftClippedToTheTexture) {
    struct Case {
        int32_t x, y;
        int64_t uploads;
        int32_t lastX, lastY, width, height;
    };
    const Case cases[] = {
        {100, 100, 1, 92, 92, 8, 8},
        {3, 5, 1, 0, 0, 3, 5},
        {0, 500, 0, 0, 0, 0, 0},
        {1023, 1023, 1, 1015, 1015, 8, 8},
        {1030, 1030, 1, 1022, 1022, 2, 2},
    };
    for (const Case& c : cases) {
        // The counter adds up over calls, so it is cleared to count this refresh alone.
        uploadStats = UploadStats{};
        refreshCellPixel(boundLevel, c.x, c.y, true);
        EXPECT_EQ(uploadStats.regionUploads, c.uploads) << c.x << "," << c.y;
        if (c.uploads == 0) continue;
        EXPECT_EQ(uploadStats.lastX, c.lastX);
        EXPECT_EQ(uploadStats.lastY, c.lastY);
        EXPECT_EQ(uploadStats.lastWidth, c.width);
        EXPECT_EQ(uploadStats.lastHeight, c.height);
    }
    uploadStats = UploadStats{};
    refreshCellPixel(boundLevel, 100, 100, false);
    EXPECT_EQ(uploadStats.regionUploads, 0);
}

TEST_F(TexelTest, PixelArraysAreMadeOnFirstUse) {
    // With the three pixel arrays gone, a single refresh has to make them again, the two pictures
    // included, before it can write or upload.
    boundLevel.levelTexture.release();
    mapPictures.backgroundPicture.release();
    mapPictures.terrainPicture.release();
    refreshCellPixel(boundLevel, 10, 10, true);
    for (const TextureImage* image : {&boundLevel.levelTexture, &mapPictures.backgroundPicture, &mapPictures.terrainPicture}) {
        ASSERT_NE(image->pixels, nullptr);
        EXPECT_EQ(image->width, 1024);
        EXPECT_EQ(image->height, 1024);
        EXPECT_EQ(image->channels, 3);
    }
}

}  // namespace
}  // namespace zerk
