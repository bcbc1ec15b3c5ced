// What the player changes in the setup menu is kept however the program ends normally:
// quitting with Escape in the menu or closing the window, not only by starting a match.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/xvfb.h"

namespace zerk_test {
namespace {

bool isBrightText(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }

std::vector<std::string> numbersOf(const std::string& prefs) {
    std::vector<std::string> words;
    std::istringstream in(prefs);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

enum class End { EscapeInTheMenu, CloseTheWindow };

TEST(PreferencesKept, AChangeInTheSetupMenuSurvivesTheEndOfTheProgram) {
    struct Case {
        End end;
        int exitCode;
    };
    for (const Case& c : {Case{End::EscapeInTheMenu, 1}, Case{End::CloseTheWindow, 0}}) {
        SCOPED_TRACE(c.end == End::EscapeInTheMenu ? "Escape" : "window closed");
        VirtualDisplay display;
        ASSERT_TRUE(display.ok()) << display.error;
        std::string folder = copyGameFolder(ZERK_GAME_DIR);
        Program game = startProgram(folder + "/zerk", folder);
        auto said = [&] { return "\nstandard error:\n" + readFile(game.stderrPath); };

        unsigned long question = display.waitForWindow("Start FullScreen?", 20000);
        ASSERT_NE(question, 0u) << said();
        display.pressKey(question, "Escape");
        unsigned long window = display.waitForWindow("Zerk!", 20000);
        ASSERT_NE(window, 0u) << said();
        WindowGeometry g = display.waitForSize(window, 1024, 768, 5000);
        // A line of the right column, 15 units high from its pen, in screen pixels.
        auto bright = [&](int x, int y, int w, int minimum) {
            Screenshot s = display.waitForPixels(g.x + x, g.y + 768 - (y + 15), w, 15, isBrightText, minimum, 3000);
            return s.count(g.x + x, g.y + 768 - (y + 15), w, 15, isBrightText) >= minimum;
        };
        auto tap = [&](const char* key) {
            display.focus(window);
            runCommand(std::string("xdotool keydown ") + key + " sleep 0.05 keyup " + key);
        };
        // The setup menu, its cursor on "New Game".
        ASSERT_TRUE(bright(375, 60, 12, 8)) << said();

        // Up past "Map:" and "Gravity" to "Blood Level".
        for (int line : {24, 23, 22}) {
            bool there = false;
            for (int attempt = 0; attempt < 4 && !there; ++attempt) {
                tap("Up");
                there = bright(375, (28 - line) * 20, 12, 8);
            }
            ASSERT_TRUE(there) << "line " << line << said();
        }
        // Return: 100% becomes 150%; the line is watched until it changes.
        Screenshot before = display.screenshot();
        auto changedPixels = [&](const Screenshot& after) {
            int n = 0;
            for (int j = g.y + 768 - 135; j < g.y + 768 - 120; ++j)
                for (int i = g.x + 400; i < g.x + 700; ++i) n += isBrightText(before.at(i, j)) != isBrightText(after.at(i, j));
            return n;
        };
        tap("Return");
        bool changed = false;
        for (int look = 0; look < 200 && !changed; ++look) changed = changedPixels(display.screenshot()) > 5;
        ASSERT_TRUE(changed) << "the blood level line shows the new value" << said();

        if (c.end == End::EscapeInTheMenu) {
            tap("Escape");
        } else {
            ASSERT_TRUE(display.requestClose(window));
        }
        EXPECT_EQ(waitForExit(game, 20000), c.exitCode) << said();
        stopProgram(game);

        std::vector<std::string> numbers = numbersOf(readFile(game.configHome + "/zerk/Zerk prefs"));
        // The 10 numbers of the humans (the second key block joins the first's last), then
        // regrowth and blood.
        ASSERT_GE(numbers.size(), 13u) << said();
        EXPECT_EQ(numbers[12], "150") << said();
        EXPECT_EQ(readFile(game.stderrPath), "");
    }
}

}  // namespace
}  // namespace zerk_test
