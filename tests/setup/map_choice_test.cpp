/*
 * Checks which lists in maps/ are offered, how they are titled, which one is played and how a
 * thumbnail of one looks. The paths are relative, so the fixture enters a scratch folder and each
 * test writes the small files it needs there. The current folder and the global userSettings are
 * shared by the tests: SetUp sets both, and TearDown goes back to the old folder and resets the
 * settings, so no choice leaks into the next test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../shell/scratch_folder.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "terrain/terrain.h"

namespace zerk {
namespace {

// A game folder of its own with a maps/ folder, entered for the test.
class MapChoice : public ::testing::Test {
protected:
    ScratchFolder scratch{"map_choice"};
    std::string previous;
    void SetUp() override {
        char here[4096];
        // With "." as the fallback, TearDown's chdir still succeeds and simply stays where it is
        // when getcwd fails.
        previous = getcwd(here, sizeof here) ? here : ".";
        ASSERT_FALSE(scratch.path.empty());
        ASSERT_EQ(chdir(scratch.path.c_str()), 0);
        mkdir("maps", 0755);
        userSettings = UserSettings();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(previous.c_str()), 0);
        userSettings = UserSettings();
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Columns x < split are rock, the rest open space (the frame is rock whatever is written).
    static void writeRawMap(int32_t split) {
        // Cells are stored column by column, so column x begins at x * 1024: a split of 512 makes
        // the first 524288 bytes rock.
        std::vector<char> cells(1024 * 1024, char(Empty));
        for (int32_t x = 0; x < split; ++x)
            for (int32_t y = 0; y < 1024; ++y) cells[size_t(x) * 1024 + size_t(y)] = char(Rock);
        std::ofstream("maps/default map.map", std::ios::binary).write(cells.data(), std::streamsize(cells.size()));
    }
};

TEST_F(MapChoice, OffersEveryPlayableListTheDefaultFirst) {
    write("maps/level.bmp", "any bytes: only that it exists is looked at here");
    write("maps/which map.txt", "maps\\level.bmp\n\n\n");
    // Neither back.bmp nor ground.bmp is written, yet zeta.txt is expected among the lists: the
    // first picture is enough.
    write("maps/zeta.txt", "maps\\level.bmp\nmaps\\back.bmp\nmaps\\ground.bmp\n");
    write("maps/alpha.txt", "maps/level.bmp\r\n");
    write("maps/raw.txt", "anything.map\n");           // the raw map needs no file of that name
    write("maps/gone.txt", "maps\\missing.bmp\n\n\n");  // names a picture that is not there
    write("maps/empty.txt", "");
    write("maps/.hidden.txt", "maps\\level.bmp\n");
    write("maps/notes.md", "maps\\level.bmp\n");
    write("maps/huge.txt", "maps\\level.bmp\n" + std::string(5000, 'x'));
    mkdir("maps/folder.txt", 0755);
    EXPECT_EQ(mapLists(), (std::vector<std::string>{"which map.txt", "alpha.txt", "raw.txt", "zeta.txt"}));

    struct Step { std::string from, to; };
    // An empty name acts as the default list, the last list wraps round to the first, and a name
    // that is not offered starts again at the first.
    const Step cycle[] = {
        {"", "alpha.txt"}, {"which map.txt", "alpha.txt"}, {"alpha.txt", "raw.txt"},
        {"zeta.txt", "which map.txt"}, {"gone.txt", "which map.txt"},
    };
    for (const Step& s : cycle) EXPECT_EQ(nextMapList(s.from), s.to) << s.from;
}

TEST_F(MapChoice, TitlesComeFromTheFileNames) {
    write("maps/which map.txt", "maps\\rootcaves.bmp\n\n\n");
    struct Case { std::string list, title; };
    const Case cases[] = {
        {"", "Default (Rootcaves)"}, {"which map.txt", "Default (Rootcaves)"},
        {"skyreach.txt", "Skyreach"}, {"my level.txt", "My level"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapTitle(c.list), c.title) << c.list;
    // Without the default list there is no picture to name, so the brackets go as well.
    std::remove("maps/which map.txt");
    EXPECT_EQ(mapTitle(""), "Default");
}

TEST_F(MapChoice, TheChosenListIsPlayedWhileItCanBe) {
    write("maps/which map.txt", "x.map\n");
    write("maps/other.txt", "x.map\n");
    struct Case { std::string chosen, played; };
    const Case cases[] = {
        {"", "maps/which map.txt"},
        {"other.txt", "maps/other.txt"},
        {"deleted.txt", "maps/which map.txt"},
    };
    for (const Case& c : cases) {
        userSettings.map = c.chosen;
        testing::internal::CaptureStderr();
        EXPECT_EQ(chosenMapList(), c.played) << c.chosen;
        std::string said = testing::internal::GetCapturedStderr();
        // The fallback has to be reported by the name of the lost list, and the other cases must
        // not mention it.
        EXPECT_EQ(said.find("deleted.txt") != std::string::npos, c.chosen == "deleted.txt") << said;
    }
}

TEST_F(MapChoice, ThumbnailShowsTheLevelsMaterials) {
    writeRawMap(512);
    write("maps/raw.txt", "maps\\default map.map\n\n\n");
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(mapThumbnail("raw.txt", 64, pixels));
    ASSERT_EQ(pixels.size(), size_t(64 * 64 * 3));
    // Three bytes a pixel, row by row: at(16, 32) is byte (32 * 64 + 16) * 3 = 6192. A pixel spans
    // 16 cells, so the split at 512 falls on column 32, with both samples well inside their halves
    // and away from the frame.
    auto at = [&](int32_t x, int32_t y) { return pixels.data() + (size_t(y) * 64 + size_t(x)) * 3; };
    // Rock is grey, open space the light sand of a level without pictures.
    const uint8_t* rock = at(16, 32);
    const uint8_t* open = at(48, 32);
    EXPECT_EQ(rock[0], rock[1]);
    EXPECT_EQ(rock[1], rock[2]);
    EXPECT_GT(open[0], open[2] + 40);
    EXPECT_GT(int(open[0]), int(rock[0]) + 60);

    // pixels still holds the good picture here, so the failing call itself has to empty it.
    write("maps/broken.txt", "maps\\nothing.bmp\n");
    EXPECT_FALSE(mapThumbnail("broken.txt", 64, pixels));
    EXPECT_TRUE(pixels.empty());
    EXPECT_FALSE(mapThumbnail("raw.txt", 0, pixels));
}

}  // namespace
}  // namespace zerk
