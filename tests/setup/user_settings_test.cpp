/*
 * Exercises reading and writing the global userSettings as lines of "name = value" in
 * settings.txt. The file lies in the same folder as preferencesPath, so the fixture points that
 * path into a fresh temporary folder before each test and puts everything back afterwards. Tests
 * either write the file by hand and read it through the code, or send settings out and back in.
 * Both globals are shared by the whole program, which makes the clean-up part of the tests'
 * correctness.
 */
#include "setup/user_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "setup/settings.h"

namespace zerk {
namespace {

struct UserSettingsFile : ::testing::Test {
    std::string folder;
    std::string savedPath;

    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zerk-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        savedPath = preferencesPath;
        preferencesPath = folder + "/Zerk prefs";
    }
    void TearDown() override {
        preferencesPath = savedPath;
        std::system(("rm -rf '" + folder + "'").c_str());
        // The settings outlive the fixture; without this reset one test's values would reach the
        // next.
        userSettings = UserSettings();
    }
    void write(const std::string& text) {
        std::ofstream(folder + "/settings.txt", std::ios::binary) << text;
    }
    std::string read() const {
        std::ifstream in(folder + "/settings.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(UserSettingsFile, AMissingFileGivesTheDefaults) {
    // A value other than the default, so the test passes only if reading resets it and does not
    // merely leave the settings alone.
    userSettings.soundVolume = 3;
    readUserSettings();
    EXPECT_EQ(userSettings.soundVolume, UserSettings().soundVolume);
    EXPECT_TRUE(userSettings.nameTags);
    EXPECT_FALSE(userSettings.safeSpawns);
}

TEST_F(UserSettingsFile, WhatIsWrittenIsReadBack) {
    userSettings.map = "warrens map.txt";
    userSettings.soundVolume = 35;
    userSettings.soundEffects = false;
    userSettings.nameTags = false;
    userSettings.safeSpawns = true;
    userSettings.computerSkill = 2;
    ASSERT_TRUE(writeUserSettings());
    // Back to the defaults first, so that the values checked below can only have come from the
    // file.
    userSettings = UserSettings();
    readUserSettings();
    EXPECT_EQ(userSettings.map, "warrens map.txt");
    EXPECT_EQ(userSettings.soundVolume, 35);
    EXPECT_FALSE(userSettings.soundEffects);
    EXPECT_FALSE(userSettings.nameTags);
    EXPECT_TRUE(userSettings.safeSpawns);
    EXPECT_EQ(userSettings.computerSkill, 2);
}

// One bad line costs only its own setting; the lines after it are still read.
TEST_F(UserSettingsFile, ABadLineKeepsItsDefaultAndReadingGoesOn) {
    // The sound volume lines cover both sides of the range, trailing characters, a number too
    // large for an integer and a missing value. "5x" must be refused as a whole and not read as 5.
    struct Case { const char* line; };
    const Case cases[] = {
        {"sound_volume = 101"}, {"sound_volume = -1"},  {"sound_volume = 5x"},
        {"sound_volume = 99999999999999999999"},         {"sound_volume ="},
        {"sound_volume"},       {"map = ../../etc/passwd"}, {"map = .hidden"},
        {"computer_players = 3"}, {"safe_spawns = 2"},
    };
    for (const Case& c : cases) {
        // Name tags are on by default, so finding them off proves that the line after the bad one
        // was read.
        write(std::string(c.line) + "\nname_tags = 0\n");
        readUserSettings();
        EXPECT_EQ(userSettings.soundVolume, UserSettings().soundVolume) << c.line;
        // A map name that climbs out of its folder or starts with a dot is refused, which leaves
        // the default empty name.
        EXPECT_EQ(userSettings.map, "") << c.line;
        EXPECT_EQ(userSettings.computerSkill, 0) << c.line;
        EXPECT_FALSE(userSettings.safeSpawns) << c.line;
        EXPECT_FALSE(userSettings.nameTags) << c.line;
    }
}

// A line with an unknown name must be carried through reading and writing unchanged, so an older
// build does not drop settings it doesn't understand.
TEST_F(UserSettingsFile, NamesOfANewerBuildSurviveARewrite) {
    write("# a comment\nsound_volume = 10\nfuture_thing = yes please\n");
    readUserSettings();
    ASSERT_TRUE(writeUserSettings());
    EXPECT_NE(read().find("future_thing = yes please\n"), std::string::npos);
    EXPECT_NE(read().find("sound_volume = 10\n"), std::string::npos);
}

TEST_F(UserSettingsFile, AFailedWriteIsReported) {
    // The parent folder does not exist and is not created by the write, so the file can't be
    // opened.
    preferencesPath = folder + "/missing folder/Zerk prefs";
    EXPECT_FALSE(writeUserSettings());
}

}  // namespace
}  // namespace zerk
