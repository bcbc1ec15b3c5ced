// The pictures of a level: the ground as it looks where the map is solid, and the
// backdrop that shows through wherever it is open or has been dug away.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "map_level.h"

namespace forge {

static float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

// Callers pass a `t` that may overshoot, so it is clamped here; every channel then stays between
// those of `a` and `b` and fits a byte. Red 20 to 120 at t = 0.4 gives 60.
static Colour blend(Colour a, Colour b, float t) {
    t = clampf(t, 0, 1);
    return Colour{uint8_t(std::lround(a.r + (b.r - a.r) * t)), uint8_t(std::lround(a.g + (b.g - a.g) * t)),
                  uint8_t(std::lround(a.b + (b.b - a.b) * t))};
}

// Factors above 1 occur (up to 1.36 on a top rim), so without the clamp a channel could wrap to a
// dark value: 200 * 1.36 = 272 becomes 255.
static Colour scale(Colour c, float f) {
    return Colour{uint8_t(clampf(c.r * f, 0, 255)), uint8_t(clampf(c.g * f, 0, 255)), uint8_t(clampf(c.b * f, 0, 255))};
}

// Depends on nothing but the cell and the seed, so neighbouring pixels agree about a stone
// whichever is painted first. Negative cells, which `pebble` asks for at the left and top edges,
// wrap in unsigned arithmetic and are fine.
static uint32_t hashCell(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Lava counts as solid here, unlike in the `solidGround` mask, so ground that borders lava gets no
// rim or lip there.
static bool solidLook(uint8_t m) { return m == Dirt || m == WetDirt || m == HardDirt || m == Rock || m == GreenRock || m == Lava; }

// Pebbles: a few small round stones on a coarse lattice.
static float pebble(int x, int y, uint32_t seed, int cell, float radius) {
    int cx = x / cell, cy = y / cell;
    float best = 0;
    // A stone can reach out of its own cell, so the neighbours are searched too. One ring is
    // enough only while the largest stone, 1.5 * `radius`, is smaller than `cell`, as with 4.5
    // against 9 for hard dirt.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            uint32_t h = hashCell(cx + i, cy + j, seed);
            // About one cell in three holds a stone. The hash's upper bytes then give its x, its y
            // and its size.
            if (h % 3 != 0) continue;
            float px = (cx + i) * cell + float(h >> 8 & 255) / 255.0f * cell;
            float py = (cy + j) * cell + float(h >> 16 & 255) / 255.0f * cell;
            float r = radius * (0.5f + float(h >> 24) / 255.0f);
            float d = std::hypot(x - px, y - py) / r;
            // 1 at the centre falling to 0 at the rim. Overlapping stones take the larger value
            // instead of adding up, so the result stays within 0..1, and 0 means no stone.
            if (d < 1) best = std::max(best, 1 - d * d);
        }
    return best;
}

// Each noise pattern gets its own seed offset, so that cracks, grain and stones don't line up; a
// new pattern needs an unused offset.
static Colour groundColour(uint8_t m, int x, int y, const GroundStyle& s) {
    const uint32_t seed = s.seed;
    float fx = float(x), fy = float(y);
    switch (m) {
    case HardDirt: {
        float n = fractal2(fx / 30, fy / 22, 5, seed + 11);
        // Near zero only where the noise crosses 0.5, which happens along thin winding lines; the
        // threshold below sets their width.
        float crack = std::fabs(fractal2(fx / 45, fy / 45, 4, seed + 12) - 0.5f);
        // Stretches the contrast around the middle: 0.5 stays 0.5, while 0.9 becomes 1.02 and is
        // clamped by `blend`.
        Colour c = blend(s.hardDark, s.hardLight, n * 1.3f - 0.15f);
        if (crack < 0.018f) c = scale(c, 0.6f);
        float p = pebble(x, y, seed + 13, 9, 3.0f);
        if (p > 0) c = blend(c, blend(s.rockDark, s.rockLight, 0.6f + 0.4f * p), 0.7f);
        return c;
    }
    case Rock: {
        float n = fractal2(fx / 60, fy / 60, 5, seed + 21);
        float grain = fractal2(fx / 4, fy / 4, 2, seed + 22);
        float crack = std::fabs(fractal2(fx / 80, fy / 50, 4, seed + 23) - 0.5f);
        Colour c = blend(s.rockDark, s.rockLight, n * 1.4f - 0.2f + (grain - 0.5f) * 0.35f);
        if (crack < 0.012f) c = scale(c, 0.55f);
        return c;
    }
    case GreenRock: {
        // facets of a crystal: flat shades in cells of a coarse noise
        float facet = std::floor(noise2(fx / 14, fy / 14, seed + 31) * 5) / 5;
        float glint = noise2(fx / 3, fy / 3, seed + 32);
        Colour c = blend(Colour{20, 120, 40}, Colour{120, 255, 110}, facet);
        if (glint > 0.85f) c = blend(c, Colour{230, 255, 220}, (glint - 0.85f) * 5);
        return c;
    }
    case Lava: {
        // The inner noise shifts the x coordinate of the outer one, which bends the streams;
        // dividing x by 50 but y by 25 makes them wider than tall.
        float flow = fractal2(fx / 50 + fractal2(fx / 90, fy / 90, 3, seed + 41) * 3, fy / 25, 5, seed + 42);
        float vein = std::fabs(fractal2(fx / 40, fy / 40, 4, seed + 43) - 0.5f);
        Colour c = blend(Colour{150, 20, 0}, Colour{255, 120, 10}, flow * 1.5f - 0.2f);
        if (vein < 0.03f) c = blend(c, Colour{255, 230, 120}, 1 - vein / 0.03f);
        return c;
    }
    case Liquid: {
        float n = fractal2(fx / 35, fy / 20, 4, seed + 51);
        float bubble = pebble(x, y, seed + 52, 12, 3.5f);
        Colour c = blend(Colour{60, 170, 20}, Colour{190, 250, 60}, n);
        // Above 0.6 means within about 0.63 of the stone's radius, so bubbles are flat discs
        // without a soft rim.
        if (bubble > 0.6f) c = Colour{230, 255, 150};
        return c;
    }
    case Water:
        return Colour{30, 90, 200};
    default: {  // dirt, wet dirt, and the open parts of the map (where dirt may be added)
        float n = fractal2(fx / 28, fy / 28, 5, seed + 1);
        float grain = fractal2(fx / 2.5f, fy / 2.5f, 2, seed + 2);
        float strata = 0.5f + 0.5f * std::sin(fy / 9.0f + fractal2(fx / 70, fy / 70, 3, seed + 3) * 9);
        float speck = noise2(fx / 1.3f, fy / 1.3f, seed + 5);
        Colour c = blend(s.dirtDark, s.dirtLight, n * 1.3f - 0.15f + (grain - 0.5f) * 0.5f + (strata - 0.5f) * 0.12f);
        if (speck > 0.8f) c = scale(c, 0.82f);
        else if (speck < 0.12f) c = scale(c, 1.1f);
        float p = pebble(x, y, seed + 4, 16, 3.2f);
        if (p > 0) c = blend(c, blend(s.hardDark, s.dirtLight, 0.3f + 0.5f * p), 0.55f);
        // Comes after the pebbles so that they are darkened and tinted along with the dirt.
        if (m == WetDirt) c = blend(scale(c, 0.7f), Colour{40, 60, 110}, 0.25f);
        return c;
    }
    }
}

Image paintGround(const Level& level, const GroundStyle& style) {
    const int n = Level::side;
    // how many solid cells lie between each cell and the open space above it, and below
    std::vector<int> fromTop(size_t(n) * n), fromBottom(size_t(n) * n);
    for (int x = 0; x < n; ++x) {
        // Starting at the cap means the picture's edge doesn't count as open space: ground
        // touching it gets no rim, lip or grass.
        int run = 99;
        for (int y = 0; y < n; ++y) {
            // The count includes the cell itself, so open, dirt, dirt gives 0, 1, 2.
            run = solidLook(level.get(x, y)) ? std::min(run + 1, 99) : 0;
            fromTop[size_t(y) * n + x] = run;
        }
        run = 99;
        for (int y = n - 1; y >= 0; --y) {
            run = solidLook(level.get(x, y)) ? std::min(run + 1, 99) : 0;
            fromBottom[size_t(y) * n + x] = run;
        }
    }

    Image image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t m = level.get(x, y);
            Colour c = groundColour(m, x, y, style);
            if (solidLook(m) && m != Lava && m != GreenRock) {
                // Both are at least 1 here. A cell one deep from both sides gets both effects:
                // 1.36 * 0.70, about 0.95.
                int top = fromTop[size_t(y) * n + x], bottom = fromBottom[size_t(y) * n + x];
                // lit from above: a bright rim on top, a dark lip underneath
                if (top <= 3) c = scale(c, 1.0f + 0.12f * float(4 - top));
                if (bottom <= 4) c = scale(c, 0.62f + 0.08f * float(bottom));
                if (style.grassDepth > 0 && m == Dirt) {
                    // The noise's y is fixed, so the depth varies by column only and the fringe
                    // hangs in strands. With `grassDepth` 6 and noise 0.5 it is 5.4, which covers
                    // the top five cells.
                    float depth = style.grassDepth * (0.5f + 0.8f * noise2(x / 3.0f, 0.5f, style.seed + 61));
                    if (float(top) <= depth) {
                        float shade = 0.75f + 0.5f * noise2(x / 1.5f, y / 4.0f, style.seed + 62);
                        // Replaces the colour made so far, including rim and lip shading, so grass
                        // carries its own fade with depth.
                        c = scale(style.grass, shade * (1.05f - 0.08f * float(top)));
                    }
                }
            }
            image.at(x, y) = c;
        }
    return image;
}

// How much solid ground surrounds each cell within a square of radius r (0..1).
static std::vector<float> solidCover(const Level& level, int r) {
    const int n = Level::side;
    // Each entry holds the number of solid cells above and to the left of it. The extra row and
    // column of zeros spare the edges a special case, and any rectangle then costs four lookups,
    // whatever `r` is.
    std::vector<int> sum(size_t(n + 1) * (n + 1), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            sum[size_t(y + 1) * (n + 1) + x + 1] = (solidLook(level.get(x, y)) ? 1 : 0) + sum[size_t(y) * (n + 1) + x + 1] +
                                                  sum[size_t(y + 1) * (n + 1) + x] - sum[size_t(y) * (n + 1) + x];
    std::vector<float> cover(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Half-open bounds cut off at the map's edge. The division below uses the area left,
            // so with r = 28 a corner is averaged over 29 x 29 cells and not 57 x 57.
            int x0 = std::max(0, x - r), x1 = std::min(n, x + r + 1), y0 = std::max(0, y - r), y1 = std::min(n, y + r + 1);
            int s = sum[size_t(y1) * (n + 1) + x1] - sum[size_t(y0) * (n + 1) + x1] - sum[size_t(y1) * (n + 1) + x0] +
                    sum[size_t(y0) * (n + 1) + x0];
            cover[size_t(y) * n + x] = float(s) / float((x1 - x0) * (y1 - y0));
        }
    return cover;
}

Image paintCaveBackdrop(const Level& level, const CaveStyle& style) {
    const int n = Level::side;
    std::vector<float> cover = solidCover(level, 28);
    Image image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = float(x), fy = float(y);
            float wall = fractal2(fx / 90, fy / 70, 5, style.seed + 71);
            float ledge = 0.5f + 0.5f * std::sin(fy / 23.0f + fractal2(fx / 120, fy / 120, 3, style.seed + 72) * 7);
            // Dividing y by 400 stretches the noise vertically into tall pillars.
            float columns = fractal2(fx / 35, fy / 400, 3, style.seed + 73);
            float light = wall * 0.8f + ledge * 0.15f + (columns - 0.5f) * 0.5f;
            Colour c = blend(style.deep, style.light, light);
            // the far wall shows dimmer where the near ground closes in
            float near = cover[size_t(y) * n + x];
            c = scale(c, 1.05f - 0.55f * near);
            // glow-worms and crystals far off
            float p = pebble(x, y, style.seed + 74, 37, 2.2f);
            if (p > 0.2f) c = blend(c, Colour{150, 220, 255}, p * 0.6f);
            // Grows from nothing at `glowFromY` to nearly 0.7 at the bottom row. A start at or
            // beyond the picture's height turns the glow off, and the division is then never
            // reached.
            if (fy > style.glowFromY) c = blend(c, style.glow, (fy - style.glowFromY) / (n - style.glowFromY) * 0.7f);
            image.at(x, y) = c;
        }
    return image;
}

Image paintSkyBackdrop(const Level& level, uint32_t seed, bool earthBelow) {
    // 5000 lies below the last row, so the glow colour is never used.
    const CaveStyle earth{seed, {22, 16, 12}, {92, 72, 52}, {0, 0, 0}, 5000};
    return paintSkyBackdrop(level, seed, earthBelow ? &earth : nullptr);
}

Image paintSkyBackdrop(const Level& level, uint32_t seed, const CaveStyle* earthStyle) {
    const int n = Level::side;
    const bool earthBelow = earthStyle != nullptr;
    std::vector<float> cover = solidCover(level, 20);
    Image image(n, n);
    Image earth = earthBelow ? paintCaveBackdrop(level, *earthStyle) : Image();
    const Colour zenith{38, 82, 160}, horizon{170, 200, 228}, haze{236, 170, 110};
    for (int x = 0; x < n; ++x) {
        float fx = float(x);
        // Ridge heights depend on the column alone, so they are worked out once per column.
        float far = 560 + fractal2(fx / 140, 0.5f, 5, seed + 81) * 220;
        float nearRidge = 700 + fractal2(fx / 90, 3.5f, 5, seed + 82) * 180;
        for (int y = 0; y < n; ++y) {
            float fy = float(y);
            Colour c = fy < 700 ? blend(zenith, horizon, fy / 700) : blend(horizon, haze, (fy - 700) / (n - 700));
            float cloud = fractal2(fx / 220, fy / 70, 6, seed + 83);
            // The second factor turns negative below row 900, where `blend` clamps it and no cloud
            // shows.
            float puff = smoothstep(0.52f, 0.7f, cloud) * (1.0f - fy / 900);
            c = blend(c, Colour{250, 250, 255}, puff * 0.85f);
            // Painted back to front: the near ridge must follow the far one, and the glow is laid
            // over both.
            if (fy > far) c = blend(c, Colour{120, 140, 185}, 0.75f);
            if (fy > nearRidge) c = blend(c, Colour{82, 98, 138}, 0.85f);
            float glow = std::exp(-std::hypot(fx - 780, fy - 170) / 90);
            c = blend(c, Colour{255, 248, 220}, glow * 0.8f);
            c = scale(c, 1.0f - 0.25f * cover[size_t(y) * n + x]);
            image.at(x, y) = c;
        }
        if (!earthBelow) continue;
        // Solid cells in the top 20 rows are not taken for the surface. A column with no ground
        // further down ends at `n` and stays sky.
        int surface = 20;
        while (surface < n && !solidLook(level.get(x, surface))) ++surface;
        // Earth fades in over 14 rows, half at 7, and covers everything deeper, including open
        // caves.
        for (int y = surface; y < n; ++y) image.at(x, y) = blend(image.at(x, y), earth.at(x, y), float(y - surface) / 14.0f);
    }
    return image;
}

}  // namespace forge
