// The headless match runner: a match of the real game data with no window, driven by the
// computer players or by a script of key presses, summed up as name=value lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zerk {
struct World;
}

namespace sim {

// One line of a key script: before match tick `tick` (the first tick is 1), `player` (1 or
// 2) presses or releases one of its ten controls.
struct KeyEvent {
    int32_t tick = 0;
    int32_t player = 0;
    int32_t control = 0;  // the order of a player's keys: aim up ... quick change to melee
    bool down = false;
};

// Reads a key script; false with a message naming the file and line on a bad line.
bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

// A hash of the level's cells, the worms, the projectiles, the particles and the crates.
uint64_t matchDigest(const zerk::World& world);
// The trace after one more tick: the previous trace folded with the tick, the random state,
// the worms' motion and health and how many shots, particles, crates and messages there
// are. Cheap enough for every tick; a first difference names its tick.
uint64_t traceStep(uint64_t trace, const zerk::World& world);

}  // namespace sim
