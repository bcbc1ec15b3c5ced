/*
 * Checks where worms are put into a level and what state they and a new match start in. The tests
 * prepare the shared bound level, players and settings, call chooseSpawnPlace, respawn or newGame
 * on programWorld, then read the same globals back. Free ground is judged cell by cell over the
 * worm's 18 by 18 box, and safe places by distances measured here, not by the game's own check.
 * Globals such as spawnAttemptLimit and userSettings outlive a test, so the tests that change
 * those two put them back.
 */
#include <algorithm>
#include <cmath>

#include "match_fixture.h"
#include "setup/user_settings.h"
#include "match/world.h"

namespace zerk {
namespace {

using Spawn = MatchFixture;

// Takes the box's lower left corner from the truncated position, walks its 18 by 18 cells and
// stops at the first one that ok refuses.
static bool boxHolds(const Worm& w, bool (*ok)(uint8_t, const Worm&)) {
    for (int32_t i = 0; i < 18; ++i)
        for (int32_t j = 0; j < 18; ++j)
            if (!ok(cellAt(boundLevel, int32_t(w.x) + i, int32_t(w.y) + j), w)) return false;
    return true;
}
// The worm's own cells count as free, so the check holds whether or not the worm is already
// written into the level.
static bool emptyOrOwnBody(uint8_t v, const Worm& w) { return v == Empty || v == PlayerCell + w.index; }

// With rock everywhere the search cannot succeed, so the place has to be made. The low limit of 50
// attempts keeps the hopeless search short.
TEST_F(Spawn, ALevelWithoutAFreePlaceStillGivesOne) {
    fill(0, 0, 1024, 1024, Rock);
    int32_t savedLimit = spawnAttemptLimit;
    spawnAttemptLimit = 50;
    Worm& w = player(2).worm;
    chooseSpawnPlace(programWorld, w);
    spawnAttemptLimit = savedLimit;

    EXPECT_TRUE(boxHolds(w, emptyOrOwnBody));
    // The indestructible frame of the level stays whole.
    EXPECT_GE(w.x, 13.0f);
    EXPECT_GE(w.y, 13.0f);
    // The frame is 13 cells wide: 1024 - 13 = 1011 is the first column of the far side, and the
    // right edge of the box, x + 18, may touch it but not pass it.
    EXPECT_LE(w.x + 18.0f, 1011.0f);
    EXPECT_LE(w.y + 18.0f, 1011.0f);
}

TEST_F(Spawn, PlacesAreWholeCellsOfTheLevel) {
    // fill takes a corner, a width and a height here, so rows 0 to 511 become rock. Rows count
    // upwards.
    fill(0, 0, 1024, 512, Rock);  // only the upper half is open
    for (int32_t k = 0; k < 20; ++k) {
        Worm& w = player(3).worm;
        chooseSpawnPlace(programWorld, w);
        EXPECT_EQ(w.x, std::trunc(w.x));
        EXPECT_GE(w.y, 512.0f);
        EXPECT_LT(w.x, 1000.0f);
        EXPECT_LT(w.y, 1000.0f);
    }
}

TEST_F(Spawn, RespawnGivesAFreshWorm) {
    for (int32_t slot : {0, 1}) {
        Worm& w = player(slot).worm;
        // Everything a life can leave behind is made dirty first, so a field that respawn forgets
        // to reset shows up below.
        w.killStreak = 4;
        w.invisibleFrames = 30;
        w.burn = 2.0f;
        w.velX = 3.0f;
        w.rope.ropeTicks = 12;
        w.inventory.at(5) = namedWeapon("bazooka", 3);
        w.x = 200.0f + 300.0f * float(slot);
        w.y = 300.0f;
        respawn(programWorld, w);

        EXPECT_EQ(w.health, 100.0f);
        EXPECT_EQ(w.invincibleFrames, 200);
        EXPECT_EQ(w.invisibleFrames, 0);
        EXPECT_EQ(w.killStreak, 0);
        EXPECT_EQ(w.burn, 0.0f);
        EXPECT_EQ(w.velX, 0.0f);
        EXPECT_EQ(w.facing, 1);
        EXPECT_EQ(w.rope.ropeTicks, 0);
        EXPECT_EQ(w.weaponSlot, 0);
        EXPECT_EQ(w.backdrop.rows, 18);
        EXPECT_EQ(w.backdrop.columns, 18);
        EXPECT_EQ(w.inventory.at(0).name, "melee");
        EXPECT_EQ(w.inventory.at(1).name, "pistol");
        EXPECT_EQ(w.inventory.at(1).ammo, 5);
        for (int32_t i = 2; i < w.inventory.size(); ++i) EXPECT_EQ(w.inventory.at(i).name, "empty");
        EXPECT_EQ(w.viewTop, 752);
        EXPECT_EQ(w.viewBottom, 128);
        // The two humans share the screen side by side: columns 16 to 504 and 520 to 1008, each
        // 488 wide with 16 between them.
        EXPECT_EQ(w.viewLeft, slot == 0 ? 16 : 520);
        EXPECT_EQ(w.viewRight, slot == 0 ? 504 : 1008);
    }
}

// A slot out of play gets its timers reset, but its worm is not brought to life: health stays at
// -10001 instead of rising to 100.
TEST_F(Spawn, RespawnLeavesAClosedComputerSlotAlone) {
    Worm& w = player(4).worm;
    w.inPlay = 0;
    w.invisibleFrames = 9;
    respawn(programWorld, w);
    EXPECT_EQ(w.invincibleFrames, 200);
    EXPECT_EQ(w.invisibleFrames, 0);
    EXPECT_EQ(w.health, -10001.0f);
    EXPECT_EQ(w.inventory.at(0).name, "");
}

TEST_F(Spawn, RespawnMovesOffOccupiedGround) {
    Worm& w = player(0).worm;
    w.x = 100.0f;
    w.y = 100.0f;
    // The rock covers 90 to 129 both ways and so swallows the whole box, 100 to 117.
    fill(90, 90, 40, 40, Rock);
    respawn(programWorld, w);
    EXPECT_TRUE(boxHolds(w, emptyOrOwnBody));
    // A box of 18 meets the rock only when its corner lies between 90 - 18 = 72 and 90 + 40 = 130
    // on both axes. Being clear on one axis is enough.
    EXPECT_FALSE(w.x > 72.0f && w.x < 130.0f && w.y > 72.0f && w.y < 130.0f);
}

// The nearest lava cell to the worm's centre, and the nearest living enemy, measured
// independently of the game's own check.
static float nearestLava(const Worm& w) {
    // The centre is the truncated corner plus 9, half the box. With no lava at all the result
    // stays at 1e9, which passes as far away.
    float best = 1e9f, cx = float(int32_t(w.x) + 9), cy = float(int32_t(w.y) + 9);
    for (int32_t i = 0; i < 1024; ++i)
        for (int32_t j = 0; j < 1024; ++j)
            if (cellAt(boundLevel, i, j) == Lava) best = std::min(best, std::hypot(float(i) - cx, float(j) - cy));
    return best;
}
static float nearestEnemy(const Worm& w) {
    float best = 1e9f;
    for (int32_t k = 0; k < boundFight.players.size(); ++k) {
        const Player& o = player(k);
        // Skips the worm itself, its team, slots out of play and the dead. Written as !(health >
        // 0), the test also skips a health that is not a number.
        if (k == w.index || o.team == player(w.index).team || !o.worm.inPlay || !(o.worm.health > 0)) continue;
        // Corner to corner equals centre to centre, as all worms have the same box.
        best = std::min(best, std::hypot(o.worm.x - w.x, o.worm.y - w.y));
    }
    return best;
}

TEST_F(Spawn, SafeSpawnsKeepAwayFromLavaAndLivingEnemies) {
    // Lava pools over the left half, a living enemy and a team mate on the right, and a
    // dead enemy whose corpse does not count.
    for (int32_t x = 20; x < 500; x += 90)
        for (int32_t y = 20; y < 1000; y += 90) fill(x, y, 6, 6, Lava);
    auto put = [](int32_t slot, int32_t team, float x, float y, float health) {
        Player& p = player(slot);
        p.team = team;
        p.worm.inPlay = 1;
        p.worm.health = health;
        p.worm.x = x;
        p.worm.y = y;
    };
    put(3, 3, 750, 500, 100);  // enemy
    put(4, 2, 750, 800, 100);  // team mate of the spawning worm
    put(5, 5, 750, 200, -10001);

    int32_t unsafeWithoutTheOption = 0;
    for (bool safe : {false, true}) {
        settings.safeSpawns = safe;
        for (int32_t k = 0; k < 40; ++k) {
            Worm& w = player(2).worm;
            chooseSpawnPlace(programWorld, w);
            bool ok = nearestLava(w) > 60.0f && nearestEnemy(w) >= 120.0f;
            // Compared in both rounds, so the game's check is also tried on places it has to
            // refuse. The limits differ: lava must be farther than 60, while an enemy at exactly
            // 120 is still allowed.
            EXPECT_EQ(safeSpawnPlace(programWorld, w), ok) << w.x << ", " << w.y;
            if (safe)
                EXPECT_TRUE(ok) << "spawned at " << w.x << ", " << w.y;
            else
                unsafeWithoutTheOption += ok ? 0 : 1;
        }
    }
    // Without this, the safe round could pass on a level where every place is safe anyway.
    EXPECT_GT(unsafeWithoutTheOption, 0);  // the level does tempt the search
}

TEST_F(Spawn, SafeSpawnsStillSpawnWhereNoPlaceIsSafe) {
    settings.safeSpawns = true;
    // Pools of 2 by 2 stand 50 apart, so no cell is more than about 35 from lava and none can
    // reach the 60 that a safe place needs.
    for (int32_t x = 10; x < 1024; x += 50)
        for (int32_t y = 10; y < 1024; y += 50) fill(x, y, 2, 2, Lava);
    int32_t savedLimit = spawnAttemptLimit;
    spawnAttemptLimit = 100;
    Worm& w = player(2).worm;
    chooseSpawnPlace(programWorld, w);
    spawnAttemptLimit = savedLimit;
    EXPECT_TRUE(boxHolds(w, emptyOrOwnBody));
    EXPECT_LT(nearestLava(w), 60.0f);
    // A free place was found, so no lava was cleared to make one.
    int32_t lava = 0;
    for (int32_t i = 0; i < 1024; ++i)
        for (int32_t j = 0; j < 1024; ++j) lava += cellAt(boundLevel, i, j) == Lava;
    // Pools start at 10, 60, and so on to 1010: 21 along each axis, with 4 cells each, 1764 in
    // all.
    EXPECT_EQ(lava, 21 * 21 * 4);
}

TEST_F(Spawn, SafeSpawnsMoveAWaitingWormAwayFromAnEnemyThatCame) {
    settings.safeSpawns = true;
    Worm& w = player(0).worm;
    w.x = 300;
    w.y = 300;
    Player& enemy = player(3);
    // The enemy stands 40 cells away, well inside the 120 that must be kept, so respawn has to
    // move the worm although its ground is free.
    enemy.worm.inPlay = 1;
    enemy.worm.health = 100;
    enemy.worm.x = 340;
    enemy.worm.y = 300;
    respawn(programWorld, w);
    EXPECT_GE(std::hypot(w.x - 340.0f, w.y - 300.0f), 120.0f);

    settings.safeSpawns = false;
    w.x = 300;
    w.y = 300;
    respawn(programWorld, w);
    EXPECT_EQ(w.x, 300.0f);  // without the option the worm comes back where it waited
}

TEST_F(Spawn, NewGameTakesTheMatchOptionsFromTheUserSettings) {
    settings.reloadMapOnNewGame = 0;
    struct Case { bool safe; int32_t skill; };
    for (const Case& c : {Case{true, 2}, Case{false, 1}, Case{false, 0}}) {
        userSettings.safeSpawns = c.safe;
        userSettings.computerSkill = c.skill;
        // The options reach the match through the arguments; newGame copies them into settings.
        newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
        EXPECT_EQ(settings.safeSpawns, c.safe);
        EXPECT_EQ(settings.computerSkill, c.skill);
    }
    userSettings = UserSettings();
}

TEST_F(Spawn, NewGameResetsTakingPartSlotsOnly) {
    settings.livesOrScoreLimit = 4;
    settings.timeLimit = 30;
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Player& p = player(i);
        p.kills = 5;
        p.deaths = 2;
        p.damageDealt = 40.0f;
        p.killList.append(1);
        p.worm.health = 80.0f;
        // Slots 1 and 6 are both marked out of play, yet only slot 6 is passed over by the reset.
        p.worm.inPlay = i != 1 && i != 6;
    }
    WeaponDef leftover = namedWeapon("bazooka");
    addCrate(programWorld, leftover);
    addFloatingMessage(programWorld, "Double Kill!", 1, 2, 0, 0, 500);
    settings.reloadMapOnNewGame = 0;
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);

    EXPECT_EQ(GameState, 6);
    EXPECT_TRUE(matchRunning);
    EXPECT_TRUE(settings.resumable);
    EXPECT_EQ(matchTick, 0);
    EXPECT_EQ(matchEndTick, 3210);
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        const Player& p = player(i);
        bool reset = i != 6;  // slot 1 takes part whatever its flag says
        EXPECT_EQ(p.kills, reset ? 0 : 5) << i;
        EXPECT_EQ(p.deaths, reset ? 0 : 2) << i;
        EXPECT_EQ(p.killList.size(), reset ? 0 : 1) << i;
        // Lives come from livesOrScoreLimit, 4 here. Slot 6 keeps the 10 it had before.
        EXPECT_EQ(p.lives, reset ? 4 : 10) << i;
        EXPECT_EQ(p.worm.health, reset ? -10001.0f : 80.0f) << i;
    }
    EXPECT_EQ(bonusCrates->crateLife, -1);
    EXPECT_EQ(floatingMessages.size(), 0);

    // With the map to be reloaded, newGame ends in state 3 instead of going straight to 6.
    settings.reloadMapOnNewGame = 1;
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    EXPECT_EQ(GameState, 3);
}

}  // namespace
}  // namespace zerk
