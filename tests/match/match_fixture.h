// A fresh match for each test: an empty 1024 x 1024 level, eight default players with
// their slot numbers, the three built-in weapons and default settings.
#pragma once
#include <gtest/gtest.h>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"

namespace zerk {

inline WeaponDef namedWeapon(const std::string& name, int32_t ammo = 0, int32_t ammoCap = 0) {
    WeaponDef w;
    w.name = name;
    w.ammo = ammo;
    w.ammoCap = ammoCap;
    return w;
}

struct MatchFixture : ::testing::Test {
    // weaponList holds pointers into this array, so TearDown must empty the list before the
    // fixture goes away, or the pointers would be left dangling.
    WeaponDef builtIn[3] = {namedWeapon("empty"), namedWeapon("melee"), namedWeapon("pistol", 5, 50)};

    void SetUp() override {
        settings = GameSettings{};
        boundLevel.mapSize = 1024;
        boundLevel.cells = BoundedArray2D<uint8_t>(1024, 1024, Empty);
        boundLevel.loadedCells = BoundedArray2D<uint8_t>(1024, 1024, Empty);
        boundLevel.levelTexture.allocate(1024, 1024, 3);
        clearLists();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            boundFight.players.at(i) = Player();
            boundFight.players.at(i).worm.index = i;
            boundFight.players.at(i).team = i;
            // Slots 0 and 1 start as humans, the others as computer players.
            boundFight.players.at(i).aiControlled = i >= 2;
        }
        weaponList.resize(3);
        for (int32_t i = 0; i < 3; ++i) weaponList.at(i) = &builtIn[i];
        weaponWeights.resize(3);
        for (int32_t i = 0; i < 3; ++i) weaponWeights.at(i) = 0;
        weaponWeightTotal = 0;
        characters.resize(0);
        matchTick = 0;
        matchEndTick = 0;
        matchStarted = true;
        matchRunning = true;
        GameState = 6;
        clearAllKeys();
        // A set seed makes the random numbers the same in each run.
        seedRandom(boundLevel.random, 1);
        // The roster is built from the teams, so it comes after them. A test that changes teams or
        // inPlay has to build it again.
        rebuildTeamRoster(programWorld);
    }
    void TearDown() override {
        clearLists();
        weaponList.resize(0);
        clearAllKeys();
    }
    // Called at both ends of a test, so that nothing left in the global lists reaches the next
    // test or table row.
    static void clearLists() {
        freeAllCrates(programWorld);
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
        floatingMessages.resize(0);
        boundFight.explosions.resize(0);
    }
    // Covers x to x + width - 1 and y to y + height - 1; a width or height of 0 changes nothing.
    static void fill(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value) {
        for (int32_t i = x; i < x + width; ++i)
            for (int32_t j = y; j < y + height; ++j) setCell(boundLevel, i, j, value);
    }
    // Walks the linked crates up to the null that ends them; no crates give 0.
    static int32_t crateCount() {
        int32_t n = 0;
        for (WeaponDef* c = bonusCrates; c; c = c->nextCrate) ++n;
        return n;
    }
};

}  // namespace zerk
