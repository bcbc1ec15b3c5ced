// Levels as the forge builds them: a 1024 x 1024 grid of materials drawn with a few
// shapes, the colours that the game reads back as those materials, and the pictures
// that give a level its look (what open space and what solid ground look like).
#pragma once
#include <cstdint>
#include <vector>

#include "image.h"

namespace forge {

enum Material : uint8_t {
    Open = 0, Water = 1, Liquid = 2, Lava = 3, Dirt = 4, WetDirt = 5, HardDirt = 6, Rock = 7, GreenRock = 8,
};

// The colour of each material in a colour-coded map picture; the game's classification
// turns each one back into its material (tests hold it to that).
constexpr Colour materialColour[9] = {
    {255, 255, 255}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {200, 120, 80},
    {150, 20, 150},  {80, 50, 30}, {0, 0, 0},  {255, 128, 0},
};

constexpr uint32_t anyMaterial = 0x1FF;
constexpr uint32_t only(Material m) { return 1u << m; }
constexpr uint32_t solidGround = only(Dirt) | only(HardDirt) | only(WetDirt) | only(Rock) | only(GreenRock);

// Picture coordinates: x to the right, y = 0 at the top, as the pictures are drawn.
struct Level {
    static constexpr int side = 1024;
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(side) * side, Open);
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < side && y < side; }
    uint8_t get(int x, int y) const { return inside(x, y) ? cells[size_t(y) * side + size_t(x)] : uint8_t(Rock); }
    void set(int x, int y, uint8_t m, uint32_t over = anyMaterial) {
        if (!inside(x, y)) return;
        uint8_t& c = cells[size_t(y) * side + size_t(x)];
        if (over & (1u << c)) c = m;
    }
};

// Shapes; each writes material m over the cells whose material is in the mask `over`.
void fillEllipse(Level& level, float cx, float cy, float rx, float ry, uint8_t m, uint32_t over = anyMaterial);
void fillRect(Level& level, int x0, int y0, int x1, int y1, uint8_t m, uint32_t over = anyMaterial);
void fillTube(Level& level, float x0, float y0, float x1, float y1, float r, uint8_t m, uint32_t over = anyMaterial);
// A wandering tunnel from (x, y) of n steps; returns where it ended.
void wanderTunnel(Level& level, uint32_t seed, float x, float y, float heading, int steps, float r,
                  uint8_t m = Open, uint32_t over = solidGround & ~only(Rock) & ~only(GreenRock));
// A bowl: a shell of `wall` around the lower half of an ellipse, open above, filled with
// `liquid` below its rim line at depth share `fill` (0 empty, 1 full).
void basin(Level& level, float cx, float cy, float rx, float ry, uint8_t liquid, uint8_t wall, float fill);
// An irregular rock frame about `thickness` cells deep, so nothing leaves the level.
void rockFrame(Level& level, uint32_t seed, int thickness);
// Places an 18 x 18 worm could appear in (only open space and dirt), tested on a grid.
int countSpawnPlaces(const Level& level, int step);

Image mapPicture(const Level& level);

// The look of a level.
struct GroundStyle {
    uint32_t seed = 1;
    Colour dirtLight, dirtDark;
    Colour hardLight, hardDark;
    Colour rockLight, rockDark;
    Colour grass;          // a grass fringe on dirt open to the sky; alpha by `grassDepth`
    int grassDepth = 0;    // 0: none
};
Image paintGround(const Level& level, const GroundStyle& style);

struct CaveStyle {
    uint32_t seed = 1;
    Colour deep, light;   // the far wall, dark and lit
    Colour glow;          // a warm light rising from lava, if any
    float glowFromY = 2000;
};
Image paintCaveBackdrop(const Level& level, const CaveStyle& style);
// The sky; with `earthBelow`, what lies more than a little under the ground's surface
// shows as the dark earth of a cave instead, for holes dug into the ground.
Image paintSkyBackdrop(const Level& level, uint32_t seed, bool earthBelow);
Image paintSkyBackdrop(const Level& level, uint32_t seed, const CaveStyle* earth);  // nullptr: sky only

// A level repainted: the backdrop and ground pictures are nudged, pixel by pixel and by a
// few steps at most, until each pixel answers the game's greyness questions as the
// pictures the level was first painted with did (map_keep.cpp says why that keeps every
// match the same). Returns how many pixels had to keep their first colours.
int keepWhatTheMatchReads(const Level& level, const Image& groundBefore, const Image& backdropBefore, Image& ground,
                          Image& backdrop);
// Whether no pixel of the backdrop can make a grey texel read as blood, or blood look grey.
bool backdropKeepsBloodApart(const Image& backdrop);

}  // namespace forge
