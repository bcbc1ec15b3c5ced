/*
 * Steps the setup menu's settings through their choices and puts each value into words. A next
 * function takes the current value and returns the one after it, going back to the start after the
 * last; the text functions take the same raw values. The functions store nothing, so the caller
 * keeps the result. A choice added to a cycle may also need its words in the matching text
 * function, or it shows as empty.
 */
#include "setup/settings.h"

#include "shell/text.h"

namespace zerk {

int32_t setupCursor = setupNewGameLine;

// The value after v in a cycle that returns to its start; other when v is not in it.
template <size_t N>
static int32_t nextInCycle(const int32_t (&cycle)[N], int32_t v, int32_t other) {
    // The remainder leads from the last entry to the first: in the regrowth cycle, 500 is followed
    // by 0.
    for (size_t i = 0; i < N; ++i)
        if (cycle[i] == v) return cycle[(i + 1) % N];
    return other;
}

// A value times ten as a percentage; wide enough for any value a preferences file holds.
static std::string tenfoldPercent(int32_t v) { return std::to_string(int64_t(v) * 10) + "%"; }

int32_t nextReloadMap(int32_t v) { return v == 1 ? 0 : 1; }

int32_t nextWeaponRarity(int32_t v) {
    // Starts at "Average" and goes towards more weapons, then through "Never" back up from
    // "Extremely low". The order is the menu's, not that of the numbers.
    static const int32_t cycle[] = {800, 375, 150, 20, 99999999, 4000, 2200, 1200};
    return nextInCycle(cycle, v, 99999999);
}

int32_t nextDirtRecycling(int32_t v) { return (v + 1) % 12; }

int32_t nextMaxWeapons(int32_t v) {
    // Runs from 2 to 20, then jumps to 50, which is shown as "Unlimited". The text is two less
    // than the value, so 2 reads "0" and 20 reads "18".
    if (v >= 2 && v < 20) return v + 1;
    if (v == 20) return 50;
    return 2;
}

int32_t nextGameSpeed(int32_t v) { return v >= 1 && v < 8 ? v + 1 : 1; }

int32_t nextMapRegrowth(int32_t v) {
    static const int32_t cycle[] = {0, 1, 2, 5, 8, 10, 15, 20, 40, 80, 100, 500};
    return nextInCycle(cycle, v, 0);
}

int32_t nextBloodLevel(int32_t v) {
    static const int32_t cycle[] = {0, 10, 20, 50, 80, 100, 150, 200, 400, 800, 1000, 1500, 2000};
    return nextInCycle(cycle, v, 0);
}

int32_t nextGravity(int32_t v) {
    // The negative values follow 200, and -50 leads back to 0, which is shown as "Off".
    static const int32_t cycle[] = {0, 10, 20, 30, 50, 75, 90, 100, 150, 200, -100, -50};
    return nextInCycle(cycle, v, 100);
}

int32_t nextAimSpeed(int32_t v) { return v == 2 || v == 3 ? v + 1 : 2; }

std::string reloadMapText(int32_t v) { return v == 0 ? "No" : "Yes"; }

std::string weaponRarityText(int32_t v) {
    switch (v) {
    case 20: return "Extremely high";
    case 150: return "Higher";
    case 375: return "High";
    case 800: return "Average";
    case 1200: return "Low";
    case 2200: return "Lower";
    case 4000: return "Extremely low";
    case 99999999: return "Never";
    default: return "";
    }
}

std::string dirtRecyclingText(int32_t v) { return tenfoldPercent(v); }

// Widened before the subtraction, which would overflow 32 bits for the lowest values.
std::string maxWeaponsText(int32_t v) { return v == 50 ? "Unlimited" : std::to_string(int64_t(v) - 2); }

std::string gameSpeedText(int32_t v) {
    static const char* const names[] = {"Oh my God that is so slow!", "Super Slow", "Slow", "Average",
                                        "Above Average", "Fast", "Super Fast", "Oh my God that is so fast!"};
    return v >= 1 && v <= 8 ? names[v - 1] : "";
}

// Regrowth is stored in tenths of what is shown, so 5 reads "50%"; blood and gravity below are
// shown as stored.
std::string mapRegrowthText(int32_t v) { return v == 0 ? "Off" : tenfoldPercent(v); }
std::string bloodLevelText(int32_t v) { return v == 0 ? "Off" : intToText(v) + "%"; }
std::string gravityText(int32_t v) { return v == 0 ? "Off" : intToText(v) + "%"; }

std::string aimSpeedText(int32_t v) {
    switch (v) {
    case 2: return "Slow";
    case 3: return "Medium";
    case 4: return "Fast";
    default: return "";
    }
}

const char* gameTypeName(int32_t type) {
    static const char* const names[] = {"Unlimited", "Time: score", "Time: damage difference", "Lives",
                                        "First to a score of", "First to a damage score of"};
    // The type can come from a replay file, so one outside the table gives empty text instead of a
    // read past its end.
    return type >= 0 && type <= 5 ? names[type] : "";
}

}  // namespace zerk
