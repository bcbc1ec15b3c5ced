// A whole evening in front of the game, as a player spends it: the start question, the
// setup menu, a new key binding, a computer player added on the score board, a new game,
// both humans walking, aiming, firing, roping and changing weapons, Escape, the scores,
// the way out, and the preferences file that kept what was set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "game_screen.h"
#include "support/xvfb.h"

namespace zerk_test {
namespace {

int distinctColours(const Screenshot& s, int x, int y, int w, int h) {
    std::set<int> colours;
    for (int j = y; j < y + h; j += 2)
        for (int i = x; i < x + w; i += 2) {
            Rgb c = s.at(i, j);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    return int(colours.size());
}

TEST(Play, FromTheStartQuestionToTheScoresAndOut) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    // Kept after the test, for looking at what the player saw.
    std::string shots = ::testing::TempDir() + "zerk-play";
    mkdir(shots.c_str(), 0755);
    Program game = startProgram(folder + "/zerk", folder);
    // Only evaluated when a check fails: what the program said and what the screen showed.
    auto said = [&] {
        display.screenshot().writePpm(shots + "/failure.ppm");
        return "\nstandard error:\n" + readFile(game.stderrPath) + "\nscreenshots in " + shots;
    };

    unsigned long question = display.waitForWindow("Start FullScreen?", 20000);
    ASSERT_NE(question, 0u) << said();
    display.pressKey(question, "Escape");  // No: a window
    unsigned long window = display.waitForWindow("Zerk!", 20000);
    ASSERT_NE(window, 0u) << said();
    GameScreen screen{display, window, display.waitForSize(window, 1024, 768, 10000)};
    ASSERT_EQ(screen.g.width, 1024);

    // The setup menu, its cursor on "New Game".
    ASSERT_TRUE(screen.waitText(400, 60, 100, 30, 30000)) << said();
    ASSERT_TRUE(screen.waitCursor(375, 60)) << said();
    screen.shot().writePpm(shots + "/setup-menu.ppm");

    // Bind player 1's "Aim Up:" to J: down past "Resume Game", "Network game...",
    // "Replays..." and the sound lines to line 0, Return, J.
    int x = 0, y = 0;
    for (int line : {26, 27, 28, 0}) {
        setupCursorPosition(line, x, y);
        if (line == 27) x = 775, y = 300;  // "Network game...", atop the right-hand column
        if (line == 28) x = 775, y = 280;  // "Replays..."
        ASSERT_TRUE(screen.tapToCursor("Down", x, y)) << "line " << line << said();
    }
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(230, 610, 30, 1000); }))
        << "the key name dims while waiting" << said();
    ASSERT_TRUE(screen.tapUntil("j", [&] { return screen.waitText(230, 610, 30, 5, 1000); })) << said();

    // Down to "Game setup menu..." and into the score board.
    for (int line = 1; line <= 15; ++line) {
        setupCursorPosition(line, x, y);
        ASSERT_TRUE(screen.tapToCursor("Down", x, y)) << "line " << line << said();
    }
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(690, 630, 150, 30, 2000); }))
        << "score board header" << said();

    // Open player 3 as a computer player: its status line grows from "Closed" to
    // "AI controlled".
    for (int row = 1; row <= 2; ++row) {
        scoreBoardCursorPosition(row, x, y);
        ASSERT_TRUE(screen.tapToCursor("Down", x, y)) << "row " << row << said();
    }
    ASSERT_EQ(screen.count(screen.shot(), 535, 540, 40, 15, isBrightText), 0);
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(535, 540, 40, 10, 1000); }))
        << "AI controlled" << said();
    screen.shot().writePpm(shots + "/score-board.ppm");

    // "New Game" on the score board leads back to the setup menu's "New Game"; a fresh
    // Return there starts the match.
    for (int row = 3; row <= scoreBoardNewGameRow; ++row) {
        scoreBoardCursorPosition(row, x, y);
        ASSERT_TRUE(screen.tapToCursor("Down", x, y)) << "row " << row << said();
    }
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(400, 260, 100, 30, 1000); }))
        << "back in the setup menu" << said();
    ASSERT_TRUE(screen.waitCursor(375, 60)) << said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 5000); })) << said();

    // The match: the menu is gone and the HUDs are no longer darkened.
    ASSERT_TRUE(screen.waitText(25, 73, 60, 30, 30000)) << "player 1's weapon line" << said();
    ASSERT_TRUE(screen.waitText(585, 73, 60, 30, 5000)) << "player 2's weapon line" << said();

    Screenshot before = screen.shot();
    before.writePpm(shots + "/match-start.ppm");
    for (int view : {16, 520}) {
        EXPECT_GT(distinctColours(before, screen.screenX(view), screen.screenY(128, 624), 488, 624), 200)
            << "a level in the view at " << view << said();
    }

    // Both players at once: walk, aim (player 1 with the new key), fire, rope, put away.
    screen.hold({"d", "Left"}, 700);
    screen.hold({"j", "Up"}, 400);
    screen.hold({"f", "End"}, 400);
    screen.hold({"q", "Insert"}, 150);
    pause(400);
    Screenshot fight = screen.shot();
    fight.writePpm(shots + "/match-fight.ppm");
    screen.hold({"z", "Home"}, 150);
    screen.hold({"a", "Right"}, 500);

    // Change held shows the weapon panels over the views; Change with Aim Up picks
    // another weapon, which the weapon line then names.
    Screenshot weaponsBefore = screen.shot();
    display.keyDown(window, "r");
    display.keyDown(window, "Next");
    pause(300);
    Screenshot panel = screen.shot();
    panel.writePpm(shots + "/weapon-panels.ppm");
    screen.hold({"j", "Up"}, 60);
    display.keyUp(window, "r");
    display.keyUp(window, "Next");
    pause(300);
    Screenshot after = screen.shot();
    after.writePpm(shots + "/match-after.ppm");

    // The worms have moved in both views (and the views with them, unless a level edge
    // holds the camera): a 32-unit worm with its weapon and crosshair alone changes more
    // than 300 pixels.
    for (int view : {16, 520})
        EXPECT_GT(differingPixels(before, after, screen.screenX(view), screen.screenY(128, 624), 488, 624), 300)
            << "view at " << view << said();
    // The panels sit over the lower left of each view while Change is held.
    EXPECT_GT(differingPixels(weaponsBefore, panel, screen.screenX(23), screen.screenY(140, 104), 64, 104), 1000)
        << said();
    EXPECT_GT(differingPixels(weaponsBefore, panel, screen.screenX(525), screen.screenY(140, 104), 64, 104), 1000)
        << said();
    // The weapon lines of both HUDs now name other weapons.
    EXPECT_GT(differingPixels(weaponsBefore, after, screen.screenX(25), screen.screenY(73, 15), 400, 15), 20)
        << said();
    EXPECT_GT(differingPixels(weaponsBefore, after, screen.screenX(585), screen.screenY(73, 15), 400, 15), 20)
        << said();

    // Escape pauses the match; "Score board..." shows the scores of the paused match.
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(400, 260, 100, 30, 2000); }))
        << "setup menu over the paused match" << said();
    ASSERT_TRUE(screen.waitCursor(375, 40)) << "on Resume Game" << said();
    for (int line = 25; line >= 15; --line) {
        setupCursorPosition(line, x, y);
        ASSERT_TRUE(screen.tapToCursor("Up", x, y)) << "line " << line << said();
    }
    // The scores so far, a row for each of the three players: the kills are centred at
    // x 540, the first row's at y 539 and the others 52 units apart below it.
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(535, 539, 12, 5, 2000); }))
        << "results" << said();
    ASSERT_TRUE(screen.waitText(535, 539 - 2 * 52, 12, 5, 5000)) << "player 3 listed" << said();
    EXPECT_EQ(screen.count(screen.shot(), 535, 539 - 3 * 52, 12, 15, isBrightText), 0) << "no fourth row" << said();
    screen.shot().writePpm(shots + "/results.ppm");

    // Return leaves the scores for the setup menu, on "Resume Game"; Escape asks first
    // ("Quit Zerk?" over the menu), and Return then quits.
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(535, 539, 12, 2000); })) << said();
    ASSERT_TRUE(screen.waitCursor(375, 40)) << said();
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(445, 400, 90, 40, 2000); }))
        << "the quit question" << said();
    EXPECT_EQ(waitForExit(game, 300), -1) << said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return waitForExit(game, 2000) != -1; })) << said();
    EXPECT_EQ(game.exitCode, 1) << said();

    // The preferences were written when the match started: the new binding leads the
    // file and player 3 takes part (the slot groups are its last 32 numbers).
    std::string prefs = readFile(game.configHome + "/zerk/Zerk prefs");  // the player's config folder
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs[0], 'J');
    std::vector<std::string> words;
    std::istringstream in(prefs);
    for (std::string w; in >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 32u);
    const size_t slots = words.size() - 32;
    EXPECT_EQ(words[slots + 2 * 4], "1") << "player 3 in play";
    EXPECT_EQ(words[slots + 3 * 4], "0") << "player 4 still closed";
}

}  // namespace
}  // namespace zerk_test
