/*
 * Works out who has won and how the players rank, and draws the table that shows it, which also
 * serves as a score board while a match is paused. Winning is decided for whole teams and ranking
 * for single players, so a member of the winning team can stand below a loser. drawResults works
 * out both afresh on each call and only reads the match. The game type selects the figure that
 * counts, and the functions that rank by it, name it and print it must keep making the same
 * choice.
 */
#include <cstdlib>
#include <vector>

#include "match/world.h"
#include "match/match.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

// A roster holds player slots, with -1 for a vacant place. Looking at the first place alone relies
// on rosters being filled from the front.
static bool teamExists(const World& world, int32_t t) { return world.teamRoster.get(t, 0) != -1; }

// Sums kills minus deaths over the members, so a team can be below zero. Vacant places are skipped
// rather than ending the loop.
static int32_t teamScore(const World& world, int32_t t) {
    int32_t score = 0;
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = world.teamRoster.get(t, k);
        if (slot != -1) score += player(world.fight, slot).kills - player(world.fight, slot).deaths;
    }
    return score;
}

// Damage dealt minus damage suffered, summed over the team. A team without members gives exactly
// 0.0, which the search for game type 2 in winningTeams takes into account.
static float teamDamage(const World& world, int32_t t) {
    float damage = 0.0f;
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = world.teamRoster.get(t, k);
        if (slot != -1) damage += player(world.fight, slot).damageDealt - player(world.fight, slot).damageTaken;
    }
    return damage;
}

// One member with lives is enough to keep the whole team among the winners.
static bool teamHasLivesLeft(const World& world, int32_t t) {
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = world.teamRoster.get(t, k);
        if (slot != -1 && player(world.fight, slot).lives != 0) return true;
    }
    return false;
}

// Returns team numbers in rising order. Types 1 and 2 look for the best figure and then collect
// the teams that have it, so a tie gives several winners. Types 4 and 5 take each team that has
// reached the limit, and type 3 each team with lives left. Any other type gives an empty list.
BoundedArray<int32_t> winningTeams(const World& world) {
    BoundedArray<int32_t> winners;
    int32_t type = world.settings.gameType;
    if (type == 1) {
        int32_t best = -9999;
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamScore(world, t) > best) best = teamScore(world, t);
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamScore(world, t) == best) winners.append(t);
    } else if (type == 2) {
        // Empty teams take part in the search with 0.0: losers all round means no winner.
        float best = -9999.0f;
        for (int32_t t = 0; t < 8; ++t)
            if (teamDamage(world, t) > best) best = teamDamage(world, t);
        // The comparison is exact, so it depends on teamDamage adding up the same members in the
        // same order in both passes.
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamDamage(world, t) == best) winners.append(t);
    } else if (type == 3) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamHasLivesLeft(world, t)) winners.append(t);
    } else if (type == 4) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamScore(world, t) >= world.settings.livesOrScoreLimit) winners.append(t);
    } else if (type == 5) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(world, t) && teamDamage(world, t) >= float(world.settings.damageScoreLimit)) winners.append(t);
    }
    return winners;
}

std::string resultsHealthText(float health) {
    // Written as a negated test so that NaN, like zero and negative health, reads as 0.0%.
    if (!(health > 0)) return "0.0%";
    return intToText(int32_t(health)) + "." + intToText(int32_t(health * 100.0f) % 100) + "%";
}

// The fractions are written without their sign: a negative figure keeps its minus in
// front of the whole part only.
std::string twoDecimalsText(float v) {
    // The remainder takes the sign of the number divided: -3.25 gives -325 % 100 = -25, and abs
    // keeps a second minus from appearing after the point.
    return intToText(int32_t(v)) + "." + intToText(std::abs(int32_t(v * 100.0f) % 100));
}

std::string oneDecimalText(float v) {
    return intToText(int32_t(v)) + "." + intToText(std::abs(int32_t(v * 10.0f) % 10));
}

std::string damageScoreText(float d) { return oneDecimalText(d); }

static void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

// A human waiting to respawn plays on; a player whose machine took it out of the match does not.
static bool takesPart(const World& world, int32_t slot) {
    const Player& p = player(world.fight, slot);
    return !p.leftMatch && (isHumanSlot(world.humanSlots, slot) || p.worm.inPlay);
}

// The figure the table is sorted by, higher being better. Lives are turned into a float so that
// one comparison serves all game types; scoreFigure prints the same choice.
float rankingScore(const Player& p, int32_t gameType) {
    if (gameType == 2 || gameType == 5) return p.damageDealt - p.damageTaken;
    if (gameType == 3) return float(p.lives);
    return float(p.kills - p.deaths);
}

// What breaks a tie of the game type's own score: the other of score and damage score.
static float tieBreak(const Player& p, int32_t gameType) {
    if (gameType == 0 || gameType == 1 || gameType == 4) return p.damageDealt - p.damageTaken;
    return float(p.kills - p.deaths);
}

// Sorts by insertion, best first: each player starts at the end and moves forward past those it
// beats, first on the ranking score and then on the tie break.
BoundedArray<int32_t> rankedPlayers(const World& world) {
    BoundedArray<int32_t> ranked;
    int32_t type = world.settings.gameType;
    for (int32_t slot = 0; slot < world.fight.players.size(); ++slot) {
        if (!takesPart(world, slot)) continue;
        // Insertion keeps equal players in slot order.
        int32_t at = ranked.size();
        const Player& p = player(world.fight, slot);
        while (at > 0) {
            const Player& q = player(world.fight, ranked.at(at - 1));
            float ps = rankingScore(p, type), qs = rankingScore(q, type);
            if (ps < qs || (ps == qs && tieBreak(p, type) <= tieBreak(q, type))) break;
            at -= 1;
        }
        // Appending makes room, then the tail shifts by one from the back so that nothing is
        // overwritten before it is copied. With scores 5 and 2 listed, a 3 passes the 2, stops at
        // the 5 and goes in at position 1.
        ranked.append(0);
        for (int32_t k = ranked.size() - 1; k > at; --k) ranked.at(k) = ranked.at(k - 1);
        ranked.at(at) = slot;
    }
    return ranked;
}

std::string playerName(int32_t slot) { return "Player " + intToText(slot + 1); }

// Builds the headline as pieces so that each name can have its own colour; a piece with team -1 is
// plain white. A running match is answered first, since its winners are not settled.
std::vector<TitlePart> resultsTitle(const World& world, const BoundedArray<int32_t>& winners) {
    if (world.matchRunning) return {{"Scores so far", -1}};
    std::vector<int32_t> slots;
    for (int32_t j = 0; j < winners.size(); ++j)
        for (int32_t k = 0; k < 8; ++k)
            if (world.teamRoster.get(winners.at(j), k) != -1) slots.push_back(world.teamRoster.get(winners.at(j), k));
    if (slots.empty()) return {{"No winners, only losers.", -1}};

    std::vector<TitlePart> title;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The last name is joined by "and", earlier ones by commas: "Player 1, Player 2 and Player
        // 4 win!" for one team of three.
        if (i > 0) title.push_back({i + 1 == slots.size() ? " and " : ", ", -1});
        title.push_back({playerName(slots[i]), player(world.fight, slots[i]).team});
    }
    // The number of teams is tested before the number of names: two teams share the win, while
    // several players of one team simply win.
    const char* verb = winners.size() > 1 ? " share the win!" : slots.size() > 1 ? " win!" : " wins!";
    title.push_back({verb, -1});
    return title;
}

static const char* scoreHeading(int32_t type) {
    if (type == 2 || type == 5) return "Damage score";
    if (type == 3) return "Lives left";
    return "Score";
}

std::string tenthsText(float v) {
    int32_t tenths = int32_t(v * 10.0f);
    std::string sign = tenths < 0 ? "-" : "";
    tenths = std::abs(tenths);
    return sign + intToText(tenths / 10) + "." + intToText(tenths % 10);
}

static std::string scoreFigure(const Player& p, int32_t type) {
    if (type == 2 || type == 5) return tenthsText(p.damageDealt - p.damageTaken);
    if (type == 3) return intToText(p.lives);
    return intToText(p.kills - p.deaths);
}

// Names in their team's colour, lifted towards white so the dark blue reads on the dark
// screen as well as the others.
static void teamTextColour(int32_t team) {
    const Rgb& c = teamColours.at(team);
    // Maps each channel from 0..1 to 0.3..1. A blue of (0, 0, 200) becomes about (0.3, 0.3, 0.85),
    // and white stays white.
    colour(0.7f * c.red / 255.0f + 0.3f, 0.7f * c.green / 255.0f + 0.3f, 0.7f * c.blue / 255.0f + 0.3f, 1);
}

// Measures at the current textScale, so the caller sets the scale first and measures again after
// changing it.
static float titleWidth(const std::vector<TitlePart>& title) {
    float w = 0.0f;
    for (const TitlePart& part : title) w += textWidth(part.text);
    return w;
}

// The winner line as large as fits the screen, each name in its team's colour.
static void drawTitle(const std::vector<TitlePart>& title) {
    textRenderer.textScale = 3.0f;
    float width = titleWidth(title);
    if (width > 960.0f) {
        // A title 1200 wide at scale 3 is drawn at 3 * 960 / 1200 = 2.4. The width is then taken
        // again because the centring below needs the new one.
        textRenderer.textScale = 3.0f * 960.0f / width;
        width = titleWidth(title);
    }
    setPen(512.0f - width / 2.0f, 672);
    // The pen is set once, before the loop; each piece starts where drawText left it.
    for (const TitlePart& part : title) {
        if (part.team >= 0) teamTextColour(part.team); else white();
        drawText(part.text);
    }
    textRenderer.textScale = 1.0f;
    white();
}

// Column centres of the table.
constexpr float scoreColumn = 440, killsColumn = 540, deathsColumn = 620, dealtColumn = 738, sufferedColumn = 886;

// Shares the column centres, the name's x of 160 and the span from 60 to 964 with drawRow; a
// change to one has to be made in both.
static void drawHeadings(int32_t type, float y) {
    colour(0.7f, 0.7f, 0.75f, 1);
    text(160, y, "Player");
    centredText(scoreColumn, y, scoreHeading(type));
    centredText(killsColumn, y, "Kills");
    centredText(deathsColumn, y, "Deaths");
    centredText(dealtColumn, y, "Damage dealt");
    centredText(sufferedColumn, y, "Damage suffered");
    filledQuad(60, y - 8, 964, y - 7);
    white();
}

// The coloured band stays 3 units inside the row at top and bottom, which leaves gaps of 6 between
// rows. The winner's tint is mostly transparent and needs the blending that drawResults switches
// on.
static void drawRow(const World& world, int32_t rank, int32_t slot, float top, float height, bool winner) {
    const Player& p = player(world.fight, slot);
    int32_t type = world.settings.gameType;
    float middle = top - height / 2.0f, textY = middle - 7.0f;

    if (winner) {
        colour(1.0f, 0.8f, 0.2f, 0.16f);
        filledQuad(60, top - height + 3, 964, top - 3);
    }
    teamColour(p.team, 1);
    filledQuad(60, top - height + 3, 66, top - 3);

    if (winner) colour(1.0f, 0.85f, 0.3f, 1); else white();
    text(76, textY, intToText(rank) + ".");

    // Back to white before the picture, since the current colour would tint it.
    white();
    bindTexture(characters.at(p.worm.character).wormTexture);
    pictureQuad(108, middle - 16, 140, middle + 16);

    teamTextColour(p.team);
    text(160, middle - 1, playerName(slot));
    colour(0.65f, 0.65f, 0.7f, 1);
    text(160, middle - 17, characters.at(p.worm.character).name);

    if (winner) colour(1.0f, 0.85f, 0.3f, 1); else white();
    textRenderer.textScale = 1.5f;
    centredText(scoreColumn, middle - 11, scoreFigure(p, type));
    textRenderer.textScale = 1.0f;
    white();
    centredText(killsColumn, textY, intToText(p.kills));
    centredText(deathsColumn, textY, intToText(p.deaths));
    centredText(dealtColumn, textY, tenthsText(p.damageDealt));
    centredText(sufferedColumn, textY, tenthsText(p.damageTaken));
}

// A screen of its own: the level and the HUDs are not drawn under it.
static void drawBackdrop() {
    // The vertices carry no texture coordinates; any point of the white texture will do. The
    // colours differ between the lower and upper corners, so OpenGL blends them into a gradient.
    bindTexture(whiteTexture);
    glBegin(GL_QUADS);
    glColor4f(0.02f, 0.02f, 0.04f, 1);
    glVertex2f(0, 0);
    glVertex2f(1024, 0);
    glColor4f(0.08f, 0.07f, 0.12f, 1);
    glVertex2f(1024, 768);
    glVertex2f(0, 768);
    glEnd();
    white();
}

// The backdrop covers the whole screen and is opaque, so it must come before everything else.
void drawResults(const World& world) {
    glEnable(GL_BLEND);
    drawBackdrop();

    BoundedArray<int32_t> winners = winningTeams(world);
    // Who is on a winning team is worked out for each frame: drawing only reads the match.
    // A paused match shown as a score board has no winners yet.
    auto isWinner = [&](int32_t slot) {
        for (int32_t j = 0; j < winners.size() && !world.matchRunning; ++j)
            if (player(world.fight, slot).team == winners.at(j)) return true;
        return false;
    };

    int32_t type = world.settings.gameType;
    drawTitle(resultsTitle(world, winners));
    colour(0.75f, 0.75f, 0.8f, 1);
    centredText(512, 630, std::string("Game type: ") + gameTypeName(type) + "    Ranked by " + scoreHeading(type));
    drawHeadings(type, 590);

    BoundedArray<int32_t> ranked = rankedPlayers(world);
    const float height = 52.0f;
    for (int32_t k = 0; k < ranked.size(); ++k) {
        int32_t slot = ranked.at(k);
        // Equal figures share a rank.
        int32_t rank = k + 1;
        // Sorted rows keep equal scores next to each other, so stepping back finds the first of
        // the group: scores 5, 3, 3, 1 get ranks 1, 2, 2, 4. The tie break orders such players but
        // does not part their ranks.
        while (rank > 1 && rankingScore(player(world.fight, ranked.at(rank - 2)), type) == rankingScore(player(world.fight, slot), type))
            rank -= 1;
        // Rows go down from 572 in steps of 52. An eighth row ends at 156, well above the key hint
        // at the foot of the screen.
        drawRow(world, rank, slot, 572.0f - height * float(k), height, isWinner(slot));
    }

    drawKeyHint(world.matchRunning ? "Press Return: back to the menu, where Resume Game continues the match"
                             : "Press Return");
}

}  // namespace zerk
