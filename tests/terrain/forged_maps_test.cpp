// The levels the forge writes into the game folder load, hold every material, and give
// worms plenty of room to appear in.
#include <unistd.h>

#include <string>

#include "../../tools/forge/map_level.h"
#include "level_fixture.h"

namespace zerk {
namespace {

// The index m is both the forge's palette slot and the cell type the loader must return for that
// colour. If the two tables drifted apart, a level drawn with the palette would load with other
// materials than were painted.
TEST(ForgePalette, EveryMaterialColourClassifiesAsItsMaterial) {
    for (uint8_t m = 0; m <= 8; ++m) {
        const forge::Colour& c = forge::materialColour[m];
        EXPECT_EQ(classifyMapColour(c.r, c.g, c.b), m) << int(m);
    }
}

// Tries an 18 x 18 square at every eighth cell and counts those holding nothing but Empty or Dirt.
// The last corner is 992, so the furthest cell read is 992 + 17 = 1009, still inside the level.
int32_t freeSpawnPlaces() {
    int32_t good = 0;
    for (int32_t y = 0; y < 1000; y += 8)
        for (int32_t x = 0; x < 1000; x += 8) {
            bool free = true;
            for (int32_t i = 0; i < 18 && free; ++i)
                for (int32_t j = 0; j < 18 && free; ++j) {
                    uint8_t c = cellAt(boundLevel, x + i, y + j);
                    free = c == Empty || c == Dirt;
                }
            good += free;
        }
    return good;
}

class ForgedMapsTest : public LevelTest {
protected:
    std::string previous;
    void SetUp() override {
        LevelTest::SetUp();
        char here[4096];
        // The working folder belongs to the whole process, so it is remembered here and put back
        // in TearDown for the tests that follow.
        previous = getcwd(here, sizeof here) ? here : ".";
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(previous.c_str()), 0);
        LevelTest::TearDown();
    }
};

TEST_F(ForgedMapsTest, EachLevelHasItsMaterialsAndRoomToSpawn) {
    const char* lists[] = {
        "maps\\rootcaves.bmp\nmaps\\rootcaves background.bmp\nmaps\\rootcaves terrain.bmp\n",
        "maps\\skyreach.tga\nmaps\\skyreach background.bmp\nmaps\\skyreach terrain.bmp\n",
        "maps\\warrens.bmp\nmaps\\warrens background.bmp\nmaps\\warrens terrain.bmp\n",
        "maps\\default map.map\nmaps\\quarry background.bmp\nmaps\\quarry terrain.bmp\n",
    };
    // The list goes to an absolute path in /tmp, so it is found after the change of folder and the
    // game folder is not written to.
    char pattern[] = "/tmp/zerk-list-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const char* list : lists) {
        FILE* f = std::fopen(pattern, "wb");
        std::fputs(list, f);
        std::fclose(f);
        // All four lists share one file name, and loadMap only restores the loaded cells when the
        // same list is already in the level. Emptying both arrays makes it read the files again.
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
        loadMap(boundLevel, pattern);
        EXPECT_TRUE(mapPictures.hasBackgroundPicture) << list;
        EXPECT_TRUE(mapPictures.hasTerrainPicture) << list;
        int32_t count[9] = {};
        for (int32_t x = 0; x < 1024; ++x)
            for (int32_t y = 0; y < 1024; ++y) count[cellAt(boundLevel, x, y) % 9] += 1;
        for (uint8_t m = 0; m <= 8; ++m) EXPECT_GT(count[m], 150) << list << " material " << int(m);
        EXPECT_GT(freeSpawnPlaces(), 2000) << list;
        for (int32_t i = 0; i < 1024; ++i) {  // nothing leaves the level
            ASSERT_TRUE(isSolid(cellAt(boundLevel, i, 0)) && isSolid(cellAt(boundLevel, i, 1023)) && isSolid(cellAt(boundLevel, 0, i)) &&
                        isSolid(cellAt(boundLevel, 1023, i)))
                << list << " " << i;
        }
    }
    std::remove(pattern);
}

TEST_F(ForgedMapsTest, TheListNamesALevelThatLoads) {
    boundLevel.cells.resize(0, 0);
    boundLevel.loadedCells.resize(0, 0);
    loadMap(boundLevel, "maps\\which map.txt");
    EXPECT_TRUE(mapPictures.hasBackgroundPicture);
    EXPECT_TRUE(mapPictures.hasTerrainPicture);
    EXPECT_GT(freeSpawnPlaces(), 2000);
}

}  // namespace
}  // namespace zerk
