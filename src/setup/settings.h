// The user's match settings, the menu flags that decide which menu lines exist, and the
// preferences file that keeps them between runs.
#pragma once
#include <cstdint>
#include <string>

#include "shell/game_settings.h"
#include "shell/keys.h"

namespace zerk {


// State of the setup menu.
extern int32_t setupCursor;
// The setup menu's lines that other screens hand the cursor to.
constexpr int32_t setupMapLine = 24;      // "Map:", the list the next new game loads
constexpr int32_t setupNewGameLine = 25;  // "New Game", or "End Current Game" during a match
constexpr int32_t setupResumeLine = 26;   // "Resume Game", when there is a match to resume

// The value cycles of the setup menu's setting lines and how each value is shown.
int32_t nextReloadMap(int32_t v);
int32_t nextWeaponRarity(int32_t v);
int32_t nextDirtRecycling(int32_t v);
int32_t nextMaxWeapons(int32_t v);
int32_t nextGameSpeed(int32_t v);
int32_t nextMapRegrowth(int32_t v);
int32_t nextBloodLevel(int32_t v);
int32_t nextGravity(int32_t v);
int32_t nextAimSpeed(int32_t v);
std::string reloadMapText(int32_t v);
std::string weaponRarityText(int32_t v);
std::string dirtRecyclingText(int32_t v);
std::string maxWeaponsText(int32_t v);
std::string gameSpeedText(int32_t v);
std::string mapRegrowthText(int32_t v);
std::string bloodLevelText(int32_t v);
std::string gravityText(int32_t v);
std::string aimSpeedText(int32_t v);
const char* gameTypeName(int32_t type);

// The default gamepad layout, one input for each of a human's ten keys, and the means to
// hand it out: giveGamepadLayout binds pad's inputs for human (0 or 1), swapping any the
// other human had; watchGamepadStart, called each setup menu step, does so for the human
// whose column is chosen (-1: the cursor is on no player's line) once a pad's Start has
// been held for a second.
extern const GamepadInput defaultGamepadLayout[10];
void giveGamepadLayout(int32_t human, int32_t pad);
void watchGamepadStart(int32_t human);

// The preferences file.
extern std::string preferencesPath;  // "Zerk prefs" in the working folder until chosen
extern std::string replayPath;       // the empty "replay" file, beside the preferences
// The game folder's own "Zerk prefs", read when the player has none; empty: none.
extern std::string shippedPreferencesPath;
// False when the preferences must not be written (they were read from a folder that cannot
// be written, or could not be read at all): changes then last until the game ends.
extern bool preferencesSaving;

// $XDG_CONFIG_HOME/zerk, else ~/.config/zerk; empty when neither can be named.
std::string userConfigFolder();
// Points preferencesPath and replayPath into the user's config folder, made if need be,
// and on first run copies the "Zerk prefs" of the program's folder there. When that folder
// cannot be written, both stay in the program's folder and the answer is false; but a
// player's readable preferences there are still read, and then never written. What went
// wrong is said once on standard error.
bool choosePreferencesFolder(const std::string& programFolder);
// Creates the empty "replay" file, or empties it; a symbolic link there is left alone.
void createReplayFile();
// Takes every value of the file that can be used, each kept to what the menus produce;
// the rest are the shipped values. Says on standard error what it could not take.
void readPreferences();
// False, said once on standard error, when the file could not be written. A file the
// reader found damaged is first copied beside it as "Zerk prefs.damaged".
bool writePreferences();
// At the end of the program: writes the preferences when they changed since read or saved.
void saveChangedPreferences();
// Writes a whole file under a temporary name and renames it over path, so a crash or a full
// disk leaves the old file or the new one, never a part of one. A symbolic link at path is
// followed: its target is replaced and the link stays. On failure errno says why.
bool replaceFileAtomically(const std::string& path, const std::string& text);
// The file path names once its symbolic links are followed (a loop gives up at the last).
std::string followLinks(const std::string& path);

}  // namespace zerk
