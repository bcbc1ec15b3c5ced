/*
 * Boils the files that shape a match down to four 64-bit hashes and names the first one on which
 * two machines disagree. dataFingerprint gives each part its own Fnv, so a changed weapon leaves
 * the maps' hash alone. An Fnv's value depends on the order it is fed, so both machines must go
 * through the same files in the same sequence.
 */
#include "net/fingerprint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zerk {

namespace {

// 64-bit FNV-1a of names and contents, the same on every machine for the same files.
struct Fnv {
    uint64_t value = 1469598103934665603ull;
    void bytes(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            value ^= uint8_t(p[i]);
            value *= 1099511628211ull;
        }
    }
    // The terminating zero is hashed too, so "ab" then "c" differs from "a" then "bc".
    void text(const std::string& s) { bytes(s.c_str(), s.size() + 1); }
    void file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The contents only: the same files have other names from machine to machine.
        uint64_t n = contents.size();
        bytes(reinterpret_cast<const char*>(&n), sizeof n);
        bytes(contents.data(), contents.size());
    }
    // Every file of the folder and its folders, in name order.
    void folder(const std::string& path) {
        std::error_code error;
        std::vector<std::string> files;
        for (std::filesystem::recursive_directory_iterator it(path, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error)) files.push_back(it->path().generic_string());
        // Directory iteration has no set order, and the hash depends on order, so without the sort
        // equal folders could hash differently.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            text(f);
            file(f);
        }
    }
};

}  // namespace

DataFingerprint dataFingerprint(const std::string& mapList, const std::string& preferences,
                                const std::string& userSettings) {
    DataFingerprint f;
    Fnv weapons, characters, maps, settings;
    weapons.folder("weapons");
    characters.file("characters.txt");
    std::string list = mapList;
    // A list path written with backslashes must also open where only '/' separates folders.
    std::replace(list.begin(), list.end(), '\\', '/');
    maps.file(list);
    maps.folder("maps");
    settings.file(preferences);
    settings.file(userSettings);
    f.weapons = weapons.value, f.characters = characters.value, f.maps = maps.value, f.settings = settings.value;
    return f;
}

// Stops at the first difference: if weapons and maps both differ, only the weapons are named.
std::string fingerprintDifference(const DataFingerprint& mine, const DataFingerprint& theirs) {
    if (mine.weapons != theirs.weapons) return "the weapons (the weapons folder) differ from the host's";
    if (mine.characters != theirs.characters) return "the characters (characters.txt) differ from the host's";
    if (mine.maps != theirs.maps) return "the map (the maps folder and its list) differs from the host's";
    if (mine.settings != theirs.settings) return "the match settings (Zerk prefs) differ from the host's";
    return "";
}

}  // namespace zerk
