/*
 * Checks the game settings through three groups of code: the defaults of a new GameSettings, the
 * functions that step a value to the next one offered, and the functions that turn a value into
 * the text shown for it. The last two are reached through function pointers in case tables, so one
 * loop covers them all and a new value needs only a new entry. The tests use no common state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "setup/settings.h"

namespace zerk {
namespace {

TEST(Settings, Defaults) {
    GameSettings s;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.resumable);
    // Paired with expected by position, so a field added here needs its value at the same place
    // there. A failure names the index counted from 0: "field 3" is gameSpeed, expected to be 5.
    const int32_t values[] = {s.gravity,   s.mapRegrowth,        s.bloodLevel, s.gameSpeed,   s.maxWeapons,
                              s.dirtRecycling, s.weaponRarity,   s.teamAttack, s.reloadMapOnNewGame,
                              s.gameType,  s.timeLimit,          s.livesOrScoreLimit, s.damageScoreLimit, s.maxPlayers};
    const int32_t expected[] = {75, 10, 100, 5, 12, 3, 800, 1, 1, 1, 30, 2, 500, 8};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) EXPECT_EQ(values[i], expected[i]) << "field " << i;
}

// Each cycle walked from its first value back to it, and where a value outside it goes.
TEST(Settings, ValueCycles) {
    // A value outside the cycle, as a preferences file might hold, has its own target. That is not
    // always the first value: gravity goes from 60 to 100, and dirt recycling from 12 to 1.
    struct Case { const char* name; int32_t (*next)(int32_t); std::vector<int32_t> cycle; int32_t outside, goesTo; };
    std::vector<int32_t> weapons;
    // The cycle runs 2, 3 and so on to 20, then jumps to 50 and back to 2.
    for (int32_t v = 2; v <= 20; ++v) weapons.push_back(v);
    weapons.push_back(50);
    const Case cases[] = {
        {"reload map", nextReloadMap, {0, 1}, 7, 1},
        {"weapon rarity", nextWeaponRarity, {800, 375, 150, 20, 99999999, 4000, 2200, 1200}, 500, 99999999},
        {"dirt recycling", nextDirtRecycling, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, 1},
        {"max weapons", nextMaxWeapons, weapons, 30, 2},
        {"speed", nextGameSpeed, {1, 2, 3, 4, 5, 6, 7, 8}, 9, 1},
        {"regrowth", nextMapRegrowth, {0, 1, 2, 5, 8, 10, 15, 20, 40, 80, 100, 500}, 3, 0},
        {"blood", nextBloodLevel, {0, 10, 20, 50, 80, 100, 150, 200, 400, 800, 1000, 1500, 2000}, 30, 0},
        {"gravity", nextGravity, {0, 10, 20, 30, 50, 75, 90, 100, 150, 200, -100, -50}, 60, 100},
        {"aim speed", nextAimSpeed, {2, 3, 4}, 9, 2},
    };
    for (const Case& c : cases) {
        // The modulo closes the circle: gravity has 12 values, so after index 11, which is -50,
        // comes (11 + 1) % 12 = 0, which is "Off".
        for (size_t i = 0; i < c.cycle.size(); ++i)
            EXPECT_EQ(c.next(c.cycle[i]), c.cycle[(i + 1) % c.cycle.size()]) << c.name << " after " << c.cycle[i];
        EXPECT_EQ(c.next(c.outside), c.goesTo) << c.name << " from " << c.outside;
    }
}

// Some texts are not the stored number: the weapon limit is shown less 2, so 20 reads "18", while
// regrowth and dirt recycling are shown in tenfold percent, so 3 reads "30%". Rarity, game speed
// and aim speed give an empty text for a value they don't know.
TEST(Settings, DisplayTexts) {
    struct Case { std::string (*text)(int32_t); int32_t value; const char* shown; };
    const Case cases[] = {
        {reloadMapText, 0, "No"},           {reloadMapText, 1, "Yes"},          {reloadMapText, 5, "Yes"},
        {weaponRarityText, 20, "Extremely high"}, {weaponRarityText, 150, "Higher"}, {weaponRarityText, 375, "High"},
        {weaponRarityText, 800, "Average"}, {weaponRarityText, 1200, "Low"},    {weaponRarityText, 2200, "Lower"},
        {weaponRarityText, 4000, "Extremely low"}, {weaponRarityText, 99999999, "Never"}, {weaponRarityText, 500, ""},
        {dirtRecyclingText, 3, "30%"},      {dirtRecyclingText, 0, "0%"},
        {maxWeaponsText, 20, "18"},         {maxWeaponsText, 50, "Unlimited"},  {maxWeaponsText, 2, "0"},
        {gameSpeedText, 1, "Oh my God that is so slow!"}, {gameSpeedText, 2, "Super Slow"}, {gameSpeedText, 3, "Slow"},
        {gameSpeedText, 4, "Average"},      {gameSpeedText, 5, "Above Average"}, {gameSpeedText, 6, "Fast"},
        {gameSpeedText, 7, "Super Fast"},   {gameSpeedText, 8, "Oh my God that is so fast!"}, {gameSpeedText, 9, ""},
        {mapRegrowthText, 0, "Off"},        {mapRegrowthText, 500, "5000%"},
        {bloodLevelText, 0, "Off"},         {bloodLevelText, 150, "150%"},
        {gravityText, 0, "Off"},            {gravityText, -100, "-100%"},       {gravityText, 75, "75%"},
        {aimSpeedText, 2, "Slow"},          {aimSpeedText, 3, "Medium"},        {aimSpeedText, 4, "Fast"},
        {aimSpeedText, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text(c.value), c.shown) << c.value;

    const char* types[] = {"Unlimited", "Time: score", "Time: damage difference", "Lives", "First to a score of",
                           "First to a damage score of"};
    for (int32_t t = 0; t < 6; ++t) EXPECT_STREQ(gameTypeName(t), types[t]);
    // One past the last type must give an empty text and not a null pointer, which EXPECT_STREQ
    // would report as different.
    EXPECT_STREQ(gameTypeName(6), "");
}

// Both results lie outside 32 bits, so the texts can't come from plain int32_t arithmetic: tenfold
// 2147483647 is 21474836470, and -2147483648 less 2 is -2147483650.
TEST(Settings, ValuesFromAPreferencesFileCannotOverflowTheirText) {
    EXPECT_EQ(dirtRecyclingText(2147483647), "21474836470%");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value can't
    // be spelled as one int literal.
    EXPECT_EQ(maxWeaponsText(-2147483647 - 1), "-2147483650");
}

}  // namespace
}  // namespace zerk
