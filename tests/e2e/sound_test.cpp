// The real program's sound as a player meets it: silent in the menu until something
// happens, heard when a new match starts (SDL's disk driver writes the mix to a file the
// test reads), and on a machine without an audio device one line that says so and a game
// that plays on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

std::string said(const Program& game) { return "\nstandard error:\n" + readFile(game.stderrPath); }

long sizeOf(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : 0;
}

// The loudest 16-bit sample from byte from on.
int loudestFrom(const std::string& path, long from) {
    std::string b = readFile(path);
    int loudest = 0;
    for (size_t i = size_t(from) & ~size_t(1); i + 1 < b.size(); i += 2) {
        int v = std::abs(int(int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8)));
        if (v > loudest) loudest = v;
    }
    return loudest;
}

// Starts the game in a scratch copy with the given audio driver, answers the start
// question and waits for the setup menu; the window, or 0.
unsigned long startToMenu(VirtualDisplay& display, Program& game, WindowGeometry& g) {
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    game = startProgram(folder + "/zerk", folder);
    unsigned long question = display.waitForWindow("Start FullScreen?", 15000);
    if (question == 0 || !display.pressKey(question, "Escape")) return 0;
    unsigned long window = display.waitForWindow("Zerk!", 15000);
    if (window == 0) return 0;
    g = display.waitForSize(window, 1024, 768, 5000);
    display.waitForPixels(g.x, g.y, 1024, 768, isNotBlack, 20000, 20000);
    return window;
}

TEST(Sound, AMenuIsQuietUntilANewMatchIsHeard) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string mix = makeTempFolder("mix") + "/mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    Program game;
    WindowGeometry g;
    unsigned long window = startToMenu(display, game, g);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(window, 0u) << said(game);

    long menu = sizeOf(mix);
    EXPECT_GT(menu, 0) << "the disk driver wrote nothing" << said(game);
    EXPECT_EQ(loudestFrom(mix, 0), 0) << "sound before anything happened";

    // "New Game" is where the cursor starts.
    ASSERT_TRUE(display.pressKey(window, "Return"));
    int loudest = 0;
    for (int waited = 0; waited < 15000 && loudest < 2000; waited += 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loudest = loudestFrom(mix, menu);
    }
    EXPECT_GE(loudest, 2000) << "the new match was not heard" << said(game);

    EXPECT_TRUE(display.requestClose(window));
    EXPECT_EQ(waitForExit(game, 20000), 0) << said(game);
    stopProgram(game);
}

TEST(Sound, WithoutAnAudioDeviceOneLineSaysSoAndTheGamePlays) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    Program game;
    WindowGeometry g;
    unsigned long window = startToMenu(display, game, g);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(window, 0u) << said(game);
    ASSERT_TRUE(display.pressKey(window, "Return"));  // a new match, silent
    Screenshot shot = display.waitForPixels(g.x, g.y, 1024, 768, isNotBlack, 20000, 10000);
    EXPECT_GT(shot.count(g.x, g.y, 1024, 768, isNotBlack), 20000);
    EXPECT_EQ(waitForExit(game, 0), -1) << "the game ended" << said(game);

    EXPECT_TRUE(display.requestClose(window));
    EXPECT_EQ(waitForExit(game, 20000), 0) << said(game);
    stopProgram(game);
    std::string text = readFile(game.stderrPath);
    EXPECT_EQ(text.find("zerk: no sound: "), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace zerk_test
