#include <cstdlib>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

static bool teamExists(int32_t t) { return teamRoster.get(t, 0) != -1; }

static int32_t teamScore(int32_t t) {
    int32_t score = 0;
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = teamRoster.get(t, k);
        if (slot != -1) score += player(slot).kills - player(slot).deaths;
    }
    return score;
}

static float teamDamage(int32_t t) {
    float damage = 0.0f;
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = teamRoster.get(t, k);
        if (slot != -1) damage += player(slot).damageDealt - player(slot).damageTaken;
    }
    return damage;
}

static bool teamHasLivesLeft(int32_t t) {
    for (int32_t k = 0; k < 8; ++k) {
        int32_t slot = teamRoster.get(t, k);
        if (slot != -1 && player(slot).lives != 0) return true;
    }
    return false;
}

BoundedArray<int32_t> winningTeams() {
    BoundedArray<int32_t> winners;
    int32_t type = settings.gameType;
    if (type == 1) {
        int32_t best = -9999;
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamScore(t) > best) best = teamScore(t);
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamScore(t) == best) winners.append(t);
    } else if (type == 2) {
        // Empty teams take part in the search with 0.0: losers all round means no winner.
        float best = -9999.0f;
        for (int32_t t = 0; t < 8; ++t)
            if (teamDamage(t) > best) best = teamDamage(t);
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamDamage(t) == best) winners.append(t);
    } else if (type == 3) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamHasLivesLeft(t)) winners.append(t);
    } else if (type == 4) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamScore(t) >= settings.livesOrScoreLimit) winners.append(t);
    } else if (type == 5) {
        for (int32_t t = 0; t < 8; ++t)
            if (teamExists(t) && teamDamage(t) >= float(settings.damageScoreLimit)) winners.append(t);
    }
    return winners;
}

std::string resultsHealthText(float health) {
    if (!(health > 0)) return "0.0%";
    return intToText(int32_t(health)) + "." + intToText(int32_t(health * 100.0f) % 100) + "%";
}

// The fractions are written without their sign: a negative figure keeps its minus in
// front of the whole part only.
std::string twoDecimalsText(float v) {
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

// Winners' deciding figures blink pink and white.
static void winnerColour(bool blink) {
    if (!blink) return;
    float f = frameCounter % 4 < 2 ? 1.0f : 0.0f;
    colour(1, 1 - 0.5f * f, 1 - 0.5f * f, 1);
}

static void drawPlayerResults(const Player& p, int32_t slot, int32_t base, bool winner) {
    int32_t type = settings.gameType;
    bindTexture(whiteTexture);
    white();
    text(100, float(base + 605), "Player " + intToText(slot + 1));

    bindTexture(whiteTexture);
    white();
    bindTexture(characters.at(p.worm.character).wormTexture);
    pictureQuad(235, float(base + 607), 251, float(base + 623));

    bindTexture(whiteTexture);
    teamColour(p.team, 1);
    filledQuad(185, float(base + 607), 200, float(base + 622));

    bindTexture(whiteTexture);
    white();
    text(150, float(base + 580), "Hp: " + resultsHealthText(p.worm.health));
    text(275, float(base + 580), "Kills: " + intToText(p.kills));
    text(375, float(base + 580), "Times killed: " + intToText(p.deaths));

    winnerColour(winner && (type == 1 || type == 4));
    text(625, float(base + 580), "Score: " + intToText(p.kills - p.deaths));
    white();

    if (type == 3) {
        winnerColour(winner);
        text(750, float(base + 580), "Lives remaining: " + intToText(p.lives));
        white();
    }

    text(150, float(base + 557), "Damage delt: " + twoDecimalsText(p.damageDealt));
    text(375, float(base + 557), "Damage suffered: " + oneDecimalText(p.damageTaken));
    winnerColour(winner && (type == 2 || type == 5));
    text(625, float(base + 557), "Damage score: " + damageScoreText(p.damageDealt - p.damageTaken));
    white();
}

void drawResults() {
    glEnable(GL_BLEND);
    drawGameView();
    darkenScreen();

    BoundedArray<int32_t> winners = winningTeams();

    bindTexture(whiteTexture);
    white();
    setPen(350, 50);
    // A paused match shown as a score board has no winners yet.
    if (!matchRunning) {
        if (winners.size() == 0)
            drawText("As in so many wars, there are no winners only losers.");
        else if (winners.size() == 1)
            drawText("   And the winning team is:");
        else
            drawText("And the winning teams are:");
        bindTexture(whiteTexture);
        for (int32_t j = 0; j < winners.size(); ++j) {
            teamColour(winners.at(j), 1);
            filledQuad(float(600 + 20 * j), 48, float(616 + 20 * j), 64);
        }
    }

    bindTexture(whiteTexture);
    white();
    int32_t listed = 2;
    for (int32_t i = 2; i < players.size(); ++i)
        if (players.at(i).worm.inPlay) listed += 1;
    int32_t k = 0;
    for (int32_t i = 0; i < players.size(); ++i) {
        if (!(players.at(i).worm.inPlay || i < 2)) continue;
        k += 1;
        // A player of a winning team: worked out for each frame, the match is only read.
        bool winner = false;
        for (int32_t j = 0; j < winners.size(); ++j)
            if (players.at(i).team == winners.at(j)) winner = true;
        drawPlayerResults(players.at(i), i, 15 * listed - 70 * k, winner);
    }
}

}  // namespace zerk
