// The window and the loading screen drawn for real by the GL implementation, in this
// process, on a private display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include "platform/platform.h"
#include "match/world.h"
#include "setup/settings.h"
#include <GL/gl.h>

#include <vector>

#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "app/frame_loop.h"
#include "shell/text.h"
#include "support/xvfb.h"

namespace zerk {
namespace {

using zerk_test::Screenshot;
using zerk_test::ScreenPoint;

// "Loading..." at scale 2 with its pen at (415, 384): glyphs 30 units high, so on the
// screen (y downwards, window at the top-left corner) rows 354 to 383.
bool isBright(zerk_test::Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }
int loadingTextPixels(const Screenshot& shot) { return shot.count(415, 354, 300, 30, isBright); }
int brightElsewhere(const Screenshot& shot) {
    return shot.count(0, 0, 1024, 350, isBright) + shot.count(0, 390, 1024, 378, isBright) +
           shot.count(0, 350, 410, 40, isBright);
}

TEST(GameWindow, ShowsLoadingSurvivesFullScreenAndBackAndAsksToClose) {
    zerk_test::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    char here[PATH_MAX];
    std::string previous = getcwd(here, sizeof here) ? here : ".";
    ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
    if (access("pictures/fonts/sizes.txt", R_OK) != 0) GTEST_SKIP() << "the font has not been forged into " ZERK_GAME_DIR;

    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(openGameWindow("Zerk!", 1024, 768, 16, false));
    unsigned long window = display.waitForWindow("Zerk!", 5000);
    ASSERT_NE(window, 0u);
    zerk_test::WindowGeometry g = display.geometry(window);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);

    GameState = 2;
    drawWholeFrame(programWorld);
    EXPECT_TRUE(textRenderer.fontLoaded);
    EXPECT_EQ(textRenderer.textScale, 1.0f);  // reset after every frame
    Screenshot shot = display.waitForPixels(415, 354, 300, 30, isBright, 300, 5000);
    int text = loadingTextPixels(shot);
    EXPECT_GT(text, 300);
    EXPECT_EQ(brightElsewhere(shot), 0);
    if (HasFailure()) shot.writePpm(testing::TempDir() + "loading_screen.ppm");

    // Full screen and back keep the context, so the glyph textures still draw.
    ASSERT_TRUE(setFullscreen(true));
    EXPECT_TRUE(settings.fullscreen);
    // (Without a window manager the window keeps its size on this display.)
    drawWholeFrame(programWorld);
    ASSERT_TRUE(setFullscreen(false));
    EXPECT_FALSE(settings.fullscreen);
    g = display.waitForSize(window, 1024, 768, 5000);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    drawWholeFrame(programWorld);
    shot = display.waitForPixels(415, 354, 300, 30, isBright, text, 5000);
    EXPECT_EQ(loadingTextPixels(shot), text);

    // The close button's request arrives as the quit message with code 0.
    ASSERT_TRUE(display.requestClose(window));
    Pumped p = Pumped::Nothing;
    for (int i = 0; i < 250 && p != Pumped::Quit; ++i) {
        p = pumpMessage();
        if (p == Pumped::Nothing) usleep(20000);
    }
    EXPECT_EQ(p, Pumped::Quit);
    EXPECT_EQ(quitCode, 0);

    closeGameWindow();
    stopPlatform();
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

// Pumps the window's events until the condition holds or about five seconds have passed.
template <typename Condition>
bool pumpUntil(Condition condition) {
    for (int i = 0; i < 250; ++i) {
        while (pumpMessage() == Pumped::Handled) {
        }
        if (condition()) return true;
        usleep(20000);
    }
    return false;
}

TEST(GameWindow, RealKeysReachKeyStateAndFocusLossReleasesThem) {
    zerk_test::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(openGameWindow("Zerk!", 1024, 768, 16, false));
    unsigned long window = display.waitForWindow("Zerk!", 5000);
    ASSERT_NE(window, 0u);
    clearAllKeys();

    ASSERT_TRUE(display.keyDown(window, "a"));
    EXPECT_TRUE(pumpUntil([] { return isKeyDown(0x41); }));
    ASSERT_TRUE(display.keyDown(window, "Left"));
    EXPECT_TRUE(pumpUntil([] { return isKeyDown(0x25); }));
    ASSERT_TRUE(display.keyUp(window, "a"));
    EXPECT_TRUE(pumpUntil([] { return !isKeyDown(0x41); }));
    EXPECT_TRUE(isKeyDown(0x25));

    // Held keys are let go when the window loses the keyboard.
    display.focus(display.rootWindow());
    EXPECT_TRUE(pumpUntil([] { return !isKeyDown(0x25); }));
    display.keyUp(0, "Left");

    // Alt with a key and F10 are the system's, not the game's.
    ASSERT_TRUE(display.pressKey(window, "alt+x"));
    ASSERT_TRUE(display.pressKey(window, "F10"));
    ASSERT_TRUE(display.keyDown(window, "F3"));
    EXPECT_TRUE(pumpUntil([] { return isKeyDown(0x72); }));
    int held = 0;
    for (int c = 0; c < 256; ++c) held += isKeyDown(uint8_t(c));
    EXPECT_EQ(held, 1);
    display.keyUp(window, "F3");

    closeGameWindow();
    stopPlatform();
}

// A key sent as one tap (down and up at once) reaches the frame that follows the events,
// whether the two arrive in one round or in two.
TEST(GameWindow, ARealTapIsSeenByAFrame) {
    zerk_test::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(openGameWindow("Zerk!", 1024, 768, 16, false));
    unsigned long window = display.waitForWindow("Zerk!", 5000);
    ASSERT_NE(window, 0u);
    clearAllKeys();

    for (const char* key : {"space", "Down", "Return"}) {
        ASSERT_TRUE(display.pressKey(window, key));
        bool seen = false;
        for (int i = 0; i < 250 && !seen; ++i) {
            while (pumpMessage() == Pumped::Handled) {
            }
            for (int c = 0; c < 256; ++c) seen = seen || isKeyDown(uint8_t(c));
            if (!seen) usleep(20000);
        }
        EXPECT_TRUE(seen) << key;
        EXPECT_TRUE(pumpUntil([] {
            for (int c = 0; c < 256; ++c)
                if (isKeyDown(uint8_t(c))) return false;
            return true;
        })) << key;
    }

    closeGameWindow();
    stopPlatform();
}

// The first white and the last white pixel of a screen row or column (-1 when none).
struct Span {
    int first = -1, last = -1;
};
Span whiteSpan(const Screenshot& shot, int fixed, int length, bool alongRow) {
    Span s;
    for (int i = 0; i < length; ++i) {
        zerk_test::Rgb c = alongRow ? shot.at(i, fixed) : shot.at(fixed, i);
        if (!zerk_test::isWhite(c)) continue;
        if (s.first < 0) s.first = i;
        s.last = i;
    }
    return s;
}

// A window resized to another shape shows the whole picture centred in it with its 4:3
// shape, black bars beside or above and below, and text where the harness expects it.
TEST(GameWindow, AResizedWindowShowsThePictureCentredWithBars) {
    zerk_test::VirtualDisplay display(1600, 1200);
    ASSERT_TRUE(display.ok()) << display.error;
    char here[PATH_MAX];
    std::string previous = getcwd(here, sizeof here) ? here : ".";
    ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
    if (access("pictures/fonts/sizes.txt", R_OK) != 0) GTEST_SKIP() << "the font has not been forged into " ZERK_GAME_DIR;
    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(openGameWindow("Zerk!", 1024, 768, 16, false));
    unsigned long window = display.waitForWindow("Zerk!", 5000);
    ASSERT_NE(window, 0u);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);

    struct Case {
        int width, height;
        int left, top, pictureWidth, pictureHeight;  // where the picture must be, in the window
    };
    const Case cases[] = {
        {1280, 600, 240, 0, 800, 600},     // wider: bars left and right
        {800, 900, 0, 150, 800, 600},      // taller: bars above and below
        {1600, 1200, 0, 0, 1600, 1200},    // the same shape, larger: no bars
        {1023, 767, 0, 0, 1022, 767},      // odd sizes round down, never past the window
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(sdlWindow, c.width, c.height);
        zerk_test::WindowGeometry g = display.waitForSize(window, c.width, c.height, 5000);
        ASSERT_EQ(g.width, c.width);
        // The size-change event reaches the view.
        EXPECT_TRUE(pumpUntil([&] {
            GLint view[4];
            glGetIntegerv(GL_VIEWPORT, view);
            return view[2] == c.pictureWidth && view[3] == c.pictureHeight;
        })) << c.width << "x" << c.height;
        // The whole picture in white, drawn as every screen draws, in game units. (The
        // GL's buffers take the new size at a swap, so only the second frame shows it.)
        for (int frame = 0; frame < 2; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_TEXTURE_2D);
            glColor3f(1, 1, 1);
            glBegin(GL_QUADS);
            glVertex2f(0, 0);
            glVertex2f(1024, 0);
            glVertex2f(1024, 768);
            glVertex2f(0, 768);
            glEnd();
            glEnable(GL_TEXTURE_2D);
            SDL_GL_SwapWindow(sdlWindow);
        }
        Screenshot shot = display.waitForPixels(g.x, g.y, c.width, c.height, zerk_test::isWhite,
                                                c.pictureWidth * c.pictureHeight - 4000, 5000);
        Span row = whiteSpan(shot, g.y + c.height / 2, 1600, true);
        Span column = whiteSpan(shot, g.x + c.width / 2, 1200, false);
        EXPECT_EQ(row.first, g.x + c.left) << c.width << "x" << c.height;
        EXPECT_EQ(row.last - row.first + 1, c.pictureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(column.first, g.y + c.top) << c.width << "x" << c.height;
        EXPECT_EQ(column.last - column.first + 1, c.pictureHeight) << c.width << "x" << c.height;
        EXPECT_EQ(shot.count(g.x, g.y, c.width, c.height, zerk_test::isWhite), c.pictureWidth * c.pictureHeight);

        // The loading screen's text lands where the game's units say.
        GameState = 2;
        drawWholeFrame(programWorld);
        ScreenPoint at = zerk_test::toScreen(g, 415, 414);
        shot = display.waitForPixels(at.x, at.y, 300, 30, isBright, 200, 5000);
        int inside = zerk_test::countInGameRect(shot, g, 410, 380, 720, 418, isBright);
        EXPECT_GT(inside, 200) << c.width << "x" << c.height;
        EXPECT_EQ(shot.count(g.x, g.y, c.width, c.height, isBright), inside) << c.width << "x" << c.height;
        if (HasFailure()) shot.writePpm(testing::TempDir() + "letterbox.ppm");
    }

    closeGameWindow();
    stopPlatform();
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

// Craters upload blocks of any width: rows of three-byte texels must not be taken as
// padded to four bytes.
TEST(GameWindow, TexelBlocksOfAnyWidthLandWhereTheyBelong) {
    zerk_test::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(openGameWindow("Zerk!", 1024, 768, 16, false));

    std::vector<uint8_t> black(8 * 8 * 3, 0);
    uint32_t texture = 0;
    uploadTexture(texture, 8, 8, 3, black.data());
    ASSERT_NE(texture, 0u);
    std::vector<uint8_t> block;  // 3 x 2 texels, each (10 x + 1, 20 y + 2, 7)
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) block.insert(block.end(), {uint8_t(10 * x + 1), uint8_t(20 * y + 2), 7});
    uploadTextureRegion(texture, 1, 5, 3, 2, 3, block.data());

    std::vector<uint8_t> back(8 * 8 * 3, 99);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x < 4 && y >= 5 && y < 7;
            const uint8_t* t = &back[size_t(y * 8 + x) * 3];
            std::vector<uint8_t> want = inside ? std::vector<uint8_t>{uint8_t(10 * (x - 1) + 1), uint8_t(20 * (y - 5) + 2), 7}
                                               : std::vector<uint8_t>{0, 0, 0};
            EXPECT_EQ(std::vector<uint8_t>(t, t + 3), want) << "texel " << x << ", " << y;
        }

    closeGameWindow();
    stopPlatform();
}

}  // namespace
}  // namespace zerk
