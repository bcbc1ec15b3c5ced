/*
 * Draws real frames in one window per test suite and reads the pixels back for the tests to judge.
 * The suite set-up opens the display, platform and window in that order and loads the font and
 * pictures; each test's set-up then puts the shared game globals into a known state. A test paints
 * the level, clears the screen, draws, and samples the back buffer through the helpers. The window
 * and the globals outlive a single test, so whatever a test changes beyond what the set-up resets
 * stays changed for the next one.
 */
#include "render_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "match/match.h"
#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "app/frame_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "view/view.h"
#include "weapons/projectiles.h"
#include "match/world.h"

namespace zerk {

// Non-null from the first set-up attempt, even a failed one, until the suite's tear-down.
static zerk_test::VirtualDisplay* display = nullptr;
bool RenderTest::ready = false;

// Each failing step returns early with `ready` still false, so every test of the suite then stops
// at the assertion in its own set-up.
void RenderTest::SetUpTestSuite() {
    if (display) return;
    display = new zerk_test::VirtualDisplay();
    if (!display->ok()) return;
    // The start-up reads and may write files beside the program: use a scratch copy.
    std::string folder = zerk_test::copyGameFolder(ZERK_GAME_DIR);
    // Relative paths resolve inside the scratch copy from here on, so this precedes the start-up
    // that reads and writes files.
    if (chdir(folder.c_str()) != 0) return;
    if (!startPlatform()) return;
    if (!openGameWindow("Zerk!", 1024, 768, 16, false)) return;
    // As the program starts, one frame of the loading screen loads the font. Of the rest
    // of the start-up only the fixed pictures are needed: the tests paint their own level
    // and need no weapons or characters.
    // (A font loaded in an earlier test's window belongs to a context that is gone.)
    textRenderer.fontLoaded = false;
    GameState = 2;
    drawWholeFrame(programWorld);
    loadEffectFrames();
    loadMiscTextures();
    for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i).worm.index = i;
    ready = true;
}

void RenderTest::TearDownTestSuite() {
    // Taken down in reverse order: the window and platform still need the display they were opened
    // on.
    if (ready) {
        closeGameWindow();
        stopPlatform();
    }
    ready = false;
    delete display;
    display = nullptr;
}

void RenderTest::SetUp() {
    ASSERT_TRUE(ready) << "no window on the virtual display";
    clearAllKeys();
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Worm& w = boundFight.players.at(i).worm;
        // Worms past the second sit out but still get full health and a team, so a test can bring
        // one in by setting `inPlay`.
        w.inPlay = i < 2 ? 1 : 0;
        // The rectangles a respawn gives the two views.
        w.viewTop = 752;
        w.viewBottom = 128;
        // View 0 spans x 16 to 504 and view 1 spans 520 to 1008: each is 488 wide, with 16 units
        // between them.
        w.viewLeft = 504 * i + 16;
        w.viewRight = 8 * (64 * i + (i == 0 ? 1 : 0)) + 496;
        w.health = 100;
        w.x = 100.0f + 100.0f * float(i);
        w.y = 900;
        w.rope.ropeTicks = 0;
        w.burn = 0;
        w.weaponSlot = 0;
        w.invisibleFrames = w.invincibleFrames = 0;
        w.underwaterFrames = 0;
        boundFight.players.at(i).kills = 0;
        boundFight.players.at(i).team = i;
        boundFight.players.at(i).idleFrames = 0;
    }
    freeAllParticles(boundLevel);
    freeAllProjectiles(boundFight);
    freeAllCrates(programWorld);
    boundFight.explosions.resize(0);
    floatingMessages.resize(0);
    matchStarted = false;
    matchRunning = false;
    GameState = 6;
    frameCounter = 3;
    paintLevel(0, 0, 200);
}

void RenderTest::TearDown() { clearAllKeys(); }

// With `stripe` at 0 no column satisfies x < stripe, so the whole level takes the first colour.
void RenderTest::paintLevel(uint8_t r, uint8_t g, uint8_t b, int stripe, uint8_t sr, uint8_t sg, uint8_t sb) {
    TextureImage& t = boundLevel.levelTexture;
    if (!t.pixels || t.width != 1024 || t.height != 1024 || t.channels != 3) t.allocate(1024, 1024, 3);
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            uint8_t* p = t.pixels + (size_t(y) * 1024 + size_t(x)) * 3;
            bool inStripe = x < stripe;
            p[0] = inStripe ? sr : r;
            p[1] = inStripe ? sg : g;
            p[2] = inStripe ? sb : b;
        }
    // Changing the pixels in memory does not alter the texture already uploaded, so they are sent
    // again.
    uploadTexture(levelTextureName, 1024, 1024, 3, t.pixels);
}

void RenderTest::clearScreen() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

Pixel RenderTest::pixel(int x, int y) {
    uint8_t rgb[3] = {0, 0, 0};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

static std::vector<uint8_t> readRegion(int x, int y, int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. At the default alignment of 4, a 115-pixel row of 345 bytes
    // would take 348 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<uint8_t> RenderTest::region(int x, int y, int w, int h) { return readRegion(x, y, w, h); }

int RenderTest::countNear(int x, int y, int w, int h, Pixel c) {
    std::vector<uint8_t> rgb = readRegion(x, y, w, h);
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (near({rgb[i], rgb[i + 1], rgb[i + 2]}, c.r, c.g, c.b, 24)) ++n;
    return n;
}

bool RenderTest::saveFrame(const std::string& path) {
    std::vector<uint8_t> rgb = readRegion(0, 0, 1024, 768);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n1024 768\n255\n");
    // PPM stores the top row first while the read-back starts at the bottom, so rows are written
    // from 767 down to 0.
    for (int y = 767; y >= 0; --y) std::fwrite(rgb.data() + size_t(y) * 1024 * 3, 1, 1024 * 3, f);
    return std::fclose(f) == 0;
}

// All three channels must exceed `level`, so white lettering counts but a pure green (0, 200, 0)
// does not.
int RenderTest::countBrighterThan(int x, int y, int w, int h, int level) {
    std::vector<uint8_t> rgb = readRegion(x, y, w, h);
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] > level && rgb[i + 1] > level && rgb[i + 2] > level) ++n;
    return n;
}

}  // namespace zerk
