/*
 * Checks who wins a match, how players are ranked and how the results are worded. The fixture's
 * field() writes players and teamRoster, winners() sets the game type and asks winningTeams, and
 * the title test passes those winning teams on to resultsTitle. Players, roster and settings are
 * globals, so TearDown resets them for the next test. The last test needs no match and checks
 * number formats only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/match.h"
#include "setup/settings.h"
#include "view/view.h"

namespace zerk {
namespace {

// Every player i that is given a team sits alone or with others in the roster row of
// that team, in slot order, as the menus build it.
struct Member {
    // A member's slot is its position in the list given to field(), so the order of the list
    // matters.
    int32_t team, kills, deaths;
    float dealt, taken;
    int32_t lives;
};

class Winners : public ::testing::Test {
protected:
    void SetUp() override { saved = settings; }
    void TearDown() override {
        settings = saved;
        // In the roster -1 marks a free place, and field() relies on it when it looks for the end
        // of a team's row.
        for (int32_t t = 0; t < 8; ++t)
            for (int32_t k = 0; k < 8; ++k) teamRoster.set(t, k, -1);
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
    }
    // Clears the whole roster, then gives the members slots 0, 1, 2 and so on. Only the listed
    // figures are written: other fields, such as worm.inPlay, and players past the end of the list
    // stay as they were.
    void field(const std::vector<Member>& members) {
        for (int32_t t = 0; t < 8; ++t)
            for (int32_t k = 0; k < 8; ++k) teamRoster.set(t, k, -1);
        int32_t slot = 0;
        for (const Member& m : members) {
            Player& p = boundFight.players.at(slot);
            p.team = m.team;
            p.kills = m.kills;
            p.deaths = m.deaths;
            p.damageDealt = m.dealt;
            p.damageTaken = m.taken;
            p.lives = m.lives;
            int32_t k = 0;
            while (teamRoster.get(m.team, k) != -1) ++k;
            teamRoster.set(m.team, k, slot);
            ++slot;
        }
    }
    // Copies the result into a vector, which the tests can compare with a plain list of teams. The
    // limits for types 4 and 5 must be set before the call.
    std::vector<int32_t> winners(int32_t type) {
        settings.gameType = type;
        BoundedArray<int32_t> w = winningTeams(programWorld);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < w.size(); ++i) out.push_back(w.at(i));
        return out;
    }
    GameSettings saved;
};

using Teams = std::vector<int32_t>;

TEST_F(Winners, TimedScoreTiesGiveSeveralWinners) {
    // The score is kills less deaths: 7 - 2 and 5 - 0 both give 5, so teams 0 and 1 share the win.
    field({{0, 7, 2, 0, 0, 1}, {1, 5, 0, 0, 0, 1}, {2, 1, 0, 0, 0, 1}});
    EXPECT_EQ(winners(1), (Teams{0, 1}));
    EXPECT_EQ(winners(0), Teams{});  // "Unlimited" has none
}

TEST_F(Winners, TimedScoreBelowTheStartingBestHasNoWinner) {
    // The scores are -10000 and -10001, and even the better one is not enough to win.
    field({{0, 0, 10000, 0, 0, 1}, {3, 0, 10001, 0, 0, 1}});
    EXPECT_EQ(winners(1), Teams{});
}

TEST_F(Winners, DamageDifferenceCountsEmptyTeamsAsZero) {
    // The differences are -20.5 and -3. The six teams without players stand at 0, which beats
    // both, so no team in play wins.
    field({{0, 0, 0, 10, 30.5f, 1}, {1, 0, 0, 0, 3, 1}});
    EXPECT_EQ(winners(2), Teams{});

    field({{0, 0, 0, 10, 30.5f, 1}, {1, 0, 0, 0, 3, 1}, {2, 0, 0, 0, 4, 1}, {3, 0, 0, 0, 5, 1},
           {4, 0, 0, 0, 6, 1}, {5, 0, 0, 0, 7, 1}, {6, 0, 0, 0, 8, 1}, {7, 0, 0, 0, 9, 1}});
    EXPECT_EQ(winners(2), Teams{1});  // all eight teams in use: the least negative wins
}

TEST_F(Winners, TeamFiguresAddUpTheirMembers) {
    // Team 2 has two members whose damage together beats team 0's single player.
    field({{0, 3, 0, 40, 0, 0}, {2, 2, 0, 30, 0, 0}, {2, 2, 0, 30, 5, 2}});
    EXPECT_EQ(winners(1), Teams{2});
    EXPECT_EQ(winners(2), Teams{2});
    EXPECT_EQ(winners(3), Teams{2});  // only team 2 has a member with lives left
}

TEST_F(Winners, LivesAndLimitsCanCrownEveryTeamThatQualifies) {
    // Type 3 takes any team with lives left. Types 4 and 5 take those that reach the limit,
    // equality included: 10 kills are enough for 10, while 499.5 misses 500.
    field({{0, 10, 0, 500, 0, 1}, {1, 12, 0, 499.5f, 0, 3}, {4, 9, 0, 0, 0, 0}});
    EXPECT_EQ(winners(3), (Teams{0, 1}));
    settings.livesOrScoreLimit = 10;
    EXPECT_EQ(winners(4), (Teams{0, 1}));
    settings.damageScoreLimit = 500;
    EXPECT_EQ(winners(5), Teams{0});
}

TEST_F(Winners, EveryPlayerIsRankedByTheGameTypesOwnScore) {
    // Slots 0 to 3: kills, deaths, damage dealt and suffered, lives.
    field({{0, 2, 1, 10, 50, 1}, {1, 4, 0, 5, 0, 0}, {2, 0, 0, 90, 0, 2}, {3, 1, 0, 0, 0, 2}});
    // Slots 2 and 3 are listed only while in play; slots 0 and 1 are ranked here without it being
    // set.
    for (int32_t slot = 2; slot < 4; ++slot) boundFight.players.at(slot).worm.inPlay = 1;
    struct Case { int32_t type; std::vector<int32_t> order; };
    // Scores: slot 0 is 2 - 1 = 1, slot 1 is 4, slot 2 is 0, slot 3 is 1; slots 0 and 3 tie
    // and slot 3's damage score (0) beats slot 0's (-40).
    const Case scored[] = {
        {0, {1, 3, 0, 2}}, {1, {1, 3, 0, 2}}, {4, {1, 3, 0, 2}},
        {2, {2, 1, 3, 0}}, {5, {2, 1, 3, 0}},  // damage scores 90, 5, 0, -40
        {3, {3, 2, 0, 1}},  // lives 2 and 2 (score 1 beats 0), then 1, then 0
    };
    for (const Case& c : scored) {
        settings.gameType = c.type;
        BoundedArray<int32_t> ranked = rankedPlayers(programWorld);
        std::vector<int32_t> order;
        for (int32_t i = 0; i < ranked.size(); ++i) order.push_back(ranked.at(i));
        EXPECT_EQ(order, c.order) << "game type " << c.type;
    }
    boundFight.players.at(3).worm.inPlay = 0;
    settings.gameType = 1;
    EXPECT_EQ(rankedPlayers(programWorld).size(), 3) << "a closed slot is not listed";
}

TEST_F(Winners, TheTitleNamesTheWinnersWithTheirTeams) {
    struct Case { std::vector<Member> field; int32_t type; bool paused; std::string text; };
    const Case cases[] = {
        {{{0, 1, 0, 0, 0, 1}, {1, 3, 0, 0, 0, 1}}, 1, false, "Player 2 wins!"},
        {{{4, 3, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {4, 0, 0, 0, 0, 1}}, 1, false, "Player 1 and Player 3 win!"},
        {{{0, 2, 0, 0, 0, 1}, {1, 2, 0, 0, 0, 1}, {2, 2, 0, 0, 0, 1}}, 1, false,
         "Player 1, Player 2 and Player 3 share the win!"},
        {{{0, 0, 0, 0, 9, 1}, {1, 0, 0, 0, 9, 1}}, 2, false, "No winners, only losers."},
        {{{0, 1, 0, 0, 0, 1}, {1, 3, 0, 0, 0, 1}}, 1, true, "Scores so far"},
    };
    for (const Case& c : cases) {
        // The order matters: the reset would wipe inPlay, so it comes first, and field()
        // afterwards leaves inPlay alone.
        for (int32_t i = 0; i < 8; ++i) boundFight.players.at(i) = Player();
        for (size_t i = 0; i < c.field.size(); ++i) boundFight.players.at(int32_t(i)).worm.inPlay = 1;
        field(c.field);
        settings.gameType = c.type;
        // While the match runs, the title gives no winner even though winningTeams finds one.
        matchRunning = c.paused;
        std::vector<TitlePart> title = resultsTitle(programWorld, winningTeams(programWorld));
        std::string text;
        for (const TitlePart& part : title) text += part.text;
        EXPECT_EQ(text, c.text);
        for (const TitlePart& part : title) {
            if (part.text.rfind("Player ", 0) == 0) {
                // Names count from 1 and slots from 0, so the character after "Player " less '1'
                // is the slot. One digit is enough for eight players.
                EXPECT_EQ(part.team, boundFight.players.at(part.text[7] - '1').team) << part.text;
            }
        }
    }
    // TearDown does not touch this flag, so it is put back here.
    matchRunning = false;
}

// Digits are cut, never rounded: 12.56 gives 12.5 and 100.85 gives 100.8. The health text writes
// its hundredths as a plain number, so 57.0625 has 6 hundredths and reads 57.6%, while 57.25 reads
// 57.25%. Health below zero is shown as zero.
TEST(ResultsText, FiguresAreWrittenWithUnpaddedFractions) {
    EXPECT_EQ(resultsHealthText(0.0f), "0.0%");
    EXPECT_EQ(resultsHealthText(-30.0f), "0.0%");
    EXPECT_EQ(resultsHealthText(100.0f), "100.0%");
    EXPECT_EQ(resultsHealthText(57.25f), "57.25%");
    EXPECT_EQ(resultsHealthText(57.0625f), "57.6%");
    EXPECT_EQ(twoDecimalsText(12.5f), "12.50");
    EXPECT_EQ(oneDecimalText(12.56f), "12.5");
    EXPECT_EQ(damageScoreText(-0.5f), "0.5");  // the sign of a small loss is lost
    EXPECT_EQ(damageScoreText(-3.25f), "-3.2");
    EXPECT_EQ(twoDecimalsText(-3.25f), "-3.25");
    EXPECT_EQ(tenthsText(-0.5f), "-0.5");  // the results screen keeps the sign
    EXPECT_EQ(tenthsText(-3.25f), "-3.2");
    EXPECT_EQ(tenthsText(100.85f), "100.8");
}

}  // namespace
}  // namespace zerk
