// The match's fingerprint at one moment: equal digests mean the same match, cell for cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "match/world.h"

namespace zerk {

// 64-bit FNV-1a: simple, and the same on every machine for the same bytes.
struct DigestHash {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void f(float v) { bytes(&v, sizeof v); }
    void i(int64_t v) { bytes(&v, sizeof v); }
    void s(const std::string& v) {
        i(int64_t(v.size()));
        bytes(v.data(), v.size());
    }
};

// A hash of the level's cells, the worms, the projectiles, the particles and the crates.
uint64_t matchDigest();
struct World;
uint64_t matchDigest(const World& world);

}  // namespace zerk
