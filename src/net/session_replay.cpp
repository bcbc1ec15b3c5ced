#include "net/session_replay.h"

namespace zerk {

bool writeSessionReplay(const std::string& path, const ReplayStart& start, const NetSession& s, ReplayEnd end) {
    ReplayRecorder r;
    if (!beginRecording(r, path, start)) return false;
    for (const TickInput& in : steppedInputs(s)) recordTick(r, in);
    end.checks = checkedHashes(s);
    endRecording(r, end);
    return !r.failed;
}

std::string outOfStepReplayPath(const std::string& folder, int32_t machine) {
    return folder + "/out-of-step-machine-" + std::to_string(machine) + ".zrp";
}

}  // namespace zerk
