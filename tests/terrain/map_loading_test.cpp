/*
 * Checks how map lists, raw maps and BMP or TGA pictures become level cells and textures. Most
 * tests build files byte by byte in a temporary game folder, load them through loadMapPicture,
 * loadMap or openMap, and then look at the shared boundLevel, mapPictures and uploadStats. A load
 * reads files only when the level's arrays are empty or another list is named, so tests that need
 * a fresh read empty both arrays first. Damaged input is covered too: some is filled in with a
 * message, some is refused, and some ends the program.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "match/match.h"
#include "shell/main_loop.h"
#include "match/world.h"

namespace zerk {
namespace {

TEST(MapColours, ClassifyIntoMaterials) {
    struct Case {
        int32_t r, g, b;
        uint8_t type;
    };
    // Several cases sit next to a limit: red 2 with green 1 is still Rock, while red 3 with green
    // 1 is already HardDirt.
    const Case cases[] = {
        {255, 255, 255, Empty}, {0, 0, 0, Rock},        {2, 1, 0, Rock},        {3, 1, 0, HardDirt},
        {200, 120, 80, Dirt},   {80, 50, 30, HardDirt}, {150, 20, 150, WetDirt}, {0, 0, 255, Water},
        {0, 255, 0, Liquid},    {255, 0, 0, Lava},      {255, 128, 0, GreenRock}, {128, 255, 0, GreenRock},
        {255, 255, 0, Dirt},    {100, 100, 100, Empty}, {40, 60, 200, Water},    {120, 70, 40, Dirt}, {60, 35, 20, HardDirt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyMapColour(c.r, c.g, c.b), c.type) << c.r << "," << c.g << "," << c.b;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks.
    ASSERT_NE(f, nullptr) << path;
    // An empty vector may have a null data pointer, so the write is skipped. The file is still
    // created, with length 0.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Stores the low byte first, as both picture formats expect: 1024 becomes 0 and 4. The bytes are
// overwritten in place, so out must already reach at + 1.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

// The plain 54-byte header form; pixel(c, r) gives the colour of column c, stored row r.
std::vector<uint8_t> bmpBytes(int32_t w, int32_t h, Rgb (*pixel)(int32_t, int32_t), size_t keep = SIZE_MAX) {
    std::vector<uint8_t> out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offset 10 holds the place where the pixels start, which here is right after the 14-byte file
    // header and the 40-byte info header.
    put32(out, 10, 54);
    put32(out, 14, 40);
    put32(out, 18, uint32_t(w));
    put32(out, 22, uint32_t(h));
    put16(out, 26, 1);
    put16(out, 28, 24);
    // A positive height means the bottom row is stored first, so r counts upwards from the bottom
    // of the picture.
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            Rgb p = pixel(c, r);
            out.push_back(p.blue);
            out.push_back(p.green);
            out.push_back(p.red);
        }
        // BMP rows are padded to a multiple of four bytes. A width of 3 gives 9 colour bytes and 3
        // padding bytes, so each row takes 12.
        for (int32_t pad = w * 3; pad % 4 != 0; ++pad) out.push_back(0);
    }
    // keep can only shorten the file. The header still claims the full size, which is how the
    // tests make a picture that ends early.
    if (keep < out.size()) out.resize(keep);
    return out;
}

// Builds an 18-byte header followed by uncompressed 24-bit pixels. Unlike BMP there is no row
// padding, and the zero descriptor byte means the bottom row comes first.
std::vector<uint8_t> tgaBytes(int32_t w, int32_t h, Rgb (*pixel)(int32_t, int32_t), size_t keep = SIZE_MAX) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    put16(out, 12, uint32_t(w));
    put16(out, 14, uint32_t(h));
    out[16] = 24;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            Rgb p = pixel(c, r);
            out.push_back(p.blue);
            out.push_back(p.green);
            out.push_back(p.red);
        }
    if (keep < out.size()) out.resize(keep);
    return out;
}

// Gives each pixel of a small picture its own colour, so swapped channels, rows or columns show
// up. Column 2 of stored row 1 is red 21, green 101, blue 202.
Rgb numbered(int32_t c, int32_t r) { return Rgb{uint8_t(10 * c + r), uint8_t(100 + r), uint8_t(200 + c)}; }

// Each test gets its own game folder as the working folder, the way the program runs.
class MapFilesTest : public LevelTest {
protected:
    std::string previous, folder;
    void SetUp() override {
        LevelTest::SetUp();
        char here[4096];
        previous = getcwd(here, sizeof here) ? here : ".";
        // mkdtemp writes the final name into this buffer, so it has to be an array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zerk-maps-XXXXXX";
        folder = mkdtemp(pattern);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        mkdir("maps", 0755);
        // LevelTest::SetUp has just sized both arrays to a full level. Emptying them makes the
        // first loadMap of a test read its files.
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
    }
    void TearDown() override {
        // The process has to leave the temporary folder before the folder is removed.
        EXPECT_EQ(chdir(previous.c_str()), 0);
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        LevelTest::TearDown();
    }
    // Raw maps are stored column after column: byte i belongs to x = i / 1024 and y = i % 1024.
    // Byte 204900 is therefore cell (200, 100) and holds 300 % 9 = 3. Fewer bytes than a full
    // level leave the last columns out.
    void writeRawMap(size_t bytes) {
        std::vector<uint8_t> raw(bytes);
        for (size_t i = 0; i < bytes; ++i) raw[i] = uint8_t((i / 1024 + i % 1024) % 9);  // (x + y) % 9
        writeFile("maps/default map.map", raw);
    }
};

TEST_F(MapFilesTest, BmpAndTgaReadersPutTheTopRowFirst) {
    writeFile("maps/small.bmp", bmpBytes(3, 2, numbered));
    writeFile("maps/small.tga", tgaBytes(3, 2, numbered));
    for (const char* name : {"maps\\small.bmp", "maps\\small.tga"}) {
        BoundedArray2D<Rgb> image;
        ASSERT_TRUE(loadMapPicture(name, image)) << name;
        // The array's first index is the picture's column, so rows holds the width 3 and columns
        // holds the height 2.
        ASSERT_EQ(image.rows, 3);
        ASSERT_EQ(image.columns, 2);
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t r = 0; r < 2; ++r) {
                Rgb p = image.get(c, 1 - r);  // stored row r is picture row height - 1 - r
                EXPECT_EQ(p.red, numbered(c, r).red) << name;
                EXPECT_EQ(p.green, numbered(c, r).green) << name;
                EXPECT_EQ(p.blue, numbered(c, r).blue) << name;
            }
    }
}

TEST_F(MapFilesTest, ReadersRepeatTheLastByteWhenAFileEndsEarly) {
    // Column 0 of the first stored row is complete; column 1 loses its red byte.
    writeFile("maps/short.bmp", bmpBytes(3, 2, numbered, 54 + 5));
    writeFile("maps/short.tga", tgaBytes(3, 2, numbered, 18 + 5));
    for (const char* name : {"maps/short.bmp", "maps/short.tga"}) {
        BoundedArray2D<Rgb> image;
        ASSERT_TRUE(loadMapPicture(name, image)) << name;
        // With height 2, stored row 0 is picture row 1, so first and second come from the bytes
        // that are present. The pixel called top belongs to stored row 1, wholly past the end, and
        // gets the last byte, 100, in each channel.
        Rgb first = image.get(0, 1), second = image.get(1, 1), top = image.get(2, 0);
        EXPECT_EQ(first.red, 0);
        EXPECT_EQ(second.blue, numbered(1, 0).blue);
        EXPECT_EQ(second.green, numbered(1, 0).green);
        EXPECT_EQ(second.red, numbered(1, 0).green) << name;  // the last byte again
        EXPECT_EQ(top.red, numbered(1, 0).green) << name;
    }
}

TEST_F(MapFilesTest, UnusablePicturesAreRefused) {
    writeFile("maps/empty.bmp", bmpBytes(0, 4, numbered));
    writeFile("maps/flat.tga", tgaBytes(4, 0, numbered));
    writeFile("maps/fine.bmp", bmpBytes(2, 2, numbered));
    // A zero width or height, a file that is not there and an empty name must all give false
    // rather than an empty picture.
    for (const char* name : {"maps/empty.bmp", "maps/flat.tga", "maps/missing.bmp", "maps/fine.png", ""}) {
        BoundedArray2D<Rgb> image;
        EXPECT_FALSE(loadMapPicture(name, image)) << name;
    }
}

TEST_F(MapFilesTest, RawMapsHaveARockFrame) {
    writeRawMap(1024 * 1024);
    // The list names another file, yet the cells come from maps/default map.map: the .map ending
    // selects the raw form, not the file. The carriage return and the two empty picture lines must
    // do no harm.
    writeText("maps/which map.txt", "maps\\whatever.map\r\n\n\n");
    GameState = 3;
    mapLoaded = false;
    // Clears the counters so that the upload count below belongs to openMap alone.
    uploadStats = UploadStats{};
    openMap(programWorld, "maps\\which map.txt", 6);
    EXPECT_EQ(GameState, 6);
    EXPECT_TRUE(mapLoaded);
    EXPECT_EQ(boundLevel.mapSize, 1024);
    EXPECT_EQ(uploadStats.fullUploads, 1);
    EXPECT_EQ(uploadStats.regionUploads, 0);
    struct Case {
        int32_t x, y;
        uint8_t type;
    };
    // The frame covers cells 0 to 12 and 1012 to 1023 on both axes, so 13 and 1011 are the
    // outermost cells that keep their file value. Cell (13, 13) keeps 26 % 9 = 8, and (1011, 1011)
    // keeps 2022 % 9 = 6.
    const Case cases[] = {
        {13, 13, (13 + 13) % 9}, {12, 40, Rock},   {40, 12, Rock},   {1011, 1011, (1011 + 1011) % 9},
        {1012, 500, Rock},      {500, 1012, Rock}, {0, 0, Rock},     {500, 501, (500 + 501) % 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellAt(boundLevel, c.x, c.y), c.type) << c.x << "," << c.y;
        EXPECT_EQ(boundLevel.loadedCells.get(c.x, c.y), c.type);
    }
    EXPECT_FALSE(mapPictures.hasBackgroundPicture);
    EXPECT_FALSE(mapPictures.hasTerrainPicture);
}

TEST_F(MapFilesTest, MissingRawBytesAndStrayValuesLeaveOpenSpace) {
    std::vector<uint8_t> raw(1024 * 100, Dirt);  // the first hundred columns only
    // 200 is not a material, since those run from 0 to 8, so this cell must load as Empty. Its
    // place in the file is column 50, row 50.
    raw[50 * 1024 + 50] = 200;
    writeFile("maps/default map.map", raw);
    writeText("maps/which map.txt", "x.map\n");
    loadMap(boundLevel, "maps/which map.txt");
    EXPECT_EQ(cellAt(boundLevel, 60, 60), Dirt);
    EXPECT_EQ(cellAt(boundLevel, 50, 50), Empty);
    // Column 100 is the first one without bytes in the file.
    EXPECT_EQ(cellAt(boundLevel, 100, 60), Empty);
    EXPECT_EQ(cellAt(boundLevel, 1000, 1000), Empty);
    // The frame is laid even where the file had nothing to give.
    EXPECT_EQ(cellAt(boundLevel, 1020, 1000), Rock);

    // The same list is loaded again, so without emptying the arrays the old cells would come back
    // and the removed file would go unnoticed.
    boundLevel.cells.resize(0, 0);
    boundLevel.loadedCells.resize(0, 0);
    std::remove("maps/default map.map");
    loadMap(boundLevel, "maps/which map.txt");
    EXPECT_EQ(cellAt(boundLevel, 60, 60), Empty);
    EXPECT_EQ(cellAt(boundLevel, 5, 60), Rock);
}

// A level that is not what its maker drew is said, naming the file; the game goes on.
TEST_F(MapFilesTest, AMissingOrShortRawMapIsSaid) {
    struct Case { const char* what; long bytes; const char* said; };  // bytes < 0: no file
    const Case cases[] = {
        {"missing", -1, "could not be opened (No such file or directory)"},
        {"short", 1024 * 100, "ends after 102400 of its 1048576 bytes"},
        {"empty", 0, "ends after 0 of its"},
        {"whole", 1024 * 1024, nullptr},
    };
    writeText("maps/which map.txt", "maps\\default map.map\n");
    for (const Case& c : cases) {
        std::remove("maps/default map.map");
        if (c.bytes >= 0) writeRawMap(size_t(c.bytes));
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
        // Capturing must be ended by GetCapturedStderr before the next round starts it again, so
        // the text is fetched before any continue.
        testing::internal::CaptureStderr();
        // A missing or short raw map still counts as loaded; the message is the only sign of it.
        EXPECT_TRUE(loadMap(boundLevel, "maps\\which map.txt"));
        std::string said = testing::internal::GetCapturedStderr();
        if (!c.said) {
            EXPECT_EQ(said, "") << c.what;
            continue;
        }
        EXPECT_NE(said.find("maps/default map.map " + std::string(c.said)), std::string::npos) << c.what << ": " << said;
        // One newline means one message, so the missing bytes are not reported one by one.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(MapFilesTest, PicturesCutShortAreSaid) {
    std::vector<uint8_t> farOffset = bmpBytes(3, 2, numbered);
    // Moves the claimed start of the pixels to byte 100000, far beyond the 78 bytes the file has.
    put32(farOffset, 10, 100000);
    std::vector<uint8_t> unpaddedEnd = bmpBytes(3, 2, numbered);
    // These three bytes hold no colour, so the file still contains its last pixel and must load
    // without a message.
    unpaddedEnd.resize(unpaddedEnd.size() - 3);  // the last row's padding only
    struct Case { const char* name; std::vector<uint8_t> bytes; bool said; };
    // The cut cases run from no pixels at all to a single lost byte. For lastbyte.bmp, 12 bytes
    // are the first padded row and 8 of the 9 colour bytes of the second follow; short.tga keeps
    // 17 of its 18 pixel bytes.
    const Case cases[] = {
        {"maps/header.bmp", bmpBytes(3, 2, numbered, 54), true},
        {"maps/offset.bmp", farOffset, true},
        {"maps/lastbyte.bmp", bmpBytes(3, 2, numbered, 54 + 12 + 8), true},
        {"maps/short.tga", tgaBytes(3, 2, numbered, 18 + 17), true},
        {"maps/whole.bmp", bmpBytes(3, 2, numbered), false},
        {"maps/unpadded.bmp", unpaddedEnd, false},
        {"maps/whole.tga", tgaBytes(3, 2, numbered), false},
    };
    for (const Case& c : cases) {
        writeFile(c.name, c.bytes);
        BoundedArray2D<Rgb> image;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(loadMapPicture(c.name, image)) << c.name;
        std::string said = testing::internal::GetCapturedStderr();
        if (!c.said) {
            EXPECT_EQ(said, "") << c.name;
            continue;
        }
        EXPECT_NE(said.find(std::string(c.name) + ": the file ends before its last pixel"), std::string::npos)
            << c.name << ": " << said;
    }
}

// Red wraps at 256, so column 300 gives 44. Red tells the column, green the row, and the constant
// blue 7 shows whether the channels were swapped.
Rgb blueGreenRed(int32_t c, int32_t r) { return Rgb{uint8_t(c), uint8_t(r), 7}; }

TEST_F(MapFilesTest, PicturesAreSwappedIntoTheTextureLayout) {
    writeRawMap(1024 * 1024);
    writeFile("maps/back.bmp", bmpBytes(1024, 1024, blueGreenRed));
    // One byte short of the last pixel. loadMapPicture would fill such a gap, but a background or
    // terrain picture must be complete to be used.
    writeFile("maps/short.bmp", bmpBytes(1024, 1024, blueGreenRed, 54 + 3 * 1024 * 1024 - 1));
    writeFile("maps/small.bmp", bmpBytes(512, 512, blueGreenRed));
    struct Case {
        std::string background, terrainPicture;
        bool hasBackground, hasTerrain;
    };
    const Case cases[] = {
        {"maps\\back.bmp", "maps\\back.bmp", true, true},
        {"abc", "maps/back.bmp", false, true},       // shorter than four characters: none
        {"maps/short.bmp", "maps/small.bmp", false, false},
        {"maps/missing.bmp", "", false, false},
    };
    for (const Case& c : cases) {
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
        // The list's order is map, background, terrain picture, one to a line.
        writeText("maps/which map.txt", "m.map\n" + c.background + "\n" + c.terrainPicture + "\n");
        loadMap(boundLevel, "maps/which map.txt");
        EXPECT_EQ(mapPictures.hasBackgroundPicture, c.hasBackground) << c.background;
        EXPECT_EQ(mapPictures.hasTerrainPicture, c.hasTerrain) << c.terrainPicture;
        Rgb b = backgroundTexel(300, 200);
        if (c.hasBackground) {
            EXPECT_EQ(b.red, uint8_t(300));
            EXPECT_EQ(b.green, 200);
            EXPECT_EQ(b.blue, 7);
        } else {
            // The first case filled the background, so black here also shows that a refused
            // picture does not leave the previous one in place.
            EXPECT_EQ(b.red + b.green + b.blue, 0);
        }
        // Three bytes per texel, row after row: (200 * 1024 + 300) * 3 = 615300. Stored row 200 is
        // texture row 200, and red now comes first where the file had blue.
        const uint8_t* t = mapPictures.terrainPicture.pixels + (size_t(200) * 1024 + 300) * 3;
        EXPECT_EQ(t[0], c.hasTerrain ? uint8_t(300) : 0);
        EXPECT_EQ(t[2], c.hasTerrain ? 7 : 0);
    }
}

TEST_F(MapFilesTest, AnOverlongListLineDoesNotSpillIntoTheNext) {
    writeRawMap(1024 * 1024);
    writeFile("maps/back.bmp", bmpBytes(1024, 1024, blueGreenRed));
    // The first line is 413 characters long. If its tail were taken as the second line, back.bmp
    // would move to the third and become the terrain picture, which the two checks below would
    // catch.
    writeText("maps/which map.txt", "maps/long.map" + std::string(400, 'x') + "\nmaps/back.bmp\n");
    loadMap(boundLevel, "maps/which map.txt");
    EXPECT_TRUE(mapPictures.hasBackgroundPicture);
    EXPECT_FALSE(mapPictures.hasTerrainPicture);
}

// Marks two opposite corners and one row, so a flipped or mirrored load puts a wrong material at
// the checked cells.
Rgb mapColours(int32_t c, int32_t r) {
    // bottom-left corner rock, a water stripe in stored row 1, white elsewhere
    if (c == 0 && r == 0) return Rgb{0, 0, 0};
    if (r == 1) return Rgb{0, 0, 255};
    if (c == 1023 && r == 1023) return Rgb{200, 120, 80};
    return Rgb{255, 255, 255};
}

TEST_F(MapFilesTest, PictureMapsAreClassifiedWithoutAFrame) {
    writeFile("maps/coloured.bmp", bmpBytes(1024, 1024, mapColours));
    writeFile("maps/coloured.tga", tgaBytes(1024, 1024, mapColours));
    for (const char* name : {"maps\\coloured.bmp", "maps\\coloured.tga"}) {
        boundLevel.cells.resize(0, 0);
        boundLevel.loadedCells.resize(0, 0);
        writeText("maps/which map.txt", std::string(name) + "\n\n\n");
        loadMap(boundLevel, "maps/which map.txt");
        EXPECT_EQ(cellAt(boundLevel, 0, 0), Rock) << name;
        EXPECT_EQ(cellAt(boundLevel, 500, 1), Water);
        EXPECT_EQ(cellAt(boundLevel, 1023, 1023), Dirt);
        // Both this cell and the water in row 1 lie where a raw map would have its rock frame, so
        // they show that none was added.
        EXPECT_EQ(cellAt(boundLevel, 1, 0), Empty);
        EXPECT_EQ(cellAt(boundLevel, 5, 5), Empty);
    }
}

// The setup menu may choose another list between matches: that one is read from its files,
// while the list already in the level is only put back as it was loaded.
TEST_F(MapFilesTest, AnotherListIsReadAfresh) {
    writeRawMap(1024 * 1024);
    writeText("maps/which map.txt", "maps\\default map.map\n");
    writeText("maps/other.txt", "maps\\default map.map\n");
    loadMap(boundLevel, "maps\\which map.txt");
    // The stored name has forward slashes, so both ways of writing a path compare as the same
    // list.
    EXPECT_EQ(loadedMapList, "maps/which map.txt");
    // The file now holds only Empty. If cell (200, 200) still reads 400 % 9 = 4 after the next
    // load, the file was not opened again.
    writeFile("maps/default map.map", std::vector<uint8_t>(1024 * 1024, Empty));
    loadMap(boundLevel, "maps/which map.txt");
    EXPECT_EQ(cellAt(boundLevel, 200, 200), (200 + 200) % 9) << "the same list, written either way, is not read again";
    loadMap(boundLevel, "maps/other.txt");
    EXPECT_EQ(cellAt(boundLevel, 200, 200), Empty);
    EXPECT_EQ(loadedMapList, "maps/other.txt");
}

TEST_F(MapFilesTest, LoadingAgainRestoresTheLoadedMapWithoutReadingFiles) {
    writeRawMap(1024 * 1024);
    writeText("maps/which map.txt", "maps\\default map.map\n");
    loadMap(boundLevel, "maps\\which map.txt");
    // Three kinds of change are made to the current cells, including a digCircle with a negative
    // radius, while the loaded copy must stay untouched for the restore.
    fillBox(100, 100, 300, 300, Empty, false);
    digCircle(boundLevel, livingWormCentres(boundFight), 600, 600, 40);
    digCircle(boundLevel, livingWormCentres(boundFight), 700, 300, -30);
    // With both files gone, the restored level can only come from the loaded cells in memory.
    std::remove("maps/default map.map");
    std::remove("maps/which map.txt");
    // The digging may already have counted uploads, so the counters start again before openMap.
    uploadStats = UploadStats{};
    openMap(programWorld, "maps\\which map.txt", 4);
    EXPECT_EQ(GameState, 4);
    EXPECT_EQ(std::memcmp(boundLevel.cells.cells, boundLevel.loadedCells.cells, 1024 * 1024), 0);
    EXPECT_EQ(cellAt(boundLevel, 200, 200), (200 + 200) % 9);
    EXPECT_EQ(uploadStats.fullUploads, 1);
}

using MapFilesDeathTest = MapFilesTest;

TEST_F(MapFilesDeathTest, UnreadableMapPicturesEndTheProgram) {
    writeFile("maps/narrow.bmp", bmpBytes(512, 1024, mapColours));
    writeFile("maps/low.tga", tgaBytes(1024, 512, mapColours));
    struct Case {
        std::string list, message;
    };
    const Case cases[] = {
        {"maps\\narrow.bmp\n", "maps/narrow.bmp is not 1024 x 1024"},
        {"maps\\low.tga\n", "maps/low.tga is not 1024 x 1024"},
        {"maps\\gone.bmp\n", "maps/gone.bmp could not be read"},
        {"maps\\map.png\n", "maps/map.png could not be read"},
        {"", "maps/which map.txt names no map"},
    };
    for (const Case& c : cases) {
        writeText("maps/which map.txt", c.list);
        // EXPECT_EXIT runs the load in a child process, so the exit does not stop the tests and
        // the arrays here stay empty for the next case. The message is matched as a pattern
        // against what the child wrote to stderr.
        EXPECT_EXIT(loadMap(boundLevel, "maps\\which map.txt"), ::testing::ExitedWithCode(1), c.message) << c.list;
    }
    // A list that cannot be opened must end the same way as an empty one.
    std::remove("maps/which map.txt");
    EXPECT_EXIT(loadMap(boundLevel, "maps\\which map.txt"), ::testing::ExitedWithCode(1), "maps/which map.txt names no map");
}

}  // namespace
}  // namespace zerk
