// Which sound a cue plays: the weapons' list file, its errors, and the rules for what it
// does not name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "sound/sound.h"
#include "weapons/weapon_defs.h"

namespace zerk {
namespace {

// Puts five known weapons in the global weaponList, so that a test can feed list text to a fresh
// SoundTable and compare the chosen sounds by name. The list holds pointers into this fixture, so
// it must not outlive the test.
struct SoundList : ::testing::Test {
    WeaponDef weapons[5];
    std::string path;

    // Whatever list an earlier test loaded is put back afterwards, so it stays reachable
    // and freed at exit like any loaded list.
    BoundedArray<WeaponDef*> loaded;

    // A weapon's place in names is also its listIndex, and the tests pass that number: 3 is comet,
    // 4 is longbow, and 99 is no weapon at all.
    void SetUp() override {
        loaded = weaponList;
        const char* names[5] = {"empty", "melee", "pistol", "comet", "longbow"};
        weaponList.resize(5);
        for (int32_t i = 0; i < 5; ++i) {
            weapons[i].name = names[i];
            weapons[i].listIndex = int16_t(i);
            weaponList.at(i) = &weapons[i];
        }
        // This alone sets longbow apart from the others: without a line in the list its shot gives
        // "thrown", where comet's gives "pistol".
        weapons[4].chargeSpeed = 0.05f;  // a bow is drawn before it shoots
        // The process id keeps test processes that run at the same time from overwriting each
        // other's list.
        path = ::testing::TempDir() + "zerk-sounds-" + std::to_string(getpid()) + ".txt";
    }
    void TearDown() override {
        std::remove(path.c_str());
        weaponList = loaded;
    }
    // A negative index means no sound. Comparing names instead of indices keeps the tests
    // independent of the order of t.files.
    std::string name(SoundTable& t, int32_t file) { return file < 0 ? "none" : t.files[size_t(file)].name; }
    // Reads text as the list; gives what was said on standard error.
    std::string read(SoundTable& t, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before readSoundList opens it.
        std::ofstream(path, std::ios::binary) << text;
        testing::internal::CaptureStderr();
        readSoundList(t, path);
        return testing::internal::GetCapturedStderr();
    }
};

// A bare weapon name sets the sound of its shot, and a name with a number that of a stage:
// "comet2" is stage 2 of comet, the weapon at index 3.
TEST_F(SoundList, ListedSoundsAndTheRulesForTheRest) {
    SoundTable t;
    std::string said = read(t, "# shots and stages\n"
                               "comet whoosh_of_my_own\n"
                               "comet2 blast_large   # the rocket's sparks boom\n"
                               "pistol none\n");
    EXPECT_EQ(said, "");
    struct Case {
        const char* what;
        int32_t file;
        const char* sound;
    };
    // A listed stage beats the size rule: comet2 gives blast_large even at size 3. Without a line
    // the size decides, and the cases sit on its borders: 10 is small, 11 and 24 are medium, 25 is
    // large, and 0 is a mere impact.
    const Case cases[] = {
        {"listed shot", soundForShot(t, 3), "whoosh_of_my_own"},
        {"silenced shot", soundForShot(t, 2), "none"},
        {"charged weapon, no line", soundForShot(t, 4), "thrown"},
        {"unknown weapon", soundForShot(t, 99), "pistol"},
        {"listed stage", soundForBlast(t, 3, 2, 3.0f), "blast_large"},
        {"stage without a line, no fireball", soundForBlast(t, 3, 1, 0.0f), "impact"},
        {"small", soundForBlast(t, 3, 1, 10.0f), "blast_small"},
        {"medium", soundForBlast(t, 3, 1, 11.0f), "blast_medium"},
        {"medium top", soundForBlast(t, 4, 1, 24.0f), "blast_medium"},
        {"large", soundForBlast(t, 4, 1, 25.0f), "blast_large"},
        {"stage past the list", soundForBlast(t, 3, 9, 30.0f), "blast_large"},
    };
    for (const Case& c : cases) EXPECT_EQ(name(t, c.file), c.sound) << c.what;
}

// Five bad lines and then a good one. "comet0" is refused where "comet2" is accepted in the test
// above. As no bad line may leave a trace, comet's shot still falls back to "pistol" at the end.
TEST_F(SoundList, LinesThatCannotBeUsedAreNamedAndSkipped) {
    SoundTable t;
    std::string said = read(t, "comet\n"
                               "comet one two\n"
                               "rocket launcher\n"
                               "comet ../../etc/passwd\n"
                               "comet0 launcher\n"
                               "longbow laser\n");
    const char* expected[] = {"line 1 is not", "line 2 is not", "line 3 names no weapon",
                              "line 4 names a sound that is not a plain file name", "line 5 names no weapon"};
    for (const char* e : expected) EXPECT_NE(said.find(path + ": " + e), std::string::npos) << e << "\n" << said;
    // One newline for each bad line shows that none is reported twice and that the good sixth line
    // is not reported.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
    EXPECT_EQ(name(t, soundForShot(t, 4)), "laser") << "the good line after the bad ones still counts";
    EXPECT_EQ(name(t, soundForShot(t, 3)), "pistol");
}

TEST_F(SoundList, AMissingListLeavesTheRules) {
    SoundTable t;
    testing::internal::CaptureStderr();
    readSoundList(t, path + ".missing");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(".missing: not found"), std::string::npos) << said;
    EXPECT_EQ(name(t, soundForShot(t, 4)), "thrown");
    EXPECT_EQ(name(t, soundForBlast(t, 3, 1, 30.0f)), "blast_large");
}

// The table is used without reading any list, so these sounds are the built-in ones. The fourth
// value of a cue picks the variant, such as the liquid or the crate kind, and the last is the
// amount: 0.3 of hurt is silent, 12 is heard.
TEST_F(SoundList, EveryCueOfTheMatchHasItsSound) {
    SoundTable t;
    struct Case {
        SoundCue cue;
        const char* sound;
    };
    const Case cases[] = {
        {{CueKind::Splash, 0, 0, 0, 0, 1}, "splash_water"},
        {{CueKind::Splash, 0, 0, 1, 0, 1}, "splash_liquid"},
        {{CueKind::WormHurt, 0, 0, 0, 0, 0.3f}, "none"},  // a sliver of fire damage
        {{CueKind::WormHurt, 0, 0, 0, 0, 12}, "worm_hurt"},
        {{CueKind::CratePickup, 0, 0, HealthCrate, 0, 0}, "pickup_health"},
        {{CueKind::CratePickup, 0, 0, InvisibilityCrate, 0, 0}, "pickup_invisibility"},
        {{CueKind::CratePickup, 0, 0, InvincibilityCrate, 0, 0}, "pickup_invincibility"},
        {{CueKind::CratePickup, 0, 0, WeaponCrate, 0, 0}, "pickup_weapon"},
        {{CueKind::RopeCatch, 0, 0, 0, 0, 0}, "rope_catch"},
        {{CueKind::ReloadClick, 0, 0, 2, 0, 0}, "reload"},
    };
    for (const Case& c : cases) EXPECT_EQ(name(t, soundForCue(t, c.cue)), c.sound) << int(c.cue.kind);
}

}  // namespace
}  // namespace zerk
