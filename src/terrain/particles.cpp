#include "terrain/particles.h"

namespace zerk {

Particle* particles = nullptr;

Particle* newDirtClod(int16_t, int16_t, float, Particle* next) { return next; }
Particle* newBloodDrop(const Worm&, float, Particle* next) { return next; }
bool isBloodColour(int32_t, int32_t, int32_t) { return false; }
void removeDeadParticles() {}
void freeAllParticles() {}

}  // namespace zerk
