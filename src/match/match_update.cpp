/*
 * Starts a match and advances it tick by tick, keeping its team roster, end conditions and
 * floating messages. matchUpdate first asks whether the match has ended, then moves crates, worms,
 * players, projectiles, messages and particles in a fixed order, and clears out finished items
 * last. The score and lives tests read the roster as rebuildTeamRoster last left it, so it has to
 * be current before they run. newGame resets the counters and players and marks leftover objects
 * as expired instead of unlinking them.
 */
#include <climits>
#include <cmath>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "match/world.h"

namespace zerk {


void addFloatingMessage(World& world, const std::string& text, float x, float y, float velX, float velY, int32_t life) {
    FloatingMessage m;
    m.x = x;
    m.y = y;
    m.velX = velX;
    m.velY = velY;
    m.text = text;
    m.age = 0;
    m.life = life;
    world.floatingMessages.append(m);
}

// Slots 0 and 1 count even while their worm is out of play; the other slots count only with a worm
// in play.
static bool takesPart(World& world, int32_t slot) { return slot < 2 || world.fight.players.at(slot).worm.inPlay; }

// Rows fill from the left, so a row's first -1 ends its team and a -1 in column 0 means the team
// has nobody. With players 0 and 2 in team 3, row 3 begins 0, 2, -1. A ninth member finds no free
// place and is not listed.
void rebuildTeamRoster(World& world) {
    world.teamRoster = BoundedArray2D<int32_t>(8, 8, -1);
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        if (!takesPart(world, i)) continue;
        int32_t team = world.fight.players.at(i).team;
        // A team number outside 0 to 7 has no row: that player is not listed.
        for (int32_t c = 0; c < world.teamRoster.columns; ++c)
            if (team >= 0 && team < world.teamRoster.rows && world.teamRoster.get(team, c) == -1) {
                world.teamRoster.set(team, c, i);
                break;
            }
    }
}

// A team counts as wiped out when the scan meets its closing -1 after passing only members with no
// lives. Of three teams, two wiped out give 2 >= 2 and end the game; a lone team gives 0 >= 0 and
// ends it at once.
static bool livesGameOver(World& world) {
    int32_t teams = 0, wipedOut = 0;
    for (int32_t t = 0; t < 8; ++t) {
        if (world.teamRoster.get(t, 0) == -1) continue;
        teams += 1;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = world.teamRoster.get(t, c);
            if (slot == -1) {
                wipedOut += 1;
                break;
            }
            if (player(world.fight, slot).lives != 0) break;
        }
    }
    return wipedOut >= teams - 1;
}

// A team's score is its kills less its deaths: members with 7 and 2, and 4 and 1, make 5 + 3 = 8.
// Rows without players sum to 0.
static bool scoreReached(World& world) {
    for (int32_t t = 0; t < 8; ++t) {
        int32_t sum = 0;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = world.teamRoster.get(t, c);
            if (slot != -1) sum += player(world.fight, slot).kills - player(world.fight, slot).deaths;
        }
        if (sum >= world.settings.livesOrScoreLimit) return true;
    }
    return false;
}

static bool damageScoreReached(World& world) {
    for (int32_t t = 0; t < 8; ++t) {
        float s = 0.0f;
        for (int32_t c = 0; c < 8; ++c) {
            int32_t slot = world.teamRoster.get(t, c);
            // The running sum loses its fraction after each member, not once at the end: net
            // damages of 10.6 and 5.6 give 10, then 15, where a single truncation would give 16.
            if (slot != -1) s = std::trunc(s + player(world.fight, slot).damageDealt - player(world.fight, slot).damageTaken);
        }
        if (s >= float(world.settings.damageScoreLimit)) return true;
    }
    return false;
}

static bool matchIsOver(World& world) {
    switch (world.settings.gameType) {
    case GameTimeScore:
    case GameTimeDamage: return world.matchTick >= world.matchEndTick;
    case GameLives: return livesGameOver(world);
    case GameFirstToScore: return scoreReached(world);
    case GameFirstToDamage: return damageScoreReached(world);
    default: return false;
    }
}

// A probed cell value of PlayerCell or more names the worm standing there, its slot being the
// value less PlayerCell. Only the right side and the ground are probed, so a touching pair is
// handled from one side. Speeds 2 and 0 side by side become 0.8 and 1.2.
static void pushWormsApart(World& world) {
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        Worm& p = world.fight.players.at(i).worm;
        if (!p.inPlay) continue;
        uint8_t v = wallRight(world, p, 0);
        if (v < PlayerCell) continue;
        Worm& q = player(world.fight, v - PlayerCell).worm;
        float m = (p.velX + q.velX) * 0.5f;
        p.velX = m - 0.2f;
        q.velX = m + 0.2f;
    }
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        Worm& p = world.fight.players.at(i).worm;
        if (!p.inPlay) continue;
        uint8_t v = groundUnder(world, p, 0);
        if (v < PlayerCell) continue;
        Worm& q = player(world.fight, v - PlayerCell).worm;
        // Dividing by 1.9 gives a little more than the mean: two speeds of 1.9 make m 2.0, then
        // 2.1 and 1.9.
        float m = (p.velY + q.velY) / 1.9f;
        p.velY = m + 0.1f;
        q.velY = m - 0.1f;
    }
}

static void moveFloatingMessages(World& world) {
    for (int32_t i = 0; i < world.floatingMessages.size(); ++i) {
        FloatingMessage& m = world.floatingMessages.at(i);
        // A message of life 500 still moves at age 500; that takes its age to 501, and
        // removeExpiredMessages drops it in the same tick.
        if (m.age > m.life) continue;
        m.age += 1;
        m.x += m.velX;
        m.y += m.velY;
    }
}

// Closes the gaps in place and keeps the order; kept never passes i, so no unread message is
// overwritten.
static void removeExpiredMessages(World& world) {
    int32_t kept = 0;
    for (int32_t i = 0; i < world.floatingMessages.size(); ++i) {
        if (world.floatingMessages.at(i).life < world.floatingMessages.at(i).age) continue;
        if (kept != i) world.floatingMessages.at(kept) = world.floatingMessages.at(i);
        kept += 1;
    }
    world.floatingMessages.resize(kept);
}

static constexpr int32_t woundedLimit = 8;  // the player slots there are

// Damage comes from a dozen places (blasts, blades, falls, fire, lava, drowning); the
// health a worm lost over the tick says it once. A killing blow has a cue of its own.
static void hearWounds(World& world, const float* healthBefore) {
    for (int32_t i = 0; i < world.fight.players.size() && i < woundedLimit; ++i) {
        const Worm& w = world.fight.players.at(i).worm;
        float lost = healthBefore[i] - w.health;
        // Health must be above zero before and after, which leaves out deaths and worms waiting to
        // return. Falling from 80 to 65 passes 15 to the cue; healing within the tick reduces that
        // figure.
        if (lost > 0.0f && w.health > 0.0f && healthBefore[i] > 0.0f)
            addSoundCue(CueKind::WormHurt, w.x + 9.0f, w.y + 9.0f, i, 0, lost);
    }
}

void matchUpdate(World& world) {
    if (world.matchStarted) {
        if (world.settings.gameType == GameUnlimited) {
            // Returning here keeps the Escape test further down, which leads to the setup menu,
            // from replacing the results screen.
            if (isKeyDown(world.keys, KeyEscape)) {
                world.gameState = ScreenResults;
                return;
            }
        } else if (matchIsOver(world)) {
            world.gameState = ScreenResults;
            world.settings.resumable = false;
            world.matchRunning = false;
            return;
        }
    }

    world.matchTick += 1;
    ageExplosions(world.fight);
    world.fight.craterAreaThisTick = 0;
    // The screen changes, but the rest of this tick still runs.
    if (isKeyDown(world.keys, KeyEscape)) world.gameState = ScreenSetupMenu;
    if (world.matchStarted) world.setupEscapeArmed = false;

    regrowStep(world.level, blocksRegrowth, &world);

    dropRandomCrate(world);
    for (WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) crateUpdate(world, *c, world.fight.players);

    pushWormsApart(world);

    // Taken before the worms move, so losses in the worm steps, player frames and projectile
    // updates count; both loops stop at the same bound as the array.
    float healthBefore[woundedLimit];
    for (int32_t i = 0; i < world.fight.players.size() && i < woundedLimit; ++i) healthBefore[i] = world.fight.players.at(i).worm.health;

    for (int32_t i = 0; i < world.fight.players.size(); ++i) wormStep(world, world.fight.players.at(i).worm);
    for (int32_t i = 0; i < world.fight.players.size(); ++i) playerFrame(world, world.fight.players.at(i));

    for (Projectile* p = world.fight.projectiles; p; p = p->next) updateProjectile(world.level, world.fight, *p, world.fight.players, world.fight.projectiles);

    hearWounds(world, healthBefore);

    moveFloatingMessages(world);

    for (Particle* p = world.level.particles; p; p = p->next) updateParticle(world.level, *p);

    // The loops above read next after updating a node, so nodes must stay linked until those loops
    // are done.
    removeDeadParticles(world.level);
    removeDeadProjectiles(world.fight);
    removeDeadCrates(world);
    removeExpiredMessages(world);
    removeFinishedExplosions(world.fight);
}

void openMap(World& world, const std::string& listFileName, int32_t nextState) {
    world.gameState = nextState;
    world.mapLoaded = true;
    if (loadMap(world.level, listFileName))
        for (int32_t slot = 0; slot < 8; ++slot) afterMapLoad(world, world.fight.players.at(slot));
}

void newGame(World& world, bool safeSpawns, int32_t computerSkill) {
    world.settings.safeSpawns = safeSpawns;
    world.settings.computerSkill = computerSkill;
    world.gameState = world.settings.reloadMapOnNewGame == 1 ? ScreenMapLoading : ScreenMatch;
    world.matchRunning = true;
    world.matchTick = 0;
    // A time limit read from a damaged file must not overflow the end tick.
    int64_t end = int64_t(world.settings.timeLimit) * 107;
    world.matchEndTick = end > INT32_MAX ? INT32_MAX : (end < INT32_MIN ? INT32_MIN : int32_t(end));

    for (int32_t i = 0; i < world.fight.players.size(); ++i)
        if (takesPart(world, i)) resetForMatch(world, world.fight.players.at(i));

    world.settings.resumable = true;

    for (WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) c->crateLife = -1;
    for (Particle* p = world.level.particles; p; p = p->next) p->flags &= uint8_t(~Alive);
    // An age one past the lifetime marks the projectile as spent; at INT32_MAX adding one would
    // overflow, so there the age only equals it.
    for (Projectile* p = world.fight.projectiles; p; p = p->next)
        p->age = p->lifetime < INT32_MAX ? p->lifetime + 1 : p->lifetime;
    world.floatingMessages.resize(0);
}

}  // namespace zerk
