// A bare level and hand-made players for the worm, controls and rope tests.
#pragma once
#include <gtest/gtest.h>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {

class WormWorld : public ::testing::Test {
protected:
    void SetUp() override {
        boundLevel.cells.resize(0, 0);
        boundLevel.cells.resize(1024, 1024);  // a fresh block reads as Empty everywhere
        boundLevel.mapSize = 1024;
        settings = GameSettings{};
        matchStarted = true;
        clearAllKeys();
        seedRandom(boundLevel.random, 1);
        freeAllCrates(programWorld);
        floatingMessages.resize(0);
        for (int32_t i = 0; i < 8; ++i) {
            freeSegments(boundFight.players.at(i).worm.rope);
            boundFight.players.at(i) = Player{};
            boundFight.players.at(i).worm.index = i;
        }
    }
    void TearDown() override {
        for (int32_t i = 0; i < 8; ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
        freeAllCrates(programWorld);
        floatingMessages.resize(0);
        clearAllKeys();
    }

    static void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t type) {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y) setCell(boundLevel, x, y, type);
    }

    // Puts player i's worm alive into the level at (x, y), written into the cells as a
    // physics step would leave it.
    static Worm& placeWorm(int32_t i, float x, float y) {
        Worm& w = boundFight.players.at(i).worm;
        w.x = x;
        w.y = y;
        w.inPlay = 1;
        w.health = 100.0f;
        w.facing = 1;
        w.backdrop.resize(18, 18);
        for (int32_t a = 0; a < 18; ++a)
            for (int32_t b = 0; b < 18; ++b) {
                uint8_t v = cellAt(boundLevel, int32_t(x) + a, int32_t(y) + b);
                w.backdrop.row(a).at(b) = v >= PlayerCell ? uint8_t(Empty) : v;
                setCell(boundLevel, int32_t(x) + a, int32_t(y) + b, uint8_t(PlayerCell + i));
            }
        w.stamped = true;
        return w;
    }
};

}  // namespace zerk
