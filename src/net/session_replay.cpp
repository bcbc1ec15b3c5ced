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

ReplayStart sessionReplayStart(ReplayStart start, const NetSetup& setup) {
    uint8_t humans = 0;
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (setup.slotOwner[slot] != netComputerSlot) humans = uint8_t(humans | (1u << slot));
    start.humanSlots = uint8_t(humans | localHumanSlots);
    for (int32_t slot = 0; slot < netSlots && slot < 8; ++slot) {
        if (!((start.humanSlots >> slot) & 1u)) continue;
        for (int32_t k = 0; k < 10; ++k) start.slots[slot].keys[k] = slotKeyCode(slot, k);
        if ((humans >> slot) & 1u) start.slots[slot].aiControlled = 0;
    }
    return start;
}

std::string outOfStepReplayPath(const std::string& folder, int32_t machine) {
    return folder + "/out-of-step-machine-" + std::to_string(machine) + ".zrp";
}

}  // namespace zerk
