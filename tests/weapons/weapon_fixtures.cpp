/*
 * Builds the surroundings the weapon tests run in and undoes them afterwards. GameFolder moves the
 * process into a temporary folder, so that the loaders' relative paths find the small text and BMP
 * files written there, and swaps in a picture loader that records its requests. OpenLevel resets
 * the shared boundLevel and boundFight instead. Both seed the generator with a fixed number, so a
 * test starts from the same random state on each run.
 */
#include "weapon_fixtures.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "terrain/particles.h"

namespace zerk {
namespace testing_weapons {

std::vector<std::string> picturesAsked;

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

static void put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 255));
    s.push_back(char((v >> 8) & 255));
}
static void put32(std::string& s, uint32_t v) {
    put16(s, v & 65535);
    put16(s, v >> 16);
}

void writeBmp(const std::string& path, int32_t width, int32_t height) {
    // Rows in a BMP are padded to a multiple of 4 bytes: width 2 needs 6 bytes and takes 8, so a 2
    // x 2 picture makes a file of 54 + 16 = 70 bytes.
    int32_t rowBytes = (width * 3 + 3) / 4 * 4;
    std::string s = "BM";
    put32(s, uint32_t(54 + rowBytes * height));
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, uint32_t(width));
    put32(s, uint32_t(height));
    put16(s, 1);
    put16(s, 24);
    put32(s, 0);
    put32(s, uint32_t(rowBytes * height));
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t b = 0; b < rowBytes; ++b) s.push_back(char(b < width * 3 ? 200 : 0));
    writeTextFile(path, s);
}

bool recordingPictureLoader(uint32_t& texture, const std::string& path) {
    // Recorded before the file is opened, so a failed request is in the list too and the texture
    // number below is at least 1.
    picturesAsked.push_back(path);
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {0, 0};
    in.read(magic, 2);
    if (!in || magic[0] != 'B' || magic[1] != 'M') return false;
    texture = uint32_t(picturesAsked.size());
    return true;
}

std::string stageFile(std::initializer_list<std::pair<int, std::string>> fields) {
    std::vector<std::string> values(29, "0");
    // Field numbers count from 1 and must lie within 1 to 29, as the index is not checked.
    for (const auto& f : fields) values[size_t(f.first - 1)] = f.second;
    std::ostringstream out;
    for (const std::string& v : values) out << v << "\n";
    return out.str();
}

void GameFolder::SetUp() {
    previous = std::filesystem::current_path();
    char pattern[] = "/tmp/zerk-weapons-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::filesystem::create_directories(folder / "weapons");
    std::filesystem::create_directories(folder / "pictures" / "weapons");
    std::filesystem::create_directories(folder / "pictures" / "projectile");
    std::filesystem::current_path(folder);
    savedLoader = weaponPictureLoader;
    weaponPictureLoader = recordingPictureLoader;
    picturesAsked.clear();
    seedRandom(boundLevel.random, 12345);
}

void GameFolder::TearDown() {
    freeWeapons();
    weaponPictureLoader = savedLoader;
    // The process leaves the folder before it is removed, and the error code keeps a failed
    // removal from throwing.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void GameFolder::addWeapon(const std::string& name, const std::string& values, bool picture) {
    writeTextFile("weapons/" + name + ".txt", values);
    if (picture) writeBmp("pictures/weapons/" + name + ".bmp");
}

void GameFolder::addStage(const std::string& name, int32_t stage, const std::string& values, bool picture) {
    std::string file = name + std::to_string(stage);
    writeTextFile("weapons/" + file + ".txt", values);
    if (picture) writeBmp("pictures/projectile/" + file + ".bmp");
}

void OpenLevel::SetUp() {
    boundLevel.mapSize = 1024;
    // Going through size zero makes the second resize start from nothing, not from cells a
    // previous test filled.
    boundLevel.cells.resize(0, 0);
    boundLevel.cells.resize(1024, 1024);
    settings = GameSettings{};
    boundFight.players = BoundedArray<Player>(8);
    for (int32_t i = 0; i < 8; ++i) {
        Player& p = boundFight.players.at(i);
        p.team = i;
        p.worm.index = i;
        p.worm.inPlay = 0;
        p.worm.health = 100.0f;
        // Even slots stand at x 20 and odd ones at 990, the first four at y 20: slot 5 gets (990,
        // 990). Two slots share each corner.
        p.worm.x = float(i % 2 == 0 ? 20 : 990);
        p.worm.y = float(i < 4 ? 20 : 990);
    }
    freeAllProjectiles(boundFight);
    boundFight.explosions.resize(0);
    boundFight.craterAreaThisTick = 0;  // as at the start of a tick
    seedRandom(boundLevel.random, 777);
}

void OpenLevel::TearDown() {
    freeAllProjectiles(boundFight);
    boundFight.explosions.resize(0);
    freeAllParticles(boundLevel);
}

void OpenLevel::fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t type) {
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) setCell(boundLevel, x, y, type);
}

void OpenLevel::placeWorm(int32_t slot, float x, float y) {
    Worm& w = boundFight.players.at(slot).worm;
    w.x = x;
    w.y = y;
    // The box is inclusive, hence 17 for 18 cells. Fractions are cut for the cells only: x 100.7
    // fills 100 to 117 while the worm keeps 100.7.
    fill(int32_t(x), int32_t(y), int32_t(x) + 17, int32_t(y) + 17, uint8_t(PlayerCell + slot));
}

Projectile OpenLevel::plainShot(float x, float y, float vx, float vy) {
    Projectile p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.airFriction = 1.0f;
    p.liquidFriction = 1.0f;
    p.lifetime = 100000;
    p.owner = 0;
    return p;
}

int32_t drawsBetween(uint32_t before, uint32_t after, int32_t limit) {
    // The count replays the generator in the shared state, which is put back at the end. Equal
    // states give 0, and a state that is not met gives limit.
    uint32_t saved = boundLevel.random;
    boundLevel.random = before;
    int32_t draws = 0;
    while (boundLevel.random != after && draws < limit) {
        rand(boundLevel.random);
        draws += 1;
    }
    boundLevel.random = saved;
    return draws;
}

}  // namespace testing_weapons
}  // namespace zerk
