#include "match/player.h"

namespace zerk {

BoundedArray<Player> players(8);
BoundedArray<Character> characters;

void loadCharacters() {}
void resetForMatch(Player&) {}

}  // namespace zerk
