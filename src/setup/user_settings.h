// Settings of our own that the "Zerk prefs" format has no place for (that format stays as
// older builds and other tools read it). They live in "settings.txt" beside the
// preferences, one "name = value" line each, so a player can read and edit them.
#pragma once
#include <cstdint>
#include <string>

namespace zerk {

struct UserSettings {
    std::string map;            // list file in maps/ chosen on the "Map:" line; empty: "which map.txt"
    int32_t soundVolume = 80;   // 0 to 100
    bool soundEffects = true;
    bool nameTags = true;       // a name tag in the team colour over every worm
    bool safeSpawns = false;    // changes the match: off unless the player turns it on
    int32_t computerSkill = 0;  // changes the match: 0 classic, 1 easier, 2 harder
    // "Network game...": the name shown in the lobby, the humans this machine brings, the
    // port to host on or join at, and the address last joined.
    std::string netName = "Player";
    int32_t netHumans = 1;
    int32_t netPort = 27960;
    std::string netAddress;
};

extern UserSettings userSettings;

// "settings.txt" in the folder of preferencesPath.
std::string userSettingsPath();

// A missing file leaves the defaults. A line that cannot be read, or a value out of range,
// is said on standard error (naming the file and the line) and that setting keeps its
// default; every other line is still read.
void readUserSettings();
// Rewrites the file atomically, keeping lines of names this build does not know (a newer
// build's settings survive an older one). False, said on standard error, when it fails.
bool writeUserSettings();

}  // namespace zerk
