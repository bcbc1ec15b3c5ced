// Replay files: any bytes are read without harm, and what was read writes back to a file
// that reads to the same match.
#include <cstring>

#include "match/replay_file.h"

using namespace zerk;

static bool sameStart(const ReplayStart& a, const ReplayStart& b) {
    for (int32_t i = 0; i < 8; ++i)
        if (std::memcmp(a.slots[i].keys, b.slots[i].keys, 10) != 0 || a.slots[i].team != b.slots[i].team ||
            a.slots[i].inPlay != b.slots[i].inPlay || a.slots[i].aiControlled != b.slots[i].aiControlled)
            return false;
    return a.date == b.date && a.mapName == b.mapName && a.weaponsHash == b.weaponsHash &&
           a.randomState == b.randomState && a.computerKeys == b.computerKeys && a.levelSide == b.levelSide &&
           a.cells == b.cells && a.settings.gameType == b.settings.gameType && a.settings.gravity == b.settings.gravity;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay read;
    ReplayReading reading = readReplay(data, size, read);
    if (!reading.usable) {
        if (!read.ticks.empty() || reading.problem.empty()) __builtin_trap();
        return 0;
    }
    // Names and texts with a line break cannot be written back as they were read.
    for (const std::string* s : {&read.start.date, &read.start.gameVersion, &read.start.mapName,
                                 &read.start.weaponsHash, &read.start.charactersHash, &read.start.mapHash, &read.end.winner})
        if (s->find('\n') != std::string::npos) return 0;

    std::vector<uint8_t> again = replayFileStart(read.start);
    if (!read.ticks.empty()) {
        std::vector<uint8_t> t = replayTicksChunk(0, read.ticks.data(), int32_t(read.ticks.size()), TickInput{});
        // One chunk holds at most 65536 ticks: longer replays are written in several.
        if (read.ticks.size() > 65536) return 0;
        again.insert(again.end(), t.begin(), t.end());
    }
    if (read.ended) {
        std::vector<uint8_t> e = replayEndChunk(read.end);
        again.insert(again.end(), e.begin(), e.end());
    }
    Replay back;
    ReplayReading second = readReplay(again.data(), again.size(), back);
    if (!second.usable || !sameStart(read.start, back.start) || back.ticks.size() != read.ticks.size() ||
        back.ended != read.ended)
        __builtin_trap();
    for (size_t i = 0; i < read.ticks.size(); ++i)
        if (back.ticks[i] != read.ticks[i]) __builtin_trap();
    return 0;
}
