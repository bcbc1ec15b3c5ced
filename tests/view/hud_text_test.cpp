/*
 * Checks the texts and weapon panel cells that the view derives from a weapon, a player, the
 * settings and the match tick. The panel, respawn and clock functions read global settings or
 * ticks, so those tests set them before the call and put them back at the end.
 */
#include <gtest/gtest.h>

#include "match/match.h"
#include "setup/settings.h"
#include "view/view.h"

namespace zerk {
namespace {

WeaponDef weapon(const char* name, int32_t ammo, int16_t clip, float load, int16_t reload) {
    WeaponDef w;
    w.name = name;
    w.ammo = ammo;
    w.clipSize = clip;
    w.loadCounter = load;
    w.reloadTime = reload;
    return w;
}

TEST(HudText, WeaponLineShowsWhatTheSelectedWeaponHasLeft) {
    Character c;
    c.meleeName = "Spade";
    struct Case {
        WeaponDef w;
        const char* text;
    };
    // The clip figure is the remainder of ammo by clip size, with a full clip in place of 0: 23 %
    // 5 = 3, but 20 shows 5. A clip size of 1 shows no clip. Loading is loadCounter / reloadTime
    // cut to whole percents, so 119.99 of 120 stays at 99%. An ammo of 99999 shows no count at
    // all.
    const Case cases[] = {
        {weapon("melee", 5, 3, 0, 100), "Spade"},
        {weapon("pistol", 99999, 1, 10, 10), "pistol"},
        {weapon("pistol", 99998, 1, 10, 10), "pistol   Ammo: 99998"},
        {weapon("rifle", 23, 5, 10, 10), "rifle   Ammo: 23  Clip: 3"},
        {weapon("rifle", 20, 5, 10, 10), "rifle   Ammo: 20  Clip: 5"},
        {weapon("rifle", 20, 1, 10, 10), "rifle   Ammo: 20"},
        {weapon("bazooka", 4, 5, 30, 120), "bazooka   Ammo: 4  loading: 25%"},
        {weapon("bazooka", 4, 5, 119.99f, 120), "bazooka   Ammo: 4  loading: 99%"},
        {weapon("empty", 0, 5, 0, 120), "empty   Ammo: 0"},
    };
    for (const Case& k : cases) EXPECT_EQ(hudWeaponText(k.w, c), k.text);
}

// Percents are cut, not rounded, and anything below 1 is raised to 1.
TEST(HudText, LivingWormNeverReadsZeroPercent) {
    EXPECT_EQ(hudHealthText(0.4f), "1%");
    EXPECT_EQ(hudHealthText(1.6f), "1%");
    EXPECT_EQ(hudHealthText(57.9f), "57%");
    EXPECT_EQ(hudHealthText(100.0f), "100%");
}

TEST(HudPanel, UsableWeaponsFillTenCellsThenASecondColumnHigherUp) {
    GameSettings saved = settings;
    settings.maxWeapons = 20;
    Player p;
    p.worm.inventory.at(0).name = "melee";
    for (int32_t i = 1; i < 20; ++i) {
        p.worm.inventory.at(i).name = "gun";
        p.worm.inventory.at(i).ammo = 3;
    }
    // Slots 3, 8, 12, 15 and 19 are empty or spent; 14 usable weapons stay.
    p.worm.inventory.at(3).ammo = 0;
    p.worm.inventory.at(8).name = "empty";
    p.worm.inventory.at(12).ammo = 0;
    p.worm.inventory.at(15).name = "empty";
    p.worm.inventory.at(19).ammo = 0;
    p.worm.inventory.at(0).ammo = 0;  // the melee weapon shows whatever it holds

    BoundedArray<PanelCell> cells = weaponPanelCells(programWorld, p, 1);
    // The 14 usable guns and the melee weapon.
    ASSERT_EQ(cells.size(), 15);
    EXPECT_EQ(cells.at(0).slot, 0);
    EXPECT_EQ(cells.at(3).slot, 4);  // slot 3 is hidden, the rest move up
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(cells.at(i).left, 525);
        EXPECT_EQ(cells.at(i).row, i);
    }
    // The eleventh cell starts the second column, 64 to the right, at row 2 instead of 0; the
    // fifteenth is four rows further, at row 6.
    EXPECT_EQ(cells.at(10).left, 589);
    EXPECT_EQ(cells.at(10).row, 2);  // 52 x 2 + 140 = y 244
    EXPECT_EQ(cells.at(14).row, 6);
    settings = saved;
}

TEST(HudText, RespawnCountdownAndClockAreLabelled) {
    GameSettings saved = settings;
    struct Case { int32_t type, lives, tick; const char* text; };
    // The wait is 800 frames from deathFrame at 107 frames a second, rounded up: 700 / 107 is 6.5
    // and shows 7, and a single frame left shows 1.
    const Case cases[] = {
        {1, 5, 100, "Back in 7  -  Fire: now"},  // 700 frames left: under 7 seconds
        {1, 5, 799, "Back in 1  -  Fire: now"},
        {1, 5, 800, ""},                         // free to come back
        {3, 1, 100, "Back in 7  -  Fire: now"},
        {3, 0, 100, "Out of lives"},
    };
    for (const Case& c : cases) {
        settings.gameType = c.type;
        Player p;
        p.lives = c.lives;
        p.deathFrame = 0;
        matchTick = c.tick;
        EXPECT_EQ(respawnText(programWorld, p), c.text) << c.type << " " << c.tick;
    }

    struct ClockCase { int32_t type, tick, end; const char* text; };
    // 3210 / 107 is 30 seconds. Types 1 and 2 count down to matchEndTick, the other two count up
    // from tick 0.
    const ClockCase clocks[] = {
        {1, 0, 3210, "Time left 0:30"},
        {2, 3210 - 107 * 75, 3210, "Time left 1:15"},
        {0, 107 * 65, 0, "Time 1:05"},
        {3, 5, 0, "Time 0:00"},
    };
    for (const ClockCase& c : clocks) {
        settings.gameType = c.type;
        matchTick = c.tick;
        matchEndTick = c.end;
        EXPECT_EQ(clockText(programWorld), c.text);
    }
    matchTick = 0;
    matchEndTick = 0;
    settings = saved;
}

}  // namespace
}  // namespace zerk
