// The menus as a player meets them: the scores an "Unlimited" match shows on Escape and the
// way back to it, the question before a match is thrown away, typing a handicap, and a map
// chosen on the setup menu that is then the one played, also after the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_screen.h"
#include "support/xvfb.h"

namespace zerk_test {
namespace {

// One run of the game on a scratch copy of its folder, through the start question to the
// setup menu; what it said and showed is kept for a failing check.
struct Session {
    VirtualDisplay& display;
    std::string folder;
    Program game;
    unsigned long window = 0;
    std::string shots = ::testing::TempDir() + "zerk-menus";

    Session(VirtualDisplay& d, const std::string& gameFolder, const std::string& configHome = "")
        : display(d), folder(gameFolder) {
        mkdir(shots.c_str(), 0755);
        game = startProgram(folder + "/zerk", folder, {}, configHome);
        unsigned long question = display.waitForWindow("Start FullScreen?", 20000);
        if (question == 0) return;
        display.pressKey(question, "Escape");  // No: a window
        window = display.waitForWindow("Zerk!", 20000);
    }
    ~Session() { stopProgram(game); }
    std::string said() {
        display.screenshot().writePpm(shots + "/failure.ppm");
        return "\nstandard error:\n" + readFile(game.stderrPath) + "\nscreenshots in " + shots;
    }
};

constexpr int newGameY = 60, resumeY = 40, mapY = 80;
// "Quit Zerk?" in double size is centred at x 512 from y 400; between x 445 and 535 the
// menu under it has no text.
constexpr int questionX = 445, questionY = 400, questionWidth = 90;

bool isSky(Rgb c) { return c.b > 150 && c.b > c.r + 30; }

// "Zerk prefs" of a game folder with another game type: its settings follow the second
// player's options as "... weapon rarity, team attack, reload map, game type, ...".
bool setGameType(const std::string& folder, int type) {
    std::string prefs = readFile(folder + "/Zerk prefs");
    size_t at = prefs.find(" 800 1 1 1 2 30 ");
    if (at == std::string::npos) return false;
    prefs.replace(at, 16, " 800 1 1 " + std::to_string(type) + " 2 30 ");
    std::ofstream out(folder + "/Zerk prefs", std::ios::binary | std::ios::trunc);
    out << prefs;
    return bool(out);
}

TEST(Menus, EscapeInAnUnlimitedMatchShowsTheScoresThenResumesAndQuittingAsksFirst) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    ASSERT_TRUE(setGameType(folder, 0)) << "the forged preferences changed their layout";
    Session s(display, folder);
    ASSERT_NE(s.window, 0u) << s.said();
    GameScreen screen{display, s.window, display.waitForSize(s.window, 1024, 768, 10000)};

    ASSERT_TRUE(screen.waitCursor(375, newGameY, 30000)) << s.said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 5000); })) << s.said();
    ASSERT_TRUE(screen.waitText(25, 73, 60, 30, 30000)) << "player 1's weapon line" << s.said();

    for (int round = 0; round < 2; ++round) {
        // Escape: the scores so far (the first row's kills at x 540, y 539), then Return
        // back to the menu with the cursor on "Resume Game", and Return again plays on.
        ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(535, 539, 12, 5, 2000); }))
            << "the scores, round " << round << s.said();
        EXPECT_GT(screen.count(screen.shot(), 300, 660, 424, 50, isBrightText), 300) << "Scores so far" << s.said();
        screen.shot().writePpm(s.shots + "/unlimited-scores.ppm");
        ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitCursor(375, resumeY, 1000); }))
            << "on Resume Game" << s.said();
        ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 2000); }))
            << "the match goes on" << s.said();
        ASSERT_TRUE(screen.waitText(25, 73, 60, 30, 5000)) << s.said();
    }

    // In the menu over the paused match, Escape asks; Escape says no, Return says yes.
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(535, 539, 12, 5, 2000); })) << s.said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitCursor(375, resumeY, 1000); })) << s.said();
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(questionX, questionY, questionWidth, 40, 1000); }))
        << "Quit Zerk?" << s.said();
    screen.shot().writePpm(s.shots + "/quit-question.ppm");
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitNoText(questionX, questionY, questionWidth, 1000); })) << s.said();
    EXPECT_EQ(waitForExit(s.game, 300), -1) << "no was no" << s.said();
    ASSERT_TRUE(screen.waitCursor(375, resumeY, 1000)) << s.said();
    ASSERT_TRUE(screen.tapUntil("Escape", [&] { return screen.waitText(questionX, questionY, questionWidth, 40, 1000); })) << s.said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return waitForExit(s.game, 2000) != -1; })) << s.said();
    EXPECT_EQ(s.game.exitCode, 1) << s.said();
}

TEST(Menus, TypedDigitsReplaceAHandicapAndUpOrDownLeaveTheField) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    Session s(display, copyGameFolder(ZERK_GAME_DIR));
    ASSERT_NE(s.window, 0u) << s.said();
    GameScreen screen{display, s.window, display.waitForSize(s.window, 1024, 768, 10000)};
    ASSERT_TRUE(screen.waitCursor(375, newGameY, 30000)) << s.said();

    // Up to "Game setup menu..." and into the score board, to player 1's "Damage Dealt%".
    int x = 0, y = 0;
    for (int line = 24; line >= 15; --line) {
        setupCursorPosition(line, x, y);
        ASSERT_TRUE(screen.tapToCursor("Up", x, y)) << "line " << line << s.said();
    }
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitText(690, 630, 150, 30, 2000); })) << s.said();
    ASSERT_TRUE(screen.tapToCursor("Right", 594, 600)) << s.said();
    ASSERT_TRUE(screen.tapToCursor("Right", 700, 600)) << s.said();
    // The value dims while it is typed.
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(725, 600, 50, 1000); })) << s.said();
    for (const char* key : {"5", "0", "BackSpace", "7"}) {
        screen.tap(key);
        pause(150);
    }
    screen.shot().writePpm(s.shots + "/handicap-typing.ppm");
    // Down leaves the field for player 2's: the value is bright again and digits do nothing.
    ASSERT_TRUE(screen.tapToCursor("Down", 700, 570)) << s.said();
    ASSERT_TRUE(screen.waitText(725, 600, 50, 20, 1000)) << s.said();
    screen.tap("9");
    pause(150);

    // "New Game" on the score board, then in the setup menu: the hand-over writes the
    // preferences, whose last 32 numbers are the slots' groups (in play, team, damage
    // suffered %, damage dealt %).
    for (int row = 2; row <= scoreBoardNewGameRow; ++row) {
        scoreBoardCursorPosition(row, x, y);
        if (row < 8) x = 700;  // still in the damage dealt column
        ASSERT_TRUE(screen.tapToCursor("Down", x, y)) << "row " << row << s.said();
    }
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitCursor(375, newGameY, 1000); })) << s.said();
    ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 5000); })) << s.said();
    std::string prefs;
    for (int waited = 0; waited < 5000 && prefs.empty(); waited += 100, pause(100))
        prefs = readFile(s.game.configHome + "/zerk/Zerk prefs");
    std::vector<std::string> words;
    std::istringstream in(prefs);
    for (std::string w; in >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 32u) << prefs;
    const size_t slots = words.size() - 32;
    EXPECT_EQ(words[slots + 3], "57") << "player 1: 5, 50, 5, 57";
    EXPECT_EQ(words[slots + 2], "100");
    EXPECT_EQ(words[slots + 4 + 3], "100") << "player 2's field was not typed into";
}

TEST(Menus, TheMapChosenInTheMenuIsPlayedAndKeptForTheNextStart) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    std::string configHome = makeTempFolder("menus-config");
    {
        Session s(display, folder, configHome);
        ASSERT_NE(s.window, 0u) << s.said();
        GameScreen screen{display, s.window, display.waitForSize(s.window, 1024, 768, 10000)};
        ASSERT_TRUE(screen.waitCursor(375, newGameY, 30000)) << s.said();
        ASSERT_TRUE(screen.tapToCursor("Up", 375, mapY)) << s.said();

        // The maps in turn after the default (rootcaves): quarry, rootcaves, skyreach. Each
        // Return draws another thumbnail beside the line.
        const int thumbX = 800, thumbY = 64, thumbSide = 160;
        auto thumbnail = [&] { return screen.shot(); };
        Screenshot before = thumbnail();
        for (int step = 0; step < 3; ++step) {
            ASSERT_TRUE(screen.tapUntil("Return", [&] {
                for (int waited = 0; waited < 1000; waited += 50, pause(50)) {
                    Screenshot now = thumbnail();
                    if (differingPixels(before, now, screen.screenX(thumbX), screen.screenY(thumbY, thumbSide),
                                        thumbSide, thumbSide) > 2000) {
                        before = now;
                        return true;
                    }
                }
                return false;
            })) << "step " << step << s.said();
            pause(200);
        }
        Screenshot menu = screen.shot();
        menu.writePpm(s.shots + "/map-choice.ppm");
        EXPECT_GT(screen.count(menu, thumbX, thumbY, thumbSide, thumbSide, isSky), 5000) << "skyreach" << s.said();
        EXPECT_NE(readFile(configHome + "/zerk/settings.txt").find("map = skyreach.txt"), std::string::npos)
            << s.said();

        ASSERT_TRUE(screen.tapToCursor("Down", 375, newGameY)) << s.said();
        ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 5000); })) << s.said();
        ASSERT_TRUE(screen.waitText(25, 73, 60, 30, 30000)) << s.said();
        pause(300);
        Screenshot match = screen.shot();
        match.writePpm(s.shots + "/map-played.ppm");
        EXPECT_GT(screen.count(match, 16, 128, 488, 624, isSky), 60000) << "skyreach's sky in the view" << s.said();
    }
    {
        // The next start plays it again: straight into New Game.
        Session s(display, folder, configHome);
        ASSERT_NE(s.window, 0u) << s.said();
        GameScreen screen{display, s.window, display.waitForSize(s.window, 1024, 768, 10000)};
        ASSERT_TRUE(screen.waitCursor(375, newGameY, 30000)) << s.said();
        ASSERT_TRUE(screen.tapUntil("Return", [&] { return screen.waitNoText(400, 260, 150, 5000); })) << s.said();
        ASSERT_TRUE(screen.waitText(25, 73, 60, 30, 30000)) << s.said();
        pause(300);
        EXPECT_GT(screen.count(screen.shot(), 16, 128, 488, 624, isSky), 60000) << s.said();
    }
}

}  // namespace
}  // namespace zerk_test
