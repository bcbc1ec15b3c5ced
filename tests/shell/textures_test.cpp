#include "shell/textures.h"

#include "shell/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace zerk {
namespace {

using Bytes = std::vector<uint8_t>;

// The static folder is made on the first call and then shared by the tests in this file.
std::string tempPath(const std::string& name) {
    static ScratchFolder folder("textures");
    return folder.file(name);
}

// A plain 54-byte-header BMP of width x height whose pixel (x, y), y = 0 at the bottom,
// is colour(x, y) as red, green, blue.
template <typename Colour>
std::string writeBmp(const std::string& name, int32_t width, int32_t height, Colour colour, size_t cutAfter = 0) {
    // Rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // Zero filling covers the row padding and the header fields not set below, among them
    // compression, where zero means plain pixels.
    Bytes b(54 + rowBytes * size_t(height), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // BMP numbers are little-endian, so 200 is stored as 200, 0, 0, 0.
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header whose size
    // comes next.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A positive height means that the rows run from the bottom up.
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            Bytes rgb = colour(x, y);
            size_t at = 54 + size_t(y) * rowBytes + size_t(x) * 3;
            // BMP stores blue first, so the colour's three bytes are written in reverse.
            b[at] = rgb[2];
            b[at + 1] = rgb[1];
            b[at + 2] = rgb[0];
        }
    // Cutting comes last, so the header still promises the full picture. Zero keeps the whole
    // file.
    if (cutAfter) b.resize(cutAfter);
    std::string path = tempPath(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path;
}

Bytes texel(const TextureImage& image, int32_t x, int32_t y) {
    // Texels are packed four bytes each with no row padding: (3, 2) in a 16-wide picture starts at
    // byte (2 * 16 + 3) * 4 = 140.
    const uint8_t* p = image.pixels + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(Textures, PureRedIsTheOnlyTransparentColour) {
    // The top-left pixel is pure red; its neighbour is nearly so.
    std::string path = writeBmp("key.bmp", 16, 16, [](int32_t x, int32_t y) {
        if (y == 15 && x == 0) return Bytes{255, 0, 0};
        if (y == 15 && x == 1) return Bytes{254, 0, 0};
        // Red reaches at most 150 here, so no other pixel can match the key colour by chance.
        return Bytes{uint8_t(x * 10), uint8_t(y * 10), 7};
    });
    TextureImage image;
    ASSERT_TRUE(readBmpTexels(path, image));
    EXPECT_EQ(image.channels, 4);
    EXPECT_EQ(texel(image, 0, 15), (Bytes{0, 0, 0, 0}));  // the last row is the picture's top
    EXPECT_EQ(texel(image, 1, 15), (Bytes{254, 0, 0, 255}));
    EXPECT_EQ(texel(image, 3, 2), (Bytes{30, 20, 7, 255}));
}

// Only a picture that changes no colour may be replaced by untextured drawing.
TEST(Textures, OnlyAnAllWhiteOpaquePictureIsPlainWhite) {
    struct Case {
        const char* name;
        Bytes odd;  // the colour of pixel (2, 1); every other pixel is white
        bool plain;
    } cases[] = {
        {"white.bmp", {255, 255, 255}, true},
        {"offwhite.bmp", {255, 254, 255}, false},
        {"keyed.bmp", {255, 0, 0}, false},  // transparent: would let the background through
    };
    for (const Case& c : cases) {
        // The odd pixel is the seventh of twelve, so looking at just the first or last texel would
        // not find it.
        std::string path = writeBmp(c.name, 4, 3, [&](int32_t x, int32_t y) {
            return x == 2 && y == 1 ? c.odd : Bytes{255, 255, 255};
        });
        TextureImage image;
        ASSERT_TRUE(readBmpTexels(path, image)) << c.name;
        EXPECT_EQ(everyTexelOpaqueWhite(image), c.plain) << c.name;
    }
    EXPECT_FALSE(everyTexelOpaqueWhite(TextureImage()));  // no picture at all
}

TEST(Textures, SizesComeFromThePicture) {
    struct Case { int32_t width, height; };
    for (Case c : {Case{64, 32}, Case{200, 3}, Case{5, 7}}) {
        std::string path = writeBmp("size.bmp", c.width, c.height, [](int32_t x, int32_t) { return Bytes{uint8_t(x), 1, 2}; });
        TextureImage image;
        ASSERT_TRUE(readBmpTexels(path, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The last texel shows that padding is skipped: at 5 x 7 its red must be 4, and one stray
        // byte per row would shift it by six.
        EXPECT_EQ(texel(image, c.width - 1, c.height - 1), (Bytes{uint8_t(c.width - 1), 1, 2, 255}));
    }
}

TEST(Textures, MissingAndUnusablePicturesLeaveTheNameAlone) {
    uint32_t texture = 77;
    EXPECT_FALSE(loadBmpTexture(texture, tempPath("absent.bmp")));
    // Twenty bytes end before the width and height fields at 18 and 22 are complete.
    std::string headerOnly = writeBmp("cut.bmp", 4, 4, [](int32_t, int32_t) { return Bytes{1, 2, 3}; }, 20);
    // Output is captured and dropped. Each capture must be fetched before the next one starts, as
    // gtest allows one at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadBmpTexture(texture, headerOnly));
    testing::internal::GetCapturedStderr();
    // Width 0 makes rows of no bytes, so this file is a complete header with nothing after it.
    std::string empty = writeBmp("empty.bmp", 0, 4, [](int32_t, int32_t) { return Bytes{1, 2, 3}; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadBmpTexture(texture, empty));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, 77u);
}

TEST(Textures, PixelDataCutShortRepeatsItsLastByte) {
    // Two whole pixels survive, then one byte (blue 9) of the third.
    std::string path = writeBmp("short.bmp", 4, 2, [](int32_t x, int32_t) { return Bytes{uint8_t(100 + x), 50, 9}; }, 54 + 7);
    TextureImage image;
    ASSERT_TRUE(readBmpTexels(path, image));
    EXPECT_EQ(texel(image, 1, 0), (Bytes{101, 50, 9, 255}));
    // Blue is the surviving byte; green and red repeat it. The missing second row is filled the
    // same way.
    EXPECT_EQ(texel(image, 2, 0), (Bytes{9, 9, 9, 255}));
    EXPECT_EQ(texel(image, 3, 1), (Bytes{9, 9, 9, 255}));
}

TEST(Textures, AlphaComesFromTheBlueOfTheAlphaPicture) {
    std::string colour = writeBmp("fire.bmp", 4, 4, [](int32_t x, int32_t y) { return Bytes{255, 0, uint8_t(x + 4 * y)}; });
    // Red and green hold 1 and 2, so alpha taken from the wrong channel would show up.
    std::string grey = writeBmp("fireshadow.bmp", 4, 4, [](int32_t x, int32_t) { return Bytes{1, 2, uint8_t(x * 80)}; });
    std::string black = writeBmp("black.bmp", 4, 4, [](int32_t, int32_t) { return Bytes{0, 0, 0}; });
    std::string small = writeBmp("small.bmp", 2, 2, [](int32_t, int32_t) { return Bytes{9, 9, 200}; });
    TextureImage image;

    ASSERT_TRUE(readBmpTexelsWithAlphaMap(colour, grey, image));
    EXPECT_EQ(texel(image, 0, 0), (Bytes{255, 0, 0, 0}));  // no colour key with an alpha picture
    // Blue is 3 + 4 * 2 = 11 and alpha is 3 * 80 = 240.
    EXPECT_EQ(texel(image, 3, 2), (Bytes{255, 0, 11, 240}));

    ASSERT_TRUE(readBmpTexelsWithAlphaMap(colour, black, image));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(texel(image, x, y)[3], 0);

    // A smaller alpha picture covers its own corner; the rest is transparent.
    ASSERT_TRUE(readBmpTexelsWithAlphaMap(colour, small, image));
    EXPECT_EQ(texel(image, 1, 1)[3], 200);
    // (2, 1) lies beyond the small picture's width and (1, 3) beyond its height, so both
    // directions are tested.
    EXPECT_EQ(texel(image, 2, 1)[3], 0);
    EXPECT_EQ(texel(image, 1, 3)[3], 0);

    uint32_t texture = 5;
    EXPECT_FALSE(loadBmpTextureWithAlphaMap(texture, colour, tempPath("noshadow.bmp")));
    EXPECT_FALSE(loadBmpTextureWithAlphaMap(texture, tempPath("nofire.bmp"), grey));
    EXPECT_EQ(texture, 5u);
}

TEST(Textures, TheVisibleAreaHoldsEveryTexelThatShowsWithAFilterMargin) {
    struct Case {
        int32_t left, right, bottom, top;  // the opaque block, texels inclusive; left > right: none
        VisibleArea area;
    };
    const Case cases[] = {
        {10, 13, 4, 5, {9 / 32.0f, 3 / 32.0f, 15 / 32.0f, 7 / 32.0f}},
        {2, 5, 20, 20, {1 / 32.0f, 19 / 32.0f, 7 / 32.0f, 22 / 32.0f}},
        {1, 30, 8, 9, {0, 7 / 32.0f, 1, 11 / 32.0f}},  // near both side edges: the filter wraps, whole width
        {0, 3, 29, 31, {0, 0, 1, 1}},                 // at an edge on both axes
        {5, 4, 0, 0, {0, 0, 1, 1}},                   // nothing shows: the whole picture, as any
    };
    for (const Case& c : cases) {
        TextureImage image(32, 32, 4);
        for (int32_t y = c.bottom; y <= c.top; ++y)
            for (int32_t x = c.left; x <= c.right; ++x) image.pixels[(size_t(y) * 32 + size_t(x)) * 4 + 3] = 1;
        VisibleArea a = findVisibleArea(image);
        EXPECT_FLOAT_EQ(a.left, c.area.left) << c.left;
        EXPECT_FLOAT_EQ(a.bottom, c.area.bottom) << c.left;
        EXPECT_FLOAT_EQ(a.right, c.area.right) << c.left;
        EXPECT_FLOAT_EQ(a.top, c.area.top) << c.left;
    }
    TextureImage colourOnly(8, 8, 3);  // the level's RGB pictures have no alpha to go by
    EXPECT_FLOAT_EQ(findVisibleArea(colourOnly).right, 1.0f);
    EXPECT_FLOAT_EQ(visibleArea(987654u).left, 0.0f);  // a name never loaded
}

TEST(Textures, GamePathsUseSlashes) {
    EXPECT_EQ(gamePath("pictures\\other\\Rope.bmp"), "pictures/other/Rope.bmp");
    EXPECT_EQ(gamePath("maps/a b.map"), "maps/a b.map");
}

}  // namespace
}  // namespace zerk
