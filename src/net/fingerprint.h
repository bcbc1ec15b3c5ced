// What a machine's match is made of, as four hashes, so that two machines about to play
// can tell whether they would play the same match and, if not, which part differs.
#pragma once
#include <cstdint>
#include <string>

namespace zerk {

struct DataFingerprint {
    uint64_t weapons = 0;     // every file under weapons/
    uint64_t characters = 0;  // characters.txt
    uint64_t maps = 0;        // the map list and every file under maps/
    uint64_t settings = 0;    // the preferences and settings files the match is started with
};

// Read from the current folder (the game's); a missing file hashes as empty.
DataFingerprint dataFingerprint(const std::string& mapList, const std::string& preferences,
                                const std::string& userSettings);

// "" when equal, else one line naming what differs.
std::string fingerprintDifference(const DataFingerprint& mine, const DataFingerprint& theirs);

}  // namespace zerk
