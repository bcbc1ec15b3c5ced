// The bitmap font: one picture per character, drawn at a pen that callers place.
#pragma once
#include <cstdint>
#include <string>

#include "shell/bounded_array.h"

namespace zerk {

struct TextRenderer {
    BoundedArray<int32_t> glyphWidths;
    BoundedArray<uint32_t> glyphTextures;
    std::string charset;
    float penY = 0.0f;
    float penX = 0.0f;
    float textScale = 1.0f;
    int32_t cellWidth = 13;
    int32_t cellHeight = 15;
    bool fontLoaded = false;
    // Every glyph on one picture (0: none, each glyph is drawn from its own texture).
    uint32_t atlasTexture = 0;
    int32_t atlasTexelsHigh = 0;
};

// The one-picture font: glyphs of glyphPictureSize texels square in cells of atlasCell,
// atlasColumns to a row; the border of a cell repeats the glyph's opposite edges.
constexpr int32_t glyphPictureSize = 16, atlasCell = 18, atlasColumns = 14, atlasWidth = 256;
int32_t atlasHeight(int32_t glyphs);  // a power of two that holds that many rows of cells
struct TextureImage;
// Puts glyph picture g (RGBA, glyphPictureSize square) into its cell of the atlas picture.
void placeInAtlas(TextureImage& atlas, int32_t g, const TextureImage& glyph);

extern TextRenderer textRenderer;

// The 85 characters the game's font holds (the menus' questions and the map names'
// brackets came last, so the older glyphs keep their picture names).
extern const std::string gameCharset;

// The advance of a glyph whose width sizes.txt does not give (missing or short file).
constexpr int32_t missingGlyphWidth = 12;
// A width in sizes.txt is taken within -maxGlyphWidth to maxGlyphWidth: wider than any
// screen is no width a font means, and the advance (width + 1) must stay a number.
constexpr int32_t maxGlyphWidth = 1024;
// The picture of character c, without folder and ".bmp": la for a, s1 for the first
// punctuation byte met (punctuationSeen counts them), A for A.
std::string glyphFileName(char c, int32_t& punctuationSeen);

void loadFont(const std::string& charset);
void drawGlyph(uint8_t c);
void drawText(const std::string& text);
// How far drawText moves the pen for this text at the current scale.
float textWidth(const std::string& text);
std::string intToText(int32_t value);
std::string formatSeconds(int32_t seconds);

// Convenience used by every screen: place the pen, then draw.
inline void setPen(float x, float y) {
    textRenderer.penX = x;
    textRenderer.penY = y;
}

}  // namespace zerk
