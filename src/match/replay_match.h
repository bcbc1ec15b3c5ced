// A match as a replay sees it: what New Game started from, taken just before it starts,
// and a match put back to that point and started again, tick by tick from the record.
#pragma once
#include <string>

#include "match/replay_file.h"
#include "match/tick_input.h"
#include "match/world.h"

namespace zerk {

// The game's own version, written into every replay.
extern const char* const zerkVersion;

// Everything a replay needs to start the match again, read just before New Game runs:
// settings, the eight slots, the generator, the computer players' keys, the level's cells,
// the map's name and the hashes of the data in the game folder. Reads, changes nothing.
// mapList is the map list the match is to be played on.
void captureReplayStart(World& world, ReplayStart& s, const std::string& mapList);
// The hashes of the weapon and character files in the game folder, and of the map list and
// the files it names.
void dataHashes(const std::string& mapList, std::string& weapons, std::string& characters, std::string& map);
// "" when the replay's data hashes are the game folder's, else one phrase naming what
// differs ("the weapons and the map differ from this game folder's").
std::string dataMismatch(const ReplayStart& s);

// Puts the match back where the recording found it, ready for New Game: the players'
// setup (everything else of a player as start-up leaves it), settings (but full screen),
// level cells, generator and computer keys from the replay; no particles, shots, crates or
// messages left from before. With freshLevel the level's texels are those of the map as
// loaded (no stains of whatever was played before). New Game of the setup menu goes
// through it too, with the start it has just captured: so a match in the window starts
// exactly as its replay does, whatever the match before it left behind.
void putBackReplayStart(World& world, const ReplayStart& s, bool freshLevel);
// Puts the match back where the recording found it and starts it as New Game does: the
// players' setup, settings (but full screen), level cells, generator and computer keys
// from the replay; no particles, shots, crates or messages left from before. The match
// stands before its first tick afterwards (matchTick 0, GameState 6).
void startReplayMatch(World& world, const ReplayStart& s, bool safeSpawns, int32_t computerSkill);
// One tick with the humans' controls of the record. Leaves the key state as the tick does.
void stepReplayTick(World& world, const TickInput& input);

}  // namespace zerk
