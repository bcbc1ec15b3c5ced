#include "terrain/particles.h"
#include "terrain/terrain.h"

namespace zerk {

void updateParticle(Particle&) {}
bool landParticle(Particle&) { return false; }
void placeDirt(int32_t, int32_t, uint8_t, uint8_t, uint8_t, bool) {}
void regrowStep() {}

}  // namespace zerk
