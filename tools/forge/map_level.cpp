/*
 * Draws shapes into a level's grid of materials, tests the result for room and turns it into a
 * colour-coded picture. Writes go through Level::set, which ignores cells outside the grid or
 * outside the mask, so shapes may overhang the border and later shapes replace earlier ones.
 * Irregular shapes take their variation from the seed they are given.
 */
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "map_level.h"

namespace forge {

void fillEllipse(Level& level, float cx, float cy, float rx, float ry, uint8_t m, uint32_t over) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The half moves the test to the cell's centre, so a cell is filled when its centre
            // lies in the ellipse.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) level.set(x, y, m, over);
        }
}

// Both corners are included and may come in either order: x from 3 to 5 fills three columns.
void fillRect(Level& level, int x0, int y0, int x1, int y1, uint8_t m, uint32_t over) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) level.set(x, y, m, over);
}

void fillTube(Level& level, float x0, float y0, float x1, float y1, float r, uint8_t m, uint32_t over) {
    int left = int(std::floor(std::min(x0, x1) - r)), right = int(std::ceil(std::max(x0, x1) + r));
    int top = int(std::floor(std::min(y0, y1) - r)), bottom = int(std::ceil(std::max(y0, y1) + r));
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point's position along the segment. Clamping it rounds the ends:
            // from (0, 0) to (10, 0), a centre at x = 12.5 gives 1.25, becomes 1 and is measured
            // from the end point. A zero-length segment gives a disc instead of a division by
            // zero.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) level.set(x, y, m, over);
        }
}

void wanderTunnel(Level& level, uint32_t seed, float x, float y, float heading, int steps, float r, uint8_t m,
                  uint32_t over) {
    Noise noise(seed);
    for (int i = 0; i < steps; ++i) {
        heading += (noise.unit() - 0.5f) * 0.7f;
        // keep away from the frame, and prefer sideways runs to shafts
        float nx = x + std::cos(heading) * r * 0.6f, ny = y + std::sin(heading) * r * 0.45f;
        // Replacing the heading by pi minus itself reverses the sideways part, and negating it
        // reverses the vertical part. The step is then computed again, since the trial one used
        // the old heading.
        if (nx < 60 || nx > Level::side - 60) heading = 3.14159265f - heading;
        if (ny < 60 || ny > Level::side - 60) heading = -heading;
        nx = x + std::cos(heading) * r * 0.6f;
        ny = y + std::sin(heading) * r * 0.45f;
        // The radius varies between 0.8 and 1.2 times r, and the small step through the noise
        // makes it change gradually.
        float radius = r * (0.8f + 0.4f * noise2(float(i) * 0.05f, 0.5f, seed));
        fillTube(level, x, y, nx, ny, radius, m, over);
        x = nx;
        y = ny;
    }
}

void basin(Level& level, float cx, float cy, float rx, float ry, uint8_t liquid, uint8_t wall, float fill) {
    const float shell = 7.0f;
    // the shell: the lower half of a larger ellipse
    for (int y = int(cy); y <= int(cy + ry + shell) + 1; ++y)
        for (int x = int(cx - rx - shell) - 1; x <= int(cx + rx + shell) + 1; ++x) {
            float dx = (x + 0.5f - cx) / (rx + shell), dy = (y + 0.5f - cy) / (ry + shell);
            if (dx * dx + dy * dy <= 1.0f) level.set(x, y, wall);
        }
    // With cy = 100, ry = 40 and fill = 0.75 the liquid starts at y = 110. This second pass must
    // follow the shell, which has filled the bowl's inside with wall too.
    float rim = cy + ry * (1.0f - fill);
    for (int y = int(cy - ry); y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            level.set(x, y, y + 0.5f >= rim ? liquid : uint8_t(Open));
        }
}

// Thickness is the least depth: 10 gives between 10 and 24 cells. Each side uses its own noise row
// and seed, so the four edges differ. Rock replaces whatever material is there.
void rockFrame(Level& level, uint32_t seed, int thickness) {
    const int n = Level::side;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / 40.0f;
        int depth[4];
        for (int k = 0; k < 4; ++k)
            depth[k] = thickness + int(fractal2(t, float(k) * 7.0f, 3, seed + uint32_t(k)) * thickness * 1.4f);
        for (int d = 0; d < depth[0]; ++d) level.set(d, i, Rock);
        for (int d = 0; d < depth[1]; ++d) level.set(n - 1 - d, i, Rock);
        for (int d = 0; d < depth[2]; ++d) level.set(i, d, Rock);
        for (int d = 0; d < depth[3]; ++d) level.set(i, n - 1 - d, Rock);
    }
}

// Step must be positive or the loops do not end. Below 18, neighbouring places overlap and are
// still counted separately.
int countSpawnPlaces(const Level& level, int step) {
    int good = 0;
    for (int y = 0; y + 18 <= Level::side; y += step)
        for (int x = 0; x + 18 <= Level::side; x += step) {
            bool free = true;
            for (int j = 0; j < 18 && free; ++j)
                for (int i = 0; i < 18 && free; ++i) {
                    uint8_t c = level.get(x + i, y + j);
                    free = c == Open || c == Dirt;
                }
            good += free;
        }
    return good;
}

// Each cell's value indexes the colour table directly, so it has to be one of the Material values.
Image mapPicture(const Level& level) {
    Image image(Level::side, Level::side);
    for (int y = 0; y < Level::side; ++y)
        for (int x = 0; x < Level::side; ++x) image.at(x, y) = materialColour[level.get(x, y)];
    return image;
}

}  // namespace forge
