#include <climits>
#include <cmath>

#include "match/match.h"
#include "setup/user_settings.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {

static BoundedArray<FloatingMessage> makeMessageList() {
    BoundedArray<FloatingMessage> list;
    list.growthPolicy = 4;
    return list;
}

BoundedArray<FloatingMessage> floatingMessages = makeMessageList();
int32_t matchTick = 0;
int32_t matchEndTick = 0;
BoundedArray2D<int32_t> teamRoster(8, 8, -1);

void addFloatingMessage(const std::string& text, float x, float y, float velX, float velY, int32_t life) {
    FloatingMessage m;
    m.x = x;
    m.y = y;
    m.velX = velX;
    m.velY = velY;
    m.text = text;
    m.age = 0;
    m.life = life;
    floatingMessages.append(m);
}

static bool takesPart(int32_t slot) { return slot < 2 || boundFight.players.at(slot).worm.inPlay; }

void rebuildTeamRoster() {
    teamRoster = BoundedArray2D<int32_t>(8, 8, -1);
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        if (!takesPart(i)) continue;
        int32_t team = boundFight.players.at(i).team;
        // A team number outside 0 to 7 has no row: that player is not listed.
        for (int32_t c = 0; c < teamRoster.columns; ++c)
            if (team >= 0 && team < teamRoster.rows && teamRoster.get(team, c) == -1) {
                teamRoster.set(team, c, i);
                break;
            }
    }
}

static bool livesGameOver() {
    int32_t teams = 0, wipedOut = 0;
    for (int32_t t = 0; t < 8; ++t) {
        if (teamRoster.get(t, 0) == -1) continue;
        teams += 1;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = teamRoster.get(t, c);
            if (slot == -1) {
                wipedOut += 1;
                break;
            }
            if (player(slot).lives != 0) break;
        }
    }
    return wipedOut >= teams - 1;
}

static bool scoreReached() {
    for (int32_t t = 0; t < 8; ++t) {
        int32_t sum = 0;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = teamRoster.get(t, c);
            if (slot != -1) sum += player(slot).kills - player(slot).deaths;
        }
        if (sum >= settings.livesOrScoreLimit) return true;
    }
    return false;
}

static bool damageScoreReached() {
    for (int32_t t = 0; t < 8; ++t) {
        float s = 0.0f;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = teamRoster.get(t, c);
            if (slot != -1) s = std::trunc(s + player(slot).damageDealt - player(slot).damageTaken);
        }
        if (s >= float(settings.damageScoreLimit)) return true;
    }
    return false;
}

static bool matchIsOver() {
    switch (settings.gameType) {
    case GameTimeScore:
    case GameTimeDamage: return matchTick >= matchEndTick;
    case GameLives: return livesGameOver();
    case GameFirstToScore: return scoreReached();
    case GameFirstToDamage: return damageScoreReached();
    default: return false;
    }
}

static void pushWormsApart() {
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Worm& p = boundFight.players.at(i).worm;
        if (!p.inPlay) continue;
        uint8_t v = wallRight(p, 0);
        if (v < PlayerCell) continue;
        Worm& q = player(v - PlayerCell).worm;
        float m = (p.velX + q.velX) * 0.5f;
        p.velX = m - 0.2f;
        q.velX = m + 0.2f;
    }
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Worm& p = boundFight.players.at(i).worm;
        if (!p.inPlay) continue;
        uint8_t v = groundUnder(p, 0);
        if (v < PlayerCell) continue;
        Worm& q = player(v - PlayerCell).worm;
        float m = (p.velY + q.velY) / 1.9f;
        p.velY = m + 0.1f;
        q.velY = m - 0.1f;
    }
}

static void moveFloatingMessages() {
    for (int32_t i = 0; i < floatingMessages.size(); ++i) {
        FloatingMessage& m = floatingMessages.at(i);
        if (m.age > m.life) continue;
        m.age += 1;
        m.x += m.velX;
        m.y += m.velY;
    }
}

static void removeExpiredMessages() {
    int32_t kept = 0;
    for (int32_t i = 0; i < floatingMessages.size(); ++i) {
        if (floatingMessages.at(i).life < floatingMessages.at(i).age) continue;
        if (kept != i) floatingMessages.at(kept) = floatingMessages.at(i);
        kept += 1;
    }
    floatingMessages.resize(kept);
}

static constexpr int32_t woundedLimit = 8;  // the player slots there are

// Damage comes from a dozen places (blasts, blades, falls, fire, lava, drowning); the
// health a worm lost over the tick says it once. A killing blow has a cue of its own.
static void hearWounds(const float* healthBefore) {
    for (int32_t i = 0; i < boundFight.players.size() && i < woundedLimit; ++i) {
        const Worm& w = boundFight.players.at(i).worm;
        float lost = healthBefore[i] - w.health;
        if (lost > 0.0f && w.health > 0.0f && healthBefore[i] > 0.0f)
            addSoundCue(CueKind::WormHurt, w.x + 9.0f, w.y + 9.0f, i, 0, lost);
    }
}

void matchUpdate() {
    if (matchStarted) {
        if (settings.gameType == GameUnlimited) {
            if (isKeyDown(KeyEscape)) {
                GameState = ScreenResults;
                return;
            }
        } else if (matchIsOver()) {
            GameState = ScreenResults;
            settings.resumable = false;
            matchRunning = false;
            return;
        }
    }

    matchTick += 1;
    ageExplosions(boundFight);
    boundFight.craterAreaThisTick = 0;
    if (isKeyDown(KeyEscape)) GameState = ScreenSetupMenu;
    if (matchStarted) setupEscapeArmed = false;

    regrowStep(boundLevel);

    dropRandomCrate();
    for (WeaponDef* c = bonusCrates; c; c = c->nextCrate) crateUpdate(*c, boundFight.players);

    pushWormsApart();

    float healthBefore[woundedLimit];
    for (int32_t i = 0; i < boundFight.players.size() && i < woundedLimit; ++i) healthBefore[i] = boundFight.players.at(i).worm.health;

    for (int32_t i = 0; i < boundFight.players.size(); ++i) wormStep(boundFight.players.at(i).worm);
    for (int32_t i = 0; i < boundFight.players.size(); ++i) playerFrame(boundFight.players.at(i));

    for (Projectile* p = boundFight.projectiles; p; p = p->next) updateProjectile(boundLevel, boundFight, *p, boundFight.players, boundFight.projectiles);

    hearWounds(healthBefore);

    moveFloatingMessages();

    for (Particle* p = boundLevel.particles; p; p = p->next) updateParticle(boundLevel, *p);

    removeDeadParticles(boundLevel);
    removeDeadProjectiles(boundFight);
    removeDeadCrates();
    removeExpiredMessages();
    removeFinishedExplosions(boundFight);
}

void openMap(const std::string& listFileName, int32_t nextState) {
    GameState = nextState;
    mapLoaded = true;
    if (loadMap(boundLevel, listFileName))
        for (int32_t slot = 0; slot < 8; ++slot) afterMapLoad(boundFight.players.at(slot));
}

void newGame() {
    settings.safeSpawns = userSettings.safeSpawns;
    settings.computerSkill = userSettings.computerSkill;
    GameState = settings.reloadMapOnNewGame == 1 ? ScreenMapLoading : ScreenMatch;
    matchRunning = true;
    matchTick = 0;
    // A time limit read from a damaged file must not overflow the end tick.
    int64_t end = int64_t(settings.timeLimit) * 107;
    matchEndTick = end > INT32_MAX ? INT32_MAX : (end < INT32_MIN ? INT32_MIN : int32_t(end));

    for (int32_t i = 0; i < boundFight.players.size(); ++i)
        if (takesPart(i)) resetForMatch(boundFight.players.at(i));

    settings.resumable = true;

    for (WeaponDef* c = bonusCrates; c; c = c->nextCrate) c->crateLife = -1;
    for (Particle* p = boundLevel.particles; p; p = p->next) p->flags &= uint8_t(~Alive);
    for (Projectile* p = boundFight.projectiles; p; p = p->next)
        p->age = p->lifetime < INT32_MAX ? p->lifetime + 1 : p->lifetime;
    floatingMessages.resize(0);
}

}  // namespace zerk
