/*
 * Runs matchUpdate on a prepared match and checks when the match ends, how Escape leaves it, how
 * floating messages age and how the team roster is filled. GameState carries the outcome: 6 while
 * play goes on, 7 for the results and 4 for the setup menu. The end check comes before the tick is
 * advanced, so an update that ends the match leaves matchTick as it was. The message tests turn
 * matchStarted off, which keeps the end checks out of their way.
 */
#include "match_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

using MatchRules = MatchFixture;

struct Member { int32_t slot, team, lives, kills, deaths; float dealt; };

// The score is kills minus deaths, added up over a team: (1 - 0) + (3 - 2) = 2 reaches a limit of
// 2, while 2 - 1 = 1 does not. Damage is cut to a whole number after each member: 0.6 and 0.6 give
// 0 and not 1, while 1.5 is cut to 1 and 1 + 0.6 to 1 again.
TEST_F(MatchRules, EachGameTypeEndsOnItsOwnCondition) {
    struct Case {
        const char* what;
        int32_t gameType;
        std::vector<Member> members;  // slots 0 and 1 always take part; others join when listed
        int32_t limit;
        bool over;
    };
    const Case cases[] = {
        {"lives: both teams alive", 3, {{0, 0, 2, 0, 0, 0}, {1, 1, 3, 0, 0, 0}}, 0, false},
        {"lives: one team wiped out", 3, {{0, 0, 0, 0, 0, 0}, {1, 1, 3, 0, 0, 0}}, 0, true},
        {"lives: a teammate still has lives", 3, {{0, 0, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 0}, {1, 1, 3, 0, 0, 0}}, 0, false},
        {"lives: everybody in one team", 3, {{0, 0, 5, 0, 0, 0}, {1, 0, 5, 0, 0, 0}}, 0, true},
        {"score: team total reaches the limit", 4, {{0, 0, 0, 1, 0, 0}, {2, 0, 0, 3, 2, 0}, {1, 1, 0, 0, 0, 0}}, 2, true},
        {"score: not yet", 4, {{0, 0, 0, 2, 1, 0}, {1, 1, 0, 1, 0, 0}}, 2, false},
        {"damage: truncated after each member", 5, {{0, 0, 0, 0, 0, 0.6f}, {2, 0, 0, 0, 0, 0.6f}, {1, 1, 0, 0, 0, 0}}, 1, false},
        {"damage: reached", 5, {{0, 0, 0, 0, 0, 1.5f}, {2, 0, 0, 0, 0, 0.6f}, {1, 1, 0, 0, 0, 0}}, 1, true},
        {"unlimited never ends by itself", 0, {{0, 0, 0, 99, 0, 999}, {1, 0, 0, 0, 0, 0}}, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        settings.gameType = c.gameType;
        settings.livesOrScoreLimit = c.limit;
        settings.damageScoreLimit = c.limit;
        for (const Member& m : c.members) {
            Player& p = player(m.slot);
            p.worm.inPlay = 1;
            p.team = m.team;
            p.lives = m.lives;
            p.kills = m.kills;
            p.deaths = m.deaths;
            p.damageDealt = m.dealt;
        }
        // SetUp had each player in a team of its own, so the roster must be brought up to the
        // teams just assigned.
        rebuildTeamRoster(programWorld);
        matchTick = 50;
        matchUpdate(programWorld);
        EXPECT_EQ(GameState, c.over ? 7 : 6) << c.what;
        EXPECT_EQ(settings.resumable, !c.over) << c.what;
        EXPECT_EQ(matchRunning, !c.over) << c.what;
        EXPECT_EQ(matchTick, c.over ? 50 : 51) << c.what;
        TearDown();
    }
}

// 30 seconds of 107 ticks make 3210. The update at 3209 still plays and moves on to 3210; the next
// one finds the limit reached and ends the match.
TEST_F(MatchRules, TimedGamesEndWhenTheTickReachesTheLimit) {
    for (int32_t type : {1, 2}) {
        SetUp();
        settings.gameType = type;
        matchEndTick = 30 * 107;
        matchTick = 3209;
        matchUpdate(programWorld);
        EXPECT_EQ(GameState, 6);
        EXPECT_EQ(matchTick, 3210);
        matchUpdate(programWorld);
        EXPECT_EQ(GameState, 7);
        EXPECT_FALSE(settings.resumable);
        TearDown();
    }
}

TEST_F(MatchRules, EscapeLeavesTheMatch) {
    struct Case { int32_t gameType; bool started; int32_t state; bool resumable; };
    const Case cases[] = {
        {0, true, 7, true},   // unlimited: to the results, still resumable
        {1, true, 4, true},   // otherwise: paused in the setup menu
        {0, false, 4, true},  // before the first match there are no end checks
    };
    for (const Case& c : cases) {
        SetUp();
        settings.gameType = c.gameType;
        matchStarted = c.started;
        matchEndTick = 100000;
        setKey(KeyEscape, true);
        setupEscapeArmed = true;
        matchUpdate(programWorld);
        EXPECT_EQ(GameState, c.state) << c.gameType << c.started;
        EXPECT_EQ(settings.resumable, c.resumable);
        EXPECT_TRUE(matchRunning);
        // The flag is cleared in one row alone, the started match that is paused in the setup
        // menu.
        EXPECT_EQ(setupEscapeArmed, !c.started || c.state == 7);
        TearDown();
    }
}

TEST_F(MatchRules, AMessageOfLife500MovesFor501Ticks) {
    matchStarted = false;
    addFloatingMessage(programWorld, "Double Kill!", 10.0f, 20.0f, 1.0f, 0.5f, 500);
    // Each update adds one to the age, and a message goes when its age exceeds its life: at 500 it
    // still stands, and the next update removes it.
    for (int32_t t = 0; t < 500; ++t) matchUpdate(programWorld);
    ASSERT_EQ(floatingMessages.size(), 1);
    EXPECT_EQ(floatingMessages.at(0).age, 500);
    matchUpdate(programWorld);
    EXPECT_EQ(floatingMessages.size(), 0);
}

TEST_F(MatchRules, TheSweepKeepsTheOrderOfTheLivingMessages) {
    matchStarted = false;
    // The first update brings each age to 1, which removes b and d and keeps e with its life of 1.
    // The second brings it to 2, so e goes and a and c remain.
    const int32_t lives[] = {3, 0, 5, 0, 1};
    for (int32_t i = 0; i < 5; ++i) addFloatingMessage(programWorld, std::string(1, char('a' + i)), 0, 0, 0, 0, lives[i]);
    matchUpdate(programWorld);
    ASSERT_EQ(floatingMessages.size(), 3);
    EXPECT_EQ(floatingMessages.at(0).text, "a");
    EXPECT_EQ(floatingMessages.at(1).text, "c");
    EXPECT_EQ(floatingMessages.at(2).text, "e");
    matchUpdate(programWorld);
    EXPECT_EQ(floatingMessages.size(), 2);
}

TEST_F(MatchRules, TheRosterListsTakingPartPlayersByTeam) {
    // Slots 0 and 1 are listed although they are not in play; slot 7, also not in play, is left
    // out. Within a team the slots stand in rising order from column 0, and unused cells hold -1.
    const int32_t teams[] = {1, 1, 0, 7, 1, 99, -3, 0};
    const bool inPlay[] = {false, false, true, true, true, true, true, false};
    for (int32_t i = 0; i < 8; ++i) {
        player(i).team = teams[i];
        player(i).worm.inPlay = inPlay[i];
    }
    rebuildTeamRoster(programWorld);
    EXPECT_EQ(teamRoster.get(0, 0), 2);
    EXPECT_EQ(teamRoster.get(0, 1), -1);  // slot 7 is closed
    EXPECT_EQ(teamRoster.get(1, 0), 0);
    EXPECT_EQ(teamRoster.get(1, 1), 1);
    EXPECT_EQ(teamRoster.get(1, 2), 4);
    EXPECT_EQ(teamRoster.get(7, 0), 3);
    // Teams 99 and -3 have no row; nobody else is listed.
    int32_t listed = 0;
    for (int32_t t = 0; t < 8; ++t)
        for (int32_t c = 0; c < 8; ++c) listed += teamRoster.get(t, c) != -1;
    EXPECT_EQ(listed, 5);
}

}  // namespace
}  // namespace zerk
