#include "shell/main_loop.h"

#include <GL/gl.h>

#include <fstream>

#include "match/match.h"
#include "match/world.h"
#include "setup/settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/view.h"

namespace zerk {

int32_t GameState = ScreenStartUp;
int32_t previousGameState = 0;
int32_t frameCounter = 0;
int32_t framesPerSecond = 0;
int32_t lastFrameTime = 0;
PlatformServices platformServices;
bool resultsReturnSeen = false;
bool resultsEscapeArmed = false;

// Created by the first step and never written: an empty "replay" file is part of what a
// run leaves in its folder.
static std::ofstream replayFile;
static bool replayOpened = false;

static void clearScreen() {
    if (renderContextReady()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void stepFrame() {
    if (!replayOpened) {
        replayOpened = true;
        replayFile.open(replayPath, std::ios::binary | std::ios::trunc);
    }
    if (GameState != previousGameState) clearScreen();
    switch (GameState) {
    case ScreenStartUp:
        runStartup();
        setupMenuStep();
        break;
    case ScreenMapLoading: loadMap(mapListFile, ScreenMatch); break;
    case ScreenSetupMenu: setupMenuStep(); break;
    case ScreenScoreBoard: stepScoreBoard(); break;
    case ScreenMatch: stepBound(readTickInput(KeyState)); break;
    case ScreenResults: resultsStep(); break;
    default: break;
    }
    previousGameState = GameState;
}

void drawFrame() {
    frameCounter += 1;
    if (!textRenderer.fontLoaded) loadFont(gameCharset);
    switch (GameState) {
    case ScreenStartUp:
    case ScreenMapLoading: drawLoadingScreen(); break;
    case ScreenSetupMenu: drawSetupMenu(); break;
    case ScreenScoreBoard: drawScoreBoard(); break;
    case ScreenMatch: drawGameView(); break;
    case ScreenResults: drawResults(); break;
    default: break;
    }
    textRenderer.textScale = 1.0f;
}

void resultsStep() {
    setupCursor = 24;
    bool returnDown = isKeyDown(KeyReturn);
    bool escapeDown = isKeyDown(KeyEscape);
    if (returnDown) resultsReturnSeen = true;
    if (!returnDown && !escapeDown)
        resultsEscapeArmed = true;
    else if (!resultsEscapeArmed)
        return;

    if (resultsReturnSeen && !isKeyDown(KeyReturn)) {
        GameState = ScreenSetupMenu;
        resultsReturnSeen = resultsEscapeArmed = false;
    }
    if (isKeyDown(KeyEscape)) {
        GameState = ScreenSetupMenu;
        resultsReturnSeen = resultsEscapeArmed = false;
        // The setup menu must not see this Escape as a press of its own.
        while (isKeyDown(KeyEscape) && platformServices.pumpOneMessage) pumpOneMessage();
    }
}

void initRenderState() {
    if (!renderContextReady()) return;
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Texel blocks arrive packed, three bytes a texel, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    resizeView(1024, 768);
}

// The picture keeps its 4:3 shape in a window of any shape: it fills the window's width or
// its height and is centred, and the rest stays black (the clear colour; clearing is not
// bound by the viewport). Drawing goes straight to the window's pixels, so a large window
// or a full-screen desktop gets sharp lines and text, not a stretched small picture.
ViewRect letterbox(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {0, 0, 1024, 768};
    if (int64_t(width) * 3 > int64_t(height) * 4) {
        int32_t w = int32_t(int64_t(height) * 4 / 3);
        return {(width - w) / 2, 0, w, height};
    }
    int32_t h = int32_t(int64_t(width) * 3 / 4);
    return {0, (height - h) / 2, width, h};
}

bool drawingAtNativeSize = true;

void resizeView(int32_t width, int32_t height) {
    if (!renderContextReady()) return;
    ViewRect r = letterbox(width, height);
    drawingAtNativeSize = r.width == 1024 && r.height == 768;
    glViewport(r.x, r.y, r.width, r.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1024.0, 0.0, 768.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawWholeFrame() {
    clearScreen();
    if (renderContextReady()) glLoadIdentity();
    drawFrame();
    if (platformServices.swapBuffers) platformServices.swapBuffers();
}

int32_t pacingSleep(int32_t lastFrame, int32_t now, int32_t gameSpeed, bool fastForward) {
    int32_t wait = lastFrame + (10 - gameSpeed) * 3 - now;
    return wait > 2 && !fastForward ? wait : 0;
}

int32_t nextFramesPerSecond(int32_t previous, int32_t frameMs) {
    float period = float(frameMs) + 1.5f;
    float rate = 1000.0f / period;
    float average = (rate + float(previous)) * 0.5f;
    return int32_t(average);
}

bool frameSkipsDrawing() { return isKeyDown(KeyF3) && GameState == ScreenMatch && matchTick % 4 != 0; }

bool runFrame() {
    if (!frameSkipsDrawing()) drawWholeFrame();

    if (isKeyDown(KeyF8)) {
        setKey(KeyF8, false);
        settings.fullscreen = !settings.fullscreen;
        if (platformServices.setFullscreen && !platformServices.setFullscreen(settings.fullscreen)) return false;
        if (renderContextReady()) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    stepFrame();

    int32_t wait = pacingSleep(lastFrameTime, int32_t(processClockMs()), settings.gameSpeed, isKeyDown(KeyF3));
    if (wait > 0) sleepMs(uint32_t(wait));
    if (isKeyDown(KeyF2)) sleepMs(30);

    int32_t now = int32_t(processClockMs());
    framesPerSecond = nextFramesPerSecond(framesPerSecond, now - lastFrameTime);
    lastFrameTime = now;
    return true;
}

void pumpOneMessage() {
    if (platformServices.pumpOneMessage) platformServices.pumpOneMessage();
}
uint32_t processClockMs() { return platformServices.clockMs ? platformServices.clockMs() : 0; }
void sleepMs(uint32_t ms) {
    if (platformServices.sleepMs) platformServices.sleepMs(ms);
}

}  // namespace zerk
