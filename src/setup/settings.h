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

// $XDG_CONFIG_HOME/zerk, else ~/.config/zerk; empty when neither can be named.
std::string userConfigFolder();
// Points preferencesPath and replayPath into the user's config folder, made if need be,
// and on first run copies the "Zerk prefs" of the program's folder there. When that folder
// cannot be written, both stay in the program's folder and the answer is false.
bool choosePreferencesFolder(const std::string& programFolder);
void readPreferences();
void writePreferences();
// Writes a whole file under a temporary name and renames it over path, so a crash or a full
// disk leaves the old file or the new one, never a part of one.
bool replaceFileAtomically(const std::string& path, const std::string& text);

}  // namespace zerk
