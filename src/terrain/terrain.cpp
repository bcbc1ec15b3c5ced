#include "terrain/terrain.h"

#include <cstring>
#include <vector>

#include "shell/gl_bridge.h"
#include "shell/random.h"

namespace zerk {

Level boundLevel;
MapPictures mapPictures;
uint32_t levelTextureName = 0;

constexpr int32_t textureSide = 1024;

void prepareTerrainImages() {
    if (!boundLevel.levelTexture.pixels) boundLevel.levelTexture.allocate(textureSide, textureSide, 3);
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

Rgb levelTexel(int32_t x, int32_t y) { return readTexel(boundLevel.levelTexture, x, y); }

Rgb backgroundTexel(int32_t x, int32_t y) {
    // A map without a background picture has a black one: blood stains blended over
    // it then invert exactly, and nothing ever reads pixels that are not there.
    if (!mapPictures.hasBackgroundPicture) return Rgb{};
    return readTexel(mapPictures.backgroundPicture, x, y);
}

void setLevelTexel(int32_t x, int32_t y, Rgb c) {
    prepareTerrainImages();
    if (!insideTexture(x, y)) return;
    uint8_t* p = boundLevel.levelTexture.pixels + texelOffset(x, y);
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
}

Rgb cellColour(uint8_t type, Rgb previous) {
    auto channel = [](int32_t base, int32_t spread) { return uint8_t(base + rand(boundLevel.random) % spread); };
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

static bool solidAt(float x, float y) { return isSolid(boundLevel.cells.get(int32_t(x), int32_t(y))); }

bool isSolidLeftOf(float x, float y) {
    return solidAt(x - 1, y) || solidAt(x - 1, y + 1) || solidAt(x - 1, y - 1);
}
bool isSolidRightOf(float x, float y) {
    return solidAt(x + 1, y) || solidAt(x + 1, y + 1) || solidAt(x + 1, y - 1);
}
bool isSolidAbove(float x, float y) {
    return solidAt(x, y + 1) || solidAt(x + 1, y + 1) || solidAt(x - 1, y + 1);
}
bool isSolidBelow(float x, float y) {
    return solidAt(x, y - 1) || solidAt(x + 1, y - 1) || solidAt(x - 1, y - 1);
}

void refreshCellPixel(int32_t x, int32_t y, bool upload) {
    prepareTerrainImages();
    const uint8_t t = boundLevel.cells.get(x, y);
    const uint8_t o = boundLevel.loadedCells.get(x, y);
    const bool underWorm = t >= PlayerCell;

    bool liquidLook = t == Water;
    Rgb c = cellColour(t);
    if (underWorm) {
        // The worm's own pixels are drawn elsewhere; its cells show what lies under it,
        // and dirt it stands in counts as dug out.
        if (o == Dirt || o == HardDirt) {
            c = cellColour(Empty);
        } else if (o == WetDirt) {
            c = cellColour(Water);
            liquidLook = true;
        } else {
            c = cellColour(o, c);
            liquidLook = o == Water;
        }
    }
    const bool loadedLiquid = o == Liquid || o == Water || (o == WetDirt && underWorm);
    if (loadedLiquid) c = cellColour(Water);

    Rgb texel = mapPictures.hasTerrainPicture && !liquidLook ? readTexel(mapPictures.terrainPicture, x, y) : c;

    if (t == Water || t == Liquid || loadedLiquid) {
        Rgb p = mapPictures.hasBackgroundPicture ? readTexel(mapPictures.backgroundPicture, x, y) : c;
        texel.red = uint8_t((texel.red + p.red) / 2);
        texel.green = uint8_t((texel.green + p.green) / 2);
        texel.blue = uint8_t((texel.blue + p.blue) / 2);
    } else if (t == Empty || underWorm) {
        texel = mapPictures.hasBackgroundPicture ? readTexel(mapPictures.backgroundPicture, x, y) : c;
    }

    if (!isSolid(t) && x < 1018 && y < 1018 && isSolid(boundLevel.cells.get(x + 6, y + 6))) {
        texel.red >>= 1;
        texel.green >>= 1;
        texel.blue >>= 1;
    }
    setLevelTexel(x, y, texel);

    if (upload) uploadLevelBlock(x - 8, y - 8, 8, 8);
}

void uploadLevelBlock(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t left = x < 0 ? 0 : x, bottom = y < 0 ? 0 : y;
    int32_t right = x + width > textureSide ? textureSide : x + width;
    int32_t top = y + height > textureSide ? textureSide : y + height;
    if (left >= right || bottom >= top) return;
    prepareTerrainImages();

    // Rows go packed, three bytes a texel: the render state unpacks with alignment 1, so a
    // block clipped to an odd width at the level's edge arrives unskewed.
    const int32_t w = right - left, h = top - bottom;
    const size_t rowBytes = size_t(w) * 3;
    static std::vector<uint8_t> block;
    if (block.size() < rowBytes * size_t(h)) block.resize(rowBytes * size_t(h));
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(block.data() + rowBytes * size_t(row), boundLevel.levelTexture.pixels + texelOffset(left, bottom + row),
                    size_t(w) * 3);
    uploadTextureRegion(levelTextureName, left, bottom, w, h, 3, block.data());
}

void uploadWholeLevel() {
    prepareTerrainImages();
    uploadTexture(levelTextureName, textureSide, textureSide, 3, boundLevel.levelTexture.pixels);
}

}  // namespace zerk
