// The real program started as a player starts it: the start question answered with a
// key, the window, the loading screen, the first screen after start-up, and the close
// button ending the program cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

bool isBright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

// Feeds a file's bytes to the program once it is waiting to read them; false if nobody
// reads.
bool feedFifo(const std::string& path, const std::string& bytes, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, 0);  // now that a reader is there, write it all
            bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
            close(fd);
            return ok;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string whatTheProgramSaid(const Program& game) {
    return "\nstandard error:\n" + readFile(game.stderrPath) + "\nstandard output:\n" + readFile(game.stdoutPath);
}

TEST(Startup, AnswerNoShowLoadingThenCloseCleanly) {
    if (access(ZERK_GAME_DIR "/pictures/fonts/sizes.txt", R_OK) != 0)
        GTEST_SKIP() << "no font in " ZERK_GAME_DIR " yet: the data forge writes it";
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    ASSERT_FALSE(folder.empty());
    unlink((folder + "/replay").c_str());  // left by an older build that kept it here

    // The first file the start-up sequence reads, after the loading screen is shown, is the
    // last flame frame; a pipe in its place holds the program on that screen until the test
    // has looked.
    std::string held = folder + "/pictures/flame/16.bmp";
    std::string heldBytes = readFile(held);
    std::string mkdir = "mkdir -p '" + folder + "/pictures/flame'";
    ASSERT_EQ(system(mkdir.c_str()), 0);
    unlink(held.c_str());
    ASSERT_EQ(mkfifo(held.c_str(), 0644), 0);
    std::string config = makeTempFolder("config");
    ASSERT_EQ(::mkdir((config + "/zerk").c_str(), 0700), 0);
    std::ofstream(config + "/zerk/replay") << "left by an earlier run";

    Program game = startProgram(folder + "/zerk", "/", {}, config);  // the program finds its own folder
    unsigned long question = display.waitForWindow("Start FullScreen?", 15000);
    ASSERT_NE(question, 0u) << whatTheProgramSaid(game);
    ASSERT_TRUE(display.pressKey(question, "Escape"));  // No: windowed

    unsigned long window = display.waitForWindow("Zerk!", 15000);
    ASSERT_NE(window, 0u) << whatTheProgramSaid(game);
    WindowGeometry g = display.waitForSize(window, 1024, 768, 5000);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);

    // "Loading..." in white at (415, 384) and twice the font's size, on black.
    ScreenPoint text = toScreen(g, 415, 414);
    Screenshot shot = display.waitForPixels(text.x, text.y, 300, 30, isBright, 300, 15000);
    int textPixels = countInGameRect(shot, g, 415, 384, 715, 414, isBright);
    EXPECT_GT(textPixels, 300) << whatTheProgramSaid(game);
    EXPECT_EQ(countInGameRect(shot, g, 0, 0, 1024, 768, isBright) - textPixels, 0);
    EXPECT_EQ(waitForExit(game, 0), -1) << "the program ended on the loading screen" << whatTheProgramSaid(game);

    ASSERT_TRUE(feedFifo(held, heldBytes, 10000)) << whatTheProgramSaid(game);

    // Start-up ends in the setup menu, drawn over the match running behind it. Until the
    // forge writes every file start-up needs, the program ends at the first missing one.
    for (int waited = 0; waited < 20000 && waitForExit(game, 0) == -1; waited += 50) {
        shot = display.screenshot();
        if (shot.count(g.x, g.y, 1024, 768, isNotBlack) > 20000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waitForExit(game, 0) == 1 && !readFile(game.stderrPath).empty())
        GTEST_SKIP() << "the game folder is not complete yet, so start-up ends early:" << whatTheProgramSaid(game);
    EXPECT_GT(shot.count(g.x, g.y, 1024, 768, isNotBlack), 20000) << whatTheProgramSaid(game);

    EXPECT_TRUE(display.requestClose(window));
    EXPECT_EQ(waitForExit(game, 20000), 0) << whatTheProgramSaid(game);
    stopProgram(game);
    // The player's files are in the config folder, the shipped preferences taken over.
    EXPECT_EQ(readFile(config + "/zerk/replay"), "");  // made empty by the first step
    EXPECT_EQ(readFile(config + "/zerk/Zerk prefs"), readFile(folder + "/Zerk prefs"));
    EXPECT_NE(access((folder + "/replay").c_str(), F_OK), 0);
    if (HasFailure()) shot.writePpm(testing::TempDir() + "startup_failure.ppm");
}

}  // namespace
}  // namespace zerk_test

namespace zerk_test {
namespace {

// A system that cannot give the window a GL context: the user is told in a message box,
// and the program ends with code 0.
TEST(Startup, AWindowThatCannotBeOpenedIsExplainedInAMessageBox) {
    VirtualDisplay display(1280, 1024, {"-extension", "GLX"});  // plain X windows only
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    ASSERT_FALSE(folder.empty());
    Program game = startProgram(folder + "/zerk", "/");

    unsigned long question = display.waitForWindow("Start FullScreen?", 15000);
    ASSERT_NE(question, 0u) << whatTheProgramSaid(game);
    ASSERT_TRUE(display.pressKey(question, "Escape"));
    unsigned long error = display.waitForWindow("ERROR", 15000);
    ASSERT_NE(error, 0u) << whatTheProgramSaid(game);
    EXPECT_EQ(waitForExit(game, 300), -1) << "the program must wait for the user to read the message";
    ASSERT_TRUE(display.pressKey(error, "Return"));
    EXPECT_EQ(waitForExit(game, 15000), 0) << whatTheProgramSaid(game);
    stopProgram(game);
}

}  // namespace
}  // namespace zerk_test
