// Fixtures of the weapon tests: a temporary game folder with definition files and little
// pictures, and an open 1024 x 1024 level with eight players standing far away.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"

namespace zerk {
namespace testing_weapons {

void writeTextFile(const std::string& path, const std::string& text);
void writeBmp(const std::string& path, int32_t width = 2, int32_t height = 2);

// Accepts a picture when the file holds a BMP header; remembers every path it was asked for.
bool recordingPictureLoader(uint32_t& texture, const std::string& path);
extern std::vector<std::string> picturesAsked;

// A stage file: 29 values, every one 0 except those given as {field number, text}.
std::string stageFile(std::initializer_list<std::pair<int, std::string>> fields);

// Runs the test inside a fresh temporary folder holding weapons/ and the two picture
// folders, with the recording picture loader in place.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // weapons/<name>.txt and, unless picture is false, its picture.
    void addWeapon(const std::string& name, const std::string& values, bool picture = true);
    void addStage(const std::string& name, int32_t stage, const std::string& values, bool picture = true);
    std::filesystem::path folder;
    std::filesystem::path previous;
    PictureLoader savedLoader = nullptr;
};

// An empty level of 1024 x 1024 cells, default settings, eight players out of play in
// teams of their own, each standing in a corner far from the tests' shots.
class OpenLevel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t type);  // inclusive box
    // Writes player slot's 18 x 18 body cells with its box corner at (x, y).
    void placeWorm(int32_t slot, float x, float y);
    // A stage with plain flight: no friction, no gravity, never explodes on contact.
    static Projectile plainShot(float x, float y, float vx, float vy);
};

// How many values the generator gave between two of its states (at most limit).
int32_t drawsBetween(uint32_t before, uint32_t after, int32_t limit = 100000);

}  // namespace testing_weapons
}  // namespace zerk
