#include "shell/main_loop.h"

namespace zerk {

int32_t GameState = 2;
int32_t previousGameState = 0;
int32_t frameCounter = 0;
int32_t framesPerSecond = 0;
int32_t lastFrameTime = 0;
PlatformServices platformServices;

void stepFrame() {}
void drawFrame() {}
void resultsStep() {}

void pumpOneMessage() {
    if (platformServices.pumpOneMessage) platformServices.pumpOneMessage();
}
uint32_t processClockMs() { return platformServices.clockMs ? platformServices.clockMs() : 0; }
void sleepMs(uint32_t ms) {
    if (platformServices.sleepMs) platformServices.sleepMs(ms);
}

}  // namespace zerk
