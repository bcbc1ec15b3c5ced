// The program's start-up: the pictures, the generator seeded from the clock, the weapons,
// the characters, the map, the preferences; it ends on the setup menu.
#pragma once

namespace zerk {

struct World;

// The program's own match, the one its screens play, is the World it is handed.
void runStartup(World& world);

}  // namespace zerk
