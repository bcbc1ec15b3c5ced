#include "shell/main_loop.h"

#include <GL/gl.h>

#include "shell/gl_bridge.h"

namespace zerk {

int32_t previousGameState = 0;
int32_t frameCounter = 0;
int32_t framesPerSecond = 0;
int32_t lastFrameTime = 0;
PlatformServices platformServices;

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

void pumpOneMessage() {
    if (platformServices.pumpOneMessage) platformServices.pumpOneMessage();
}
uint32_t processClockMs() { return platformServices.clockMs ? platformServices.clockMs() : 0; }
void sleepMs(uint32_t ms) {
    if (platformServices.sleepMs) platformServices.sleepMs(ms);
}

}  // namespace zerk
