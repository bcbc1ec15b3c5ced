// The results screen drawn for real: the winner's name large in the team colour, the
// players ranked by the game type's own score, and nothing of the match around them.
#include "render_fixture.h"

#include "match/match.h"
#include "setup/settings.h"
#include "view/view.h"
#include "match/world.h"

namespace zerk {
namespace {

class ResultsScreen : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        saved = settings;
        settings.gameType = 1;  // time: score
        // Player 2 (team 1, green) wins on score; players 1 and 3 tie at 0 and the
        // damage score puts player 3 (team 2, blue) before player 1 (team 0, red).
        player(1).kills = 5;
        player(2).worm.inPlay = 1;
        player(2).damageDealt = 40;
        player(0).damageTaken = 40;
        rebuildTeamRoster(programWorld);
        // The level would show in magenta wherever the match showed through.
        paintLevel(250, 0, 250);
    }
    void TearDown() override {
        settings = saved;
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            boundFight.players.at(i).kills = boundFight.players.at(i).deaths = 0;
            boundFight.players.at(i).damageDealt = boundFight.players.at(i).damageTaken = 0;
        }
        matchRunning = false;
        RenderTest::TearDown();
    }
    GameSettings saved;
};

constexpr Pixel red{200, 0, 0}, green{0, 200, 0}, blue{0, 0, 200};
// Names are written in their team's colour lifted towards white.
constexpr Pixel redName{216, 76, 76}, greenName{76, 216, 76}, blueName{76, 76, 216};

TEST_F(ResultsScreen, NamesTheWinnerLargeAndRanksEveryPlayer) {
    clearScreen();
    drawResults(programWorld);
    saveFrame(::testing::TempDir() + "zerk-results.ppm");

    // "Player 2 wins!" three times the size of plain text: its name in green, nothing red or blue.
    EXPECT_GT(countNear(0, 660, 1024, 60, greenName), 800);
    EXPECT_EQ(countNear(0, 660, 1024, 60, redName), 0);
    EXPECT_EQ(countNear(0, 660, 1024, 60, blueName), 0);

    // Each row starts with its player's team colour, best first.
    const Pixel order[] = {green, blue, red};
    for (int32_t k = 0; k < 3; ++k) {
        int32_t middle = 572 - 52 * k - 26;
        EXPECT_TRUE(near(pixel(62, middle), order[k].r, order[k].g, order[k].b, 30)) << "row " << k;
    }

    // Below the rows only the dark backdrop, then the key hint across the foot.
    EXPECT_EQ(countBrighterThan(0, 30, 1024, 370, 40), 0);
    EXPECT_EQ(countNear(0, 0, 1024, 768, {250, 0, 250}), 0) << "the level shows through";
    EXPECT_GT(countBrighterThan(400, 4, 224, 18, 140), 40) << "Press Return";
}

TEST_F(ResultsScreen, APausedMatchShowsTheScoresWithoutAWinner) {
    matchRunning = true;
    clearScreen();
    drawResults(programWorld);
    EXPECT_GT(countBrighterThan(0, 660, 1024, 60, 200), 800) << "Scores so far";
    EXPECT_EQ(countNear(0, 660, 1024, 60, greenName), 0);
    EXPECT_FALSE(player(1).winner);
    // Still ranked: the leader first.
    EXPECT_TRUE(near(pixel(62, 572 - 26), 0, 200, 0, 30));
}

}  // namespace
}  // namespace zerk
