// The settings a match is played with, as the setup menu and the preferences file leave
// them: the simulation reads them here without knowing the menus.
#pragma once
#include <cstdint>

namespace zerk {

// What ends a match and who wins it (the score board's "Game type" line, in its order).
enum GameType : int32_t {
    GameUnlimited = 0, GameTimeScore = 1, GameTimeDamage = 2, GameLives = 3, GameFirstToScore = 4,
    GameFirstToDamage = 5,
};

enum ComputerSkill : int32_t { ClassicComputers = 0, EasierComputers = 1, HarderComputers = 2 };

struct GameSettings {
    bool fullscreen = true;
    bool resumable = true;
    int32_t gravity = 75;
    int32_t mapRegrowth = 10;
    int32_t bloodLevel = 100;
    int32_t gameSpeed = 5;
    int32_t maxWeapons = 12;
    int32_t dirtRecycling = 3;
    int32_t weaponRarity = 800;
    int32_t teamAttack = 1;
    int32_t reloadMapOnNewGame = 1;
    int32_t gameType = 1;
    int32_t timeLimit = 30;
    int32_t livesOrScoreLimit = 2;
    int32_t damageScoreLimit = 500;
    int32_t maxPlayers = 8;
    // Options that change the match, taken from the user's settings when a match starts
    // (not kept in "Zerk prefs"); both off gives the match as it always was.
    bool safeSpawns = false;
    int32_t computerSkill = ClassicComputers;
};

// The program's own match's settings, which the menus and the preferences edit (defined
// with that match, in match/world.cpp).
extern GameSettings& settings;

// Where the program's match stands: one is running (the menu offers to resume it), a map
// has been loaded, and "New Game" has started it (before that the menus run one in the
// background, untimed).
extern bool& matchRunning;
extern bool& mapLoaded;
extern bool& matchStarted;
// The program's match's human slots (World::humanSlots); bit i: slot i is a human's.
extern uint8_t& humanSlots;
inline bool isHumanSlot(uint8_t slots, int32_t index) { return index >= 0 && index < 8 && ((slots >> index) & 1u); }
inline bool isHumanSlot(int32_t index) { return isHumanSlot(humanSlots, index); }
// The setup menu quits on an Escape only once it has seen Escape up; a started match disarms
// it every tick, so the Escape that leaves the match does not quit the program too.
extern bool& setupEscapeArmed;

}  // namespace zerk
