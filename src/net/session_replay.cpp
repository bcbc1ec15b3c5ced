/*
 * Turns a session into a replay recording. The hand-overs are derived from the session's computer
 * spans and put into a copy of the start, then the stepped inputs follow in order, and the
 * compared hashes go in with the end. The session itself is only read.
 */
#include "net/session_replay.h"

#include <algorithm>

namespace zerk {

std::vector<ReplayHandOver> sessionHandOvers(const NetSession& s) {
    std::vector<ReplayHandOver> out;
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        if (s.setup.slotOwner[slot] == netComputerSlot) continue;
        // A span that runs past the session's tick gets until 0, like the open one below: at tick
        // 100, 40 to 90 stays as it is and 40 to 120 becomes 40 to 0.
        for (const auto& [from, until] : s.computerSpans[slot])
            if (from <= s.tick) out.push_back({slot, from, until <= s.tick ? until : 0, s.setup.leaversLeave});
        if (s.computerFrom[slot] <= s.tick) out.push_back({slot, s.computerFrom[slot], 0, s.setup.leaversLeave});
    }
    // The slots were gathered one after another; a stable sort keeps slot order among hand-overs
    // of the same tick.
    std::stable_sort(out.begin(), out.end(),
                     [](const ReplayHandOver& a, const ReplayHandOver& b) { return a.from < b.from; });
    return out;
}

bool writeSessionReplay(const std::string& path, const ReplayStart& start, const NetSession& s, ReplayEnd end) {
    ReplayRecorder r;
    ReplayStart withHandOvers = start;
    withHandOvers.handOvers = sessionHandOvers(s);
    // The hand-overs must be in the start by now, as it is passed on here.
    if (!beginRecording(r, path, withHandOvers)) return false;
    for (const TickInput& in : steppedInputs(s)) recordTick(r, in);
    end.checks = checkedHashes(s);
    endRecording(r, end);
    return !r.failed;
}

ReplayStart sessionReplayStart(ReplayStart start, const NetSetup& setup) {
    uint8_t humans = 0;
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (setup.slotOwner[slot] != netComputerSlot) humans = uint8_t(humans | (1u << slot));
    start.humanSlots = uint8_t(humans | localHumanSlots);
    for (int32_t slot = 0; slot < netSlots && slot < 8; ++slot) {
        if (!((start.humanSlots >> slot) & 1u)) continue;
        for (int32_t k = 0; k < 10; ++k) start.slots[slot].keys[k] = slotKeyCode(slot, k);
        // A slot that is only in localHumanSlots gets its key codes but keeps the aiControlled it
        // came with.
        if ((humans >> slot) & 1u) start.slots[slot].aiControlled = 0;
    }
    return start;
}

std::string outOfStepReplayPath(const std::string& folder, int32_t machine) {
    return folder + "/out-of-step-machine-" + std::to_string(machine) + ".zrp";
}

}  // namespace zerk
