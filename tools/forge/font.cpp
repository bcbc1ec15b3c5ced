// The game's bitmap font: one 16 x 16 picture per character, white letters with a dark
// edge in the lower-left 13 x 15 pixels so they read over any terrain, and the advance
// widths in pictures/fonts/sizes.txt.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>

#include "draw.h"
#include "forge.h"

namespace forge {

namespace {

const char* const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int pixelSize = 13;

// The glyph area of a 16 x 16 picture (y = 0 at the top): columns 0..12, rows 1..15.
constexpr int areaLeft = 0, areaRight = 12, areaTop = 1, areaBottom = 15;
// Ink (without its edge) stays one pixel inside the area so that the edge fits.
constexpr int inkLeft = areaLeft + 1, inkRight = areaRight - 1, inkTop = areaTop + 1, inkBottom = areaBottom - 1;
constexpr int baselineRow = 12;  // first row below the baseline: three rows for descenders

const Rgba white{1, 1, 1, 1};
const Rgba edge = rgb(18, 16, 26);

// The character set in the game's order; 0xD0 is the font's own symbol, a heart.
std::string gameCharset() {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    for (char c = '0'; c <= '9'; ++c) s += c;
    const unsigned char punctuation[] = {0x2B, 0x2D, 0x2A, 0x2F, 0x5C, 0x2E, 0x2C, 0x27, 0x5B, 0x5D,
                                         0xD0, 0x21, 0x5E, 0x60, 0x3C, 0x3E, 0x25, 0x20, 0x3A, 0x24,
                                         0x3F, 0x28, 0x29};
    for (unsigned char c : punctuation) s += char(c);
    return s;
}

std::string pictureName(char c, int& punctuationCount) {
    if (c >= 'a' && c <= 'z') return std::string("l") + c;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, c);
    return "s" + std::to_string(++punctuationCount);
}

// Coverage of one glyph's ink, 0..1, in picture coordinates.
struct Coverage {
    float value[16][16] = {};
    int left = 16, right = -1;  // columns that hold ink; right < left when there is none
};

void measure(Coverage& g) {
    g.left = 16, g.right = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (g.value[y][x] > 0.02f) g.left = std::min(g.left, x), g.right = std::max(g.right, x);
}

// Renders character c; glyphs wider than the area are squeezed horizontally.
bool renderGlyph(FT_Face face, unsigned char c, Coverage& g) {
    float squeeze = 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        FT_Matrix m{FT_Fixed(squeeze * 0x10000), 0, 0, 0x10000};
        FT_Set_Transform(face, &m, nullptr);
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return false;
        const FT_Bitmap& bm = face->glyph->bitmap;
        int width = int(bm.width);
        if (width > inkRight - inkLeft + 1 && attempt < 3) {
            squeeze *= float(inkRight - inkLeft + 1) / float(width);
            continue;
        }
        g = Coverage{};
        int top = baselineRow - face->glyph->bitmap_top;
        for (int r = 0; r < int(bm.rows); ++r)
            for (int col = 0; col < width; ++col) {
                int x = inkLeft + col, y = top + r;
                if (x > inkRight || y < inkTop || y > inkBottom) continue;
                g.value[y][x] = bm.buffer[r * bm.pitch + col] / 255.0f;
            }
        break;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    measure(g);
    return true;
}

// The heart for byte 0xD0, drawn rather than taken from the face.
void drawHeart(Coverage& g) {
    Canvas canvas(16, 16, 8);
    canvas.circle(4.0f, 6.3f, 2.6f, flat(white));
    canvas.circle(8.0f, 6.3f, 2.6f, flat(white));
    canvas.polygon({1.55f, 7.3f, 10.45f, 7.3f, 6.0f, 12.2f}, flat(white));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) g.value[y][x] = canvas.pixel(x, y).a;
    measure(g);
}

// Moves the ink right by dx columns (dx may be negative).
void shift(Coverage& g, int dx) {
    Coverage moved;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x - dx >= 0 && x - dx < 16) moved.value[y][x] = g.value[y][x - dx];
    g = moved;
    measure(g);
}

// White ink over a dark edge one pixel wide; what neither covers becomes the colour key.
Image glyphPicture(const Coverage& g) {
    Image out(16, 16, transparentRed);
    for (int y = areaTop; y <= areaBottom; ++y)
        for (int x = areaLeft; x <= areaRight; ++x) {
            float ink = g.value[y][x], around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx > 15 || ny > 15) continue;
                    float weight = (dx != 0 && dy != 0) ? 0.75f : 1.0f;
                    around = std::max(around, g.value[ny][nx] * weight);
                }
            if (std::max(ink, around) < 0.3f) continue;
            out.at(x, y) = toColour(mix(edge, white, ink));
        }
    return out;
}

}  // namespace

bool forgeFont(const std::string& gameDir) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face;
    if (FT_New_Face(library, fontFile, 0, &face)) {
        std::fprintf(stderr, "zerk-forge: %s could not be opened (Debian package fonts-dejavu-core)\n", fontFile);
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);

    const std::string charset = gameCharset();
    const std::string folder = gameDir + "/pictures/fonts/";
    std::vector<Coverage> glyphs(charset.size());
    bool ok = true;
    for (size_t i = 0; i < charset.size() && ok; ++i) {
        unsigned char c = charset[i];
        if (c == 0xD0)
            drawHeart(glyphs[i]);
        else if (c != ' ')
            ok = renderGlyph(face, c, glyphs[i]);
        if (glyphs[i].right >= glyphs[i].left && glyphs[i].left != inkLeft) shift(glyphs[i], inkLeft - glyphs[i].left);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) return false;

    // A glyph's right edge column is where the next glyph's left edge falls (the pen
    // advances width + 1), so neighbouring letters share one dark column between them:
    // tight on dark ground, still apart on light ground.
    std::string sizes;
    int punctuationCount = 0;
    for (size_t i = 0; i < charset.size(); ++i) {
        char c = charset[i];
        int width = c == ' ' ? 4 : glyphs[i].right - glyphs[i].left + 1;
        sizes += std::to_string(width) + "\n";
        if (!writeBmp(folder + pictureName(c, punctuationCount) + ".bmp", glyphPicture(glyphs[i]))) return false;
    }
    return writeText(folder + "sizes.txt", sizes);
}

}  // namespace forge
