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

struct Preferences : ::testing::Test {
    std::string folder;
    std::string savedPath;

    void SetUp() override {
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
    static void defaults() {
        settings = GameSettings();
        for (int32_t i = 0; i < players.size(); ++i) players.at(i) = Player();
    }
    std::string fileText() const {
        std::ifstream in(preferencesPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeText(const std::string& text) const {
        std::ofstream out(preferencesPath, std::ios::binary);
        out << text;
    }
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
    std::string expected = "WSADGHTYUI -1 0 0 0 0&(%'-.#$!\" 3 0 0 0 0 10 100 75 5 12 3 800 1 1 1 2 30 500";
    for (int32_t i = 0; i < 8; ++i) expected += " 0 " + std::to_string(i % 2) + " 100 100";
    EXPECT_EQ(fileText(), expected);
}

TEST_F(Preferences, EveryValueSurvivesARoundTripWhateverTheSecondPlayersFirstKey) {
    const char firstKeys[] = {'A', '5', '0', ' ', '\t', '-'};
    for (char first : firstKeys) {
        defaults();
        bind(player(0), "QWERTYUIOP");
        char second[11] = "1ZXCVBNM90";
        second[0] = first;
        bind(player(1), second);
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
        BoundedArray<Player> before = players;
        writePreferences();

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
            EXPECT_EQ(player(i).worm.inPlay, i < 2 ? 1 : before.at(i).worm.inPlay) << i;
            EXPECT_EQ(player(i).team, 7 - i);
            EXPECT_EQ(player(i).damageTakenPercent, 50 + i);
            EXPECT_EQ(player(i).damageDealtPercent, 200 - i);
        }
        // Only a first key the number would swallow needs more than the plain layout.
        bool plain = !(first >= '0' && first <= '9') && first != ' ' && first != '\t';
        EXPECT_EQ(fileText().find('\xff') == std::string::npos, plain) << int(first);
    }
}

TEST_F(Preferences, DamagedFilesKeepWhatCameBeforeTheDamage) {
    struct Case {
        const char* what;
        std::string text;
        int32_t gravity, maxWeapons, timeLimit, team2;
        char key0, key1;
    };
    const std::string blocks = "QWERTYUIOP 3 1 0 2 0ZXCVBNMASD 4 0 1 1 0";
    const Case cases[] = {
        {"empty file", "", 75, 12, 30, 0, 1, 1},
        {"one key", "Q", 75, 12, 30, 0, 'Q', 1},
        {"player blocks only", blocks, 75, 12, 30, 0, 'Q', 'Z'},
        {"garbled settings", blocks + " 10 100 x 5 12", 75, 12, 30, 0, 'Q', 'Z'},
        {"number too large", blocks + " 10 100 99999999999 5 12", 75, 12, 30, 0, 'Q', 'Z'},
        {"unusable values are skipped", blocks + " 10 100 -50 5 100000 3 0 1 1 1 2 2000000000 500 1 99",
         -50, 12, 30, 99, 'Q', 'Z'},
    };
    for (const Case& c : cases) {
        defaults();
        writeText(c.text);
        readPreferences();
        EXPECT_EQ(settings.gravity, c.gravity) << c.what;
        EXPECT_EQ(settings.maxWeapons, c.maxWeapons) << c.what;
        EXPECT_EQ(settings.timeLimit, c.timeLimit) << c.what;
        EXPECT_EQ(settings.weaponRarity, 800) << c.what;  // 0 is never taken: it would divide
        EXPECT_EQ(player(0).team, c.team2) << c.what;
        EXPECT_EQ(char(player(0).keys[0]), c.key0) << c.what;
        EXPECT_EQ(char(player(1).keys[0]), c.key1) << c.what;
        EXPECT_EQ(player(0).worm.inPlay, 1) << c.what;
        EXPECT_EQ(player(1).worm.inPlay, 1) << c.what;
    }
}

TEST_F(Preferences, AMissingFileKeepsTheDefaultsButSeatsBothHumans) {
    player(1).worm.inPlay = 0;
    readPreferences();
    EXPECT_EQ(player(0).worm.inPlay, 1);
    EXPECT_EQ(player(1).worm.inPlay, 1);
    EXPECT_EQ(player(2).worm.inPlay, 0);
    EXPECT_EQ(player(0).keys[0], 1);
    EXPECT_EQ(settings.gravity, 75);
    EXPECT_EQ(settings.damageScoreLimit, 500);
}

TEST_F(Preferences, AFailedWriteLeavesTheOldFile) {
    writeText("old");
    ASSERT_EQ(mkdir((preferencesPath + ".new").c_str(), 0755), 0);  // the temporary cannot be made
    writePreferences();
    EXPECT_EQ(fileText(), "old");
    rmdir((preferencesPath + ".new").c_str());
    writePreferences();
    EXPECT_NE(fileText(), "old");
    EXPECT_NE(access((preferencesPath + ".new").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace zerk
