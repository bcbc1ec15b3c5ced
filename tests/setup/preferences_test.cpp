/*
 * Writes preference files into a temporary folder, has the game read them and checks the values,
 * the messages on stderr and the file that is saved afterwards. The state is global:
 * preferencesPath names the file, readPreferences fills settings and the players of boundFight
 * from it, and writePreferences stores them again. Most tests start from the text shippedWith
 * builds, with one value changed. Order matters in the tests of damaged files, since what the last
 * read found decides whether the next write first keeps a copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "weapons/player.h"
#include "setup/settings.h"

namespace zerk {
namespace {

// Each test gets an empty folder and default globals. The real path is remembered and put back, so
// the tests leave the player's own preferences alone.
struct Preferences : ::testing::Test {
    std::string folder;
    std::string savedPath;

    void SetUp() override {
        // mkdtemp overwrites the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zerk-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        savedPath = preferencesPath;
        preferencesPath = folder + "/Zerk prefs";
        defaults();
    }
    void TearDown() override {
        preferencesPath = savedPath;
        std::system(("rm -rf '" + folder + "'").c_str());
        defaults();
    }
    // Assigns over the existing objects and leaves the size of the player array alone. Pointers to
    // single fields therefore stay valid across a call, which the table of ranges below relies on.
    static void defaults() {
        settings = GameSettings();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i) = Player();
    }
    // Returns the raw bytes, or an empty string when there is no file.
    std::string fileText() const {
        std::ifstream in(preferencesPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The stream closes on return, so the text is on disk before the next
    // read.
    void writeText(const std::string& text) const {
        std::ofstream out(preferencesPath, std::ios::binary);
        out << text;
    }
    // Copies exactly ten codes without an end mark, so keys must hold at least ten characters.
    static void bind(Player& p, const char* keys) {
        for (int32_t k = 0; k < 10; ++k) p.keys[k] = uint8_t(keys[k]);
    }
};

TEST_F(Preferences, DefaultsAreWrittenInThePlainLayout) {
    bind(player(0), "WSADGHTYUI");
    bind(player(1), "&(%'-.#$!\"");
    player(1).aimSpeed = 3;
    for (int32_t i = 0; i < 8; ++i) player(i).team = i % 2;
    writePreferences();
    // Ten key codes and five numbers for each human, then 13 settings, then four numbers for each
    // of the 8 slots. Nothing separates the first human's last number from the second key block:
    // "0" is followed directly by "&". The -1 is the aiming speed of a fresh Player, which is
    // written as it stands.
    std::string expected = "WSADGHTYUI -1 0 0 0 0&(%'-.#$!\" 3 0 0 0 0 10 100 75 5 12 3 800 1 1 1 2 30 500";
    for (int32_t i = 0; i < 8; ++i) expected += " 0 " + std::to_string(i % 2) + " 100 100";
    EXPECT_EQ(fileText(), expected);
}

TEST_F(Preferences, EveryValueSurvivesARoundTripWhateverTheSecondPlayersFirstKey) {
    // Vertical tab: white space the menu can bind (tab itself it cannot).
    const char firstKeys[] = {'A', '5', '0', ' ', '\v', '-'};
    // The second player's first key stands right behind a number. With the key '5' the plain text
    // would hold "05", which reads as one number and costs the block its first key; a space or
    // vertical tab could be skipped as a separator.
    for (char first : firstKeys) {
        defaults();
        bind(player(0), "QWERTYUIOP");
        char second[11] = "1ZXCVBNM90";
        second[0] = first;
        bind(player(1), second);
        // The two humans get different values, so that a swapped block or field shows.
        for (int32_t h = 0; h < 2; ++h) {
            Player& p = player(h);
            p.aimSpeed = 4 - h;
            p.worm.autoChangeFromMeleeAndPistol = h;
            p.worm.autoChangeFromEmpty = 1 - h;
            p.worm.character = 3 + h;
            p.aiControlled = h;
        }
        settings.mapRegrowth = 80;
        settings.bloodLevel = 1500;
        settings.gravity = -50;
        settings.gameSpeed = 8;
        settings.maxWeapons = 50;
        settings.dirtRecycling = 11;
        settings.weaponRarity = 500;
        settings.teamAttack = 0;
        settings.reloadMapOnNewGame = 0;
        settings.gameType = 4;
        settings.livesOrScoreLimit = 7;
        settings.timeLimit = 120;
        settings.damageScoreLimit = 1000;
        for (int32_t i = 0; i < 8; ++i) {
            player(i).worm.inPlay = i % 3 == 0;
            player(i).team = 7 - i;
            player(i).damageTakenPercent = 50 + i;
            player(i).damageDealtPercent = 200 - i;
        }
        GameSettings written = settings;
        BoundedArray<Player> before = boundFight.players;
        writePreferences();

        // Clears what was just written; otherwise a read that did nothing would pass.
        defaults();
        readPreferences();
        for (int32_t h = 0; h < 2; ++h) {
            const Player &p = player(h), &q = before.at(h);
            EXPECT_EQ(std::string(p.keys, p.keys + 10), std::string(q.keys, q.keys + 10)) << int(first);
            EXPECT_EQ(p.aimSpeed, q.aimSpeed) << int(first);
            EXPECT_EQ(p.worm.autoChangeFromMeleeAndPistol, q.worm.autoChangeFromMeleeAndPistol);
            EXPECT_EQ(p.worm.autoChangeFromEmpty, q.worm.autoChangeFromEmpty);
            EXPECT_EQ(p.worm.character, q.worm.character) << int(first);
            EXPECT_EQ(p.aiControlled, q.aiControlled) << int(first);
        }
        EXPECT_EQ(settings.mapRegrowth, written.mapRegrowth);
        EXPECT_EQ(settings.bloodLevel, written.bloodLevel);
        EXPECT_EQ(settings.gravity, -50);
        EXPECT_EQ(settings.gameSpeed, written.gameSpeed);
        EXPECT_EQ(settings.maxWeapons, written.maxWeapons);
        EXPECT_EQ(settings.dirtRecycling, written.dirtRecycling);
        EXPECT_EQ(settings.weaponRarity, written.weaponRarity);
        EXPECT_EQ(settings.teamAttack, written.teamAttack);
        EXPECT_EQ(settings.reloadMapOnNewGame, written.reloadMapOnNewGame);
        EXPECT_EQ(settings.gameType, written.gameType);
        EXPECT_EQ(settings.livesOrScoreLimit, written.livesOrScoreLimit);
        EXPECT_EQ(settings.timeLimit, written.timeLimit);
        EXPECT_EQ(settings.damageScoreLimit, written.damageScoreLimit) << int(first);
        for (int32_t i = 0; i < 8; ++i) {
            // The two humans come back in play whatever they were: slot 1 was set to 0 above (1 %
            // 3 is not 0) and must return as 1. The other slots keep their value.
            EXPECT_EQ(player(i).worm.inPlay, i < 2 ? 1 : before.at(i).worm.inPlay) << i;
            EXPECT_EQ(player(i).team, 7 - i);
            EXPECT_EQ(player(i).damageTakenPercent, 50 + i);
            EXPECT_EQ(player(i).damageDealtPercent, 200 - i);
        }
        // Only a first key the number would swallow needs more than the plain layout.
        bool plain = !(first >= '0' && first <= '9') && first != ' ' && first != '\v';
        // The byte 0xff marks the longer layout. Of the six keys, '5', '0', space and vertical tab
        // need it, while 'A' and '-' do not.
        EXPECT_EQ(fileText().find('\xff') == std::string::npos, plain) << int(first);
    }
}

// The shipped file, as the data forge writes it, with one value replaced. Numbers count
// from 1 at the first human's aiming speed (the key blocks are no numbers); 0 changes none.
// The 5th is followed by the second key block and cannot be replaced here.
std::string shippedWith(int32_t number, const std::string& value) {
    std::string text = "WSADFREZQX 3 0 0 0 0";
    text += std::string("\x26\x28\x25\x27\x23\x22\x2E\x24\x2D\x10", 10) + " 3 0 0 1 0";
    text += " 10 100 75 5 12 3 800 1 1 1 2 30 500";
    for (int32_t slot = 0; slot < 8; ++slot)
        text += std::string(slot < 2 ? " 1 " : " 0 ") + std::to_string(slot) + " 100 100";
    size_t at = 0;
    // Neither key block holds a space, so counting spaces counts numbers. For number 1 the search
    // stops at index 10, just behind the first ten keys, and the value begins at 11.
    for (int32_t n = 0; n < number; ++n) at = text.find(' ', at + 1);
    if (number > 0) {
        size_t end = text.find(' ', at + 1);
        // The last number has no space behind it, so the replacement then runs to the end of the
        // text.
        text.replace(at + 1, end == std::string::npos ? std::string::npos : end - at - 1, value);
    }
    return text;
}

TEST_F(Preferences, DamagedFilesTakeWhatCanBeReadAndTheShippedValuesForTheRest) {
    struct Case {
        const char* what;
        // The fields after the text are the values expected once it has been read: 100, 75, 0,
        // team 2 and the keys 'W' and '\x26' are the shipped ones, and anything else must come
        // from the text.
        std::string text;
        int32_t blood, gravity, autoMelee, team3;
        char key0, key1;
    };
    // Both blocks differ from the shipped ones in the keys and in the first automatic change,
    // which shows whether a block was taken or replaced.
    const std::string blocks = "QWERTYUIOP 3 1 0 2 0ZXCVBNMASD 4 0 1 1 0";
    const std::string shipped = shippedWith(0, "");
    // Reading goes as far as it can: a single "Q" replaces only the first key, and in the garbled
    // case 150 is kept although the gravity after it is lost. The cut at 60 characters leaves 36
    // for the settings and 12 for each of the first two slots, so slots 3 to 8 are missing and
    // take the shipped values.
    const Case cases[] = {
        {"empty file", "", 100, 75, 0, 2, 'W', '\x26'},
        {"one key", "Q", 100, 75, 0, 2, 'Q', '\x26'},
        {"player blocks only", blocks, 100, 75, 1, 2, 'Q', 'Z'},
        {"garbled settings", blocks + " 10 150 x 5 12", 150, 75, 1, 2, 'Q', 'Z'},
        {"number too large", blocks + " 10 150 99999999999 5 12", 150, 75, 1, 2, 'Q', 'Z'},
        {"cut inside the slots", blocks + shipped.substr(shipped.find(" 10 100 75")).substr(0, 60), 100, 75, 1, 2,
         'Q', 'Z'},
        {"a letter in the first number", shippedWith(1, "3x"), 100, 75, 0, 2, 'W', '\x26'},
        {"more after the end", shipped + " 5 5", 100, 75, 0, 2, 'W', '\x26'},
    };
    for (const Case& c : cases) {
        defaults();
        writeText(c.text);
        testing::internal::CaptureStderr();
        readPreferences();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.bloodLevel, c.blood) << c.what;
        EXPECT_EQ(settings.gravity, c.gravity) << c.what;
        EXPECT_EQ(settings.timeLimit, 30) << c.what;
        EXPECT_EQ(player(0).worm.autoChangeFromMeleeAndPistol, c.autoMelee) << c.what;
        EXPECT_EQ(player(2).team, c.team3) << c.what;
        EXPECT_EQ(player(7).damageDealtPercent, 100) << c.what;
        EXPECT_EQ(char(player(0).keys[0]), c.key0) << c.what;
        EXPECT_EQ(char(player(1).keys[0]), c.key1) << c.what;
        EXPECT_EQ(player(0).worm.inPlay, 1) << c.what;
        EXPECT_EQ(player(1).worm.inPlay, 1) << c.what;
        EXPECT_EQ(player(2).worm.inPlay, 0) << c.what;
        // Every damaged file is said, in lines that name it.
        EXPECT_NE(said.find(preferencesPath + ": "), std::string::npos) << c.what;
    }
}

// The values around a damaged one are read as they are: a change in each of them shows.
TEST_F(Preferences, OneDamagedNumberLosesOnlyItself) {
    // None of these may be read up to the first bad character: "15x0" must not become 15. "1e2"
    // would equal the shipped 100 if taken as an exponent, so there the message is the real check.
    const char* damages[] = {"15x0", "7.5", "99999999999", "\x1b[31m", "+", "0x10", "1e2"};
    for (const char* damage : damages) {
        std::string text = shippedWith(0, "");
        // The blood level (12th) damaged, gravity (13th) and slot 8's last handicap changed.
        size_t settingsAt = text.find(" 10 100 75");
        // " 10 100 75" is 10 characters long, so settingsAt + 10 continues just behind the old
        // gravity.
        text = text.substr(0, settingsAt) + " 10 " + damage + " -50" + text.substr(settingsAt + 10);
        // The text ends in "100", the last handicap of slot 8, and those three characters make way
        // for 250.
        text = text.substr(0, text.size() - 3) + "250";
        defaults();
        writeText(text);
        testing::internal::CaptureStderr();
        readPreferences();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.bloodLevel, 100) << damage;
        EXPECT_EQ(settings.gravity, -50) << damage;
        EXPECT_EQ(settings.mapRegrowth, 10) << damage;
        EXPECT_EQ(player(7).damageDealtPercent, 250) << damage;
        EXPECT_EQ(player(7).team, 7) << damage;
        EXPECT_NE(said.find("blood level"), std::string::npos) << said;
        // The message may describe the damaged text but not repeat its escape byte, which would
        // recolour the terminal.
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a control character reached the terminal";
    }
}

// Each value beyond what the menus produce is kept to their range; a value that names one
// of a few choices takes the shipped choice instead. Numbers count as in shippedWith.
TEST_F(Preferences, EverySettingIsKeptToWhatTheMenusProduce) {
    struct Case {
        int32_t number;
        const char* value;
        int32_t* field;
        int32_t expected;
    };
    // References into the live player array. The table stores field addresses once, and each round
    // reads new values into the same places.
    Player& one = player(0);
    Player& two = player(1);
    Player& eight = player(7);
    // Quantities go to the nearer end of their range: gravity -10000 becomes -100 and 10000
    // becomes 200. Choices do not: game type 6 becomes the shipped 1, and team 8 in the last slot
    // becomes its shipped 7, as -1 does.
    const Case cases[] = {
        {1, "-1", &one.aimSpeed, 3},  // aiming reversed
        {1, "9", &one.aimSpeed, 3},
        {2, "7", &one.worm.autoChangeFromMeleeAndPistol, 1},
        {3, "-2", &one.worm.autoChangeFromEmpty, 1},
        {4, "-5", &one.worm.character, 0},
        {9, "3", &two.worm.character, 1},
        {9, "2147483647", &two.worm.character, 1},  // Return on "Character:" then overflows
        {10, "3", &two.aiControlled, 1},
        {11, "-7", &settings.mapRegrowth, 0},
        {11, "9999", &settings.mapRegrowth, 500},
        {12, "-100", &settings.bloodLevel, 0},  // a remainder by zero in the blood drip
        {12, "-2147483648", &settings.bloodLevel, 0},
        {12, "5000", &settings.bloodLevel, 2000},
        {13, "-10000", &settings.gravity, -100},
        {13, "10000", &settings.gravity, 200},
        {14, "0", &settings.gameSpeed, 1},
        {14, "100", &settings.gameSpeed, 8},
        {15, "1", &settings.maxWeapons, 2},
        {15, "100000", &settings.maxWeapons, 50},
        {16, "-3", &settings.dirtRecycling, 0},
        {16, "1000", &settings.dirtRecycling, 11},
        {17, "0", &settings.weaponRarity, 20},  // a divisor
        {17, "2147483647", &settings.weaponRarity, 99999999},
        {18, "-1", &settings.teamAttack, 1},
        {19, "2", &settings.reloadMapOnNewGame, 1},
        {20, "6", &settings.gameType, 1},
        {20, "-1", &settings.gameType, 1},
        {21, "0", &settings.livesOrScoreLimit, 1},
        {21, "1000000", &settings.livesOrScoreLimit, 500},
        {22, "2000000000", &settings.timeLimit, 3600},
        {22, "-30", &settings.timeLimit, 10},
        {23, "-1", &settings.damageScoreLimit, 1},
        {23, "2147483647", &settings.damageScoreLimit, 10000},
        {52, "5", &eight.worm.inPlay, 1},
        {53, "8", &eight.team, 7},
        {53, "-1", &eight.team, 7},
        {54, "2147483647", &eight.damageTakenPercent, 100000},  // ten times it overflows
        {55, "-101", &eight.damageDealtPercent, -100},
    };
    // The valid character numbers depend on how many are loaded. With three of them the first
    // number past the end is 3, which the table expects to be refused. The old list is put back at
    // the end because it is global; the checks in between are EXPECTs, so a failed one does not
    // skip that.
    BoundedArray<Character> loaded = characters;
    characters.resize(0);
    for (int32_t i = 0; i < 3; ++i) characters.append(Character());
    for (const Case& c : cases) {
        defaults();
        writeText(shippedWith(c.number, c.value));
        testing::internal::CaptureStderr();
        readPreferences();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(*c.field, c.expected) << c.number << " = " << c.value;
        // The message has to quote the value as it stood in the file, not the one it was changed
        // to.
        EXPECT_NE(said.find(std::string(c.value) + " is outside"), std::string::npos) << c.value << ": " << said;
    }

    // Values the menus produce are all taken as they are, and the shipped file needs nothing.
    defaults();
    // An empty stderr here shows that the range checks do not complain about good values; the
    // second human's character 1 is below the three loaded.
    writeText(shippedWith(0, ""));
    testing::internal::CaptureStderr();
    readPreferences();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(player(1).worm.character, 1);
    characters = loaded;
}

TEST_F(Preferences, KeysNoKeyMakesTakeTheShippedOnes) {
    std::string text = shippedWith(0, "");
    text[0] = '\x01';  // a computer player's code
    text[4] = '\x0D';  // Return
    text[5] = 'Y';
    writeText(text);
    testing::internal::CaptureStderr();
    readPreferences();
    std::string said = testing::internal::GetCapturedStderr();
    // Keys are judged one by one: the first and fifth return to the shipped W and F, while the
    // valid Y stays in place of R.
    EXPECT_EQ(std::string(player(0).keys, player(0).keys + 10), "WSADFYEZQX");
    EXPECT_NE(said.find("player 1's keys"), std::string::npos) << said;
}

TEST_F(Preferences, AMissingFileGivesTheShippedPreferences) {
    // Set to 0 first, so the 1 expected below has to come from the read.
    player(1).worm.inPlay = 0;
    readPreferences();
    EXPECT_EQ(player(0).worm.inPlay, 1);
    EXPECT_EQ(player(1).worm.inPlay, 1);
    EXPECT_EQ(player(2).worm.inPlay, 0);
    EXPECT_EQ(player(0).keys[0], 'W');  // the shipped keys, not codes no key makes
    EXPECT_EQ(player(2).team, 2);
    EXPECT_EQ(settings.gravity, 75);
    EXPECT_EQ(settings.damageScoreLimit, 500);
}

// The game keeps its own copy of the shipped values for what a file lacks: it must be the
// file the data forge ships, value for value.
TEST_F(Preferences, TheShippedValuesAreTheForgedFile) {
    const std::string forged = std::string(ZERK_GAME_DIR) + "/Zerk prefs";
    if (access(forged.c_str(), R_OK) != 0) GTEST_SKIP() << "the forge has not written the game folder";
    readPreferences();  // no file: the shipped values
    writePreferences();
    std::string shipped = fileText();
    // Only the read uses the forged file. The path goes back to the scratch folder before the
    // write, so the game folder is left alone, and both texts come from the same writer, which
    // leaves only values to differ.
    preferencesPath = forged;
    testing::internal::CaptureStderr();
    readPreferences();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    preferencesPath = folder + "/Zerk prefs";
    writePreferences();
    EXPECT_EQ(fileText(), shipped);
}

TEST_F(Preferences, AFailedWriteLeavesTheOldFile) {
    writeText("old");
    // A folder of that name blocks the temporary file. The old text must survive the failure, and
    // once the folder is gone a write succeeds and leaves no temporary behind.
    ASSERT_EQ(mkdir((preferencesPath + ".new").c_str(), 0755), 0);  // the temporary cannot be made
    writePreferences();
    EXPECT_EQ(fileText(), "old");
    rmdir((preferencesPath + ".new").c_str());
    writePreferences();
    EXPECT_NE(fileText(), "old");
    EXPECT_NE(access((preferencesPath + ".new").c_str(), F_OK), 0);
}

TEST_F(Preferences, AFailedSaveIsSaidOnce) {
    writeText(shippedWith(0, ""));
    readPreferences();
    ASSERT_EQ(mkdir((preferencesPath + ".new").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writePreferences());
    // The second failure is still returned to the caller but adds no message.
    EXPECT_FALSE(writePreferences());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(preferencesPath + " could not be saved"), std::string::npos) << said;
    // The first line break is the last character, so there is exactly one line. An empty capture
    // would pass this too, npos on both sides, which is why the text is looked for first.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    rmdir((preferencesPath + ".new").c_str());
    EXPECT_TRUE(writePreferences());
}

// Like fileText but for any path, such as the copy or the target of a link; a missing file gives
// an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Preferences, ADamagedFileIsCopiedAsideBeforeItIsFirstWrittenOver) {
    // Damaged in two ways: the blood level, number 12, is no number, and there is text after the
    // end.
    const std::string damaged = shippedWith(12, "15x0") + " trailing";
    writeText(damaged);
    testing::internal::CaptureStderr();
    readPreferences();
    // Dropped so that the complaint of the read does not count among the lines of the writes
    // below.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(), damaged);  // reading writes nothing
    EXPECT_NE(access((preferencesPath + ".damaged").c_str(), F_OK), 0);

    testing::internal::CaptureStderr();
    // The first write keeps the copy; the second finds nothing left to rescue and must neither
    // copy nor report again.
    EXPECT_TRUE(writePreferences());
    EXPECT_TRUE(writePreferences());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(preferencesPath + ".damaged"), damaged);
    // The unreadable blood level is back at the shipped 100 and the trailing text is gone.
    EXPECT_EQ(fileText(), shippedWith(0, ""));
    EXPECT_NE(said.find("kept as " + preferencesPath + ".damaged"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;

    // A sound file is written over with no copy.
    std::remove((preferencesPath + ".damaged").c_str());
    // This read finds the repaired file in order, so the copy removed above must not reappear at
    // the next write.
    readPreferences();
    settings.gravity = 20;
    EXPECT_TRUE(writePreferences());
    EXPECT_NE(access((preferencesPath + ".damaged").c_str(), F_OK), 0);
}

// No copy can be made (a folder is in its place): the damaged file stays as it is.
TEST_F(Preferences, ADamagedFileThatCannotBeCopiedIsNotWrittenOver) {
    writeText("damaged");
    testing::internal::CaptureStderr();
    readPreferences();
    // The copy is also built under a temporary name, so a folder there makes it fail. The write
    // then has to give up before it touches the only remaining original.
    ASSERT_EQ(mkdir((preferencesPath + ".damaged.new").c_str(), 0755), 0);
    EXPECT_FALSE(writePreferences());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(), "damaged");
    EXPECT_NE(said.find("no copy of it could be kept"), std::string::npos) << said;
    rmdir((preferencesPath + ".damaged.new").c_str());
}

TEST_F(Preferences, ALinkedFileIsWrittenWhereItLives) {
    ASSERT_EQ(mkdir((folder + "/kept").c_str(), 0755), 0);
    // One relative and one absolute target. A relative one counts from the folder of the link, not
    // from the current folder, so real is built from folder.
    const std::string targets[] = {"kept/prefs", folder + "/kept/absolute prefs"};
    for (const std::string& target : targets) {
        std::string real = target[0] == '/' ? target : folder + "/" + target;
        std::ofstream(real, std::ios::binary) << shippedWith(0, "");
        // Removes the link of the previous round, not its target; symlink fails when the name is
        // already taken.
        std::remove(preferencesPath.c_str());
        ASSERT_EQ(symlink(target.c_str(), preferencesPath.c_str()), 0);
        readPreferences();
        settings.gravity = -50;
        EXPECT_TRUE(writePreferences());
        struct stat s;
        // lstat looks at the link itself, where stat would follow it. Moving a new file over
        // preferencesPath would turn the link into a plain file and leave the target stale.
        ASSERT_EQ(lstat(preferencesPath.c_str(), &s), 0);
        EXPECT_TRUE(S_ISLNK(s.st_mode)) << target;
        EXPECT_EQ(readFile(real), shippedWith(13, "-50")) << target;
        defaults();
    }
}

TEST_F(Preferences, OnlyAChangeIsSavedAtTheEnd) {
    // The writer puts no line break at the end, so this one shows whether the file was rewritten,
    // even with equal values.
    const std::string stored = shippedWith(0, "") + "\n";  // as an editor leaves it
    writeText(stored);
    readPreferences();
    player(0).worm.inPlay = 0;  // what a match does to a human is not a change
    player(5).kills = 3;
    saveChangedPreferences();
    EXPECT_EQ(fileText(), stored);

    // Back in play, so the blood level is the only difference that the saved file can show.
    player(0).worm.inPlay = 1;
    settings.bloodLevel = 400;
    saveChangedPreferences();
    EXPECT_EQ(fileText(), shippedWith(12, "400"));
    // The old text is put back without the game's knowledge. As the 400 already counts as saved,
    // the call must leave the file alone; a rewrite would bring 400 back and drop the line break.
    writeText(stored);
    saveChangedPreferences();  // saved already: nothing changed since
    EXPECT_EQ(fileText(), stored);
}

}  // namespace
}  // namespace zerk
