#include "weapons/projectiles.h"

namespace zerk {

BoundedArray<Explosion> explosions;

void addExplosion(float, float, float) {}
void removeFinishedExplosions() {}

}  // namespace zerk
