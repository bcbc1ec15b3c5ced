// Flying dirt, blood, casings and bubbles, and how they come to rest in the level.
#pragma once
#include <cstdint>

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
};

extern Particle* particles;  // newest first; only removeDeadParticles frees them

Particle* newDirtClod(int16_t x, int16_t y, float size, Particle* next);
// A drop from a worm whose centre is (x, y), moving at (velX, velY).
Particle* newBloodDrop(float x, float y, float velX, float velY, float size, Particle* next);
bool isBloodColour(int32_t r, int32_t g, int32_t b);
void updateParticle(Particle& p);
bool landParticle(Particle& p);
void placeDirt(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue, bool hard);
void removeDeadParticles();
void freeAllParticles();  // program exit and tests

}  // namespace zerk
