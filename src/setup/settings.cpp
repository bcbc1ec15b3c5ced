#include "setup/settings.h"

namespace zerk {

GameSettings settings;
bool matchRunning = false;
bool mapLoaded = false;
bool matchStarted = false;
int32_t setupCursor = 24;
bool setupEscapeArmed = true;

int32_t nextReloadMap(int32_t v) { return v; }
int32_t nextWeaponRarity(int32_t v) { return v; }
int32_t nextDirtRecycling(int32_t v) { return v; }
int32_t nextMaxWeapons(int32_t v) { return v; }
int32_t nextGameSpeed(int32_t v) { return v; }
int32_t nextMapRegrowth(int32_t v) { return v; }
int32_t nextBloodLevel(int32_t v) { return v; }
int32_t nextGravity(int32_t v) { return v; }
int32_t nextAimSpeed(int32_t v) { return v; }
std::string reloadMapText(int32_t) { return ""; }
std::string weaponRarityText(int32_t) { return ""; }
std::string dirtRecyclingText(int32_t) { return ""; }
std::string maxWeaponsText(int32_t) { return ""; }
std::string gameSpeedText(int32_t) { return ""; }
std::string mapRegrowthText(int32_t) { return ""; }
std::string bloodLevelText(int32_t) { return ""; }
std::string gravityText(int32_t) { return ""; }
std::string aimSpeedText(int32_t) { return ""; }
const char* gameTypeName(int32_t) { return ""; }

}  // namespace zerk
