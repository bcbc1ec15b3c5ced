// Where the preferences go: the user's config folder, taken over from the program's folder
// on first run, and the program's folder when the config folder cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "setup/settings.h"

namespace zerk {
namespace {

// Opened in binary so that bytes such as 0xff compare exactly. A file that cannot be opened reads
// as an empty string, so a missing and an empty file look alike here; exists() tells them apart.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Gives each test a fresh temporary folder whose "game" subfolder plays the program's folder. The
// two paths and the two environment variables belong to the whole process, so SetUp saves them and
// TearDown puts them back; otherwise later tests would use a folder that has been deleted.
struct ConfigFolder : ::testing::Test {
    std::string root, program;
    std::string savedPrefs, savedReplay, savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zerk-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        program = root + "/game";
        ASSERT_EQ(mkdir(program.c_str(), 0755), 0);
        savedPrefs = preferencesPath;
        savedReplay = replayPath;
        // The text is copied because a later setenv may invalidate the pointer. The flag records
        // that the variable existed, since an empty saved string could also mean it was set but
        // empty.
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) savedXdg = x, hadXdg = true;
        if (const char* h = std::getenv("HOME")) savedHome = h, hadHome = true;
    }
    void TearDown() override {
        preferencesPath = savedPrefs;
        replayPath = savedReplay;
        if (hadXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
        if (hadHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
        std::system(("rm -rf '" + root + "'").c_str());
    }
    void shipPrefs(const std::string& text) const { std::ofstream(program + "/Zerk prefs", std::ios::binary) << text; }
};

TEST_F(ConfigFolder, FirstRunTakesThePreferencesOverAndLaterRunsKeepTheirOwn) {
    setenv("XDG_CONFIG_HOME", (root + "/deep/config").c_str(), 1);  // not there yet
    // The 0xff byte is no valid text in UTF-8; it shows that the file is taken over byte for byte.
    shipPrefs("shipped\xff keys");
    EXPECT_TRUE(choosePreferencesFolder(program));
    std::string config = root + "/deep/config/zerk";
    EXPECT_EQ(preferencesPath, config + "/Zerk prefs");
    EXPECT_EQ(replayPath, config + "/replay");
    EXPECT_EQ(readAll(preferencesPath), "shipped\xff keys");
    EXPECT_EQ(readAll(program + "/Zerk prefs"), "shipped\xff keys");
    EXPECT_FALSE(exists(config + "/Zerk prefs.new"));

    // The player's own file wins over a newer one shipped with the game.
    std::ofstream(preferencesPath, std::ios::binary) << "the player's";
    // The second call finds a file in the config folder and must leave it alone, although the
    // program's folder now holds different text.
    shipPrefs("an update");
    EXPECT_TRUE(choosePreferencesFolder(program));
    EXPECT_EQ(readAll(preferencesPath), "the player's");
}

TEST_F(ConfigFolder, NothingToTakeOverLeavesNoFile) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    EXPECT_TRUE(choosePreferencesFolder(program));
    EXPECT_EQ(preferencesPath, root + "/zerk/Zerk prefs");
    EXPECT_FALSE(exists(preferencesPath));  // the reader then keeps the defaults
    // The folder is made even when there is nothing to copy, so a later write has somewhere to go.
    EXPECT_TRUE(exists(root + "/zerk"));
}

TEST_F(ConfigFolder, TheFolderIsNamedByTheEnvironment) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME wins over HOME, an empty one counts as unset, and with neither
    // variable the result is an empty string.
    const Case cases[] = {
        {"/x/cfg", "/home/p", "/x/cfg/zerk"},
        {nullptr, "/home/p", "/home/p/.config/zerk"},
        {"", "/home/p", "/home/p/.config/zerk"},
        {"relative/cfg", "/home/p", "/home/p/.config/zerk"},  // not absolute: ignored
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1); else unsetenv("XDG_CONFIG_HOME");
        if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
        EXPECT_EQ(userConfigFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// A config folder that cannot be made or written: the files stay beside the program.
TEST_F(ConfigFolder, AnUnwritableConfigFolderFallsBackToTheProgramFolder) {
    std::ofstream(root + "/plain file") << "not a folder";
    // A plain file stands where a folder is needed, first as the config folder itself and then as
    // its parent. Unlike missing permissions, this stops root as well.
    const std::string places[] = {root + "/plain file", root + "/plain file/below"};
    for (const std::string& place : places) {
        setenv("XDG_CONFIG_HOME", place.c_str(), 1);
        shipPrefs("shipped");
        EXPECT_FALSE(choosePreferencesFolder(program)) << place;
        EXPECT_EQ(preferencesPath, program + "/Zerk prefs");
        EXPECT_EQ(replayPath, program + "/replay");
    }
    // With both variables unset there is no config folder to try, which must end in the same
    // fallback.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(choosePreferencesFolder(program));
    EXPECT_EQ(preferencesPath, program + "/Zerk prefs");
}

// The preferences written and read again go to the chosen folder.
TEST_F(ConfigFolder, WritingAndReadingUseTheChosenFolder) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    EXPECT_TRUE(choosePreferencesFolder(program));
    settings.gravity = 33;
    writePreferences();
    // Changed between writing and reading, so the 33 checked below can only come from the file.
    settings.gravity = 75;
    readPreferences();
    EXPECT_EQ(settings.gravity, 33);
    EXPECT_FALSE(exists(program + "/Zerk prefs"));
    // TearDown restores paths and environment but not the settings, so the test resets them
    // itself.
    settings = GameSettings();
}

}  // namespace
}  // namespace zerk
