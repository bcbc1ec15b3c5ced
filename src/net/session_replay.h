// A network match as a replay file: the start every machine began from, and the controls
// this machine stepped each tick with, so that the file plays this machine's match again
// on one machine. The hashes it compared go with it, so that a replay of a match that went
// out of step shows the tick from which it parts from the recording machine's.
#pragma once
#include <string>

#include "match/replay_file.h"
#include "net/session.h"

namespace zerk {

// The times the session's human slots were the computer's or out of the match, up to its
// present, as a replay holds them.
std::vector<ReplayHandOver> sessionHandOvers(const NetSession& s);

// Writes the file (with the hand-overs); end's digest, winner and counts are the caller's (ticks and checks
// are filled in). False when it could not be written.
bool writeSessionReplay(const std::string& path, const ReplayStart& start, const NetSession& s, ReplayEnd end);

// The start a replay of the session plays from: start as it was captured before New Game,
// with the human slots the session gave (their key codes and no computer driving them).
ReplayStart sessionReplayStart(ReplayStart start, const NetSetup& setup);

// "out-of-step-machine-2" and the replay extension, in folder.
std::string outOfStepReplayPath(const std::string& folder, int32_t machine);

}  // namespace zerk
