// Replay files: what a match started from and the humans' controls of every tick, as a
// file that is readable at every point of its writing. The layout is in docs/replays.md.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "match/tick_input.h"

namespace zerk {

// Format 2 adds the human slots of a network match; format 3 the times a machine's players
// were the computer's or out of the match. A match of players 1 and 2 alone is still
// written as format 1, byte for byte as before, and a network match nobody left as 2.
constexpr uint16_t replayFormatVersion = 3;
// Ticks gathered before they go to the file: two seconds of play.
constexpr int32_t replayChunkTicks = 214;
// No replay is longer than this (26 hours); a file claiming more is damaged.
constexpr int64_t replayMostTicks = 10000000;

// What the setup of one player slot was when the match started.
struct ReplaySlot {
    int32_t inPlay = 0, team = 0, damageTakenPercent = 100, damageDealtPercent = 100;
    int32_t character = 0, aiControlled = 0, aimSpeed = -1;
    int32_t autoChangeFromMeleeAndPistol = 0, autoChangeFromEmpty = 0;
    uint8_t keys[10] = {};
};

// A network match: from tick `from` (the step that reads ticks[from - 1]) a human slot was
// a computer player's, or out of the match when `leaves`, until tick `until` (0: the end),
// when its machine came back.
struct ReplayHandOver {
    int32_t slot = 0, from = 0, until = 0;
    bool leaves = false;
};

struct ReplayStart {
    std::string date;  // "2026-12-31 22:45:10", local time
    std::string gameVersion;
    std::string mapName;
    // The map list the match was played on, and the one the level in memory had been
    // loaded from when New Game came (another map is loaded when they differ).
    std::string mapList, levelList;
    // Hashes of the data the match used, one per kind, so a mismatch can be named.
    std::string weaponsHash, charactersHash, mapHash;
    GameSettings settings;
    ReplaySlot slots[8];
    uint32_t randomState = 1;
    // The level's texels (their random colours decide what some dirt becomes when dug) are
    // those drawn from the level's cells with the generator in this state.
    uint32_t texelRandomState = 1;
    uint16_t computerKeys = 0;  // bit k: the computer players' key code k + 1 was held
    uint8_t humanSlots = localHumanSlots;  // bit i: the ticks hold slot i's controls
    std::vector<ReplayHandOver> handOvers;  // in the order of their ticks
    int32_t levelSide = 0;
    std::vector<uint8_t> cells;  // levelSide x levelSide, row after row
};

struct ReplayEnd {
    int32_t ticks = 0;
    uint64_t digest = 0;
    bool matchOver = false;  // the game type's end was reached (not left with Escape)
    std::string winner;      // "Team 1", "Teams 2 and 3", "none"; empty when left
    int32_t kills = 0, deaths = 0;
    // A network match's checks: the hash of the match (checkHash) after some ticks, as the
    // recording machine had it, so that a replay shows the tick from which it parts from
    // that machine's match. Empty for a match of one machine.
    std::vector<std::pair<int32_t, uint64_t>> checks;
};

struct Replay {
    ReplayStart start;
    std::vector<TickInput> ticks;  // ticks[i] is what tick i + 1 read
    bool ended = false;
    ReplayEnd end;
};

// Reading never trusts the file: a cut or damaged part ends what is read, and problem
// says why in one line (empty when the whole file was fine). usable is false when not
// even the start could be read; then problem says why the file cannot be watched.
struct ReplayReading {
    bool usable = false;
    std::string problem;
};
ReplayReading readReplay(const uint8_t* data, size_t size, Replay& out);
// The same for a file; the problem names the file.
ReplayReading readReplayFile(const std::string& path, Replay& out);

// The pieces of a file, in the order they are written.
std::vector<uint8_t> replayFileStart(const ReplayStart& start);
std::vector<uint8_t> replayTicksChunk(int32_t firstTick, const TickInput* ticks, int32_t count,
                                      TickInput before);
std::vector<uint8_t> replayEndChunk(const ReplayEnd& end);

// A recording in progress: ticks gather in memory and go to the end of the file every
// replayChunkTicks ticks, so a crash loses at most the last two seconds.
struct ReplayRecorder {
    std::string path;
    bool active = false;
    bool failed = false;  // the file could not be written; the match goes on unrecorded
    int32_t ticks = 0;    // ticks recorded so far
    std::vector<TickInput> pending;
    TickInput written;  // the last controls already in the file
    int32_t endedAt = -1;  // ticks recorded when the last end record was written
};
// An end record can be followed by more ticks (a match left for the menu and resumed):
// endRecording keeps the recording open unless end.matchOver.
bool beginRecording(ReplayRecorder& r, const std::string& path, const ReplayStart& start);
void recordTick(ReplayRecorder& r, const TickInput& input);
void flushRecording(ReplayRecorder& r);
void endRecording(ReplayRecorder& r, const ReplayEnd& end);

// Before the step of tick `tick`: the hand-overs that begin or end there, on the players.
void applyHandOvers(BoundedArray<Player>& players, const std::vector<ReplayHandOver>& handOvers, int32_t tick);

// "12:03" for a number of ticks (107 to the second).
std::string replayLengthText(int32_t ticks);

}  // namespace zerk
