/*
 * Keeps the level's picture in step with its cells. refreshCellPixel works out one texel from the
 * present cell, the cell as loaded and the map's pictures, and stores it in the level's own pixel
 * array. The upload functions then copy from that array to the texture on the graphics side, so a
 * texel must be written before its block is uploaded. Colours come from the level's generator, so
 * redrawing a pixel can also advance the match's random sequence.
 */
#include "terrain/terrain.h"

#include <cstring>
#include <vector>

#include "shell/gl_bridge.h"
#include "shell/random.h"

namespace zerk {

MapPictures mapPictures;
uint32_t levelTextureName = 0;

// The limit 1018 in refreshCellPixel is this side less the shadow's offset of 6; the two must
// change together.
constexpr int32_t textureSide = 1024;

void prepareTerrainImages(Level& level) {
    if (!level.levelTexture.pixels) level.levelTexture.allocate(textureSide, textureSide, 3);
    if (!mapPictures.backgroundPicture.pixels) mapPictures.backgroundPicture.allocate(textureSide, textureSide, 3);
    if (!mapPictures.terrainPicture.pixels) mapPictures.terrainPicture.allocate(textureSide, textureSide, 3);
}

static bool insideTexture(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < textureSide && y < textureSide;
}

static size_t texelOffset(int32_t x, int32_t y) { return (size_t(y) * textureSide + size_t(x)) * 3; }

static Rgb readTexel(const TextureImage& image, int32_t x, int32_t y) {
    if (!image.pixels || !insideTexture(x, y)) return Rgb{};
    const uint8_t* p = image.pixels + texelOffset(x, y);
    return Rgb{p[0], p[1], p[2]};
}

Rgb levelTexel(const Level& level, int32_t x, int32_t y) { return readTexel(level.levelTexture, x, y); }

Rgb backgroundTexel(int32_t x, int32_t y) {
    // A map without a background picture has a black one: blood stains blended over
    // it then invert exactly, and nothing ever reads pixels that are not there.
    if (!mapPictures.hasBackgroundPicture) return Rgb{};
    return readTexel(mapPictures.backgroundPicture, x, y);
}

void setLevelTexel(Level& level, int32_t x, int32_t y, Rgb c) {
    prepareTerrainImages(level);
    // Positions outside are dropped silently, so callers near the level's edge need not clip.
    if (!insideTexture(x, y)) return;
    uint8_t* p = level.levelTexture.pixels + texelOffset(x, y);
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
}

Rgb cellColour(Level& level, uint8_t type, Rgb previous) {
    // Gives base up to base + spread - 1, for example 205 to 229 for the red of Empty. Each call
    // is one draw, so a randomly coloured type costs three, while GreenRock and worm cells cost
    // none.
    auto channel = [&level](int32_t base, int32_t spread) { return uint8_t(base + rand(level.random) % spread); };
    Rgb c;
    switch (type) {
    case Empty:
        c.red = channel(205, 25);
        c.green = channel(185, 25);
        c.blue = channel(135, 25);
        return c;
    case Water:
    case Liquid:
        c.red = channel(0, 4);
        c.green = channel(80, 30);
        c.blue = channel(180, 30);
        return c;
    case Lava:
        c.red = channel(210, 30);
        c.green = channel(10, 10);
        c.blue = channel(0, 10);
        return c;
    case Dirt:
    case WetDirt:
        c.red = channel(135, 15);
        c.green = channel(105, 15);
        c.blue = channel(65, 10);
        return c;
    case HardDirt:
        c.red = channel(85, 12);
        c.green = channel(60, 12);
        c.blue = channel(30, 5);
        return c;
    case Rock:
        c.red = channel(55, 10);
        c.green = channel(35, 10);
        c.blue = channel(10, 7);
        return c;
    case GreenRock:
        return Rgb{5, 180, 5};
    default:
        return previous;  // a worm's cell has no colour of its own
    }
}

// Lava counts as solid here and a worm's body does not. The coordinates must fit an int32_t, as
// nothing checks them before the cast.
static bool solidAt(const Level& level, float x, float y) { return isSolid(level.cells.get(int32_t(x), int32_t(y))); }

bool isSolidLeftOf(const Level& level, float x, float y) {
    return solidAt(level, x - 1, y) || solidAt(level, x - 1, y + 1) || solidAt(level, x - 1, y - 1);
}
bool isSolidRightOf(const Level& level, float x, float y) {
    return solidAt(level, x + 1, y) || solidAt(level, x + 1, y + 1) || solidAt(level, x + 1, y - 1);
}
bool isSolidAbove(const Level& level, float x, float y) {
    return solidAt(level, x, y + 1) || solidAt(level, x + 1, y + 1) || solidAt(level, x - 1, y + 1);
}
bool isSolidBelow(const Level& level, float x, float y) {
    return solidAt(level, x, y - 1) || solidAt(level, x + 1, y - 1) || solidAt(level, x - 1, y - 1);
}

void refreshCellPixel(Level& level, int32_t x, int32_t y, bool upload) {
    prepareTerrainImages(level);
    const uint8_t t = level.cells.get(x, y);
    const uint8_t o = level.loadedCells.get(x, y);
    const bool underWorm = t >= PlayerCell;

    bool liquidLook = t == Water;
    // Drawn even where a picture replaces the colour later, so the number of draws does not depend
    // on which pictures the map has.
    Rgb c = cellColour(level, t);
    if (underWorm) {
        // The worm's own pixels are drawn elsewhere; its cells show what lies under it,
        // and dirt it stands in counts as dug out.
        if (o == Dirt || o == HardDirt) {
            c = cellColour(level, Empty);
        } else if (o == WetDirt) {
            c = cellColour(level, Water);
            liquidLook = true;
        } else {
            c = cellColour(level, o, c);
            liquidLook = o == Water;
        }
    }
    // This goes by the loaded map, so a cell that began as liquid keeps its watery look even after
    // dirt has filled it.
    const bool loadedLiquid = o == Liquid || o == Water || (o == WetDirt && underWorm);
    if (loadedLiquid) c = cellColour(level, Water);

    Rgb texel = mapPictures.hasTerrainPicture && !liquidLook ? readTexel(mapPictures.terrainPicture, x, y) : c;

    if (t == Water || t == Liquid || loadedLiquid) {
        // Half texel, half background: 200 and 101 give 150. The sum is taken as int, so it cannot
        // wrap. Without a background picture the cell's own colour takes its place.
        Rgb p = mapPictures.hasBackgroundPicture ? readTexel(mapPictures.backgroundPicture, x, y) : c;
        texel.red = uint8_t((texel.red + p.red) / 2);
        texel.green = uint8_t((texel.green + p.green) / 2);
        texel.blue = uint8_t((texel.blue + p.blue) / 2);
    } else if (t == Empty || underWorm) {
        texel = mapPictures.hasBackgroundPicture ? readTexel(mapPictures.backgroundPicture, x, y) : c;
    }

    // An open cell is darkened to half when the cell six to the right and six up is solid: dirt at
    // (100, 100) shades (94, 94). The limits keep that lookup inside the grid. Worm cells are
    // shaded too but cast no shadow.
    if (!isSolid(t) && x < 1018 && y < 1018 && isSolid(level.cells.get(x + 6, y + 6))) {
        texel.red >>= 1;
        texel.green >>= 1;
        texel.blue >>= 1;
    }
    setLevelTexel(level, x, y, texel);

    if (upload) uploadLevelBlock(level, x - 8, y - 8, 8, 8);
}

void uploadLevelBlock(Level& level, int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t left = x < 0 ? 0 : x, bottom = y < 0 ? 0 : y;
    // The right edge is measured from the unclipped x, so a block of width 8 at x = -3 shrinks to
    // columns 0 to 4 and does not slide inwards.
    int32_t right = x + width > textureSide ? textureSide : x + width;
    int32_t top = y + height > textureSide ? textureSide : y + height;
    if (left >= right || bottom >= top) return;
    prepareTerrainImages(level);

    // Rows go packed, three bytes a texel: the render state unpacks with alignment 1, so a
    // block clipped to an odd width at the level's edge arrives unskewed.
    const int32_t w = right - left, h = top - bottom;
    const size_t rowBytes = size_t(w) * 3;
    // Kept between calls and only ever grown, so frequent small uploads do not allocate each time.
    static std::vector<uint8_t> block;
    if (block.size() < rowBytes * size_t(h)) block.resize(rowBytes * size_t(h));
    // Rows lie 3072 bytes apart in the level's array but must follow each other directly in the
    // block, so each is copied on its own.
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(block.data() + rowBytes * size_t(row), level.levelTexture.pixels + texelOffset(left, bottom + row),
                    size_t(w) * 3);
    uploadTextureRegion(levelTextureName, left, bottom, w, h, 3, block.data());
}

void uploadWholeLevel(Level& level) {
    prepareTerrainImages(level);
    // The full array is already packed, so it goes up without the copy that a block needs.
    uploadTexture(levelTextureName, textureSide, textureSide, 3, level.levelTexture.pixels);
}

}  // namespace zerk
