// The frame: which screen runs, the step and draw dispatchers, and the few services of
// the window that screens use (pumping one message while they wait for a key).
#pragma once
#include <cstdint>

namespace zerk {

extern int32_t GameState;          // 2 start-up, 3 map loading, 4 setup, 5 score board, 6 match, 7 results
extern int32_t previousGameState;
extern int32_t frameCounter;
extern int32_t framesPerSecond;
extern int32_t lastFrameTime;

void stepFrame();
void drawFrame();
void resultsStep();

// Services the platform layer provides; in tests and tools they do nothing.
struct PlatformServices {
    void (*pumpOneMessage)() = nullptr;  // removes and handles one waiting event
    uint32_t (*clockMs)() = nullptr;     // process clock in milliseconds
    void (*sleepMs)(uint32_t) = nullptr;
};
extern PlatformServices platformServices;

void pumpOneMessage();
uint32_t processClockMs();
void sleepMs(uint32_t ms);

}  // namespace zerk
