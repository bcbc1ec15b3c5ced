/*
 * Each call makes mapRegrowth tries at random cells and grows a circle of dirt around those that
 * are diggable, lie on the rim of a hole and are not blocked; a failed try is not repeated.
 */
#include "shell/game_settings.h"
#include "shell/random.h"
#include "terrain/terrain.h"

namespace zerk {

static bool isDiggable(uint8_t c) { return c == Dirt || c == HardDirt || c == WetDirt; }

// Regrowth starts from dirt on the rim of a hole: some cell around it is open.
static bool onRim(const Level& level, int32_t cx, int32_t cy) {
    for (int32_t i = cx - 1; i <= cx + 1; ++i)
        for (int32_t j = cy - 1; j <= cy + 1; ++j) {
            uint8_t c = cellAt(level, i, j);
            if (c == Empty || c == Water) return true;
        }
    return false;
}

void regrowStep(Level& level, RegrowthBlocked blocked, const void* match) {
    for (int32_t attempt = 0; attempt < settings.mapRegrowth; ++attempt) {
        // Both coordinates run from 16 to 1007, so a circle of the largest radius, 5, stays inside
        // the level.
        int32_t cx = 16 + rand(level.random) % 992;
        int32_t cy = 16 + rand(level.random) % 992;
        const uint8_t c = cellAt(level, cx, cy);
        if (!isDiggable(c) || !onRim(level, cx, cy)) continue;
        if (blocked(match, float(cx), float(cy))) continue;
        int32_t radius = c == HardDirt ? 2 + rand(level.random) % 4 : 3 + rand(level.random) % 3;
        addDirtCircle(level, WormCentres{}, cx, cy, radius, true);
    }
}

}  // namespace zerk
