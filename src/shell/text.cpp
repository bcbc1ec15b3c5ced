/*
 * Loads a font of one picture per character and draws text with it through the single
 * textRenderer. loadFont fills arrays indexed by a character's place in the charset, and also
 * builds an atlas when each glyph picture has the standard size. drawGlyph looks its byte up in
 * that charset, draws a quad at the pen and moves the pen on; textWidth repeats the same
 * arithmetic without drawing, so the two must change together. Before loadFont the charset is
 * empty, and drawing neither shows anything nor moves the pen.
 */
#include "shell/text.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/printable.h"
#include "shell/textures.h"

namespace zerk {

TextRenderer textRenderer;
const std::string gameCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "+-*/\\.,'[]\xD0!^`<>% :$?()";

// The bytes whose pictures are numbered rather than named after themselves.
static const std::string punctuation = "+-*/\\.,'[]\xD0!^`<>% :$?()";

// Lower-case letters get a prefix because a.bmp and A.bmp would be one file where file names
// ignore case.
std::string glyphFileName(char c, int32_t& punctuationSeen) {
    if (c >= 'a' && c <= 'z') return std::string("l") + c;
    // The number comes from the order of the calls, not from the place in punctuation. A charset
    // must therefore be walked from its start with one counter: in gameCharset '+' becomes s1 and
    // '-' becomes s2, and a new mark put before them would renumber both.
    if (c != '\0' && punctuation.find(c) != std::string::npos) return "s" + std::to_string(++punctuationSeen);
    return std::string(1, c);
}

void loadFont(const std::string& charset) {
    TextRenderer& t = textRenderer;
    int32_t n = int32_t(charset.size());
    t.glyphTextures.resize(n);
    t.glyphWidths.resize(n);
    t.charset = charset;

    t.textScale = 1.0f;
    t.fontLoaded = true;
    if (renderContextReady()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    t.cellWidth = 13;
    t.cellHeight = 15;

    // Widths are matched to glyphs by position alone, one number for each character in charset
    // order.
    std::ifstream sizes(gamePath("pictures\\fonts\\sizes.txt"));
    int32_t punctuationSeen = 0;
    TextureImage atlas(atlasWidth, atlasHeight(n), 4);
    bool atlasComplete = true;
    for (int32_t i = 0; i < n; ++i) {
        std::string path = gamePath("pictures\\fonts\\" + glyphFileName(charset[size_t(i)], punctuationSeen) + ".bmp");
        TextureImage glyph;
        // A missing glyph picture ends the program, whereas a missing sizes.txt only costs the
        // glyphs their own widths.
        if (!readBmpTexels(path, glyph)) {
            std::fprintf(stderr, "Zerk: the glyph picture %s could not be loaded.\n", printable(path).c_str());
            std::exit(1);
        }
        uploadTexture(glyph.textureId, glyph.width, glyph.height, 4, glyph.pixels);
        t.glyphTextures.at(i) = glyph.textureId;
        if (glyph.width == glyphPictureSize && glyph.height == glyphPictureSize)
            placeInAtlas(atlas, i, glyph);
        else
            atlasComplete = false;  // a font of other sizes draws glyph by glyph
        // A width sizes.txt does not give: one less than the cell, so the pen moves on by
        // exactly one cell and no two glyphs overlap.
        int32_t width = missingGlyphWidth;
        // A failed read can leave 0 in width, so the default is put back. The stream stays failed
        // after that, so the remaining glyphs get the default too.
        if (!(sizes >> width)) width = missingGlyphWidth;
        t.glyphWidths.at(i) = width < -maxGlyphWidth ? -maxGlyphWidth : (width > maxGlyphWidth ? maxGlyphWidth : width);
    }
    // Cleared first, so that a font drawn glyph by glyph does not go on using the atlas of a font
    // loaded before it.
    t.atlasTexture = 0;
    if (atlasComplete && renderContextReady()) {
        uploadTexture(atlas.textureId, atlas.width, atlas.height, 4, atlas.pixels);
        t.atlasTexture = atlas.textureId;
        t.atlasTexelsHigh = atlas.height;
    }
}

int32_t atlasHeight(int32_t glyphs) {
    // Rounds up to whole rows: 85 glyphs give (85 + 13) / 14 = 7 rows, 7 * 18 = 126 texels, and so
    // a height of 128.
    int32_t rows = (glyphs + atlasColumns - 1) / atlasColumns, height = 1;
    while (height < rows * atlasCell) height *= 2;
    return height;
}

// A glyph's own texture repeats at its edges, and linear filtering at a scaled pen reads one
// texel beyond them; the cell's border holds those texels, so both pictures draw alike.
void placeInAtlas(TextureImage& atlas, int32_t g, const TextureImage& glyph) {
    const int32_t n = glyphPictureSize;
    const int32_t left = (g % atlasColumns) * atlasCell, bottom = (g / atlasColumns) * atlasCell;
    // A cell that would reach past the atlas's last row is skipped, since the copy below does no
    // bounds checks of its own.
    if (bottom + atlasCell > atlas.height || atlas.channels != 4 || glyph.channels != 4) return;
    for (int32_t y = 0; y < atlasCell; ++y)
        for (int32_t x = 0; x < atlasCell; ++x) {
            // Shifts by the one-texel border and wraps: cell column 0 takes glyph column 15,
            // columns 1 to 16 take 0 to 15, and column 17 takes 0 again.
            int32_t gx = (x - 1 + n) % n, gy = (y - 1 + n) % n;
            const uint8_t* from = glyph.pixels + (size_t(gy) * size_t(n) + size_t(gx)) * 4;
            uint8_t* to = atlas.pixels + (size_t(bottom + y) * size_t(atlas.width) + size_t(left + x)) * 4;
            for (int32_t k = 0; k < 4; ++k) to[k] = from[k];
        }
}

void drawGlyph(uint8_t c) {
    TextRenderer& t = textRenderer;
    if (c == '_') c = ' ';
    const float s = t.textScale;
    // The search goes on after a match, so a character listed twice in the charset would advance
    // the pen twice, and textWidth counts it twice as well. A byte that is not listed leaves the
    // pen where it is.
    for (int32_t i = 0; i < int32_t(t.charset.size()); ++i) {
        if (uint8_t(t.charset[size_t(i)]) != c) continue;
        if (renderContextReady()) {
            const float w = float(t.cellWidth), h = float(t.cellHeight);
            const float right = t.penX + w * s, top = t.penY + h * s;
            // The glyph's window of its picture, in that picture's texture coordinates; on the
            // atlas the same texels, so a whole line of text shares one texture.
            float u0 = 0, v0 = 0, uw = w / 16.0f, vh = h / 16.0f;
            if (t.atlasTexture) {
                float aw = float(atlasWidth), ah = float(t.atlasTexelsHigh);
                // The + 1 steps over the cell's border. Glyph 20 lies in column 6 of row 1, so its
                // window starts at texel 6 * 18 + 1 = 109 across and 19 up.
                u0 = float((i % atlasColumns) * atlasCell + 1) / aw;
                v0 = float((i / atlasColumns) * atlasCell + 1) / ah;
                uw = w / aw;
                vh = h / ah;
                bindForDrawing(t.atlasTexture);
            } else {
                bindForDrawing(t.glyphTextures.at(i));
            }
            glBegin(GL_QUADS);
            glTexCoord2f(u0, v0);
            glVertex2f(t.penX, t.penY);
            glTexCoord2f(u0 + uw, v0);
            glVertex2f(right, t.penY);
            glTexCoord2f(u0 + uw, v0 + vh);
            glVertex2f(right, top);
            glTexCoord2f(u0, v0 + vh);
            glVertex2f(t.penX, top);
            glEnd();
        }
        // Outside the context check, so the pen moves the same way when nothing is drawn.
        t.penX += (float(t.glyphWidths.at(i)) + 1.0f) * s;
    }
}

void drawText(const std::string& text) {
    for (char c : text) drawGlyph(uint8_t(c));
}

float textWidth(const std::string& text) {
    const TextRenderer& t = textRenderer;
    float width = 0.0f;
    for (char c : text) {
        uint8_t g = uint8_t(c == '_' ? ' ' : c);
        for (int32_t i = 0; i < int32_t(t.charset.size()); ++i)
            if (uint8_t(t.charset[size_t(i)]) == g) width += float(t.glyphWidths.at(i) + 1) * t.textScale;
    }
    return width;
}

std::string intToText(int32_t value) { return std::to_string(value); }

// Hours appear only from 3600 on, and minutes are padded only after hours: 45 gives ":45", 75
// gives "1:15" and 3725 gives "1:02:05".
std::string formatSeconds(int32_t t) {
    std::string hours = t >= 3600 ? intToText(t / 3600) + ":" : "";
    std::string minutes;
    if (t >= 60) {
        int32_t m = (t / 60) % 60;
        minutes = (m < 10 && t >= 3600 ? "0" : "") + intToText(m);
    }
    int32_t s = t % 60;
    std::string seconds = (s < 10 ? "0" : "") + intToText(s);
    return hours + minutes + ":" + seconds;
}

}  // namespace zerk
