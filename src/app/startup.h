// The program's start-up: the pictures, the generator seeded from the clock, the weapons,
// the characters, the map, the preferences; it ends on the setup menu.
#pragma once

namespace zerk {

void runStartup();

}  // namespace zerk
