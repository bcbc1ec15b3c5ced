/*
 * Writes small definition files into the temporary game folder, loads them and checks the weapon
 * list, the field order, the clamping and the weighted choice. The weapon list names weapons with
 * their weights; a weapon file is read together with its first stage, and a stage can pull in the
 * next one as a chain. Definitions come back by value but point to later stages on their own, so a
 * test that loads a chain frees it from subProjectile on. The list and its weights are shared, and
 * freeWeapons has to run between two loads in one test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

// The 13 values stand in the order checked by WeaponFileFieldsInOrder: 1 to 1 rounds, a cap of 10,
// no clips, a rate of 0.5 and a reload time of 20, with the rest off.
const char* const plainWeapon = "1 1 10 0 0.5 0.5 20 0 0 0 0 0 0\n";

class WeaponLoading : public GameFolder {
protected:
    // The pistol is loaded whatever the list says, and a missing picture ends the program, so its
    // files must be there before a test calls loadWeapons.
    void SetUp() override {
        GameFolder::SetUp();
        addWeapon("pistol", plainWeapon);
        addStage("pistol", 1, stageFile({{22, "1"}, {18, "100"}}));
    }
    void addSimpleWeapon(const std::string& name) {
        addWeapon(name, plainWeapon);
        // Field 22 gives a count of 1; field 29 stays 0, so no second stage is looked for.
        addStage(name, 1, stageFile({{22, "1"}}));
    }
};

TEST_F(WeaponLoading, ListKeepsFileOrderAndSkipsWeightZero) {
    for (const char* name : {"bazooka", "mine", "laser"}) addSimpleWeapon(name);
    // The mine has its files but weight 0, so it takes no place and the laser gets index 4, right
    // after the bazooka at 3. A line break separates entries just as a space does within a line.
    writeTextFile("weapons/weapons.txt", "bazooka 5 mine 0\nlaser 15\n");
    loadWeapons(boundLevel.random);
    ASSERT_EQ(weaponList.size(), 5);
    const char* names[] = {"empty", "melee", "pistol", "bazooka", "laser"};
    const int weights[] = {0, 0, 0, 5, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(weaponList.at(i)->name, names[i]);
        EXPECT_EQ(weaponList.at(i)->listIndex, i);
        EXPECT_EQ(weaponWeights.at(i), weights[i]);
    }
    EXPECT_EQ(weaponWeightTotal, 20);
    EXPECT_EQ(weaponList.capacity, 20);  // grows in steps of twenty
    EXPECT_TRUE(weaponWeights.strict);
}

TEST_F(WeaponLoading, OddListEntriesHaveDefinedOutcomes) {
    // The total is the sum of the weights after clamping, and loaded leaves out the three built-in
    // weapons that come first in every list.
    struct Case { const char* list; std::vector<std::string> loaded; int total; };
    const Case cases[] = {
        {"", {}, 0},
        {"big 70000", {"big"}, 65535},          // weights are 16 bits: clamped
        {"big -4 small 2", {"small"}, 2},       // a negative weight counts as 0
        {"small 2 big", {"small"}, 2},          // a name without a weight is ignored
        {"small 2 big x small 3", {"small"}, 2},// a weight that is no number ends its line
        {"../big 5 a/b 5 a\\b 5 small 1", {"small"}, 1},  // names must be plain to become paths
    };
    for (const char* name : {"big", "small"}) addSimpleWeapon(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        writeTextFile("weapons/weapons.txt", c.list);
        loadWeapons(boundLevel.random);
        // Asserted, not just expected, since the loop below would otherwise index past the end of
        // a list that came out short.
        ASSERT_EQ(weaponList.size(), 3 + int(c.loaded.size()));
        for (size_t i = 0; i < c.loaded.size(); ++i) EXPECT_EQ(weaponList.at(3 + int(i))->name, c.loaded[i]);
        EXPECT_EQ(weaponWeightTotal, c.total);
        // Each case starts from an empty list; without this the weapons of the last case would
        // still be there at the next load.
        freeWeapons();
    }
}

// A line that cannot be read is said, naming the file, the line and what is wrong, with
// every byte a terminal could take for a control shown escaped; the lines after it load.
TEST_F(WeaponLoading, ABadLineIsSkippedAndTheListReadOn) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a zero byte in the middle
        // of a name. That case gives its length as 16, which keeps the text behind the zero byte
        // and leaves off the final newline, so its laser line ends with the file.
        std::string list;
        std::vector<std::string> loaded;
        std::string said;
    };
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"small 2\nbig 6.5\nlaser 3\n", {"small", "laser"}, "line 2 (\"big 6.5\") is not a name and a whole-number weight"},
        {"small 2\r\nbig nan\r\nlaser 3\r\n", {"small", "laser"}, "line 2"},
        {"small 2 7\nlaser 3\n", {"small", "laser"}, "line 1 (\"small 2 7\") goes on after \"2\""},
        {longName + " 5\nlaser 3\n", {"laser"}, "which is not a plain name"},
        {"small 2\n\x1b[31mred 5\nlaser 3\n", {"small", "laser"}, "\\x1b[31mred"},
        {std::string("sm\0all 5\nlaser 3\n", 16), {"laser"}, "names \"sm\\x00all\""},
        {"big\nlaser 3\n", {"laser"}, "line 1"},
    };
    // The name big gets no files on purpose: if one of its bad lines were taken after all, the
    // missing picture would end the program.
    for (const char* name : {"small", "laser"}) addSimpleWeapon(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        writeTextFile("weapons/weapons.txt", c.list);
        // The capture spans the load alone, so the text compared below holds what the loader said
        // and nothing from the test's own checks.
        testing::internal::CaptureStderr();
        loadWeapons(boundLevel.random);
        std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(weaponList.size(), 3 + int(c.loaded.size()));
        for (size_t i = 0; i < c.loaded.size(); ++i) EXPECT_EQ(weaponList.at(3 + int(i))->name, c.loaded[i]);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the output begins with the prefix.
        EXPECT_EQ(said.rfind("Zerk: weapons/weapons.txt line ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The escape and zero bytes may appear only in their written-out form, such as \x1b, so
        // the raw characters must not be found anywhere in the message.
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
        EXPECT_EQ(said.find('\0'), std::string::npos) << said;
        freeWeapons();
    }
}

TEST_F(WeaponLoading, MissingListLeavesTheBuiltInsAndNoRandomChoice) {
    loadWeapons(boundLevel.random);
    ASSERT_EQ(weaponList.size(), 3);
    EXPECT_EQ(weaponWeightTotal, 0);
    // With a weight total of 0 there is nothing to choose from: the pick is index 0, the weapon
    // named empty, and it must not use up a random value.
    uint32_t state = boundLevel.random;
    EXPECT_EQ(pickRandomWeapon(boundLevel.random), 0);
    EXPECT_EQ(boundLevel.random, state);
}

TEST(PlainNames, OnlyPlainWordsBecomePaths) {
    // The name is a std::string so that control characters can be built in. A single dot is
    // allowed, as in big-gun.2, but two in a row are refused even inside a word, as are both kinds
    // of slash and the empty name.
    struct Case { std::string name; bool plain; };
    const Case cases[] = {
        {"bazooka", true}, {"jet_pack", true}, {"big-gun.2", true},
        {"", false}, {"..", false}, {"a..b", false}, {"../x", false}, {"a/b", false},
        {"a\\b", false}, {std::string("a\tb"), false}, {std::string("a\x7f"), false},
        {std::string(1, '\x01'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
}

TEST_F(WeaponLoading, AmmunitionIsDrawnAndRoundedToWholeClips) {
    // A drawn amount is cut down to whole clips: 10 rounds in clips of 4 make two clips, so 8. A
    // clip size of 0 means no rounding, which leaves 3 to 9 as drawn.
    struct Case { const char* values; int low, high; };
    const Case cases[] = {
        {"10 10 50 4", 8, 8},
        {"10 10 50 1", 10, 10},
        {"3 9 50 0", 3, 9},
        {"9 3 50 0", 9, 9},  // an inverted range gives the minimum
        {"-5 -5 50 0", -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        addWeapon("gun", c.values);
        addStage("gun", 1, "");
        // The amount is random, so each case is loaded repeatedly; the check is on the limits and
        // does not ask that both ends turn up.
        for (int k = 0; k < 50; ++k) {
            WeaponDef w = loadWeaponDef(boundLevel.random, "gun");
            EXPECT_GE(w.ammo, c.low);
            EXPECT_LE(w.ammo, c.high);
            freeProjectileChain(w.projectile.subProjectile);
        }
    }
}

TEST_F(WeaponLoading, WeaponFileFieldsInOrder) {
    addWeapon("gun", "1 3 30 5 0.25 0.75 40 1 0.5 2 1.5 0.5 12\n");
    // Only a few stage fields are set here, enough to show that the weapon's first stage is read
    // from its own file; StageFileFieldsInOrder covers the others.
    addStage("gun", 1, stageFile({{1, "2.5"}, {3, "4"}, {4, "6"}, {18, "90"}, {22, "3"}, {29, "0"}}));
    WeaponDef w = loadWeaponDef(boundLevel.random, "gun");
    EXPECT_EQ(w.minAmmo, 1);
    EXPECT_EQ(w.maxAmmo, 3);
    EXPECT_EQ(w.ammoCap, 30);
    EXPECT_EQ(w.clipSize, 5);
    EXPECT_FLOAT_EQ(w.rateMin, 0.25f);
    EXPECT_FLOAT_EQ(w.rateMax, 0.75f);
    EXPECT_EQ(w.reloadTime, 40);
    EXPECT_EQ(w.laserSight, 1);
    EXPECT_FLOAT_EQ(w.chargeSpeed, 0.5f);
    EXPECT_EQ(w.casingCount, 2);
    EXPECT_FLOAT_EQ(w.casingSpeed, 1.5f);
    EXPECT_FLOAT_EQ(w.casingSpeedSpread, 0.5f);
    EXPECT_FLOAT_EQ(w.casingAngleSpread, 12.0f);
    // One more than the reload time of 40; a weapon without a file therefore starts at 1.
    EXPECT_FLOAT_EQ(w.loadCounter, 41.0f);  // starts loaded
    // These three have no field in the weapon file and must come out of the loader with their
    // starting values.
    EXPECT_EQ(w.crateLife, 10000);
    EXPECT_EQ(w.crateParachute, 90);
    EXPECT_EQ(w.hookedBy, -1);
    EXPECT_EQ(w.projectile.name, "gun");
    EXPECT_FLOAT_EQ(w.projectile.aiBias, 2.5f);
    EXPECT_FLOAT_EQ(w.projectile.maxSpeed, 6.0f);
    EXPECT_EQ(w.projectile.lifetime, 90);
    EXPECT_EQ(w.projectile.count, 3);
    EXPECT_EQ(w.projectile.subProjectile, nullptr);
    EXPECT_NE(w.picture, 0u);
    EXPECT_NE(w.projectile.picture, 0u);
}

TEST_F(WeaponLoading, StageFileFieldsInOrder) {
    std::vector<std::pair<int, std::string>> fields;
    std::ostringstream text;
    // Field f holds 2f, so no two fields share a value and two that were swapped would show up:
    // lifetime, field 18, must read 36.
    for (int f = 1; f <= 28; ++f) text << (f * 2) << " ";
    text << "0\n";
    addStage("x", 1, text.str());
    ProjectileDef p = loadProjectileDef("x", 1);
    // The order here is that of the file, with field f at index f - 1; a member moved in this list
    // breaks the comparison even when the loader is right.
    const float numbers[] = {p.aiBias, p.reserved2, p.minSpeed, p.maxSpeed, p.acceleration, p.gravityFactor,
                             p.impulse, p.airFriction, p.liquidFriction, p.reserved10, p.greenRockBounce, p.bounce,
                             float(p.reserved13), p.spreadMean, p.spreadDeviation, float(p.randomReverse),
                             p.turnRate, float(p.lifetime), p.damage, p.burn, float(p.impactMode),
                             float(p.count), float(p.digRadius), float(p.explosionSizeMax),
                             float(p.explosionSizeMin), p.opacity, float(p.fixedOrientation),
                             p.surfaceRefraction};
    // The impulse and the two frictions meet their bounds, the others lie within theirs.
    for (int f = 1; f <= 28; ++f) {
        float expected = f == 7 ? maxImpulse : f == 8 || f == 9 ? maxFriction : float(f * 2);
        EXPECT_FLOAT_EQ(numbers[f - 1], expected) << "field " << f;
    }
}

TEST_F(WeaponLoading, StagesChainWithTheirOwnPictures) {
    // A nonzero field 29 sends the loader on to the file with the next stage number, here x2,
    // while both stages keep the plain name x.
    addStage("x", 1, stageFile({{22, "1"}, {29, "1"}}));
    addStage("x", 2, stageFile({{22, "8"}, {29, "0"}}));
    ProjectileDef first = loadProjectileDef("x", 1);
    ASSERT_NE(first.subProjectile, nullptr);
    EXPECT_EQ(first.subProjectile->count, 8);
    EXPECT_EQ(first.subProjectile->subProjectile, nullptr);
    EXPECT_EQ(first.subProjectile->name, "x");
    EXPECT_EQ(picturesAsked.back(), "pictures/projectile/x2.bmp");
    // The first stage is a local value, so only the stages behind it are freed.
    freeProjectileChain(first.subProjectile);
}

TEST_F(WeaponLoading, AChainThatNeverEndsStopsAtTheStageLimit) {
    // Three more files than the limit allows, each asking for a next one, so the chain can end
    // only by the limit and not because a file is missing.
    for (int s = 1; s <= maxProjectileStages + 3; ++s) addStage("loop", s, stageFile({{22, "1"}, {29, "1"}}));
    ProjectileDef first = loadProjectileDef("loop", 1);
    // Starts at 1 for the stage held by value, which the loop over the pointers does not meet.
    int stages = 1;
    for (ProjectileDef* p = first.subProjectile; p; p = p->subProjectile) stages += 1;
    EXPECT_EQ(stages, maxProjectileStages);
    freeProjectileChain(first.subProjectile);
}

TEST_F(WeaponLoading, UnreadFieldsStayZero) {
    // Reading ends at the first value that does not fit its field, and nothing after it is taken:
    // in "1 2 3 4 five 6 7" four fields are read, and the 6 and 7 are lost too. A number too large
    // for a float, a nan and a fraction in an integer field end it in the same way.
    struct Case { const char* label; const char* text; bool exists; int readFields; };
    const Case cases[] = {
        {"missing", "", false, 0},
        {"empty", "", true, 0},
        {"short", "1 2 3", true, 3},
        {"letters", "1 2 3 4 five 6 7", true, 4},
        {"infinite", "1 2 1e999 4", true, 2},
        {"not a number", "1 2 nan 4", true, 2},
        {"integer with a fraction", "1 2 3 4 5 6 7 8 9 10 11 12 13.5 14", true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Takes away the file of the previous case. When none is written in its place the picture
        // is still needed, since its absence would end the program before the fields could be
        // checked.
        std::remove("weapons/s1.txt");
        if (c.exists) addStage("s", 1, c.text);
        else writeBmp("pictures/projectile/s1.bmp");
        ProjectileDef p = loadProjectileDef("s", 1);
        const float fields[] = {p.aiBias, p.reserved2, p.minSpeed, p.maxSpeed, p.acceleration, p.gravityFactor,
                                p.impulse, p.airFriction, p.liquidFriction, p.reserved10, p.greenRockBounce,
                                p.bounce, float(p.reserved13), p.spreadMean};
        for (int f = 0; f < 14; ++f) {
            // The index counts from 0 here, so 7 and 8 are fields 8 and 9. The impulse of 7 is
            // within its bound, unlike the 14 in StageFileFieldsInOrder.
            float read = f == 7 || f == 8 ? maxFriction : float(f + 1);  // the frictions' bound
            EXPECT_EQ(fields[f], f < c.readFields ? read : 0.0f) << "field " << f + 1;
        }
        EXPECT_EQ(p.lifetime, 0);
        EXPECT_EQ(p.count, 0);
        EXPECT_EQ(p.subProjectile, nullptr);
    }

    // The same holds for a weapon file: with only the picture present, the number fields read as 0
    // and the load counter is 0 + 1.
    std::remove("weapons/gun.txt");
    writeBmp("pictures/weapons/gun.bmp");
    addStage("gun", 1, "");
    WeaponDef w = loadWeaponDef(boundLevel.random, "gun");
    EXPECT_EQ(w.minAmmo, 0);
    EXPECT_EQ(w.ammo, 0);
    EXPECT_EQ(w.clipSize, 0);
    EXPECT_EQ(w.rateMax, 0.0f);
    EXPECT_EQ(w.casingAngleSpread, 0.0f);
    EXPECT_FLOAT_EQ(w.loadCounter, 1.0f);
}

TEST_F(WeaponLoading, IntegersBeyondTheirFieldAreClamped) {
    // Most of these are cut to the 16-bit range, -32768 to 32767, while the lifetime has 32 bits.
    // The dig radius is cut twice: -99999 becomes -32768 and then -maxDigRadius.
    addStage("s", 1, stageFile({{13, "40000"}, {18, "99999999999"}, {21, "-40000"}, {22, "70000"},
                                {23, "-99999"}, {24, "32767"}, {25, "-32768"}}));
    ProjectileDef p = loadProjectileDef("s", 1);
    EXPECT_EQ(p.reserved13, 32767);
    EXPECT_EQ(p.lifetime, INT32_MAX - 1);  // one below the top, so that dying stays in range
    EXPECT_EQ(p.impactMode, -32768);
    EXPECT_EQ(p.count, 32767);
    EXPECT_EQ(p.digRadius, -maxDigRadius);  // within 16 bits, then within its bound
    EXPECT_EQ(p.explosionSizeMax, 32767);
    EXPECT_EQ(p.explosionSizeMin, -32768);

    // The ammunition cap has 32 bits, so five thousand million becomes INT32_MAX. The casing count
    // of 40000 ends at its own, lower bound.
    addWeapon("gun", "0 0 5000000000 99999 0 0 -99999 0 0 40000 0 0 0");
    addStage("gun", 1, "");
    WeaponDef w = loadWeaponDef(boundLevel.random, "gun");
    EXPECT_EQ(w.ammoCap, INT32_MAX);
    EXPECT_EQ(w.clipSize, 32767);
    EXPECT_EQ(w.reloadTime, -32768);
    EXPECT_EQ(w.casingCount, maxCasingsPerShot);
}

TEST_F(WeaponLoading, ValuesBeyondTheirBoundsAreTakenAsTheBound) {
    // Every number field at the top, then at the bottom, of what a float holds (the
    // integer fields 1).
    const std::set<int> integers = {13, 16, 18, 21, 22, 23, 24, 25, 27};
    for (const char* extreme : {"3e38", "-3e38"}) {
        SCOPED_TRACE(extreme);
        // The bounds are symmetric, so one set of checks serves both rounds, with the sign turning
        // each bound into its negative.
        const float sign = extreme[0] == '-' ? -1.0f : 1.0f;
        std::ostringstream stage;
        for (int f = 1; f <= 28; ++f) stage << (integers.count(f) ? "1" : extreme) << " ";
        stage << "0\n";
        std::ostringstream weapon;
        weapon << "0 0 0 0";
        // Fields 7, 8 and 10 are the integers of this range and get 0, because an extreme such as
        // 3e38 would not read as an integer and would stop the rest of the line.
        for (int f = 5; f <= 13; ++f) weapon << " " << (f == 7 || f == 8 || f == 10 ? "0" : extreme);
        addWeapon("gun", weapon.str());
        addStage("gun", 1, stage.str());
        WeaponDef w = loadWeaponDef(boundLevel.random, "gun");
        EXPECT_EQ(w.rateMin, sign * float(maxShotsPerFrame));
        EXPECT_EQ(w.rateMax, sign * float(maxShotsPerFrame));
        EXPECT_EQ(w.chargeSpeed, sign * maxChargeSpeed);
        EXPECT_EQ(w.casingSpeed, sign * maxLaunchSpeed);
        EXPECT_EQ(w.casingSpeedSpread, sign * maxLaunchSpeed);
        EXPECT_EQ(w.casingAngleSpread, sign * maxAngle);

        const ProjectileDef& p = w.projectile;
        struct Field { const char* name; float value, bound; };
        const Field fields[] = {
            {"aiBias", p.aiBias, maxAiBias},
            {"minSpeed", p.minSpeed, maxLaunchSpeed},
            {"maxSpeed", p.maxSpeed, maxLaunchSpeed},
            {"acceleration", p.acceleration, maxAcceleration},
            {"gravityFactor", p.gravityFactor, maxGravityFactor},
            {"impulse", p.impulse, maxImpulse},
            {"airFriction", p.airFriction, maxFriction},
            {"liquidFriction", p.liquidFriction, maxFriction},
            {"greenRockBounce", p.greenRockBounce, maxBounce},
            {"bounce", p.bounce, maxBounce},
            {"spreadMean", p.spreadMean, maxAngle},
            {"spreadDeviation", p.spreadDeviation, maxAngle},
            {"turnRate", p.turnRate, maxAngle},
            {"damage", p.damage, maxDamage},
            {"burn", p.burn, maxDamage},
            // read and kept, or only drawn: as in the file
            {"reserved2", p.reserved2, 3e38f},
            {"opacity", p.opacity, 3e38f},
        };
        for (const Field& f : fields) EXPECT_EQ(f.value, sign * f.bound) << f.name;
        freeProjectileChain(w.projectile.subProjectile);
    }

    // The positive side of the dig radius; IntegersBeyondTheirFieldAreClamped tests the negative
    // one.
    addStage("s", 1, stageFile({{23, "32767"}}));
    EXPECT_EQ(loadProjectileDef("s", 1).digRadius, maxDigRadius);
}

TEST_F(WeaponLoading, BonusItemsHaveNoPictureAndNoProjectile) {
    for (const char* name : {"health", "invisibility", "invincibility"}) {
        // The name alone tells the loader that there is no picture or stage to look for. Neither
        // is written here, so asking for the picture would end the program.
        addWeapon(name, "40 40 100 0 0 0 0 0 0 0 0 0 0", false);
        picturesAsked.clear();
        WeaponDef w = loadWeaponDef(boundLevel.random, name);
        EXPECT_EQ(w.ammo, 40) << name;
        EXPECT_TRUE(picturesAsked.empty()) << name;
        EXPECT_EQ(w.projectile.count, 0) << name;
    }
    // These two have no file of any kind, and loading them by name must still work.
    for (const char* name : {"empty", "melee"}) {
        WeaponDef w = loadWeaponDef(boundLevel.random, name);
        EXPECT_EQ(w.name, name);
        EXPECT_TRUE(picturesAsked.empty()) << name;
        EXPECT_EQ(w.projectile.lifetime, 0);
    }
}

static std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(WeaponLoading, AMissingPictureEndsTheProgram) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    addWeapon("nopic", plainWeapon, false);
    addStage("nopic", 1, stageFile({}));
    // The pattern is matched against standard error only, so the child sends its standard output
    // to a file that is read afterwards; the message has to reach both.
    EXPECT_EXIT(
        {
            std::freopen("out.txt", "w", stdout);
            loadWeaponDef(boundLevel.random, "nopic");
        },
        ::testing::ExitedWithCode(1), "pictures/weapons/nopic.bmp");
    EXPECT_EQ(readAll("out.txt"), "pictures/weapons/nopic.bmp could not be opened.\n");

    addWeapon("nostage", plainWeapon);
    addStage("nostage", 1, stageFile({{29, "1"}}));
    // The first stage has its picture and only the second lacks one, which shows that later stages
    // are checked as strictly as the first.
    addStage("nostage", 2, stageFile({}), false);
    EXPECT_EXIT(
        {
            std::freopen("out.txt", "w", stdout);
            loadWeaponDef(boundLevel.random, "nostage");
        },
        ::testing::ExitedWithCode(1), "pictures/projectile/nostage2.bmp");
    EXPECT_EQ(readAll("out.txt"), "pictures/projectile/nostage2.bmp could not be opened.\n");
}

TEST_F(WeaponLoading, RandomChoiceFollowsTheWeights) {
    // The weights are set up by hand without loading a weapon; strict is off only while the array
    // is emptied and refilled.
    weaponWeights.strict = false;
    weaponWeights.resize(0);
    for (uint16_t w : {0, 0, 0, 5, 15}) weaponWeights.append(w);
    weaponWeights.strict = true;
    weaponWeightTotal = 20;
    int chosen[5] = {};
    for (int k = 0; k < 4000; ++k) {
        uint32_t state = boundLevel.random;
        // Draws ahead to learn what the pick will see, then puts the state back so that
        // pickRandomWeapon gets the same two values. The first draw is the high part, so the order
        // matters.
        int32_t high = rand(boundLevel.random), low = rand(boundLevel.random);
        int32_t r = (high * 32768 + low) % 20;
        boundLevel.random = state;
        int32_t i = pickRandomWeapon(boundLevel.random);
        // Weights are used up from the front: the zeros cover no value, 0 to 4 fall to index 3 and
        // 5 to 19 to index 4.
        ASSERT_EQ(i, r < 5 ? 3 : 4) << "r " << r;
        chosen[i] += 1;
    }
    EXPECT_EQ(chosen[0] + chosen[1] + chosen[2], 0);
    // Weight 5 of 20 is a quarter, about 1000 of the 4000 picks.
    EXPECT_NEAR(chosen[3] / 4000.0, 0.25, 0.03);
}

}  // namespace
}  // namespace zerk
