// Where the preferences go: the user's config folder, taken over from the program's folder
// on first run, and the program's folder when the config folder cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "weapons/player.h"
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

struct ConfigFolder : ::testing::Test {
    std::string root, program;
    std::string savedPrefs, savedReplay, savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;

    void SetUp() override {
        char pattern[] = "/tmp/zerk-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        program = root + "/game";
        ASSERT_EQ(mkdir(program.c_str(), 0755), 0);
        savedPrefs = preferencesPath;
        savedReplay = replayPath;
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) savedXdg = x, hadXdg = true;
        if (const char* h = std::getenv("HOME")) savedHome = h, hadHome = true;
    }
    void TearDown() override {
        preferencesPath = savedPrefs;
        replayPath = savedReplay;
        shippedPreferencesPath.clear();
        preferencesSaving = true;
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
    const std::string places[] = {root + "/plain file", root + "/plain file/below"};
    for (const std::string& place : places) {
        setenv("XDG_CONFIG_HOME", place.c_str(), 1);
        shipPrefs("shipped");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(choosePreferencesFolder(program)) << place;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(preferencesPath, program + "/Zerk prefs");
        EXPECT_EQ(replayPath, program + "/replay");
        EXPECT_NE(said.find(place + "/zerk cannot be made (Not a directory)"), std::string::npos) << said;
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(choosePreferencesFolder(program));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(preferencesPath, program + "/Zerk prefs");
    EXPECT_NE(said.find("neither XDG_CONFIG_HOME nor HOME"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
}

// The checks of one case, run in a child that cannot write where permissions forbid it
// (the superuser can; the child then takes an ordinary user's identity).
int asOrdinaryUser(const std::function<int()>& checks) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(checks());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A config folder that cannot be written but holds the player's file: that file is read
// and left as it is, and the game's copy is not written either.
TEST_F(ConfigFolder, AReadOnlyConfigFolderIsReadAndLeftAlone) {
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    std::string config = root + "/zerk";
    ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
    const std::string own = "QWERTYUIOP 3 0 0 0 0ZXCVBNMASD 3 0 0 1 0 10 100 -50 5 12 3 800 1 1 1 2 30 500";
    std::ofstream(config + "/Zerk prefs", std::ios::binary) << own;
    shipPrefs("WSADFREZQX 3 0 0 0 0");
    ASSERT_EQ(chmod(config.c_str(), 0555), 0);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    int failed = asOrdinaryUser([&] {
        if (choosePreferencesFolder(program)) return 1;
        if (preferencesPath != config + "/Zerk prefs") return 2;
        readPreferences();
        if (settings.gravity != -50 || player(0).keys[0] != 'Q') return 3;
        settings.gravity = 20;
        if (writePreferences()) return 4;
        saveChangedPreferences();
        return 0;
    });
    EXPECT_EQ(failed, 0);
    chmod(config.c_str(), 0755);
    EXPECT_EQ(readAll(config + "/Zerk prefs"), own);
    EXPECT_EQ(readAll(program + "/Zerk prefs"), "WSADFREZQX 3 0 0 0 0");
}

// A first run on a full disk copies nothing: the game's own preferences are read, so the
// keys are bound, and the first save that can be made makes the player's file.
TEST_F(ConfigFolder, AFailedTakeOverReadsTheGamesPreferences) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    std::string config = root + "/zerk";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((config + "/Zerk prefs.new").c_str(), 0700), 0);  // the copy cannot be made
    shipPrefs("WSADFREZQX 3 0 0 0 0");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(choosePreferencesFolder(program));
    readPreferences();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(exists(config + "/Zerk prefs"));
    EXPECT_NE(said.find("could not be copied to " + config + "/Zerk prefs"), std::string::npos) << said;
    EXPECT_EQ(player(0).keys[0], 'W');
    rmdir((config + "/Zerk prefs.new").c_str());
    EXPECT_TRUE(writePreferences());
    EXPECT_EQ(readAll(config + "/Zerk prefs").substr(0, 12), "WSADFREZQX 3");
    EXPECT_EQ(readAll(program + "/Zerk prefs"), "WSADFREZQX 3 0 0 0 0");
    settings = GameSettings();
    for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i) = Player();
}

// The empty "replay" file is made or emptied, but a link there is not followed.
TEST_F(ConfigFolder, TheReplayFileIsNeverALinksTarget) {
    std::string precious = root + "/precious";
    std::ofstream(precious) << "keep me";
    replayPath = root + "/replay";
    ASSERT_EQ(symlink(precious.c_str(), replayPath.c_str()), 0);
    testing::internal::CaptureStderr();
    createReplayFile();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readAll(precious), "keep me");
    EXPECT_NE(said.find(replayPath + " is a symbolic link"), std::string::npos) << said;

    std::remove(replayPath.c_str());
    createReplayFile();
    EXPECT_TRUE(exists(replayPath));
    std::ofstream(replayPath) << "left by an earlier run";
    createReplayFile();
    EXPECT_EQ(readAll(replayPath), "");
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
