// The match's fingerprint at one moment: equal digests mean the same match, cell for cell.
#pragma once
#include <cstdint>

namespace zerk {

// A hash of the level's cells, the worms, the projectiles, the particles and the crates.
uint64_t matchDigest();
struct World;
uint64_t matchDigest(const World& world);

}  // namespace zerk
