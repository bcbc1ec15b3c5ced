#include "match/match.h"

namespace zerk {

void deathAndReturn(Player&) {}
void chooseSpawnPlace(Worm&) {}
void respawn(Worm&) {}

}  // namespace zerk
