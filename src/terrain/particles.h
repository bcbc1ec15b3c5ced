// Flying dirt, blood, casings and bubbles, and how they come to rest in the level.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "terrain/terrain.h"

namespace zerk {

enum ParticleFlag : uint8_t { Airborne = 1, Chunk = 2, Splash = 4, Alive = 8, Settles = 16 };

struct Particle {
    float x = 0, y = 0;
    float velX = 0, velY = 0;
    float size = 0;
    int16_t life = 350;
    int16_t age = 0;
    float angle = 0;
    float spin = 0;
    Particle* next = nullptr;
    uint8_t red = 0, green = 0, blue = 0;
    uint8_t flags = 0;

    // Particles live in blocks of their own, close together, so that the tick's walks over
    // tens of thousands of them stay within the cache. A failed allocation ends the
    // program, as a failed plain new would; the nothrow form returns null.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
};

// The level's liveParticleCount: particles made by the constructors below and not yet freed. Blood, clods and casings
// the data asks for in millions would fill memory and stall every tick, so none is made
// while maxLiveParticles exist: the constructor then returns next unchanged and makes no
// random draws. Matches of the menu's settings stay far below it (blood at 2000 %
// peaks near 27 000).
constexpr int32_t maxLiveParticles = 50000;
inline bool particleRoomLeft(const Level& level) { return level.liveParticleCount < maxLiveParticles; }

Particle* newDirtClod(Level& level, int16_t x, int16_t y, float size, Particle* next);
// A drop from a worm whose centre is (x, y), moving at (velX, velY).
Particle* newBloodDrop(Level& level, float x, float y, float velX, float velY, float size, Particle* next);
bool isBloodColour(int32_t r, int32_t g, int32_t b);
void updateParticle(Level& level, Particle& p);
bool landParticle(Level& level, Particle& p);
void placeDirt(Level& level, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue, bool hard);
void removeDeadParticles(Level& level);
void freeAllParticles(Level& level);  // program exit and tests

}  // namespace zerk
