#include <gtest/gtest.h>

#include "match/match.h"
#include "setup/settings.h"
#include "view/view.h"

namespace zerk {
namespace {

// Every player i that is given a team sits alone or with others in the roster row of
// that team, in slot order, as the menus build it.
struct Member {
    int32_t team, kills, deaths;
    float dealt, taken;
    int32_t lives;
};

class Winners : public ::testing::Test {
protected:
    void SetUp() override { saved = settings; }
    void TearDown() override {
        settings = saved;
        for (int32_t t = 0; t < 8; ++t)
            for (int32_t k = 0; k < 8; ++k) teamRoster.set(t, k, -1);
        for (int32_t i = 0; i < 8; ++i) players.at(i) = Player();
    }
    void field(std::initializer_list<Member> members) {
        for (int32_t t = 0; t < 8; ++t)
            for (int32_t k = 0; k < 8; ++k) teamRoster.set(t, k, -1);
        int32_t slot = 0;
        for (const Member& m : members) {
            Player& p = players.at(slot);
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
    std::vector<int32_t> winners(int32_t type) {
        settings.gameType = type;
        BoundedArray<int32_t> w = winningTeams();
        std::vector<int32_t> out;
        for (int32_t i = 0; i < w.size(); ++i) out.push_back(w.at(i));
        return out;
    }
    GameSettings saved;
};

using Teams = std::vector<int32_t>;

TEST_F(Winners, TimedScoreTiesGiveSeveralWinners) {
    field({{0, 7, 2, 0, 0, 1}, {1, 5, 0, 0, 0, 1}, {2, 1, 0, 0, 0, 1}});
    EXPECT_EQ(winners(1), (Teams{0, 1}));
    EXPECT_EQ(winners(0), Teams{});  // "Unlimited" has none
}

TEST_F(Winners, TimedScoreBelowTheStartingBestHasNoWinner) {
    field({{0, 0, 10000, 0, 0, 1}, {3, 0, 10001, 0, 0, 1}});
    EXPECT_EQ(winners(1), Teams{});
}

TEST_F(Winners, DamageDifferenceCountsEmptyTeamsAsZero) {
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
    field({{0, 10, 0, 500, 0, 1}, {1, 12, 0, 499.5f, 0, 3}, {4, 9, 0, 0, 0, 0}});
    EXPECT_EQ(winners(3), (Teams{0, 1}));
    settings.livesOrScoreLimit = 10;
    EXPECT_EQ(winners(4), (Teams{0, 1}));
    settings.damageScoreLimit = 500;
    EXPECT_EQ(winners(5), Teams{0});
}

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
}

}  // namespace
}  // namespace zerk
