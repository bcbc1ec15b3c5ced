/*
 * Checks how loadCharacters turns characters.txt into the global character list, and what a
 * default player holds. The Characters fixture fills a temporary folder with tiny pictures and
 * makes it the working directory, because the files are looked up by relative paths. Tests that
 * need a picture to be read are skipped when picturesReadHeadless finds that the loader cannot do
 * so here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/textures.h"

namespace zerk {
namespace {

// A 4 x 4 picture in the 24-bit layout the loaders read.
static void writePicture(const std::string& path) {
    // 54 bytes of headers, then 4 x 4 pixels of 3 bytes each. A row takes 12 bytes, a multiple of
    // 4, so it needs no padding. The header fields are little-endian and the values fit in their
    // low bytes, so the bytes above them stay zero.
    std::string bytes(54 + 4 * 4 * 3, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes[10] = 54;
    bytes[14] = 40;
    bytes[18] = 4;
    bytes[22] = 4;
    bytes[26] = 1;
    bytes[28] = 24;
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Characters : ::testing::Test {
    std::string folder, previous;
    void SetUp() override {
        // mkdtemp writes the name it chose over the X characters, so this must be a writable
        // array.
        char pattern[] = "/tmp/zerk-characters-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous = cwd;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        std::system("mkdir -p pictures/worms pictures/weapons/melee");
        for (const char* name : {"pictures/worms/wormbob.bmp", "pictures/worms/wormann.bmp",
                                 "pictures/weapons/melee/sword.bmp", "pictures/weapons/melee/axe.bmp"})
            writePicture(name);
    }
    void TearDown() override {
        // The folder has to be left before it is deleted; if that fails, ASSERT returns and
        // nothing is removed.
        ASSERT_EQ(chdir(previous.c_str()), 0);
        std::system(("rm -rf '" + folder + "'").c_str());
        characters.resize(0);
    }
    static bool picturesReadHeadless() {
        uint32_t texture = 0;
        return loadBmpTexture(texture, "pictures/worms/wormbob.bmp");
    }
};

TEST_F(Characters, PairsOfWordsMakeCharacters) {
    if (!picturesReadHeadless()) GTEST_SKIP() << "the picture loader does not read files without a context yet";
    struct Case { const char* text; int32_t count; const char* lastName; const char* lastMelee; };
    const Case cases[] = {
        {"bob sword", 1, "bob", "sword"},
        {"bob sword ann", 1, "bob", "sword"},  // a trailing single word makes no character
        {"bob sword\nann axe\n", 2, "ann", "axe"},
        {"", 0, "", ""},
        {nullptr, 0, "", ""},  // no file at all
    };
    for (const Case& c : cases) {
        // Without this, the row that has no file would read the one from the row before. The list
        // is not emptied between rows, so the counts also show that loadCharacters replaces it.
        unlink("characters.txt");
        if (c.text) std::ofstream("characters.txt") << c.text;
        loadCharacters();
        ASSERT_EQ(characters.size(), c.count) << (c.text ? c.text : "(missing)");
        // A count of 0 asks for index -1 here, which must read as a nameless character.
        EXPECT_EQ(characters.at(c.count - 1).name, c.lastName);
        EXPECT_EQ(characters.at(c.count - 1).meleeName, c.lastMelee);
    }
}

// Names become picture paths, so they follow the weapons' plain-name rule: a pair with a
// name that could leave the picture folders (or hold a control character) is said, escaped,
// and skipped; the pairs after it still make characters.
TEST_F(Characters, NamesThatAreNoPlainWordsAreSkipped) {
    if (!picturesReadHeadless()) GTEST_SKIP() << "the picture loader does not read files without a context yet";
    std::system("mkdir -p pictures/weapons/melee/deeper");
    writePicture("pictures/weapons/melee/deeper/../../../worms/wormbob.bmp");
    struct Case { std::string text; const char* said; };
    // From the melee folder the first name leads to pictures/worms/wormbob.bmp, which exists, so
    // that pair is skipped for its name and not for a missing picture.
    const Case cases[] = {
        {"bob ../../worms/wormbob\nann axe\n", "\"../../worms/wormbob\""},
        {"../wormbob sword\nann axe\n", "\"../wormbob\""},
        {"bob a\\b\nann axe\n", "\"a\\b\""},
        {"b\x1b]0;x\x07ob sword\nann axe\n", "\"b\\x1b]0;x\\x07ob\""},
    };
    for (const Case& c : cases) {
        std::ofstream("characters.txt", std::ios::binary) << c.text;
        testing::internal::CaptureStderr();
        loadCharacters();
        std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(characters.size(), 1) << c.text;
        EXPECT_EQ(characters.at(0).name, "ann");
        EXPECT_NE(said.find("Zerk: characters.txt names"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The raw escape byte must not reach the terminal; the message spells it out in plain
        // characters instead.
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    }
}

TEST_F(Characters, AMissingPictureEndsTheProgramNamingIt) {
    std::ofstream("characters.txt") << "zed sword\n";
    // EXPECT_EXIT makes the call in a child process, so the exit does not end the tests. A missing
    // worm picture already fails at opening, so this check can stand before the skip; the melee
    // picture below is reached after bob's has been read.
    EXPECT_EXIT(loadCharacters(), ::testing::ExitedWithCode(1), "pictures/worms/wormzed.bmp could not be opened");
    if (!picturesReadHeadless()) GTEST_SKIP() << "the picture loader does not read files without a context yet";
    std::ofstream("characters.txt") << "bob nope\n";
    EXPECT_EXIT(loadCharacters(), ::testing::ExitedWithCode(1),
                "pictures/weapons/melee/nope.bmp could not be opened");
}

TEST(Players, TheTableAndADefaultPlayer) {
    EXPECT_EQ(boundFight.players.size(), settings.maxPlayers);
    Player p;
    EXPECT_EQ(p.worm.health, -10001.0f);
    EXPECT_EQ(p.lives, 10);
    EXPECT_EQ(p.damageTakenPercent, 100);
    EXPECT_EQ(p.damageDealtPercent, 100);
    EXPECT_EQ(p.aimSpeed, -1);
    EXPECT_EQ(p.worm.inventory.size(), 51);
    EXPECT_EQ(p.worm.rope.lastNode, &p.worm.rope.hook);
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(p.keys[k], k + 1);
    // A character the list does not hold reads as nameless.
    EXPECT_EQ(characters.at(40).name, "");
}

}  // namespace
}  // namespace zerk
