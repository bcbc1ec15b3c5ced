// What every screen shares about the frame: which screen runs, the frame counters, the
// projection, the pacing rules, and the few services of the window that screens use
// (pumping one message while they wait for a key). The loop itself is the program's own
// (app/frame_loop.h).
#pragma once
#include <cstdint>

namespace zerk {

// The screens, numbered as the program has always numbered them.
enum ScreenId : int32_t {
    ScreenStartUp = 2, ScreenMapLoading = 3, ScreenSetupMenu = 4, ScreenScoreBoard = 5, ScreenMatch = 6,
    ScreenResults = 7, ScreenReplayList = 8, ScreenReplayWatch = 9, ScreenNetwork = 10, ScreenLobby = 11,
    ScreenNetMatch = 12, ScreenNetResults = 13,
};
extern int32_t& GameState;          // the ScreenId that runs: the program's match's record of it (match/world.cpp)
extern int32_t previousGameState;  // as the last step left it; a change clears the screen
extern int32_t frameCounter;       // frames drawn; animation timers read it
extern int32_t framesPerSecond;    // smoothed estimate shown by the game view
extern int32_t lastFrameTime;      // process clock (ms) at the end of the previous frame

// "Loading..." on black: the screen of the start-up and of a map being read.
void drawLoadingScreen();

// The fixed GL state and the projection: 1024 x 768 units, y upwards, whatever the
// window's size.
void initRenderState();
void resizeView(int32_t width, int32_t height);
// Whether the picture fills exactly 1024 x 768 pixels, one unit to a pixel (resizeView says).
extern bool drawingAtNativeSize;
// Where in a window of that size (pixels, from its bottom-left corner) the picture goes.
struct ViewRect {
    int32_t x, y, width, height;
};
ViewRect letterbox(int32_t width, int32_t height);

// The pacing sleep after a step: (10 - gameSpeed) x 3 ms per frame, none of 2 ms or less
// and none while F3 is held.
int32_t pacingSleep(int32_t lastFrame, int32_t now, int32_t gameSpeed, bool fastForward);
// The running average that halves the weight of the old estimate every frame.
int32_t nextFramesPerSecond(int32_t previous, int32_t frameMs);

// Services the platform layer provides; in tests and tools they do nothing.
struct PlatformServices {
    void (*pumpOneMessage)() = nullptr;  // removes and handles one waiting event
    uint32_t (*clockMs)() = nullptr;     // process clock in milliseconds
    void (*sleepMs)(uint32_t) = nullptr;
    void (*swapBuffers)() = nullptr;
    bool (*setFullscreen)(bool) = nullptr;  // false: the program must end
};
extern PlatformServices platformServices;

void pumpOneMessage();
uint32_t processClockMs();
void sleepMs(uint32_t ms);

}  // namespace zerk
