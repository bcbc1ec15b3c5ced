/*
 * Checks how numbers, times and key names become text, how drawn text moves the pen, how the key
 * bits are kept, and how a font is loaded from disk. Drawing and loading both work on the global
 * textRenderer: the Pen fixture fills it with a tiny font by hand, while FontFolder writes picture
 * files and lets loadFont fill it. A draw starts from wherever the last one left the pen, so the
 * tests call setPen between measurements.
 */
#include "shell/text.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <fstream>

#include "shell/keys.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

TEST(Text, NumbersAndClockTimes) {
    struct Case { int32_t value; const char* text; };
    for (Case c : {Case{-45, "-45"}, Case{0, "0"}, Case{2147483647, "2147483647"}, Case{INT32_MIN, "-2147483648"}})
        EXPECT_EQ(intToText(c.value), c.text);
    const Case clock[] = {
        {5, ":05"},     {59, ":59"},       {60, "1:00"},       {75, "1:15"},    {600, "10:00"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"},
    };
    // Only the leading field goes without a padding zero: 3725 = 1 * 3600 + 2 * 60 + 5 gives
    // "1:02:05", and under a minute the minutes are left out altogether.
    for (Case c : clock) EXPECT_EQ(formatSeconds(c.value), c.text) << c.value;
}

TEST(Text, GlyphPictureNames) {
    ASSERT_EQ(gameCharset.size(), 85u);
    std::vector<std::string> names;
    int32_t seen = 0;
    // The counter is carried from call to call and numbers the symbols, so names come out right
    // only when asked for in charset order from 0: '+' at position 62 is s1, '$' at 81 is s20.
    for (char c : gameCharset) names.push_back(glyphFileName(c, seen));
    struct Case { size_t position; char c; const char* name; };
    const Case cases[] = {
        {0, 'A', "A"},   {25, 'Z', "Z"},   {26, 'a', "la"},    {51, 'z', "lz"},    {52, '0', "0"},
        {61, '9', "9"},  {62, '+', "s1"},  {72, '\xD0', "s11"}, {79, ' ', "s18"}, {81, '$', "s20"},
        {82, '?', "s21"}, {84, ')', "s23"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameCharset[c.position], c.c) << c.position;
        EXPECT_EQ(names[c.position], c.name) << c.position;
    }
}

// A font of four glyphs with known widths; no pictures are needed to move the pen.
class Pen : public testing::Test {
protected:
    TextRenderer saved;
    void SetUp() override {
        saved.charset = textRenderer.charset;
        textRenderer.charset = "Ab l";
        textRenderer.glyphWidths.resize(4);
        const int32_t widths[] = {9, 6, 4, 3};  // A, b, space, l
        // Widths go by position in the charset, so this list must keep the order of "Ab l".
        for (int32_t i = 0; i < 4; ++i) textRenderer.glyphWidths.at(i) = widths[i];
        textRenderer.glyphTextures.resize(4);
        textRenderer.textScale = 1.0f;
        setPen(100.0f, 200.0f);
    }
    void TearDown() override {
        textRenderer.charset = saved.charset;
        textRenderer.textScale = 1.0f;
    }
};

TEST_F(Pen, AdvancesByWidthPlusOneTimesScale) {
    drawText("Ab");
    // A moves the pen 9 + 1 and b 6 + 1, ending at 117; at scale 2 the added one is doubled too,
    // ending at 134.
    EXPECT_EQ(textRenderer.penX, 100.0f + 10.0f + 7.0f);
    EXPECT_EQ(textRenderer.penY, 200.0f);

    setPen(100.0f, 200.0f);
    textRenderer.textScale = 2.0f;
    drawText("Ab");
    EXPECT_EQ(textRenderer.penX, 100.0f + 20.0f + 14.0f);
}

TEST_F(Pen, UnderscoreIsASpaceAndUnknownCharactersStay) {
    drawText("A_b");
    EXPECT_EQ(textRenderer.penX, 100.0f + 10.0f + 5.0f + 7.0f);
    setPen(100.0f, 200.0f);
    // None of the three is in this fixture's charset, though \xD0 is in gameCharset, so the pen
    // must not move at all.
    drawText("#\t\xD0");
    EXPECT_EQ(textRenderer.penX, 100.0f);
}

// A key without a display name is drawn as the character with the same code: 0x6C is 'l' in ASCII,
// 3 + 1 wide.
TEST_F(Pen, KeyNamesAreDrawnAsTextOrAsTheirGlyph) {
    drawKeyName(0x41);  // "A"
    EXPECT_EQ(textRenderer.penX, 110.0f);
    setPen(100.0f, 200.0f);
    drawKeyName(0x6C);  // the keypad separator has no name: the glyph l
    EXPECT_EQ(textRenderer.penX, 104.0f);
    setPen(100.0f, 200.0f);
    drawKeyName(0xBA);  // its character is not in the font
    EXPECT_EQ(textRenderer.penX, 100.0f);
}

// An empty name is what sends drawKeyName to the glyph, as the letter and digit keys need.
TEST(KeyNames, Table) {
    struct Case { uint8_t code; const char* name; };
    const Case cases[] = {
        {0x09, "Tab"},        {0x0D, "Return"},      {0x10, "Shift"},      {0x11, "Control"},
        {0x14, "Caps"},       {0x1B, "Esc"},         {0x20, "Space Bar"},  {0x21, ""},
        {0x22, "Next"},       {0x23, "End"},         {0x24, "Home"},       {0x25, "Left Arrow"},
        {0x26, "Up Arrow"},   {0x27, "Right Arrow"}, {0x28, "Down Arrow"}, {0x2D, "Insert"},
        {0x2E, "Delete"},     {0x41, ""},            {0x37, ""},           {0x60, "Num Pad 0"},
        {0x69, "Num Pad 9"},  {0x6A, "Num Pad *"},   {0x6B, "Num Pad +"},  {0x6C, ""},
        {0x6D, "Num Pad -"},  {0x6E, "Num Pad ."},   {0x6F, "Num Pad /"},  {0x70, "F1"},
        {0x7D, "F14"},        {0x7E, ""},            {0x90, "Num Lock"},   {0xBA, ""},
        {0x08, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(keyDisplayName(c.code), c.name) << std::hex << int(c.code);
}

TEST(KeyState, OneBitPerCode) {
    clearAllKeys();
    setKey(0x72, true);
    EXPECT_TRUE(isKeyDown(0x72));
    // 0x72 is 114, so it lives in byte 14 as bit 2, value 4.
    EXPECT_EQ(KeyState[0x72 / 8], 1 << (0x72 % 8));
    // Pressing again must not flip the bit, and releasing the neighbour 0x73, in the same byte,
    // must leave it alone.
    setKey(0x72, true);
    setKey(0x73, false);
    EXPECT_TRUE(isKeyDown(0x72));
    setKey(0x72, false);
    for (uint8_t b : KeyState) EXPECT_EQ(b, 0);
    setKey(255, true);
    // The highest code lands in the top bit of byte 31: 255 / 8 = 31, 255 % 8 = 7.
    EXPECT_EQ(KeyState[31], 0x80);
    clearAllKeys();
}

// A font folder written by the test: 16 x 16 glyph pictures and a sizes file.
class FontFolder : public testing::Test {
protected:
    ScratchFolder scratch{"font"};
    // Members are initialised in the order they are declared, so scratch must stay above folder,
    // which copies its path.
    std::string folder = scratch.path, previous;
    void SetUp() override {
        char here[PATH_MAX];
        previous = getcwd(here, sizeof here) ? here : ".";
        ASSERT_EQ(system(("mkdir -p '" + folder + "/pictures/fonts'").c_str()), 0);
        // A row is 16 * 3 = 48 bytes, already a multiple of four, so no padding is needed. Every
        // header value set below fits in the low byte of its little-endian field.
        std::string bmp(54 + 16 * 16 * 3, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        bmp[10] = 54;
        bmp[14] = 40;
        bmp[18] = 16;
        bmp[22] = 16;
        bmp[26] = 1;
        bmp[28] = 24;
        int32_t seen = 0;
        for (char c : gameCharset)
            std::ofstream(folder + "/pictures/fonts/" + glyphFileName(c, seen) + ".bmp", std::ios::binary) << bmp;
        // The font is found by a path relative to the working directory, so the test moves into
        // the folder, and TearDown moves back before scratch deletes it.
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous.c_str()), 0); }
};

TEST_F(FontFolder, WidthsMissingFromTheSizesFileGetADefinedWidth) {
    // Three widths for 85 glyphs, parted by mixed blanks and a line break: glyphs 0 to 2 take them
    // and the rest fall back to missingGlyphWidth.
    std::ofstream("pictures/fonts/sizes.txt") << "7 8\n 9";
    textRenderer = TextRenderer{};
    loadFont(gameCharset);
    EXPECT_TRUE(textRenderer.fontLoaded);
    EXPECT_EQ(textRenderer.charset, gameCharset);
    EXPECT_EQ(textRenderer.glyphWidths.size(), 85);
    EXPECT_EQ(textRenderer.glyphWidths.at(0), 7);
    EXPECT_EQ(textRenderer.glyphWidths.at(2), 9);
    EXPECT_EQ(textRenderer.glyphWidths.at(3), missingGlyphWidth);
    EXPECT_EQ(textRenderer.glyphWidths.at(81), missingGlyphWidth);
    EXPECT_EQ(textRenderer.cellWidth, 13);
    EXPECT_EQ(textRenderer.cellHeight, 15);
}

TEST_F(FontFolder, WidthsBeyondAnyScreenAreBounded) {
    std::ofstream("pictures/fonts/sizes.txt") << "2147483647 -2147483648 1024 -1025 6";
    textRenderer = TextRenderer{};
    loadFont(gameCharset);
    // Both ends are bounded by size, keeping the sign; 1024 and 6 pass unchanged. Unbounded, the
    // first width plus one would not fit in an int32_t when the pen moves.
    const int32_t expected[] = {maxGlyphWidth, -maxGlyphWidth, 1024, -maxGlyphWidth, 6};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(textRenderer.glyphWidths.at(i), expected[i]) << "glyph " << i;
    setPen(0.0f, 0.0f);
    drawGlyph(uint8_t(gameCharset[0]));
    EXPECT_EQ(textRenderer.penX, float(maxGlyphWidth + 1));
}

TEST_F(FontFolder, AMissingGlyphEndsTheProgramNamingIt) {
    ASSERT_EQ(unlink("pictures/fonts/s11.bmp"), 0);
    // loadFont runs in a child process, so its exit does not end the tests. The pattern allows one
    // line only, with the missing picture's path in it.
    EXPECT_EXIT(loadFont(gameCharset), testing::ExitedWithCode(1), "^Zerk: [^\n]*pictures/fonts/s11\\.bmp[^\n]*\n$");
}

}  // namespace
}  // namespace zerk
