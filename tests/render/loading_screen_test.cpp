// The window and the loading screen drawn for real by the GL implementation, in this
// process, on a private display.
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "support/xvfb.h"

namespace zerk {
namespace {

using zerk_test::Screenshot;

// "Loading..." at scale 2 with its pen at (415, 384): glyphs 30 units high, so on the
// screen (y downwards, window at the top-left corner) rows 354 to 383.
bool isBright(zerk_test::Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }
int loadingTextPixels(const Screenshot& shot) { return shot.count(415, 354, 300, 30, isBright); }
int brightElsewhere(const Screenshot& shot) {
    return shot.count(0, 0, 1024, 350, isBright) + shot.count(0, 390, 1024, 378, isBright) +
           shot.count(0, 350, 410, 40, isBright);
}

TEST(LoadingScreen, ShowsLoadingInWhiteAndSurvivesFullScreenAndBack) {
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
    drawWholeFrame();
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
    drawWholeFrame();
    ASSERT_TRUE(setFullscreen(false));
    EXPECT_FALSE(settings.fullscreen);
    g = display.waitForSize(window, 1024, 768, 5000);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    drawWholeFrame();
    shot = display.waitForPixels(415, 354, 300, 30, isBright, text, 5000);
    EXPECT_EQ(loadingTextPixels(shot), text);

    closeGameWindow();
    stopPlatform();
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

}  // namespace
}  // namespace zerk
