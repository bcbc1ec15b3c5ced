#include <cmath>

#include "shell/game_settings.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"

namespace zerk {

// The cells of a disc that may change: the outermost row and column of the map never do.
// Cells outside them draw no random numbers, so the loops may skip them outright, which
// also keeps a huge radius from taking forever.
struct DiscRange {
    int32_t left, right, bottom, top;
};

static DiscRange discRange(const Level& level, int32_t x, int32_t y, int32_t r) {
    auto clip = [&level](int64_t v) { return int32_t(v < 1 ? 1 : v > level.mapSize - 2 ? level.mapSize - 2 : v); };
    return DiscRange{clip(int64_t(x) - r), clip(int64_t(x) + r), clip(int64_t(y) - r), clip(int64_t(y) + r)};
}

static float distanceFromCentre(int32_t i, int32_t j, int32_t x, int32_t y) {
    float dx = float(int64_t(i) - x), dy = float(int64_t(j) - y);
    return std::sqrt(dx * dx + dy * dy);
}

// The square is a multiple of 4 texels wide so that its rows fit OpenGL's default
// unpack alignment without padding; for odd radii it reaches one texel past the disc.
static void uploadDiscSquare(Level& level, int32_t x, int32_t y, int32_t r) {
    int64_t even = r % 2 != 0 ? int64_t(r) + 1 : int64_t(r);
    int64_t left = int64_t(x) - r, bottom = int64_t(y) - r, side = 2 * even;
    if (side <= 0) return;
    // Clipped here already so that the block's corners fit in 32 bits.
    int64_t right = left + side > 1024 ? 1024 : left + side, top = bottom + side > 1024 ? 1024 : bottom + side;
    if (left < 0) left = 0;
    if (bottom < 0) bottom = 0;
    if (left >= right || bottom >= top) return;
    uploadLevelBlock(level, int32_t(left), int32_t(bottom), int32_t(right - left), int32_t(top - bottom));
}

static void addClod(Level& level, int32_t i, int32_t j, float size) {
    level.particles = newDirtClod(level, int16_t(i), int16_t(j), size, level.particles);
}

static void afterDigging(Level& level, int32_t i, int32_t j) {
    refreshCellPixel(level, i, j, false);
    if (!isSolid(cellAt(level, i - 6, j - 6))) refreshCellPixel(level, i - 6, j - 6, true);
}

void digCircle(Level& level, const WormCentres& keepFree, int32_t x, int32_t y, int32_t r) {
    if (r == 0) return;
    if (r < 0) {
        addDirtCircle(level, keepFree, x, y, r == INT32_MIN ? INT32_MAX : -r, false);
        return;
    }
    const int32_t recycling = settings.dirtRecycling;
    const float radius = float(r), hardRadius = float(r) * 0.5f;

    const DiscRange disc = discRange(level, x, y, r);
    for (int32_t i = disc.left; i <= disc.right; ++i) {
        for (int32_t j = disc.bottom; j <= disc.top; ++j) {
            float d = distanceFromCentre(i, j, x, y);
            if (d > radius) continue;

            // The clod is made before the cell changes, so it takes the dirt's colour.
            if (cellAt(level, i, j) == Dirt) {
                if (rand(level.random) % 100 < 10 * recycling) addClod(level, i, j, float(rand(level.random) % 1000) / 500.0f + 0.7f);
                setCell(level, i, j, Empty);
                afterDigging(level, i, j);
            }
            if (cellAt(level, i, j) == WetDirt) {
                if (float(rand(level.random) % 100) < 3.5f * float(recycling)) addClod(level, i, j, float(rand(level.random) % 2) + 1.0f);
                setCell(level, i, j, Water);
                afterDigging(level, i, j);
            }
            if (cellAt(level, i, j) == HardDirt && d <= hardRadius) {
                if (rand(level.random) % 100 < 13 * recycling) addClod(level, i, j, float(rand(level.random) % 1000) / 500.0f + 0.7f);
                setCell(level, i, j, Empty);
                afterDigging(level, i, j);
            }
        }
    }
    uploadDiscSquare(level, x, y, r);
}

// Living worms in play keep their surroundings free: dirt never buries them.
static bool blocked(const WormCentres& b, int32_t i, int32_t j) {
    for (int32_t k = 0; k < b.count; ++k)
        if (distance(float(i), float(j), b.centreX[k], b.centreY[k]) < 18.0f) return true;
    return false;
}

void addDirtCircle(Level& level, const WormCentres& keepFree, int32_t x, int32_t y, int32_t r, bool restore) {
    if (r == 0) return;
    const float radius = float(r);
    const WormCentres worms = restore ? WormCentres{} : keepFree;

    const DiscRange disc = discRange(level, x, y, r);
    for (int32_t i = disc.left; i <= disc.right; ++i) {
        for (int32_t j = disc.bottom; j <= disc.top; ++j) {
            if (distanceFromCentre(i, j, x, y) > radius) continue;
            const uint8_t current = cellAt(level, i, j);

            if (!restore) {
                if (blocked(worms, i, j)) continue;
                uint8_t filled = current == Empty ? uint8_t(Dirt) : current == Water ? uint8_t(WetDirt) : current;
                if (filled == current) continue;
                setCell(level, i, j, filled);
                // Fresh dirt shows the plain dirt colour, never the terrain picture.
                setLevelTexel(level, i, j, cellColour(level, filled));
                if (isOpen(cellAt(level, i - 6, j - 6))) refreshCellPixel(level, i - 6, j - 6, true);
            } else {
                // Unsigned comparison: worm cells (9 and up) are never written over.
                const uint8_t loaded = level.loadedCells.get(i, j);
                if (!(current < loaded) || (loaded != Dirt && loaded != WetDirt && loaded != HardDirt)) continue;
                setCell(level, i, j, loaded);
                refreshCellPixel(level, i, j, false);
                if (isOpen(cellAt(level, i - 6, j - 6))) refreshCellPixel(level, i - 6, j - 6, true);
            }
        }
    }
    uploadDiscSquare(level, x, y, r);
}

}  // namespace zerk
