#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "match/match.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "view/view.h"

namespace zerk {
namespace {

// -1 means that no quit was asked for; the tests expect 1 once the menu quits.
int32_t quitCode = -1;
// quitProgram is a plain function pointer, which cannot carry a captured fixture, so the code goes
// into a global.
void recordQuit(int32_t code) { quitCode = code; }

class SetupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        saved = settings;
        savedQuit = quitProgram;
        quitProgram = recordQuit;
        quitCode = -1;
        clearAllKeys();
        // 4 is the state these tests start the menu in, and the one they expect when a key must
        // not leave it.
        GameState = 4;
        setupCursor = setupNewGameLine;
        setupColumn = 0;
        waitingForKey = false;
        // Both keys start as already seen up, so the first Return or Escape of a test counts as a
        // fresh press without an empty hold before it.
        setupReturnArmed = true;
        setupEscapeArmed = true;
        // At 10 the next arrow acts on its first step instead of waiting out the repeat delay;
        // tests that send further arrows set it again.
        arrowRepeatTicks = 10;
        matchRunning = false;
        mapLoaded = false;
        matchStarted = true;
        // Fresh players give the tests known values to compare with, such as keys[3] being 4 when
        // a binding is cancelled.
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
        // A hand-over to a match writes the preferences: into a scratch file.
        savedPath = preferencesPath;
        // ctest runs every test in a process of its own, several at once: one file each.
        preferencesPath = ::testing::TempDir() + "zerk-setup-menu-prefs-" + std::to_string(getpid());
        // A file left by an earlier process with the same id would make prefsWritten() true before
        // anything was saved.
        std::remove(preferencesPath.c_str());
        // New Game records the match beside the "replay" file.
        savedReplayPath = replayPath;
        replayFolderPath = ::testing::TempDir() + "zerk-setup-menu-replays-" + std::to_string(getpid());
        std::filesystem::create_directories(replayFolderPath);
        replayPath = replayFolderPath + "/replay";
    }
    void TearDown() override {
        // The scratch file has to go while preferencesPath still names it; after the next line the
        // same call would delete the file at the restored path.
        std::remove(preferencesPath.c_str());
        preferencesPath = savedPath;
        std::filesystem::remove_all(replayFolderPath);
        replayPath = savedReplayPath;
        settings = saved;
        quitProgram = savedQuit;
        clearAllKeys();
        GameState = 4;
        setupCursor = setupNewGameLine;
        matchRunning = mapLoaded = matchStarted = false;
        // SetUp does not clear this flag, so a question left open by one test would otherwise take
        // the keys of the next.
        askingToQuit = false;
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
    }
    // Replaces the whole set of held keys and runs one menu step. A key missing from the list
    // therefore counts as released, and hold({}) is a step with nothing down.
    void hold(std::initializer_list<uint8_t> keys) {
        clearAllKeys();
        for (uint8_t k : keys) setKey(k, true);
        setupMenuStep();
    }
    // Two steps, down and then up, so Return and Escape are armed again afterwards. It adds no
    // release beforehand: a key already held from the last step is still the same press.
    void press(std::initializer_list<uint8_t> keys) {
        hold(keys);
        hold({});
    }
    // Tells whether the file exists and can be opened; its contents are not looked at.
    bool prefsWritten() const { return std::ifstream(preferencesPath).good(); }
    GameSettings saved;
    std::string savedPath;
    std::string savedReplayPath, replayFolderPath;
    void (*savedQuit)(int32_t) = nullptr;
};

// Two steps with Escape down leave the code at -1; it takes one empty step before Escape quits
// with 1.
TEST_F(SetupMenu, EscapeQuitsOnlyAfterItWasSeenUp) {
    setupEscapeArmed = false;  // the Escape that left the match is still held
    hold({KeyEscape});
    hold({KeyEscape});
    EXPECT_EQ(quitCode, -1);
    hold({});
    hold({KeyEscape});
    EXPECT_EQ(quitCode, 1);
}

TEST_F(SetupMenu, EscapeAsksBeforeAResumableMatchIsLost) {
    // A loaded map and the resumable flag together make a match that could be lost; matchStarted
    // then decides whether the menu asks or quits at once.
    mapLoaded = true;
    settings.resumable = true;
    struct Case { const char* name; bool started; uint8_t answer; int32_t quit; };
    const Case cases[] = {
        {"Return: yes", true, KeyReturn, 1},
        {"Escape: no", true, KeyEscape, -1},
        {"no match of the players' own: no question", false, 0, 1},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so what the previous case left behind is reset by hand.
        quitCode = -1;
        askingToQuit = false;
        setupEscapeArmed = true;
        matchStarted = c.started;
        hold({KeyEscape});
        if (!c.started) {
            EXPECT_EQ(quitCode, c.quit) << c.name;
            continue;
        }
        EXPECT_TRUE(askingToQuit) << c.name;
        // The Escape that asked is still down; other keys do nothing.
        hold({KeyEscape});
        // This step has no Escape in it, so it also counts as letting go of the one that asked.
        // Without it, the Escape in the second case would still be the old press and could not
        // answer.
        hold({KeyDown, 'A'});
        EXPECT_TRUE(askingToQuit) << c.name;
        EXPECT_EQ(setupCursor, setupNewGameLine) << c.name;
        press({c.answer});
        EXPECT_FALSE(askingToQuit) << c.name;
        EXPECT_EQ(quitCode, c.quit) << c.name;
        EXPECT_EQ(GameState, 4) << c.name;
    }
    // Back in the menu, the Escape that said no must be let go before it asks again.
    hold({KeyEscape});
    EXPECT_FALSE(askingToQuit);
}

// Both keys go down in the same step, so Return is already held when the question appears. It must
// be seen up before it can mean yes.
TEST_F(SetupMenu, ReturnHeldWhenAskedDoesNotAnswer) {
    mapLoaded = true;
    settings.resumable = true;
    askingToQuit = false;
    hold({KeyEscape, KeyReturn});
    ASSERT_TRUE(askingToQuit);
    hold({KeyReturn});
    EXPECT_EQ(quitCode, -1);
    hold({});
    hold({KeyReturn});
    EXPECT_EQ(quitCode, 1);
}

TEST_F(SetupMenu, BindingAKeyByPressingIt) {
    setupCursor = 0;
    setupColumn = 1;
    press({KeyReturn});
    EXPECT_TRUE(waitingForKey);
    hold({KeyReturn});  // Return cannot be bound
    EXPECT_TRUE(waitingForKey);
    press({'Q'});
    EXPECT_FALSE(waitingForKey);
    EXPECT_EQ(player(1).keys[0], 0x51);
    EXPECT_EQ(player(0).keys[0], 1);
}

TEST_F(SetupMenu, HighestHeldCodeWinsAndReservedCodesAreSkipped) {
    setupCursor = 4;
    press({KeyReturn});
    // 'Z' is 90, 'A' is 65, so 'Z' wins over both 'A' and 5 when they are down together.
    hold({5, 'A', 'Z'});
    EXPECT_EQ(player(0).keys[4], 'Z');
}

TEST_F(SetupMenu, EscapeCancelsAWaitingBindingWithoutQuitting) {
    setupCursor = 3;
    press({KeyReturn});
    hold({KeyEscape});
    EXPECT_FALSE(waitingForKey);
    // Cancelling leaves the slot at its default.
    EXPECT_EQ(player(0).keys[3], 4);
    hold({KeyEscape});  // still the same press
    EXPECT_EQ(quitCode, -1);
    hold({});
    hold({KeyEscape});
    EXPECT_EQ(quitCode, 1);
}

TEST_F(SetupMenu, HeldReturnChangesALineOnce) {
    setupCursor = 10;
    // Six steps with Return down must flip the value once; a flip on each step would end back at
    // 0.
    for (int32_t i = 0; i < 6; ++i) hold({KeyReturn});
    EXPECT_EQ(player(0).worm.autoChangeFromMeleeAndPistol, 1);
    // Return was still down in the last step of the loop, so this press flips nothing, but its
    // release arms the key for the next one.
    press({KeyReturn});
    EXPECT_EQ(player(0).worm.autoChangeFromMeleeAndPistol, 1);  // still the same press
    hold({});
    press({KeyReturn});
    EXPECT_EQ(player(0).worm.autoChangeFromMeleeAndPistol, 0);
}

TEST_F(SetupMenu, PlayerLinesActOnTheSelectedColumn) {
    setupColumn = 1;
    for (int32_t line : {11, 13}) {
        setupCursor = line;
        press({KeyReturn});
    }
    EXPECT_EQ(player(1).worm.autoChangeFromEmpty, 1);
    EXPECT_EQ(player(1).aiControlled, 1);
    EXPECT_EQ(player(0).worm.autoChangeFromEmpty, 0);
    EXPECT_EQ(player(0).aiControlled, 0);
}

TEST_F(SetupMenu, TheCharacterLineStepsOnFromAnyNumber) {
    // The fixture does not save the characters, so the test copies them and puts them back itself.
    // The checks in between are EXPECTs, which do not leave the test early.
    BoundedArray<Character> savedCharacters = characters;
    characters.resize(3);
    setupCursor = 12;
    struct Case { int32_t before, low, high; };
    // The preferences may hold the largest 32-bit number: Return still lands on a character.
    const Case cases[] = {{0, 1, 1}, {2, 0, 0}, {INT32_MAX, 0, 2}};
    for (const Case& c : cases) {
        player(0).worm.character = c.before;
        press({KeyReturn});
        EXPECT_GE(player(0).worm.character, c.low) << c.before;
        EXPECT_LE(player(0).worm.character, c.high) << c.before;
    }
    characters = savedCharacters;
}

TEST_F(SetupMenu, HeldArrowMovesEveryEightStepsAndWraps) {
    setupCursor = 0;
    arrowRepeatTicks = 10;
    // The first step moves at once, then eight steps pass between moves: the cursor reaches 1 at
    // index 0, 2 at index 8 and 3 at index 16.
    int32_t seen[20];
    for (int32_t i = 0; i < 20; ++i) {
        hold({KeyDown});
        seen[i] = setupCursor;
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[7], 1);
    EXPECT_EQ(seen[8], 2);
    EXPECT_EQ(seen[16], 3);

    struct Case {
        bool resumeExists;
        int32_t from, key, to;
    };
    // A resumable match adds one line, so the last line moves from setupResumeLine + 3 to + 4.
    // Down from the last line wraps to 0, and Up from 0 goes to the last line.
    const Case cases[] = {
        // "Network game...", "Replays..." and the two sound lines come last, after "New
        // Game" and "Resume Game".
        {false, setupNewGameLine, KeyDown, setupResumeLine},
        {false, setupResumeLine + 3, KeyDown, 0},
        {true, setupNewGameLine, KeyDown, setupResumeLine},
        {true, setupResumeLine, KeyDown, setupResumeLine + 1},
        {true, setupResumeLine + 4, KeyDown, 0},
        {false, 0, KeyUp, setupResumeLine + 3},
        {true, 0, KeyUp, setupResumeLine + 4},
    };
    for (const Case& c : cases) {
        mapLoaded = c.resumeExists;
        settings.resumable = true;
        setupCursor = c.from;
        hold({});
        arrowRepeatTicks = 10;
        // The cast is needed because braces do not allow an int32_t variable to narrow to uint8_t.
        hold({uint8_t(c.key)});
        EXPECT_EQ(setupCursor, c.to) << c.from;
    }
    mapLoaded = false;
}

// The volume steps by tens (Return goes round to silence, the arrows stop at the ends),
// the effects line turns sound on and off, and each change is written to the settings
// file at once.
TEST_F(SetupMenu, SoundLinesChangeAndKeepTheSoundSettings) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/zerk-sound-lines-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The test counts on userSettingsPath() following preferencesPath into this folder: the
    // clean-up removes that file and then the folder, and rmdir refuses a folder that is not
    // empty.
    preferencesPath = std::string(folder) + "/Zerk prefs";
    UserSettings before = userSettings;

    struct Case {
        int32_t volume;
        uint8_t key;
        int32_t after;
    };
    // Return on 95 would give 105, past 100, so it goes to 0 just as 100 does, while Right on 100
    // and Left on 0 stay put.
    const Case cases[] = {
        {80, KeyReturn, 90}, {100, KeyReturn, 0}, {95, KeyReturn, 0},
        {50, KeyRight, 60},  {100, KeyRight, 100}, {50, KeyLeft, 40}, {0, KeyLeft, 0},
    };
    for (const Case& c : cases) {
        userSettings.soundVolume = c.volume;
        setupCursor = setupResumeLine + 2;  // no match to resume: "Network game...", "Replays...", the volume
        arrowRepeatTicks = 10;
        press({c.key});
        EXPECT_EQ(userSettings.soundVolume, c.after) << c.volume << " key " << int(c.key);
        EXPECT_EQ(setupColumn, 0) << "the arrows change the volume, not the player column";
        // Loading the file over the values in memory shows that the change reached the disk.
        readUserSettings();
        EXPECT_EQ(userSettings.soundVolume, c.after) << "written";
    }

    userSettings.soundEffects = true;
    setupCursor = setupResumeLine + 3;
    press({KeyReturn});
    EXPECT_FALSE(userSettings.soundEffects);
    readUserSettings();
    EXPECT_FALSE(userSettings.soundEffects);
    press({KeyReturn});
    EXPECT_TRUE(userSettings.soundEffects);

    std::remove(userSettingsPath().c_str());
    rmdir(folder);
    userSettings = before;
}

TEST_F(SetupMenu, LeftAndRightSwitchThePlayerColumn) {
    press({KeyRight});
    EXPECT_EQ(setupColumn, 1);
    arrowRepeatTicks = 10;
    press({KeyLeft});
    EXPECT_EQ(setupColumn, 0);
}

TEST_F(SetupMenu, EndCurrentGameThenResumeContinuesTheMatch) {
    mapLoaded = true;
    settings.resumable = true;
    matchRunning = true;
    // While a match runs, Return on this line ends it and stays in the menu, without the saving
    // that comes with a hand-over.
    setupCursor = setupNewGameLine;
    press({KeyReturn});
    EXPECT_FALSE(matchRunning);
    EXPECT_EQ(GameState, 4);
    EXPECT_FALSE(prefsWritten());

    setupCursor = setupResumeLine;
    // A hold and not a press, so the menu is not stepped again after it has handed over to state
    // 6.
    hold({KeyReturn});
    EXPECT_TRUE(matchRunning);
    EXPECT_EQ(GameState, 6);
    EXPECT_EQ(setupCursor, setupResumeLine);
    EXPECT_TRUE(matchStarted);
    EXPECT_TRUE(prefsWritten());
}

TEST_F(SetupMenu, NewGameHandsOverAndKeepsThePreferences) {
    settings.reloadMapOnNewGame = 0;  // straight into the match on the current terrain
    matchStarted = false;
    setupCursor = setupNewGameLine;
    hold({KeyReturn});
    EXPECT_EQ(GameState, 6);
    EXPECT_TRUE(matchRunning);
    EXPECT_TRUE(matchStarted);
    EXPECT_EQ(setupCursor, setupResumeLine);
    EXPECT_TRUE(prefsWritten());
}

TEST_F(SetupMenu, ResumeNeedsAMatchToResume) {
    mapLoaded = true;
    settings.resumable = false;
    setupCursor = setupResumeLine;  // "Replays..." stands there when there is nothing to resume
    hold({KeyReturn});
    EXPECT_NE(GameState, 6);
    EXPECT_FALSE(matchRunning);
}

TEST_F(SetupMenu, TheLinesAfterTheMatchsOpenTheNetworkGameAndTheReplays) {
    for (bool resumable : {false, true}) {
        for (int32_t after : {0, 1}) {
            mapLoaded = true;
            settings.resumable = resumable;
            GameState = 4;
            // The network line takes the resume line's place when there is nothing to resume and
            // sits one below it otherwise; the replays follow directly.
            setupCursor = (resumable ? setupResumeLine + 1 : setupResumeLine) + after;
            hold({});
            hold({KeyReturn});
            EXPECT_EQ(GameState, after == 0 ? ScreenNetwork : ScreenReplayList) << resumable;
        }
    }
}

TEST_F(SetupMenu, GameSetupLineOpensTheScoreBoardOrThePausedScores) {
    setupCursor = 15;
    hold({KeyReturn});
    EXPECT_EQ(GameState, 5);
    EXPECT_EQ(setupCursor, 15);  // no hand-over to a match
    EXPECT_FALSE(prefsWritten());

    // The same line leads to 5 with no match running and to 7 with one, and looking at the scores
    // must not mark the match as started.
    GameState = 4;
    matchStarted = false;
    matchRunning = true;
    hold({});
    hold({KeyReturn});
    EXPECT_EQ(GameState, 7);
    EXPECT_FALSE(matchStarted);
}

TEST_F(SetupMenu, EachSettingLineCyclesItsOwnField) {
    struct Case {
        int32_t line;
        int32_t GameSettings::*field;
        int32_t before, after;
    };
    const Case cases[] = {
        {16, &GameSettings::reloadMapOnNewGame, 1, 0}, {17, &GameSettings::weaponRarity, 500, 99999999},
        {18, &GameSettings::dirtRecycling, 11, 0},     {19, &GameSettings::maxWeapons, 20, 50},
        {20, &GameSettings::gameSpeed, 8, 1},          {21, &GameSettings::mapRegrowth, 500, 0},
        {22, &GameSettings::bloodLevel, 2000, 0},      {23, &GameSettings::gravity, 200, -100},
    };
    for (const Case& c : cases) {
        // Starting again from the saved settings keeps one line's change out of the next case.
        settings = saved;
        settings.*c.field = c.before;
        setupCursor = c.line;
        press({KeyReturn});
        EXPECT_EQ(settings.*c.field, c.after) << "line " << c.line;
    }
    // The aim speed belongs to the player and not to GameSettings, so it cannot go in the table.
    setupCursor = 14;
    player(0).aimSpeed = 4;
    press({KeyReturn});
    EXPECT_EQ(player(0).aimSpeed, 2);
}

TEST_F(SetupMenu, TheLevelFightsOnBehindTheMenuUntilTheFirstMatch) {
    mapLoaded = true;
    settings.resumable = true;
    matchStarted = false;
    matchTick = 0;
    setupCursor = 5;
    // Each of these two steps advances the fight by one tick, and Left does not hold it up, hence
    // 2.
    hold({});
    hold({KeyLeft});
    EXPECT_EQ(matchTick, 2);
    hold({KeyDown});  // scrolling through the menu holds the match
    EXPECT_EQ(matchTick, 2);
    matchStarted = true;
    hold({});
    EXPECT_EQ(matchTick, 2);
    matchTick = 0;
}

TEST_F(SetupMenu, ChangingMaxWeaponsDropsEveryThrowCharge) {
    // Column 0 is selected, yet player 3 must lose the charge too: the weapon limit is shared, not
    // a setting of one player.
    player(3).throwCharge = 5;
    setupCursor = 19;
    press({KeyReturn});
    EXPECT_EQ(player(3).throwCharge, 0);
}

}  // namespace
}  // namespace zerk
