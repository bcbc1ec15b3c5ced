// The installed game: `cmake --install` into a scratch prefix, the files a desktop looks
// for, and the game played from its read-only installed folders with the player's files
// in the config folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

std::string said(const Program& game) {
    return "\nstandard error:\n" + readFile(game.stderrPath) + "\nstandard output:\n" + readFile(game.stdoutPath);
}

// Width and height from a PNG's header; 0 when the bytes are no PNG.
int pngSide(const std::string& bytes, int which) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) return 0;
    int at = 16 + 4 * which, v = 0;
    for (int i = 0; i < 4; ++i) v = v * 256 + uint8_t(bytes[size_t(at + i)]);
    return v;
}

TEST(Install, PutsTheGameWhereADesktopFindsItAndRunsFromThere) {
    if (access(ZERK_GAME_DIR "/pictures/fonts/sizes.txt", R_OK) != 0) GTEST_SKIP() << "no game data forged yet";
    std::string prefix = makeTempFolder("prefix");
    int status = -1;
    std::string log = runCommand(std::string("'" ZERK_CMAKE_COMMAND "' --install '" ZERK_BUILD_DIR "' --prefix '") + prefix +
                                     "' 2>&1",
                                 &status);
    ASSERT_EQ(status, 0) << log;

    EXPECT_EQ(access((prefix + "/bin/zerk").c_str(), X_OK), 0);
    EXPECT_EQ(access((prefix + "/share/zerk/characters.txt").c_str(), R_OK), 0);
    EXPECT_EQ(access((prefix + "/share/zerk/Zerk prefs").c_str(), R_OK), 0);
    EXPECT_NE(access((prefix + "/share/zerk/zerk").c_str(), F_OK), 0);  // the program is in bin/ only
    std::string entry = readFile(prefix + "/share/applications/zerk.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Zerk\n", "\nExec=zerk\n", "\nIcon=zerk\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (int size : {32, 48, 64, 128, 256}) {
        std::string side = std::to_string(size);
        std::string icon = readFile(prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/zerk.png");
        EXPECT_EQ(pngSide(icon, 0), size);
        EXPECT_EQ(pngSide(icon, 1), size);
    }

    // An installed game's folders belong to the system: nothing may be written there.
    runCommand("chmod -R a-w '" + prefix + "'");
    std::string listing = "find '" + prefix + "' -printf '%p %s %T@\\n' | sort";
    std::string before = runCommand(listing);

    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    Program game = startProgram(prefix + "/bin/zerk", "/");
    unsigned long question = display.waitForWindow("Start FullScreen?", 15000);
    ASSERT_NE(question, 0u) << said(game);
    ASSERT_TRUE(display.pressKey(question, "Escape"));
    unsigned long window = display.waitForWindow("Zerk!", 15000);
    ASSERT_NE(window, 0u) << said(game);
    WindowGeometry g = display.waitForSize(window, 1024, 768, 5000);
    // Start-up reads all the data from share/zerk and ends in the setup menu.
    Screenshot shot;
    for (int waited = 0; waited < 30000 && waitForExit(game, 0) == -1; waited += 100) {
        shot = display.screenshot();
        if (shot.count(g.x, g.y, 1024, 768, isNotBlack) > 20000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(shot.count(g.x, g.y, 1024, 768, isNotBlack), 20000) << said(game);
    EXPECT_TRUE(display.requestClose(window));
    EXPECT_EQ(waitForExit(game, 20000), 0) << said(game);
    stopProgram(game);

    EXPECT_EQ(readFile(game.configHome + "/zerk/Zerk prefs"), readFile(prefix + "/share/zerk/Zerk prefs"));
    EXPECT_EQ(access((game.configHome + "/zerk/replay").c_str(), F_OK), 0);
    EXPECT_EQ(runCommand(listing), before);
    runCommand("chmod -R u+w '" + prefix + "'");
}

}  // namespace
}  // namespace zerk_test
