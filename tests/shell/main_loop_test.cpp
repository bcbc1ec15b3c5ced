#include "shell/main_loop.h"
#include "app/frame_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "match/match.h"
#include "match/world.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/scratch_folder.h"
#include "shell/text.h"

namespace zerk {
namespace {

TEST(FramePacing, SleepsTheRestOfThePeriod) {
    struct Case { int32_t last, now, speed; bool f3; int32_t sleep; };
    const Case cases[] = {
        {1000, 1000, 5, false, 15},  // the default period
        {1000, 1000, 8, false, 6},
        {1000, 1000, 1, false, 27},
        {1000, 1012, 5, false, 3},
        {1000, 1013, 5, false, 0},  // 2 ms or less is not worth a sleep
        {1000, 1040, 5, false, 0},  // the frame took longer than its period
        {1000, 1000, 5, true, 0},   // fast forward never sleeps
        {1000, 1000, 10, false, 0},
        {1000, 1000, 12, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pacingSleep(c.last, c.now, c.speed, c.f3), c.sleep) << c.now - c.last << " ms, speed " << c.speed;
}

TEST(FramePacing, FrameRateIsARunningAverage) {
    struct Case { int32_t previous, frameMs, next; };
    const Case cases[] = {
        {0, 15, 30},    // (1000 / 16.5 + 0) / 2 = 30.3
        {60, 15, 60},   // 60.6 and 60 average to 60.3
        {30, 15, 45},
        {60, 0, 363},   // 666.7 + 60 halved
        {100, 1000, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(nextFramesPerSecond(c.previous, c.frameMs), c.next) << c.previous << ", " << c.frameMs;
}

// A clock and a sleep the test controls, and counters for what the loop asked of the window.
struct FakeWindow {
    static inline uint32_t clock = 0;
    static inline std::vector<uint32_t> sleeps;
    static inline int swaps = 0, toggles = 0;
    static inline bool toggleWorks = true;
    static uint32_t now() { return clock; }
    static void sleep(uint32_t ms) {
        sleeps.push_back(ms);
        clock += ms;
    }
    static void swap() { ++swaps; }
    static bool setFullscreen(bool) {
        ++toggles;
        return toggleWorks;
    }
};

class FrameLoop : public testing::Test {
protected:
    PlatformServices saved;
    GameSettings savedSettings;
    int32_t savedState = 0;
    ScratchFolder scratch{"frames"};  // where the first step leaves its "replay" file
    std::string previousFolder;
    void SetUp() override {
        char here[4096];
        previousFolder = getcwd(here, sizeof here) ? here : ".";
        ASSERT_EQ(chdir(scratch.path.c_str()), 0);
        saved = platformServices;
        savedSettings = settings;
        savedState = GameState;
        platformServices.clockMs = FakeWindow::now;
        platformServices.sleepMs = FakeWindow::sleep;
        platformServices.swapBuffers = FakeWindow::swap;
        platformServices.setFullscreen = FakeWindow::setFullscreen;
        FakeWindow::clock = 5000;
        FakeWindow::sleeps.clear();
        FakeWindow::swaps = FakeWindow::toggles = 0;
        FakeWindow::toggleWorks = true;
        lastFrameTime = 5000;
        settings.gameSpeed = 5;
        settings.fullscreen = false;
        textRenderer.fontLoaded = true;  // no font pictures here
        GameState = previousGameState = 99;  // a screen that draws and steps nothing
        clearAllKeys();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        platformServices = saved;
        settings = savedSettings;
        GameState = previousGameState = savedState;
        clearAllKeys();
    }
};

TEST_F(FrameLoop, OneFrameDrawsStepsAndSleeps) {
    int32_t frames = frameCounter;
    ASSERT_TRUE(runFrame(programWorld));
    EXPECT_EQ(FakeWindow::swaps, 1);
    EXPECT_EQ(frameCounter, frames + 1);
    EXPECT_EQ(FakeWindow::sleeps, std::vector<uint32_t>{15});
    EXPECT_EQ(lastFrameTime, 5015);

    setKey(KeyF2, true);  // slow motion: 30 ms more
    ASSERT_TRUE(runFrame(programWorld));
    EXPECT_EQ(FakeWindow::sleeps, (std::vector<uint32_t>{15, 15, 30}));
    EXPECT_EQ(lastFrameTime, 5060);
}

TEST_F(FrameLoop, F8TogglesOncePerPress) {
    setKey(KeyF8, true);
    ASSERT_TRUE(runFrame(programWorld));
    EXPECT_EQ(FakeWindow::toggles, 1);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FALSE(isKeyDown(KeyF8));
    ASSERT_TRUE(runFrame(programWorld));  // the key is still held, but its bit was taken
    EXPECT_EQ(FakeWindow::toggles, 1);

    setKey(KeyF8, true);
    FakeWindow::toggleWorks = false;  // the user chose to end the program
    EXPECT_FALSE(runFrame(programWorld));
}

TEST(FrameLoopDrawing, FastForwardShowsEveryFourthMatchTick) {
    struct Case { int32_t state, tick; bool f3, drawn; };
    const Case cases[] = {
        {6, 5, true, false}, {6, 8, true, true}, {6, 5, false, true}, {4, 5, true, true}, {7, 3, true, true},
    };
    int32_t savedState = GameState, savedTick = matchTick;
    for (const Case& c : cases) {
        GameState = c.state;
        matchTick = c.tick;
        setKey(KeyF3, c.f3);
        EXPECT_EQ(!frameSkipsDrawing(programWorld), c.drawn) << "state " << c.state << " tick " << c.tick;
    }
    GameState = savedState;
    matchTick = savedTick;
    clearAllKeys();
}

// Return leaves on its release, Escape on its press, and neither before Escape has been
// seen up once (the Escape that ended the match must not also leave the results).
TEST(ResultsStep, WaitsForEscapeUpThenLeaves) {
    struct Press { bool ret, esc; int32_t stateAfter; };
    struct Case { const char* name; std::vector<Press> presses; };
    const Case cases[] = {
        {"escape still held from the match", {{false, true, 7}, {false, true, 7}, {false, false, 7}, {false, true, 4}}},
        {"return leaves on release", {{false, false, 7}, {true, false, 7}, {true, false, 7}, {false, false, 4}}},
        {"return held from before", {{true, false, 7}, {false, false, 4}}},
        {"nothing pressed", {{false, false, 7}, {false, false, 7}}},
    };
    int32_t savedState = GameState;
    bool savedRunning = matchRunning;
    matchRunning = false;  // an ended match: the menu comes back on "New Game"
    for (const Case& c : cases) {
        resultsReturnSeen = resultsEscapeArmed = false;
        GameState = 7;
        for (const Press& p : c.presses) {
            setupCursor = 3;
            setKey(KeyReturn, p.ret);
            setKey(KeyEscape, p.esc);
            resultsStep(programWorld);
            EXPECT_EQ(GameState, p.stateAfter) << c.name;
            EXPECT_EQ(setupCursor, setupNewGameLine) << c.name;
        }
        if (GameState == 4) {
            EXPECT_FALSE(resultsReturnSeen || resultsEscapeArmed) << c.name;
        }
    }
    GameState = savedState;
    matchRunning = savedRunning;
    clearAllKeys();
}

// The way back from the scores lands where a second Return does no harm: a paused match
// (an "Unlimited" one after Escape) is resumed, never ended.
TEST(ResultsStep, LeavesTheCursorOnResumeWhileTheMatchGoesOn) {
    struct Case { bool running, resumable; int32_t line; };
    const Case cases[] = {
        {true, true, setupResumeLine},
        {false, true, setupNewGameLine},   // the match was ended from the menu
        {false, false, setupNewGameLine},  // the match is over
    };
    GameSettings saved = settings;
    bool savedRunning = matchRunning;
    for (const Case& c : cases) {
        matchRunning = c.running;
        settings.resumable = c.resumable;
        GameState = 7;
        resultsStep(programWorld);
        EXPECT_EQ(setupCursor, c.line) << c.running << c.resumable;
    }
    settings = saved;
    matchRunning = savedRunning;
    GameState = 4;
}

// Runs first (death tests do), in a child process whose first step is this one.
TEST(MainLoopDeathTest, FirstStepEmptiesTheReplayFile) {
    ScratchFolder scratch("replay");
    const std::string folder = scratch.path;
    std::ofstream(folder + "/replay") << "an old replay";
    EXPECT_EXIT(
        {
            if (chdir(folder.c_str()) != 0) std::exit(2);
            GameState = previousGameState = 99;
            stepFrame(programWorld);
            std::ifstream replay("replay", std::ios::binary | std::ios::ate);
            std::exit(replay && replay.tellg() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zerk
