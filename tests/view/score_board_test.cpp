/*
 * Drives the score board menu with simulated keys and checks where the cursor goes and what
 * changes in settings and players. A test sets the row and column, holds keys with setKey or
 * press(), and lets stepScoreBoard read them once a step. The cursor, the typing state, the keys
 * and the match are globals: SetUp gives them a known start, and TearDown restores the settings,
 * keys and players. Tests that change other globals, such as preferencesPath, put those back
 * themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "match/match.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "view/view.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

class ScoreBoard : public ::testing::Test {
protected:
    void SetUp() override {
        saved = settings;
        clearAllKeys();
        // State 5 is this menu; a test sees that it was left when the state turns to 4.
        GameState = 5;
        scoreBoardRow = scoreBoardColumn = 0;
        scoreBoardRepeat = -1;
        editingPercent = false;
        returnArmed = 1;  // Return was seen up on the way in
        // Digits also count only after they were seen up, so the first one typed in a test is
        // accepted.
        digitKeyArmed = 1;
        // Tests that need a match behind the menu or the resume line set this and
        // settings.resumable themselves.
        mapLoaded = false;
        matchStarted = true;
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
    }
    void TearDown() override {
        settings = saved;
        clearAllKeys();
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
    }
    // One step with exactly these keys held, then one with none, as a quick press.
    void press(std::initializer_list<uint8_t> keys) {
        // Clearing first drops whatever an earlier setKey left down. The second step, with nothing
        // held, is what lets the same key count again in the next press.
        clearAllKeys();
        for (uint8_t k : keys) setKey(k, true);
        stepScoreBoard();
        clearAllKeys();
        stepScoreBoard();
    }
    GameSettings saved;
};

TEST_F(ScoreBoard, UnlimitedGamesSkipTheLimitRow) {
    settings.gameType = 0;
    // Row 8 holds the game type, 9 its limit and 10 team attack.
    scoreBoardRow = 8;
    press({KeyDown});
    EXPECT_EQ(scoreBoardRow, 10);
    press({KeyUp});
    EXPECT_EQ(scoreBoardRow, 8);
    settings.gameType = 1;
    press({KeyDown});
    EXPECT_EQ(scoreBoardRow, 9);
}

TEST_F(ScoreBoard, HumanRowsHaveNoStatusColumn) {
    // Column 0 is the status column. On row 0 the cursor wraps between 3 and 1 without touching
    // it; on row 2, a computer player's, it wraps from 3 to 0.
    const int32_t rightOnRow0[] = {2, 3, 1, 2};
    scoreBoardColumn = 1;
    for (int32_t expected : rightOnRow0) {
        press({KeyRight});
        EXPECT_EQ(scoreBoardColumn, expected);
    }
    const int32_t leftOnRow0[] = {1, 3, 2, 1};
    for (int32_t expected : leftOnRow0) {
        press({KeyLeft});
        EXPECT_EQ(scoreBoardColumn, expected);
    }
    scoreBoardRow = 2;
    scoreBoardColumn = 3;
    press({KeyRight});
    EXPECT_EQ(scoreBoardColumn, 0);
}

TEST_F(ScoreBoard, UpFromTheFirstRowWrapsToTheLastExistingRow) {
    // Without a match to resume, the New Game line is the last one. With a map loaded and a
    // resumable game the resume line follows it, and Down from there wraps to row 0.
    press({KeyUp});
    EXPECT_EQ(scoreBoardRow, NewGameLine);
    mapLoaded = true;
    settings.resumable = true;
    scoreBoardRow = 0;
    press({KeyUp});
    EXPECT_EQ(scoreBoardRow, ResumeGameLine);
    press({KeyDown});
    EXPECT_EQ(scoreBoardRow, 0);
}

TEST_F(ScoreBoard, HeldArrowRepeatsEveryFifteenSteps) {
    setKey(KeyDown, true);
    int32_t moves = 0, last = scoreBoardRow;
    // The key is never let go, so after the first move the others come from the repeat alone.
    for (int32_t i = 0; i < 31; ++i) {
        stepScoreBoard();
        if (scoreBoardRow != last) ++moves;
        last = scoreBoardRow;
    }
    EXPECT_EQ(moves, 3);  // steps 1, 16 and 31
}

TEST_F(ScoreBoard, TypingAHandicap) {
    // Column 2 edits damageDealtPercent and column 3 damageTakenPercent; Return opens and closes
    // the field.
    scoreBoardColumn = 2;
    press({KeyReturn});
    ASSERT_TRUE(editingPercent);
    Player& p = player(0);
    struct Step {
        std::initializer_list<uint8_t> keys;
        int32_t value;
    };
    // The steps build on one another. Backspace and Delete both divide by ten: 100000 to 10000,
    // -100 to -10. Insert turns the sign, and the arrows add or take 1. With two different digits
    // in one step both are appended: 9 becomes 93, then 934.
    const Step steps[] = {
        {{'5'}, 5},             // the first digit replaces the 100 the field held
        {{'0'}, 50},
        {{'2'}, 502},
        {{'7'}, 5027},
        {{'9', '9'}, 50279},    // one digit for one press, however many keys show it
        {{'8'}, 100000},        // 502798 is capped
        {{KeyBackspace}, 10000},
        {{KeyInsert}, -100},    // -10000 is raised at once
        {{KeyDelete}, -10},
        {{KeyRight}, -9},
        {{KeyInsert}, 9},
        {{'3', KeyNumPad0 + 4}, 934},  // main keyboard digit first, then the keypad's
        {{KeyLeft}, 933},
    };
    for (const Step& s : steps) {
        press(s.keys);
        EXPECT_EQ(p.damageDealtPercent, s.value);
    }
    EXPECT_EQ(p.damageTakenPercent, 100);
    press({KeyReturn});
    EXPECT_FALSE(editingPercent);
    EXPECT_EQ(GameState, 5);
}

TEST_F(ScoreBoard, BackspaceFirstKeepsTheRestForDigitsToFollow) {
    scoreBoardColumn = 3;
    press({KeyReturn});
    // Backspace turns 100 into 10 and counts as the start of typing, so the 5 is appended to give
    // 105 instead of replacing the number.
    press({KeyBackspace});
    press({'5'});
    EXPECT_EQ(player(0).damageTakenPercent, 105);
    // Typing again starts afresh.
    press({KeyReturn});
    // The Return before closed the field and this one opens it again, so the next digit replaces
    // the 105.
    press({KeyReturn});
    press({'4'});
    EXPECT_EQ(player(0).damageTakenPercent, 4);
}

TEST_F(ScoreBoard, BackspaceHeldByAComputerPlayerDeletesNothing) {
    // The computer players' keys share codes 1 to 10 with Backspace and Tab; the paused
    // match leaves theirs as they were.
    scoreBoardColumn = 2;
    // The keys are set by hand here because press() would clear the held Backspace.
    setKey(KeyBackspace, true);
    stepScoreBoard();
    setKey(KeyReturn, true);
    stepScoreBoard();
    setKey(KeyReturn, false);
    ASSERT_TRUE(editingPercent);
    for (int32_t i = 0; i < 4; ++i) stepScoreBoard();
    EXPECT_EQ(player(0).damageDealtPercent, 100);
    // A real press hides under the held code; its release deletes, and later presses too.
    setKey(KeyBackspace, false);
    stepScoreBoard();
    EXPECT_EQ(player(0).damageDealtPercent, 10);
    // The 4 makes 104 out of 10, and the Backspace takes it off again.
    press({'4'});
    press({KeyBackspace});
    EXPECT_EQ(player(0).damageDealtPercent, 10);
}

TEST_F(ScoreBoard, HeldDigitEntersOnce) {
    scoreBoardColumn = 3;
    press({KeyReturn});
    setKey('7', true);
    for (int32_t i = 0; i < 5; ++i) stepScoreBoard();
    EXPECT_EQ(player(0).damageTakenPercent, 7);
}

TEST_F(ScoreBoard, UpOrDownLeavesTheFieldForTheNextRow) {
    struct Case { uint8_t key; int32_t row; };
    // Leaving row 3 keeps the 6 typed there. The cursor lands on the same column of the next row
    // with the field closed, so the 1 that follows is ignored until Return opens it.
    const Case cases[] = {{KeyDown, 4}, {KeyUp, 2}};
    for (const Case& c : cases) {
        scoreBoardRow = 3;
        scoreBoardColumn = 2;
        press({KeyReturn});
        press({'6'});
        press({c.key});
        EXPECT_FALSE(editingPercent) << int(c.key);
        EXPECT_EQ(scoreBoardRow, c.row) << int(c.key);
        EXPECT_EQ(player(3).damageDealtPercent, 6);
        press({'1'});
        EXPECT_EQ(player(c.row).damageDealtPercent, 100) << "digits outside a field change nothing";
    }
}

TEST_F(ScoreBoard, EscapeEndsTypingWithoutLeavingTheMenu) {
    scoreBoardColumn = 2;
    press({KeyReturn});
    press({KeyEscape});
    EXPECT_FALSE(editingPercent);
    EXPECT_EQ(GameState, 5);
    press({KeyEscape});
    EXPECT_EQ(GameState, 4);
    EXPECT_FALSE(setupEscapeArmed);
}

TEST_F(ScoreBoard, EscapeHeldAfterTypingStaysInTheMenuUntilLetGo) {
    scoreBoardColumn = 2;
    press({KeyReturn});
    clearAllKeys();
    // The first step closes the field. The later ones see the same Escape still down and must not
    // take it as a second press, which would leave the menu.
    setKey(KeyEscape, true);
    for (int32_t i = 0; i < 4; ++i) stepScoreBoard();
    EXPECT_FALSE(editingPercent);
    EXPECT_EQ(GameState, 5);
}

TEST_F(ScoreBoard, ReturnCyclesTheGameSettings) {
    // 5 is the last game type, so Return wraps to 0.
    settings.gameType = 5;
    scoreBoardRow = 8;
    press({KeyReturn});
    EXPECT_EQ(settings.gameType, 0);

    struct Case {
        int32_t before, after;
    };
    settings.gameType = 3;
    scoreBoardRow = 9;
    for (Case c : {Case{500, 1}, Case{4, 1}, Case{12, 15}}) {
        settings.livesOrScoreLimit = c.before;
        press({KeyReturn});
        EXPECT_EQ(settings.livesOrScoreLimit, c.after);
        // The number of lives is copied to all eight players at once, not only kept in the
        // settings.
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(player(i).lives, c.after);
    }
    settings.gameType = 1;
    // The longest limit, 3600, wraps to 10, while 45 has no next step and stays as it is. The
    // damage limits below behave alike with 10000 and 7.
    for (Case c : {Case{3600, 10}, Case{45, 45}}) {
        settings.timeLimit = c.before;
        press({KeyReturn});
        EXPECT_EQ(settings.timeLimit, c.after);
    }
    settings.gameType = 5;
    for (Case c : {Case{10000, 1}, Case{7, 7}, Case{500, 1000}}) {
        settings.damageScoreLimit = c.before;
        press({KeyReturn});
        EXPECT_EQ(settings.damageScoreLimit, c.after);
    }
    scoreBoardRow = 10;
    settings.teamAttack = 1;
    press({KeyReturn});
    EXPECT_EQ(settings.teamAttack, 0);
}

TEST_F(ScoreBoard, NumbersAtTheEndsOf32BitsStepWithoutOverflowing) {
    // Values the preferences may hold, beyond anything the menus make.
    player(0).team = INT32_MAX;
    scoreBoardColumn = 1;
    press({KeyReturn});
    // Adding 1 to INT32_MAX is undefined for a signed integer, so only the range of the result is
    // checked, not which team comes out.
    EXPECT_GE(player(0).team, 0);
    EXPECT_LT(player(0).team, 8);

    settings.gameType = INT32_MAX;
    scoreBoardRow = GameTypeLine;
    press({KeyReturn});
    EXPECT_GE(settings.gameType, 0);
    EXPECT_LT(settings.gameType, 6);

    struct Case { int32_t before; uint8_t key; int32_t after; };
    // Opening the field brings the stored number into -100 to 100000. Right therefore stays at the
    // upper end, Left at the lower, and Insert turns -100 into 100.
    const Case cases[] = {
        {INT32_MAX, '1', 1},  // the first digit typed replaces whatever was stored
        {INT32_MAX, KeyRight, 100000},
        {INT32_MIN, '1', 1},
        {INT32_MIN, KeyLeft, -100},
        {INT32_MIN, KeyInsert, 100},  // entering the field already raised it to -100
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test and the previous case leaves its field open, so the
        // typing state is reset by hand.
        editingPercent = false;
        scoreBoardRow = 0;
        scoreBoardColumn = 2;
        returnArmed = 1;
        digitKeyArmed = 1;
        player(0).damageDealtPercent = c.before;
        press({KeyReturn});
        ASSERT_TRUE(editingPercent);
        press({c.key});
        EXPECT_EQ(player(0).damageDealtPercent, c.after) << c.before << " " << int(c.key);
    }
}

TEST_F(ScoreBoard, UserOptionLinesCycleAndAreKeptAtOnce) {
    ScratchFolder folder("score_board_options");
    std::string savedPath = preferencesPath;
    // The options are written to settings.txt in the folder of preferencesPath. Pointing it at the
    // scratch folder keeps the test away from the user's own file.
    preferencesPath = folder.file("Zerk prefs");
    // The expected values count from the defaults: one press turns name tags off and safe spawns
    // on, and three presses take the computer players through 1 and 2 back to 0.
    userSettings = UserSettings();

    struct Case { int32_t line; const char* kept; };
    const Case cases[] = {
        {NameTagsLine, "name_tags = 0"},
        {SafeSpawnsLine, "safe_spawns = 1"},
        {ComputerPlayersLine, "computer_players = 1"},
        {ComputerPlayersLine, "computer_players = 2"},
        {ComputerPlayersLine, "computer_players = 0"},
    };
    for (const Case& c : cases) {
        scoreBoardRow = c.line;
        press({KeyReturn});
        // Reading the file after each press shows that the option is saved by that press and not
        // only on leaving the menu.
        std::ifstream in(folder.file("settings.txt"));
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.kept), std::string::npos) << c.kept << " in\n" << text.str();
    }
    // The match keeps what it started with until the next New Game.
    EXPECT_FALSE(settings.safeSpawns);
    EXPECT_TRUE(userSettings.safeSpawns);

    settings.gameType = 0;  // the limit line is skipped, the option lines are not
    scoreBoardRow = TeamAttackLine;
    press({KeyDown});
    EXPECT_EQ(scoreBoardRow, NameTagsLine);
    preferencesPath = savedPath;
    userSettings = UserSettings();
}

TEST(ScoreBoardText, TheLimitLineIsLabelled) {
    GameSettings saved = settings;
    struct Case { int32_t type, time, livesOrScore, damage; const char* text; };
    // The type picks which of the three numbers is shown: time for 1 and 2, lives or score for 3
    // and 4, damage for 5. The hour part appears only once it is needed, as at 3600 seconds.
    const Case cases[] = {
        {0, 30, 2, 500, ""},
        {1, 30, 2, 500, "Time limit: 0:30"},
        {2, 120, 2, 500, "Time limit: 2:00"},
        {2, 3600, 2, 500, "Time limit: 1:00:00"},
        {3, 30, 5, 500, "Lives: 5"},
        {4, 30, 12, 500, "Score to reach: 12"},
        {5, 30, 2, 1000, "Damage score to reach: 1000"},
    };
    for (const Case& c : cases) {
        settings.gameType = c.type;
        settings.timeLimit = c.time;
        settings.livesOrScoreLimit = c.livesOrScore;
        settings.damageScoreLimit = c.damage;
        EXPECT_EQ(limitLineText(), c.text);
    }
    settings = saved;
}

TEST_F(ScoreBoard, HeldReturnActsOnceOnASetting) {
    scoreBoardRow = 4;
    scoreBoardColumn = 1;
    // Five steps with Return down move the team on by one, because Return must be seen up before
    // it acts again.
    setKey(KeyReturn, true);
    for (int32_t i = 0; i < 5; ++i) stepScoreBoard();
    EXPECT_EQ(player(4).team, 1);
}

TEST_F(ScoreBoard, OpeningAndClosingAComputerPlayer) {
    scoreBoardRow = 4;
    scoreBoardColumn = 0;
    press({KeyReturn});
    EXPECT_EQ(player(4).worm.inPlay, 1);
    press({KeyReturn});
    EXPECT_EQ(player(4).worm.inPlay, 0);
    scoreBoardRow = 1;  // the humans cannot be closed
    // Set to 1 first, so that a wrong closing would show.
    player(1).worm.inPlay = 1;
    press({KeyReturn});
    EXPECT_EQ(player(1).worm.inPlay, 1);
}

TEST_F(ScoreBoard, TheLevelFightsOnBehindTheMenuExceptWhileTyping) {
    mapLoaded = true;
    settings.resumable = true;
    matchStarted = false;
    matchTick = 0;
    stepScoreBoard();
    EXPECT_EQ(matchTick, 1);
    scoreBoardColumn = 2;
    // Both steps of this press fall while the field is open, so the tick stays at 1.
    press({KeyReturn});  // typing a handicap holds the match
    ASSERT_TRUE(editingPercent);
    EXPECT_EQ(matchTick, 1);
    press({KeyReturn});
    EXPECT_EQ(matchTick, 3);  // the step that ended the typing and the one after
    press({KeyEscape});       // back to the setup menu: not here any more
    EXPECT_EQ(matchTick, 3);
    mapLoaded = false;
    matchTick = 0;
}

TEST_F(ScoreBoard, NewGameAndResumeHandBackToTheSetupMenu) {
    scoreBoardRow = NewGameLine;
    setKey(KeyReturn, true);  // already held when the menu opened
    // One step is enough: the line acts, the state goes back to 4, setupCursor stands on the
    // matching line of the setup menu, and the row returns to 0 for the next opening.
    stepScoreBoard();
    EXPECT_EQ(GameState, 4);
    EXPECT_EQ(setupCursor, setupNewGameLine);
    EXPECT_EQ(scoreBoardRow, 0);

    GameState = 5;
    mapLoaded = true;
    settings.resumable = true;
    scoreBoardRow = ResumeGameLine;
    // Return is still down from the first half, and the resume line acts on it all the same.
    stepScoreBoard();
    EXPECT_EQ(GameState, 4);
    EXPECT_EQ(setupCursor, setupResumeLine);
    mapLoaded = false;
}

}  // namespace
}  // namespace zerk
