// The display harness itself, driven with a plain X client, so that a failing game test
// points at the game and not at the harness.
#include <gtest/gtest.h>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

bool isWhitish(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST(VirtualDisplay, DrivesARealWindow) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    {
        VirtualDisplay second;  // tests beside each other get displays of their own
        ASSERT_TRUE(second.ok()) << second.error;
        EXPECT_NE(second.display, display.display);
    }
    EXPECT_EQ(std::getenv("DISPLAY"), display.display);

    Program message = startProgram("/usr/bin/xmessage", "/", {"-name", "harness", "-geometry", "300x200+40+50", "hello"});
    unsigned long window = display.waitForWindow("harness", 10000);
    ASSERT_NE(window, 0u);
    WindowGeometry g = display.waitForSize(window, 300, 200, 5000);
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.height, 200);
    EXPECT_NEAR(g.x, 40, 2);  // inside the window's border
    EXPECT_NEAR(g.y, 50, 2);

    Screenshot shot = display.waitForPixels(g.x, g.y, g.width, g.height, isWhitish, 1000, 5000);
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 1024);
    EXPECT_GT(shot.count(g.x, g.y, g.width, g.height, isWhitish), 1000);
    EXPECT_EQ(shot.count(0, 0, 30, 30, isNotBlack), 0);  // the empty screen around it

    EXPECT_TRUE(display.requestClose(window));
    EXPECT_EQ(waitForExit(message, 10000), 1);  // the tool's answer to a closed window
    EXPECT_TRUE(display.waitForWindowGone("harness", 5000));

    // A real key press reaches the focused window: Return chooses the default button.
    Program question = startProgram("/usr/bin/xmessage", "/", {"-name", "keys", "-buttons", "yes:0,no:3", "-default", "yes", "?"});
    window = display.waitForWindow("keys", 10000);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(display.pressKey(window, "Return"));
    EXPECT_EQ(waitForExit(question, 10000), 0);
}

}  // namespace
}  // namespace zerk_test
