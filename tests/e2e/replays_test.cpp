// A short match played in the window, then watched again: "Replays..." lists it, Return
// plays it in the split-screen views, the keys jump about in it, Escape goes back.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool isBrightText(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool isProblemRed(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 160 && c.b < 130; }
// The filled part of the replay screen's time bar.
bool isBarFill(Rgb c) { return c.r > 200 && c.g > 160 && c.g < 220 && c.b < 90; }

struct Screen {
    VirtualDisplay& display;
    unsigned long window;
    WindowGeometry g;

    int sx(int x) const { return g.x + x; }
    int sy(int y, int h) const { return g.y + 768 - (y + h); }
    int count(const Screenshot& s, int x, int y, int w, int h, bool (*test)(Rgb)) const {
        return s.count(sx(x), sy(y, h), w, h, test);
    }
    bool waitText(int x, int y, int w, int minimum, int timeoutMs) {
        Screenshot s = display.waitForPixels(sx(x), sy(y, 15), w, 15, isBrightText, minimum, timeoutMs);
        return count(s, x, y, w, 15, isBrightText) >= minimum;
    }
    int barFill() { return count(display.screenshot(), 20, 744, 984, 8, isBarFill) / 8; }
    // Waits until the bar's filled length passes a test.
    template <typename Test>
    bool waitBar(Test test, int timeoutMs) {
        for (int waited = 0; waited <= timeoutMs; waited += 40) {
            if (test(barFill())) return true;
            pause(40);
        }
        return false;
    }
    void tap(const char* key) {
        display.focus(window);
        runCommand(std::string("xdotool keydown ") + key + " sleep 0.05 keyup " + key);
    }
    template <typename Check>
    bool tapUntil(const char* key, Check done) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            tap(key);
            if (done()) return true;
        }
        return false;
    }
};

int differingPixels(const Screenshot& a, const Screenshot& b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            Rgb p = a.at(i, j), q = b.at(i, j);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
        }
    return n;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(Replays, PlayAMatchThenWatchItAndJumpAbout) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    std::string shots = ::testing::TempDir() + "zerk-replays";
    mkdir(shots.c_str(), 0755);
    Program game = startProgram(folder + "/zerk", folder);
    auto said = [&] {
        display.screenshot().writePpm(shots + "/failure.ppm");
        return "\nstandard error:\n" + readFile(game.stderrPath) + "\nscreenshots in " + shots;
    };

    unsigned long question = display.waitForWindow("Start FullScreen?", 20000);
    ASSERT_NE(question, 0u) << said();
    display.pressKey(question, "Escape");
    unsigned long window = display.waitForWindow("Zerk!", 20000);
    ASSERT_NE(window, 0u) << said();
    Screen screen{display, window, display.waitForSize(window, 1024, 768, 10000)};
    ASSERT_TRUE(screen.waitText(400, 60, 100, 30, 30000)) << "New Game" << said();

    // A few seconds of a match: player 1 walks and shoots.
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(25, 73, 60, 30, 5000); })) << said();
    display.keyDown(window, "d");
    pause(1500);
    display.keyUp(window, "d");
    screen.tap("f");
    pause(1500);
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(400, 260, 100, 30, 6000); })) << said();

    // Left for the menu, the match is in the replay folder already.
    std::vector<std::string> replays = filesIn(game.configHome + "/zerk/replays");
    ASSERT_EQ(replays.size(), 1u) << said();

    // A file that is not a replay lies beside it.
    runCommand("echo hello > '" + game.configHome + "/zerk/replays/0000-00-00_00-00-00_broken.zrp'");

    // The cursor stands on "Resume Game"; "Replays..." is two lines after it, below
    // "Network game..." atop the right-hand column.
    ASSERT_TRUE(screen.tapUntil("Down", [&] { return screen.waitText(775, 280, 12, 8, 1000); })) << said();
    ASSERT_TRUE(screen.waitText(800, 280, 80, 40, 1000)) << "\"Replays...\"" << said();
    display.screenshot().writePpm(shots + "/menu-on-replays.ppm");
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(40, 720, 80, 30, 2000); }))
        << "the list's title" << said();
    ASSERT_TRUE(screen.waitText(40, 660, 150, 40, 2000)) << "the match's date" << said();
    ASSERT_TRUE(screen.waitText(740, 660, 40, 10, 2000)) << "its length" << said();
    // The broken file sorts last (oldest), in red with what is wrong with it.
    Screenshot list = display.screenshot();
    EXPECT_GT(screen.count(list, 40, 638, 600, 15, isProblemRed), 100) << said();
    list.writePpm(shots + "/list.ppm");

    // Return plays it: the bar over the views fills as it goes.
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(20, 754, 150, 30, 2000); }))
        << "\"Left view: player 1\" over the views" << said();
    Screenshot start = display.screenshot();
    start.writePpm(shots + "/watch-start.ppm");
    ASSERT_TRUE(screen.waitBar([](int n) { return n > 50; }, 10000)) << "playing on" << said();

    // End jumps to the last tick; 0 back to the start (and it plays on from there); 5 to
    // the middle.
    ASSERT_TRUE(screen.tapUntil("End", [&] { return screen.waitBar([](int n) { return n > 900; }, 1500); }))
        << said();
    Screenshot end = display.screenshot();
    end.writePpm(shots + "/watch-end.ppm");
    ASSERT_TRUE(screen.tapUntil("0", [&] { return screen.waitBar([](int n) { return n < 300; }, 1500); }))
        << said();
    ASSERT_TRUE(screen.tapUntil("space", [&] {
        int a = screen.barFill();
        pause(300);
        return screen.barFill() == a;
    })) << "paused" << said();
    ASSERT_TRUE(screen.tapUntil("5", [&] { return screen.waitBar([](int n) { return n > 400 && n < 560; }, 1500); }))
        << said();
    display.screenshot().writePpm(shots + "/watch-middle.ppm");

    // The worms moved between the start and the end: the views differ.
    for (int view : {16, 520})
        EXPECT_GT(differingPixels(start, end, screen.sx(view), screen.sy(128, 560), 488, 560), 300)
            << "view at " << view << said();

    // Z lets the left view follow another player: its label changes.
    Screenshot before = display.screenshot();
    screen.tap("z");
    pause(300);
    EXPECT_GT(differingPixels(before, display.screenshot(), screen.sx(20), screen.sy(754, 15), 200, 15), 10) << said();

    // Escape: the list again; Escape: the menu.
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(40, 720, 80, 30, 2000); })) << said();
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(400, 260, 100, 30, 6000); })) << said();

    // The simulator reads the window's recording.
    std::string out = runCommand(folder + "/zerk-sim --replay '" + game.configHome + "/zerk/replays/" + replays[0] + "' 2>&1");
    EXPECT_NE(out.find("replay_ok="), std::string::npos) << out;
    EXPECT_NE(out.find("digest="), std::string::npos) << out;

    display.requestClose(window);
    EXPECT_GE(waitForExit(game, 10000), 0) << said();
}

// (A second Escape in the menu would ask whether to quit: each wait for the menu after one
// is long enough for a slow frame.)
// Plays three short matches in the window, drawn every frame, every fourth (F3 held) and
// slowed down (F2 held), and checks each one's replay headless. With fight, player 2 shoots.
void playAndCheckHeadless(bool fight) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    Program game = startProgram(folder + "/zerk", folder);
    unsigned long question = display.waitForWindow("Start FullScreen?", 20000);
    ASSERT_NE(question, 0u);
    display.pressKey(question, "Escape");
    unsigned long window = display.waitForWindow("Zerk!", 20000);
    ASSERT_NE(window, 0u);
    Screen screen{display, window, display.waitForSize(window, 1024, 768, 10000)};
    ASSERT_TRUE(screen.waitText(400, 60, 100, 30, 30000));

    const char* const ways[] = {"", "F3", "F2"};
    for (const char* held : ways) {
        std::string dir = game.configHome + "/zerk/replays";
        runCommand("rm -f '" + dir + "'/*.zrp");
        // New Game: the humans come into the level on their own after a few seconds.
        ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(25, 73, 60, 30, 30000); })) << held;
        // The held key goes up again after a moment: fast forward would otherwise run out
        // the match's 30 seconds.
        if (*held) display.keyDown(window, held);
        display.keyDown(window, "d");  // player 1 walks right
        display.keyDown(window, "Left");  // player 2 walks left
        pause(600);
        if (*held) display.keyUp(window, held);
        pause(600);
        display.keyUp(window, "d");
        screen.tap("w");  // player 1 aims up
        screen.tap("Delete");  // player 2 jumps
        if (fight) screen.tap("End");  // player 2 fires
        display.keyDown(window, "Insert");  // player 2's rope
        pause(800);
        display.keyUp(window, "Insert");
        display.keyUp(window, "Left");
        ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(400, 260, 100, 30, 6000); })) << held;
        std::vector<std::string> replays = filesIn(dir);
        ASSERT_EQ(replays.size(), 1u) << held;
        std::string out = runCommand(folder + "/zerk-sim --replay '" + dir + "/" + replays[0] + "' 2>&1");
        EXPECT_NE(out.find("replay_ok=1"), std::string::npos) << (*held ? held : "drawn every frame") << "\n" << out;
        // A match still running (the cursor on "Resume Game") is ended with "End Current
        // Game", the line above; one whose time ran out (fast forward gets there) came
        // back through the scores, the cursor on "New Game". Either way the line then says
        // "New Game" and the next Return starts anew.
        if (screen.waitText(375, 40, 12, 8, 1000)) {
            bool onEnd = screen.tapUntil("Up", [&] { return screen.waitText(375, 60, 12, 8, 1000); });
            if (!onEnd) display.screenshot().writePpm(::testing::TempDir() + "zerk-replays-window-failure.ppm");
            ASSERT_TRUE(onEnd) << held;
            ASSERT_TRUE(screen.tapUntil("Return", [&] {
                for (int waited = 0; waited < 1000; waited += 50) {
                    if (screen.count(display.screenshot(), 500, 60, 60, 15, isBrightText) == 0) return true;
                    pause(50);
                }
                return false;
            })) << "End Current Game, " << held;
        }
        ASSERT_TRUE(screen.waitText(375, 60, 12, 8, 1000)) << "on New Game, " << held;
    }
    display.requestClose(window);
    waitForExit(game, 10000);
}

TEST(Replays, TheWindowsMatchReplaysHeadlessToTheSameDigest) { playAndCheckHeadless(false); }

// Shots and explosions in view: the picture shakes and flickers from a generator of its
// own, so the match does not notice.
TEST(Replays, AFightInTheWindowReplaysHeadlessToTheSameDigest) { playAndCheckHeadless(true); }

}  // namespace
}  // namespace zerk_test
