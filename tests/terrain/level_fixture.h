// A fresh 1024 x 1024 level for each test: every cell of one type, no pictures, no
// particles, no worms nearby, default settings and a known random sequence.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "match/match.h"
#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/gl_bridge.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"

namespace zerk {

// Sets the current and the loaded cells alike, so the level looks freshly loaded and undug.
// Pictures are left as they are.
inline void fillLevel(uint8_t type) {
    boundLevel.mapSize = 1024;
    boundLevel.cells.resize(1024, 1024);
    boundLevel.loadedCells.resize(1024, 1024);
    std::memset(boundLevel.cells.cells, type, 1024 * 1024);
    std::memset(boundLevel.loadedCells.cells, type, 1024 * 1024);
}

// Both the current and the loaded cells of a rectangle, corners included.
inline void fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t type, bool loadedToo = true) {
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            setCell(boundLevel, x, y, type);
            // Passing false for loadedToo leaves the loaded cell behind, which makes a dug hole
            // that reloading or regrowth can fill again.
            if (loadedToo) boundLevel.loadedCells.set(x, y, type);
        }
}

// Writes 3 x 1024 x 1024 bytes straight into the picture, so its buffer must already have that
// size. SetUp therefore calls prepareTerrainImages first.
inline void paintPicture(TextureImage& picture, Rgb c) {
    for (size_t i = 0; i < size_t(1024) * 1024 * 3; i += 3) {
        picture.pixels[i] = c.red;
        picture.pixels[i + 1] = c.green;
        picture.pixels[i + 2] = c.blue;
    }
}

// Puts all eight slots out of play and far outside the level, so no worm's position affects a test
// that did not place one.
inline void parkWorms() {
    for (int32_t slot = 0; slot < 8; ++slot) {
        Worm& w = boundFight.players.at(slot).worm;
        w.inPlay = 0;
        w.health = -10001.0f;
        w.x = -5000.0f;
        w.y = -5000.0f;
    }
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillLevel(Empty);
        prepareTerrainImages(boundLevel);
        paintPicture(boundLevel.levelTexture, Rgb{});
        paintPicture(mapPictures.backgroundPicture, Rgb{});
        paintPicture(mapPictures.terrainPicture, Rgb{});
        mapPictures.hasBackgroundPicture = false;
        mapPictures.hasTerrainPicture = false;
        freeAllParticles(boundLevel);
        settings = GameSettings{};
        uploadStats = UploadStats{};
        bonusCrates = nullptr;
        parkWorms();
        // The fixed seed gives each test the same draws whatever ran before it.
        seedRandom(boundLevel.random, 12345);
    }
    void TearDown() override {
        freeAllParticles(boundLevel);
        // The pointer is cleared and not deleted, because a test may aim it at a local variable of
        // its own.
        bonusCrates = nullptr;
        for (int32_t slot = 0; slot < 8; ++slot) boundFight.players.at(slot).worm = Worm{};
        settings = GameSettings{};
    }
};

inline int32_t countParticles() {
    int32_t n = 0;
    for (Particle* p = boundLevel.particles; p; p = p->next) ++n;
    return n;
}

}  // namespace zerk
