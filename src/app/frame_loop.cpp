/*
 * Runs the game one frame at a time. Drawing and stepping both choose their work by the world's
 * gameState, so code changes the screen by writing that field and the other dispatcher follows. A
 * frame is drawn before it is stepped, so the picture shows what the previous step left. The clock
 * value in lastFrameTime links the frames: pacing measures from it, and the end of each frame
 * renews it.
 */
#include "app/startup.h"
#include "app/frame_loop.h"

#include <GL/gl.h>

#include "match/match.h"
#include "match/world.h"
#include "setup/map_choice.h"
#include "setup/net_game.h"
#include "setup/replays.h"
#include "setup/settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/view.h"

namespace zerk {

// Set while Return is down on the results screen; leaving then waits for the release.
bool resultsReturnSeen = false;
// Set by the first step that finds both Return and Escape up. Until then resultsStep returns
// early, so a key still held from the previous screen does not leave at once.
bool resultsEscapeArmed = false;

// Created by the first step and never written: an empty "replay" file is part of what a
// run leaves in its folder.
static bool replayOpened = false;

static void clearScreen() {
    if (renderContextReady()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void stepFrame(World& world) {
    if (!replayOpened) {
        replayOpened = true;
        createReplayFile();
    }
    if (world.gameState != previousGameState) clearScreen();
    switch (world.gameState) {
    case ScreenStartUp:
        // Start-up ends with the state on the setup menu, so that screen gets its first step in
        // the same frame.
        runStartup(world);
        setupMenuStep();
        break;
    case ScreenMapLoading: openMap(world, chosenMapList(), ScreenMatch); break;
    case ScreenSetupMenu: setupMenuStep(); break;
    case ScreenScoreBoard: stepScoreBoard(); break;
    case ScreenMatch: recordMatchTick(); break;
    case ScreenResults: resultsStep(world); break;
    case ScreenReplayList: stepReplayList(); break;
    case ScreenReplayWatch: stepReplayWatch(); break;
    case ScreenNetwork: stepNetworkScreen(); break;
    case ScreenLobby: stepLobby(); break;
    case ScreenNetMatch: stepNetMatch(); break;
    case ScreenNetResults: stepNetResults(); break;
    default: break;
    }
    previousGameState = world.gameState;
}

void drawFrame(const World& world) {
    // Counts drawn frames, not steps: a frame that F3 skips does not reach this.
    frameCounter += 1;
    if (!textRenderer.fontLoaded) loadFont(gameCharset);
    switch (world.gameState) {
    case ScreenStartUp:
    case ScreenMapLoading: drawLoadingScreen(); break;
    case ScreenSetupMenu: drawSetupMenu(); break;
    case ScreenScoreBoard: drawScoreBoard(world); break;
    case ScreenMatch: drawGameView(world); break;
    case ScreenResults: drawResults(world); break;
    case ScreenReplayList: drawReplayList(); break;
    case ScreenReplayWatch: drawReplayWatch(); break;
    case ScreenNetwork: drawNetworkScreen(); break;
    case ScreenLobby: drawLobby(); break;
    case ScreenNetMatch: drawNetMatch(); break;
    case ScreenNetResults: drawNetResults(); break;
    default: break;
    }
    // A screen may leave another text scale behind; the next one drawn starts from 1 again.
    textRenderer.textScale = 1.0f;
}

void resultsStep(World& world) {
    // Whatever brought the scores up, the way back lands where the next Return is safe:
    // on "Resume Game" while the match goes on, on "New Game" once it is over.
    setupCursor = world.matchRunning && world.settings.resumable ? setupResumeLine : setupNewGameLine;
    bool returnDown = isKeyDown(KeyReturn);
    bool escapeDown = isKeyDown(KeyEscape);
    if (returnDown) resultsReturnSeen = true;
    if (!returnDown && !escapeDown)
        resultsEscapeArmed = true;
    else if (!resultsEscapeArmed)
        return;

    // A Return held since before this screen counts too: the step that sees it released arms the
    // screen and leaves in one go. Clearing both flags makes the next visit wait afresh.
    if (resultsReturnSeen && !isKeyDown(KeyReturn)) {
        world.gameState = ScreenSetupMenu;
        resultsReturnSeen = resultsEscapeArmed = false;
    }
    if (isKeyDown(KeyEscape)) {
        world.gameState = ScreenSetupMenu;
        resultsReturnSeen = resultsEscapeArmed = false;
        // The setup menu must not see this Escape as a press of its own.
        while (isKeyDown(KeyEscape) && platformServices.pumpOneMessage) pumpOneMessage();
    }
}

void drawWholeFrame(const World& world) {
    clearScreen();
    // Resets the current matrix, so that transforms from the last frame do not pile up.
    if (renderContextReady()) glLoadIdentity();
    drawFrame(world);
    if (platformServices.swapBuffers) platformServices.swapBuffers();
}

// Only the picture is skipped; the step still runs. With F3 held, ticks 5, 6 and 7 pass unseen and
// tick 8 is drawn.
bool frameSkipsDrawing(const World& world) {
    return isKeyDown(KeyF3) && world.gameState == ScreenMatch && world.matchTick % 4 != 0;
}

bool runFrame(World& world) {
    if (!frameSkipsDrawing(world)) drawWholeFrame(world);

    if (isKeyDown(KeyF8)) {
        // Marks the key as up, so that one press does not toggle again on the next frame.
        setKey(KeyF8, false);
        world.settings.fullscreen = !world.settings.fullscreen;
        if (platformServices.setFullscreen && !platformServices.setFullscreen(world.settings.fullscreen)) return false;
        // Blending belongs to the GL context, and a context made anew by the switch would start
        // with the default function.
        if (renderContextReady()) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    stepFrame(world);

    int32_t wait = pacingSleep(lastFrameTime, int32_t(processClockMs()), world.settings.gameSpeed, isKeyDown(KeyF3));
    if (wait > 0) sleepMs(uint32_t(wait));
    if (isKeyDown(KeyF2)) sleepMs(30);

    // The clock is read again after the sleeps, so the frame rate includes them, and the next
    // pacing does not make up for the 30 ms that F2 adds.
    int32_t now = int32_t(processClockMs());
    framesPerSecond = nextFramesPerSecond(framesPerSecond, now - lastFrameTime);
    lastFrameTime = now;
    return true;
}

}  // namespace zerk
