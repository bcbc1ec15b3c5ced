// The shipped arsenal, read back from the game folder as plain text: every file has the
// right number of values, integers where the game reads integers, and sane numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match/world.h"
#include "match/match.h"
#include "weapons/player.h"
#include "weapons/projectiles.h"
#include "terrain/terrain.h"
#include "weapons/weapon_defs.h"

namespace {

const std::string gameDir = ZERK_GAME_DIR;

// Splits on any white space, so the layout of a file does not matter. A file that cannot be opened
// gives an empty list, which values() then reports as a wrong count.
std::vector<std::string> words(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be used up: as an integer "2.5" stops at the dot and fails, as a real number
// it passes. An empty word also ends at '\0', so it is ruled out separately.
bool isNumber(const std::string& w, bool integer) {
    char* end = nullptr;
    if (integer)
        std::strtol(w.c_str(), &end, 10);
    else
        std::strtod(w.c_str(), &end);
    return !w.empty() && *end == '\0';
}

// Reads a file of n values; positions (1-based) in ints must be whole numbers.
std::vector<double> values(const std::string& path, size_t n, const std::set<int>& ints) {
    std::vector<std::string> w = words(path);
    EXPECT_EQ(w.size(), n) << path;
    std::vector<double> out;
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_TRUE(isNumber(w[i], ints.count(int(i + 1)) > 0)) << path << " value " << i + 1 << ": " << w[i];
        out.push_back(std::strtod(w[i].c_str(), nullptr));
    }
    // Pads a short file with zeros and cuts a long one, so callers can index all n values even
    // after a failed count.
    out.resize(n, 0.0);
    return out;
}

// The name becomes part of file paths, so separators, a colon, ".." and control characters are
// refused. The cast matters where char is signed: bytes from 128 up would be negative there and
// count as below 32.
bool isPlain(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || (unsigned char)c < 32) return false;
    return true;
}

// Width and height of a plain 24-bit BMP, or 0 x 0 when it is not one.
std::pair<int, int> bmpSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes are the two headers of a plain BMP, and byte 28 holds the bits per pixel.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24) return {0, 0};
    // The size is stored low byte first: bytes 64 and 0 give 64.
    int w = (unsigned char)bytes[18] | (unsigned char)bytes[19] << 8;
    int h = (unsigned char)bytes[22] | (unsigned char)bytes[23] << 8;
    // A 64 x 64 picture needs 54 + 12288 = 12342 bytes. Row padding is not counted, but rows 64 or
    // 32 pixels wide need none.
    if (bytes.size() < 54 + size_t(w) * size_t(h) * 3) return {0, 0};
    return {w, h};
}

// These positions count from 1 while the code indexes from 0, so field 8 is w[7].
const std::set<int> weaponInts = {1, 2, 3, 4, 7, 8, 10};
const std::set<int> stageInts = {13, 16, 18, 21, 22, 23, 24, 25, 27, 29};
// These have a weapon file but no picture or stage files to check.
const std::set<std::string> bonusItems = {"health", "invisibility", "invincibility"};

struct Stage {
    std::string weapon;
    int number;
    std::vector<double> v;  // v[k - 1] is file field k
};

struct Arsenal {
    std::vector<std::string> names;  // the pistol and the list
    std::vector<Stage> stages;
};

// The list holds pairs of a name and a positive whole number; the pistol is not expected there and
// is put in front. Problems are recorded with EXPECT and reading goes on, so one run reports them
// all.
Arsenal readArsenal() {
    Arsenal a;
    a.names.push_back("pistol");
    std::vector<std::string> list = words(gameDir + "/weapons/weapons.txt");
    EXPECT_EQ(list.size() % 2, 0u);
    // Testing i + 1 leaves out a last name without its number instead of reading past the end.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        EXPECT_TRUE(isPlain(list[i])) << list[i];
        EXPECT_TRUE(isNumber(list[i + 1], true) && std::atoi(list[i + 1].c_str()) > 0) << list[i];
        a.names.push_back(list[i]);
    }
    for (const std::string& name : a.names) {
        std::vector<double> w = values(gameDir + "/weapons/" + name + ".txt", 13, weaponInts);
        EXPECT_LE(w[0], w[1]) << name << ": minAmmo above maxAmmo";
        if (bonusItems.count(name)) continue;
        EXPECT_EQ(bmpSize(gameDir + "/pictures/weapons/" + name + ".bmp"), std::make_pair(64, 64)) << name;
        for (int k = 1; k <= 12; ++k) {  // a chain can never grow without end
            std::string stage = name + std::to_string(k);
            Stage s{name, k, values(gameDir + "/weapons/" + stage + ".txt", 29, stageInts)};
            EXPECT_EQ(bmpSize(gameDir + "/pictures/projectile/" + stage + ".bmp"), std::make_pair(32, 32)) << stage;
            a.stages.push_back(s);
            // Field 29 at zero ends the chain; otherwise the next number is read, so pistol1 would
            // be followed by pistol2. Stage 12 must be a last one, or the next line fails.
            if (s.v[28] == 0) break;
            EXPECT_LT(k, 12) << name << ": too many stages";
        }
    }
    return a;
}

TEST(ArsenalFiles, EveryFileReadsAndHoldsSaneNumbers) {
    Arsenal a = readArsenal();
    // A lower bound, 29 in all, so that adding weapons does not break the test.
    EXPECT_GE(a.names.size(), 1u + 24 + 1 + 3);  // pistol, our weapons, jet pack, bonus items
    for (const char* needed : {"jet_pack", "health", "invisibility", "invincibility"})
        EXPECT_NE(std::find(a.names.begin(), a.names.end(), needed), a.names.end()) << needed;

    int perShot = 1;
    std::string weapon;
    for (const Stage& s : a.stages) {
        std::string where = s.weapon + std::to_string(s.number);
        EXPECT_GT(s.v[17], 0) << where << ": lifetime";
        EXPECT_GE(s.v[21], 1) << where << ": count";
        // Field 24 is the upper end of the range and field 25 the lower.
        EXPECT_GE(s.v[23], s.v[24]) << where << ": explosion size range";
        EXPECT_GE(s.v[0], 2.5) << where << ": aiBias too small for the computer's line of fire";
        EXPECT_TRUE(s.v[25] > 0 && s.v[25] <= 1) << where << ": opacity";
        // Bounds the whole-number fields to what a signed 16-bit integer can hold.
        for (int k : stageInts) EXPECT_TRUE(std::fabs(s.v[k - 1]) <= 32767) << where << " field " << k;
        // Counts multiply along a chain and start afresh with a new weapon: stages of 5, 20 and 3
        // give 5, 100 and then 300, which is over the limit. This relies on readArsenal storing a
        // weapon's stages together and in order.
        perShot = s.weapon == weapon ? perShot * int(s.v[21]) : int(s.v[21]);
        weapon = s.weapon;
        EXPECT_LE(perShot, 200) << where << ": too many projectiles from one shot";
    }
}

TEST(ArsenalFiles, TogetherTheyUseEveryFeature) {
    Arsenal a = readArsenal();
    struct Feature {
        const char* name;
        std::function<bool(const std::vector<double>&)> uses;
    };
    // Indexes count from 0, so v[16] is field 17. One stage anywhere in the arsenal is enough for
    // a feature.
    const Feature features[] = {
        {"acceleration", [](auto& v) { return v[4] > 0; }},
        {"homing", [](auto& v) { return v[16] > 0.5; }},
        {"falling", [](auto& v) { return v[5] < 0; }},
        {"rising", [](auto& v) { return v[5] > 0; }},
        {"weightless", [](auto& v) { return v[5] == 0; }},
        {"soft bounce", [](auto& v) { return v[11] > 0 && v[11] < 0.9; }},
        {"full bounce", [](auto& v) { return v[11] >= 0.9; }},
        {"green-rock bounce", [](auto& v) { return v[10] > 0; }},
        {"dies in water", [](auto& v) { return v[8] == 0; }},
        {"refraction", [](auto& v) { return std::fabs(v[27] - 1) < 0.05; }},
        {"impact mode 1", [](auto& v) { return v[20] == 1; }},
        {"impact mode -1", [](auto& v) { return v[20] == -1; }},
        {"no impact", [](auto& v) { return v[20] != 1 && v[20] != -1; }},
        {"burning", [](auto& v) { return v[19] > 0; }},
        {"random reversal", [](auto& v) { return v[15] != 0; }},
        {"dirt thrower", [](auto& v) { return v[22] < 0; }},
        {"opacity", [](auto& v) { return v[25] < 1; }},
        {"fixed orientation", [](auto& v) { return v[26] != 0; }},
        {"many children", [](auto& v) { return v[21] >= 20; }},
    };
    for (const Feature& f : features) {
        bool used = false;
        for (const Stage& s : a.stages) used = used || f.uses(s.v);
        EXPECT_TRUE(used) << f.name;
    }
    int longestChain = 0;
    for (const Stage& s : a.stages) longestChain = std::max(longestChain, s.number);
    EXPECT_GE(longestChain, 3);

    bool laser = false, charged = false, clips = false, casings = false;
    for (const std::string& name : a.names) {
        // Arsenal keeps just the stages, so the weapon files are read again here.
        std::vector<double> w = values(gameDir + "/weapons/" + name + ".txt", 13, weaponInts);
        laser = laser || w[7] != 0;
        charged = charged || w[8] != 0;
        // Both conditions must hold in the same file; two weapons with one each do not count.
        clips = clips || (w[3] > 1 && w[6] > 0);
        casings = casings || w[9] > 0;
    }
    EXPECT_TRUE(laser && charged && clips && casings);
}

// Reports success without touching the picture number, so a weapon definition can be loaded with
// no pictures behind it.
bool skipPictures(uint32_t&, const std::string&) { return true; }

// The jet pack carries its wearer only through the recoil of its exhaust, so the real
// firing code must push a worm harder than default gravity pulls: up when aiming up,
// forward when aiming level.
TEST(ArsenalFiles, JetPackOutpullsGravity) {
    std::filesystem::path previous = std::filesystem::current_path();
    // loadWeaponDef gets a bare name, so the game folder must be the current one during the call.
    // The old folder is put back for tests later in the same process.
    std::filesystem::current_path(gameDir);
    zerk::PictureLoader saved = zerk::weaponPictureLoader;
    zerk::weaponPictureLoader = skipPictures;
    zerk::WeaponDef pack = zerk::loadWeaponDef(zerk::boundLevel.random, "jet_pack");
    zerk::weaponPictureLoader = saved;
    std::filesystem::current_path(previous);

    struct Case { float aim; float minVelX, minVelY; };
    // Aiming up must leave the worm rising faster than 1.5 with little backward drift; aiming
    // level must push it forward faster than 4. The -1e9 leaves the fall in the level case
    // unchecked.
    const Case cases[] = {{90, -0.5f, 1.5f}, {0, 4.0f, -1e9f}};
    for (const Case& c : cases) {
        zerk::Worm worm;
        worm.facing = 1, worm.aimAngle = c.aim, worm.x = 500, worm.y = 500;
        // The loop changes the weapon's counters, so each case fires a fresh copy.
        zerk::WeaponDef tank = pack;
        zerk::freeAllProjectiles(zerk::boundFight);
        for (int frame = 0; frame < tank.clipSize; ++frame) {
            // Gravity takes 0.075 off the upward speed per frame, before the shot. Over 100 frames
            // that would be 7.5, which the recoil has to make up and exceed.
            worm.velY -= 75 / 1000.0f;
            // Nothing is added once the accumulator is above 1, so it cannot pile up over frames.
            if (tank.rateAccumulator <= 1) tank.rateAccumulator += tank.rateMin;
            tank.loadCounter += 1;
            zerk::fireWeapon(zerk::programWorld, tank, worm, zerk::boundFight.projectiles);
        }
        EXPECT_GT(worm.velX, c.minVelX) << "aim " << c.aim;
        EXPECT_GT(worm.velY, c.minVelY) << "aim " << c.aim;
        zerk::freeAllProjectiles(zerk::boundFight);
    }
}

}  // namespace
