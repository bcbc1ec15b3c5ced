// Colour-coded map pictures: reading them and turning each colour into a material.
#include <cstdlib>

#include "shell/picture_files.h"
#include "terrain/terrain.h"

namespace zerk {

// The tests run in order and a later match overwrites an earlier one, so their order is part of
// the rule. Red (200, 10, 5) first passes the GreenRock test with 410 > 75, then becomes Lava
// because 200 > 150. Black fails the four strict comparisons, then passes through Dirt and
// HardDirt to end as Rock.
uint8_t classifyMapColour(int32_t r, int32_t g, int32_t b) {
    uint8_t type = Empty;
    if (r + g < b) type = Water;
    if (g + 2 * r > 15 * b) type = GreenRock;
    if (g > 15 * r + 4 * b) type = Liquid;
    if (r > 10 * (g + b)) type = Lava;
    int32_t d = std::abs(r - g - b);
    if (d < 20) type = Dirt;
    if (d < 10 && r + g + b <= 170) type = HardDirt;
    if (r > 100 && g < 50 && b > 100) type = WetDirt;
    if (r + g + b <= 3) type = Rock;
    return type;
}

// The stored rows run from the bottom of the picture up; the map image has row 0 at the top.
static bool toMapImage(const PictureFile& picture, BoundedArray2D<Rgb>& image) {
    if (picture.width < 1 || picture.height < 1) return false;
    const int32_t w = picture.width, h = picture.height;
    // The factors are widened before multiplying so that large dimensions cannot overflow int32_t.
    // Every failure returns before the resize, so the image keeps its old contents.
    if (picture.bgr.size() < size_t(w) * size_t(h) * 3) return false;
    image.resize(w, h);
    const uint8_t* p = picture.bgr.data();
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c, p += 3) image.set(c, h - 1 - r, Rgb{p[2], p[1], p[0]});
    return true;
}

bool readBmpMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image) {
    PictureFile picture;
    return readBmpFile(gamePath(fileName), picture) && toMapImage(picture, image);
}

bool readTgaMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image) {
    PictureFile picture;
    return readTgaFile(gamePath(fileName), picture) && toMapImage(picture, image);
}

bool loadMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image) {
    // The match is case-sensitive and may sit anywhere in the name: a.bmp.tga is read as BMP.
    if (fileName.find(".bmp") != std::string::npos) return readBmpMapPicture(fileName, image);
    if (fileName.find(".tga") != std::string::npos) return readTgaMapPicture(fileName, image);
    return false;
}

}  // namespace zerk
