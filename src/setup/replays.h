// Replays in the game: every match from New Game recorded into the config folder, the
// "Replays..." list and the screen that watches one.
#pragma once
#include <string>
#include <vector>

#include "match/replay_file.h"
#include "match/snapshots.h"

namespace zerk {

// "replays" beside the preferences; made on first use.
std::string replayFolder();
// A name in folder no replay has yet, from the start's date and map.
std::string newReplayName(const std::string& folder, const ReplayStart& s);
// How the match stands now, for the end of a recording.
ReplayEnd replayEndNow(bool matchOver);
// "Team 1", "Teams 2 and 5", "none": the winners by the rule of the game type.
std::string winnerText();

// --- recording (the frame calls these) ---
// New Game is about to start a match: the recording of the previous one ends and a new one
// begins, and the match is put where its replay starts (see putBackReplayStart). The
// oldest replays beyond the newest 100 are removed, unless kept.
void recordNewGame();
// The match tick is about to run: its controls go into the recording.
void recordMatchTick();
// The match screen was left (to the menu or the results): what is recorded goes to the
// file, and the end is written once the match is over.
void recordMatchLeft();
extern ReplayRecorder matchRecording;
constexpr int32_t replaysKept = 100;
// Removes the oldest unkept replays of folder until `keep` are left.
void pruneReplays(const std::string& folder, int32_t keep);

// --- the list ---
struct ReplayListing {
    std::string file;   // the name in the replay folder
    bool kept = false;  // marked to keep: never removed to make room
    bool usable = false;
    std::string date, map, gameType, winner, problem;
    int32_t players = 0, ticks = 0;
};
// The replays of folder, newest first.
std::vector<ReplayListing> listReplays(const std::string& folder);
// Marks a replay to keep, or unmarks it; the file's name says which. False if renaming failed.
bool toggleKeep(const std::string& folder, ReplayListing& r);

// The watched match without its screen, as the screen drives it (tests and tools use it):
// start a replay's match, jump to a tick (restoring the nearest kept point before it and
// stepping on), or step one tick. Drawing in between does not change the match.
// While watching, a second match scouts ahead in the frame's spare time, keeping the
// snapshots jumps land on; scoutWatched gives it some ticks as a frame does.
void beginWatching(Replay replay);
void seekWatched(int32_t tick);
void stepWatched();
void scoutWatched(int32_t ticks);
int32_t watchScouted();  // the tick the scout has reached
const SnapshotStore& watchSnapshots();
bool watchedMatchOver();  // the game type's end came, or the record's last tick

void openReplayList();  // "Replays..." in the setup menu
void stepReplayList();
void drawReplayList();
void stepReplayWatch();
void drawReplayWatch();

}  // namespace zerk
