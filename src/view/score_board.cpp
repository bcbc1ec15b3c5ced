#include "match/match.h"
#include "match/world.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

// Rows 0 to 7 are the players, 8 the game type, 9 its limit, 10 team attack, 11 New Game and 12
// Resume Game.
int32_t scoreBoardRow = 0;
// On the player rows, 0 is the status, 1 the team, 2 damage dealt and 3 damage suffered.
int32_t scoreBoardColumn = 0;
int32_t scoreBoardRepeat = 0;
bool editingPercent = false;
// Set once Return is seen up and cleared by a press, so that holding the key changes a setting
// once.
int32_t returnArmed = 0;
int32_t digitKeyArmed = 1;

// The next value of a sequence; a value outside it is answered with `other`.
static int32_t nextInSequence(const int32_t* values, int32_t count, int32_t v, int32_t other) {
    for (int32_t i = 0; i < count; ++i)
        if (values[i] == v) return values[(i + 1) % count];
    return other;
}

int32_t nextTimeLimit(int32_t v) {
    static const int32_t values[] = {10, 30, 60, 120, 180, 300, 600, 1200, 3600};
    // A time limit outside the list stays as it is, whereas an unlisted lives or score limit
    // becomes 1. The last value wraps, so 3600 is followed by 10.
    return nextInSequence(values, 9, v, v);
}

int32_t nextLivesOrScoreLimit(int32_t v) {
    static const int32_t values[] = {1, 2, 3, 5, 10, 12, 15, 20, 50, 100, 200, 500};
    return nextInSequence(values, 12, v, 1);
}

int32_t nextDamageScoreLimit(int32_t v) {
    static const int32_t values[] = {1, 50, 100, 200, 300, 500, 1000, 1500, 2000, 5000, 10000};
    return nextInSequence(values, 11, v, v);
}

static bool resumeExists() { return mapLoaded && settings.resumable; }

// The handicap being typed, worked out in 64 bits since the preferences may hold any
// 32-bit number; below -100 it ends at -100 anyway.
static int32_t capped(int64_t v) { return int32_t(v > 100000 ? 100000 : v < -100 ? -100 : v); }

// The next of n values 0 to n - 1, for a number the preferences may hold at the top of 32 bits.
static int32_t nextOf(int32_t v, int32_t n) { return int32_t((int64_t(v) + 1) % n); }

// Whether a digit or Backspace was typed since the field was entered: the first digit
// replaces the value, later ones append to it.
static bool percentTyped = false;
// Escape that left a field must be let go before it can leave the score board too.
static bool escapeLeftField = false;
// Backspace's code is also one of the computer players' own keys. One they held when the
// field was entered stays down while the match waits, so it counts only once it goes up:
// that release ends a real press the held code hid.
static bool backspaceHeldByComputer = false;

// Typing a handicap: the first digit replaces the value and later ones append, Backspace
// or Delete drops the last digit, Insert flips the sign, Left and Right step by one. Return
// or Escape pressed afresh ends it, and so does Up or Down (the caller then moves on).
static void typePercent() {
    Player& p = player(scoreBoardRow);
    int32_t& v = scoreBoardColumn == 2 ? p.damageDealtPercent : p.damageTakenPercent;

    if (!isKeyDown(KeyReturn) && !isKeyDown(KeyEscape)) {
        returnArmed = 1;
    } else if (returnArmed) {
        editingPercent = false;
        returnArmed = 0;
        escapeLeftField = isKeyDown(KeyEscape);
        return;
    }
    if (isKeyDown(KeyUp) || isKeyDown(KeyDown)) {
        editingPercent = false;
        return;
    }

    bool backspace = isKeyDown(KeyBackspace), backspaceReleased = false;
    if (backspaceHeldByComputer) {
        backspaceReleased = !backspace;
        backspaceHeldByComputer = backspace;
        backspace = false;
    }
    bool deleting = isKeyDown(KeyDelete) || backspace;
    if (isKeyDown(KeyLeft) && v > INT32_MIN) v -= 1;
    if ((deleting && digitKeyArmed) || backspaceReleased) {
        v = v / 10;
        percentTyped = true;
    }
    if (isKeyDown(KeyInsert) && digitKeyArmed) v = v == INT32_MIN ? INT32_MAX : -v;
    if (isKeyDown(KeyRight)) v = capped(int64_t(v) + 1);

    bool anyDown = deleting || isKeyDown(KeyInsert);
    bool armed = digitKeyArmed != 0;
    for (int32_t first : {48, 96})
        for (int32_t d = 0; d <= 9; ++d) {
            if (!isKeyDown(uint8_t(first + d))) continue;
            anyDown = true;
            if (armed) {
                v = percentTyped ? capped(int64_t(v) * 10 + d) : d;
                percentTyped = true;
                digitKeyArmed = 0;
            }
        }

    if (p.damageDealtPercent < -100) p.damageDealtPercent = -100;
    if (p.damageTakenPercent < -100) p.damageTakenPercent = -100;
    digitKeyArmed = anyDown ? 0 : 1;
}

static void nextLimit() {
    int32_t type = settings.gameType;
    if (type == 1 || type == 2) settings.timeLimit = nextTimeLimit(settings.timeLimit);
    if (type == 3 || type == 4) {
        settings.livesOrScoreLimit = nextLivesOrScoreLimit(settings.livesOrScoreLimit);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i).lives = settings.livesOrScoreLimit;
    }
    if (type == 5) settings.damageScoreLimit = nextDamageScoreLimit(settings.damageScoreLimit);
}

static void pressReturn() {
    int32_t row = scoreBoardRow;
    if (row < 8 && returnArmed) {
        Player& p = player(row);
        if (scoreBoardColumn == 0 && row >= 2) {
            p.worm.inPlay = p.worm.inPlay ? 0 : 1;
            unstampWorm(programWorld, p.worm);
        } else if (scoreBoardColumn == 1) {
            p.team = nextOf(p.team, 8);
        } else if (scoreBoardColumn >= 2) {
            editingPercent = true;
            percentTyped = false;
            backspaceHeldByComputer = isKeyDown(KeyBackspace);
        }
    }
    if (row == GameTypeLine && returnArmed) settings.gameType = nextOf(settings.gameType, 6);
    if (row == LimitLine && returnArmed) nextLimit();
    if (row == TeamAttackLine && returnArmed) settings.teamAttack = settings.teamAttack == 0 ? 1 : 0;
    // The user's own settings are kept at once; the two that change the match reach it
    // with the next New Game.
    if (row >= NameTagsLine && row <= ComputerPlayersLine && returnArmed) {
        if (row == NameTagsLine) userSettings.nameTags = !userSettings.nameTags;
        if (row == SafeSpawnsLine) userSettings.safeSpawns = !userSettings.safeSpawns;
        if (row == ComputerPlayersLine) userSettings.computerSkill = (userSettings.computerSkill + 1) % 3;
        writeUserSettings();
    }
    // The setup menu's lines act on a fresh press (New Game) or a held one (Resume Game).
    if (row == NewGameLine || row == ResumeGameLine) {
        setupCursor = row == NewGameLine ? setupNewGameLine : setupResumeLine;
        scoreBoardRow = 0;
        GameState = 4;
    }
    returnArmed = 0;
}

static void navigate() {
    int32_t rows = resumeExists() ? ResumeGameLine + 1 : NewGameLine + 1;
    bool up = isKeyDown(KeyUp), down = isKeyDown(KeyDown);
    bool left = isKeyDown(KeyLeft), right = isKeyDown(KeyRight);

    if (scoreBoardRepeat % 15 == 0) {
        int32_t& row = scoreBoardRow;
        int32_t& column = scoreBoardColumn;
        // "Unlimited" has no limit line to stop on.
        if (up) {
            row -= 1;
            if (row == LimitLine && settings.gameType == 0) row = GameTypeLine;
        }
        if (down) {
            row += 1;
            if (row == LimitLine && settings.gameType == 0) row = TeamAttackLine;
        }
        if (right) {
            column = (column + 1) % 4;
            if (row <= 1 && column == 0) column = 1;
        }
        if (left) {
            int32_t c = column - 1;
            if (row <= 1 && c == 0) c = -1;
            column = (c + 4) % 4;
        }
        row = (row + rows) % rows;
    }
    if (!up && !down && !left && !right) scoreBoardRepeat = -1;
}

void stepScoreBoard() {
    scoreBoardRepeat += 1;
    if (!isKeyDown(KeyEscape)) escapeLeftField = false;
    if (editingPercent) {
        typePercent();
        // Up or Down leaves the field for the row it points to.
        if (!editingPercent && (isKeyDown(KeyUp) || isKeyDown(KeyDown))) {
            scoreBoardRepeat = 0;
            navigate();
        }
    } else {
        if (isKeyDown(KeyEscape) && !escapeLeftField) {
            GameState = 4;
            setupEscapeArmed = false;
            returnArmed = 0;
            return;
        }
        if (!isKeyDown(KeyReturn)) returnArmed = 1;
        if (isKeyDown(KeyReturn)) pressReturn();
        navigate();
    }

    if (!matchStarted && mapLoaded && settings.resumable && GameState == 5 && !editingPercent &&
        !isKeyDown(KeyUp) && !isKeyDown(KeyDown))
        stepBound(readTickInput(programWorld, KeyState));

    rebuildTeamRoster(programWorld);
}

// Minutes always shown, so that half a minute reads "0:30".
static std::string minutesAndSeconds(int32_t t) { return (t >= 0 && t < 60 ? "0" : "") + formatSeconds(t); }

std::string limitLineText() {
    int32_t type = settings.gameType;
    if (type == 1 || type == 2) return "Time limit: " + minutesAndSeconds(settings.timeLimit);
    if (type == 3) return "Lives: " + intToText(settings.livesOrScoreLimit);
    if (type == 4) return "Score to reach: " + intToText(settings.livesOrScoreLimit);
    if (type == 5) return "Damage score to reach: " + intToText(settings.damageScoreLimit);
    return "";
}

const char* computerSkillName(int32_t skill) {
    static const char* const names[] = {"classic", "easier", "harder"};
    return skill >= 0 && skill <= 2 ? names[skill] : "classic";
}

static void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

void drawScoreBoard(const World& world) {
    glEnable(GL_BLEND);
    drawGameView(world);
    darkenScreen();

    bindTexture(whiteTexture);
    white();
    int32_t r = scoreBoardRow, c = scoreBoardColumn;
    if (r < 8)
        text(c <= 1 ? float(392 + 202 * c) : float(390 + 155 * c), float(600 - 30 * r), ">");
    else
        text(375, float((16 - r) * 30), ">");

    text(690, 630, "Damage Dealt%    Damage Suffered%");

    for (int32_t p = 0; p < 8; ++p) {
        const Player& pl = player(p);
        float y = float(600 - 30 * p);
        white();
        text(300, y, "Player " + intToText(p + 1));
        if (p >= 2) text(415, y, std::string("Status: ") + (pl.worm.inPlay ? "AI controlled" : "Closed"));
        bindTexture(whiteTexture);
        teamColour(pl.team, 1);
        filledQuad(620, y, 640, y + 20);
        bindTexture(whiteTexture);

        bool typing = editingPercent && r == p;
        if (typing && c == 2) colour(1, 1, 1, 0.7f); else white();
        text(725, y, intToText(pl.damageDealtPercent) + "%");
        if (typing && c == 3) colour(1, 1, 1, 0.7f); else white();
        text(880, y, intToText(pl.damageTakenPercent) + "%");
    }

    white();
    bindTexture(whiteTexture);
    int32_t type = settings.gameType;
    text(400, 240, std::string("Game Type: ") + gameTypeName(type));
    text(400, 210, limitLineText());
    text(400, 180, std::string("Team attack: ") + (settings.teamAttack != 0 ? "On" : "Off"));
    text(400, 150, std::string("Name tags: ") + (userSettings.nameTags ? "On" : "Off"));
    text(400, 120, std::string("Safe spawns: ") + (userSettings.safeSpawns ? "On" : "Off"));
    text(400, 90, std::string("Computer players: ") + computerSkillName(userSettings.computerSkill));
    text(400, 60, "New Game");
    if (resumeExists()) text(400, 30, "Resume Game");

    if (editingPercent)
        drawKeyHint("Digits: new value   Backspace: delete   Left/Right: -1/+1   Up/Down, Return or Escape: done");
    else
        drawKeyHint("Arrows: choose   Return: change   Escape: back to the setup menu");
}

}  // namespace zerk
