#include <cmath>
#include <string>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"

namespace zerk {

int32_t spawnAttemptLimit = 5000;

const char* killStreakText(int32_t streak) {
    static const char* const texts[] = {"Double Kill!", "Triple Kill!", "Quadruple Kill!",
                                        "Manly Kill!",  "Hero Kill!",   "Master Kill!"};
    if (streak < 2) return "";
    if (streak >= 8) return "Godly Kill!";
    return texts[streak - 2];
}

// A weapon definition by list index; an index the list does not hold gives a plain default
// weapon rather than a null pointer.
static const WeaponDef& weaponDefinition(int32_t index) {
    static const WeaponDef none;
    const WeaponDef* def = weaponList.at(index);
    return def ? *def : none;
}

static void bloodBurst(World& world, const Worm& w) {
    int32_t drops = int32_t(std::trunc(float(world.settings.bloodLevel) * 90.0f / 100.0f));
    for (int32_t k = 0; k < drops; ++k) {
        float size = float(rand(world.level.random) % 1000) / 500.0f + 0.7f;
        Particle* drop = newBloodDrop(world.settings, world.level, w.x + 9.0f, w.y + 9.0f, w.velX, w.velY, size, world.level.particles);
        float q1 = randomNormal(world.level.random);
        float q2 = randomNormal(world.level.random);
        if (drop == nullptr || drop == world.level.particles) continue;
        world.level.particles = drop;
        drop->velX = 3.0f * q1;
        drop->velY = 3.0f * q2;
    }
}

static void creditKill(World& world, Player& victim) {
    if (victim.lastAttacker < 0) return;
    Player& killer = player(world.fight, victim.lastAttacker);
    if (killer.team == victim.team) return;
    killer.kills += 1;
    killer.worm.killStreak += 1;
    if (killer.worm.killStreak >= 2) {
        float velX = float(rand(world.level.random) % 100) / 500.0f - 0.1f;
        float velY = float(rand(world.level.random) % 100) / 500.0f;
        addFloatingMessage(world, killStreakText(killer.worm.killStreak), killer.worm.x + 9.0f,
                           killer.worm.y + 9.0f, velX, velY, 500);
    }
    killer.killList.append(victim.worm.character);
}

// The selected weapon when it is a picked-up one, else the first picked-up weapon carried.
static void dropWeapon(World& world, Worm& w) {
    int32_t slot = -1;
    if (w.weaponSlot >= 2) {
        slot = w.weaponSlot;
    } else {
        for (int32_t i = 2; i < w.inventory.size(); ++i)
            if (w.inventory.at(i).name != "empty") {
                slot = i;
                break;
            }
    }
    if (slot < 0) return;
    WeaponDef crate = w.inventory.at(slot);
    crate.crateX = w.x + 9.0f;
    crate.crateY = w.y + 9.0f;
    crate.crateVelX = 0.0f;
    crate.crateVelY = 0.0f;
    crate.crateParachute = 1;
    crate.crateLife = droppedCrateLife;
    addCrate(world, crate);
}

static void die(World& world, Player& p) {
    Worm& w = p.worm;
    addSoundCue(CueKind::WormDies, w.x + 9.0f, w.y + 9.0f, w.index);
    p.lives -= 1;
    w.health = awaitingSpawnHealth;
    p.deathFrame = world.matchTick;
    bloodBurst(world, w);
    creditKill(world, p);
    p.deaths += 1;
    dropWeapon(world, w);
    p.aiTimer = 0;
    if (w.weaponSlot != 1) w.weaponSlot = 0;
    unstampWorm(world, w);
    chooseSpawnPlace(world, w);
}

static void comeBack(World& world, Player& p) {
    Worm& w = p.worm;
    bool fireHeld = isKeyDown(world.keys, p.keys[FireKey]);
    bool waitedLongEnough = p.deathFrame + 800 < world.matchTick;

    if (world.settings.gameType == GameLives && (fireHeld || p.aiControlled) && p.lives <= 0 && waitedLongEnough) {
        for (int32_t t = 0; t < world.fight.players.size(); ++t) {
            Player& mate = world.fight.players.at(t);
            if (mate.worm.inPlay && mate.team == p.team && mate.lives > 1) {
                mate.lives -= 1;
                p.lives += 1;
            }
        }
    }

    bool asks = fireHeld || waitedLongEnough || (p.aiControlled && isHumanSlot(world.humanSlots, w.index));
    if (asks && (world.settings.gameType != GameLives || p.lives > 0)) w.inPlay = 1;

    // The spawn place is kept open for as long as the worm waits there.
    if (w.health < -1000.0f)
        digCircle(world.settings, world.level, livingWormCentres(world.fight), int32_t(std::trunc(w.x + 9.0f)), int32_t(std::trunc(w.y + 9.0f)), 21);
}

void deathAndReturn(World& world, Player& p) {
    Worm& w = p.worm;
    if (!world.matchStarted) return;
    if (!w.inPlay && !isHumanSlot(world.humanSlots, w.index)) return;

    if (w.health <= 0.0f) {
        if (w.health > waitingHealthBelow) die(world, p);
        if (!p.aiControlled) w.inPlay = 0;
    }
    comeBack(world, p);
}

void leaveMatch(World& world, Player& p) {
    Worm& w = p.worm;
    if (world.settings.gameType == GameLives) p.lives = 0;
    if (!w.inPlay && !(w.health > 0.0f)) return;
    w.rope.ropeTicks = 0;
    w.rope.hookedBonus = nullptr;
    freeSegments(w.rope);
    // A living worm stands stamped in the level; a dead one was lifted out when it died.
    if (w.health > 0.0f) unstampWorm(world, w);
    w.inPlay = 0;
    w.health = awaitingSpawnHealth;
    p.deathFrame = world.matchTick;
}

// The death, return and respawn rules of the per-player frame, for a map loaded for the
// first time. At start-up nobody is in play yet and no match has started, so it changes
// nothing there; the worms come in with the first match ticks.
void afterMapLoad(World& world, Player& p) {
    deathAndReturn(world, p);
    if (!p.worm.inPlay || p.worm.health > 0.0f) return;
    p.lastAttacker = -1;
    respawn(world, p.worm);
    p.aiTimer = 0;
}

static bool isSpawnCell(uint8_t v) { return v == Empty || v == Dirt; }

static bool boxIsFree(World& world, int32_t x, int32_t y) {
    for (int32_t i = 0; i < 18; ++i)
        for (int32_t j = 0; j < 18; ++j)
            if (!isSpawnCell(cellAt(world.level, x + i, y + j))) return false;
    return true;
}

// A level with no free 18 x 18 place would keep the search going for ever: after
// spawnAttemptLimit tries, the last place drawn is moved inside the rock frame and its
// terrain is cleared (other worms' cells are left alone).
static void clearSpawnPlace(World& world, Worm& w) {
    int32_t size = world.level.mapSize;
    int32_t low = 13, high = size - 13 - 18;
    int32_t x = int32_t(w.x), y = int32_t(w.y);
    if (high >= low) {
        x = x < low ? low : (x > high ? high : x);
        y = y < low ? low : (y > high ? high : y);
    }
    for (int32_t i = 0; i < 18; ++i)
        for (int32_t j = 0; j < 18; ++j)
            if (cellAt(world.level, x + i, y + j) < PlayerCell) {
                setCell(world.level, x + i, y + j, Empty);
                refreshCellPixel(world.level, x + i, y + j, false);
            }
    uploadLevelBlock(world.level, x, y, 18, 18);
    w.x = float(x);
    w.y = float(y);
}

// Safe spawns: no lava within this many cells of the worm's centre, and no living enemy's
// centre within the second distance.
static constexpr int32_t lavaClearance = 60;
static constexpr float enemyClearance = 120.0f;

static bool lavaNear(World& world, int32_t cx, int32_t cy) {
    for (int32_t i = -lavaClearance; i <= lavaClearance; ++i)
        for (int32_t j = -lavaClearance; j <= lavaClearance; ++j)
            if (i * i + j * j <= lavaClearance * lavaClearance && cellAt(world.level, cx + i, cy + j) == Lava) return true;
    return false;
}

static bool enemyNear(World& world, const Worm& w) {
    int32_t team = player(world.fight, w.index).team;
    for (int32_t k = 0; k < world.fight.players.size(); ++k) {
        const Player& o = world.fight.players.at(k);
        if (k == w.index || o.team == team || !o.worm.inPlay || !(o.worm.health > 0.0f)) continue;
        if (distance(w.x + 9.0f, w.y + 9.0f, o.worm.x + 9.0f, o.worm.y + 9.0f) < enemyClearance) return true;
    }
    return false;
}

bool safeSpawnPlace(World& world, const Worm& w) {
    return !enemyNear(world, w) && !lavaNear(world, int32_t(w.x) + 9, int32_t(w.y) + 9);
}

void chooseSpawnPlace(World& world, Worm& w) {
    bool hasBackdrop = w.backdrop.rows > 0 && w.backdrop.columns > 0;
    if (hasBackdrop) {
        int32_t bx = int32_t(w.x), by = int32_t(w.y);
        for (int32_t i = 0; i < 18; ++i)
            for (int32_t j = 0; j < 18; ++j)
                if (cellAt(world.level, bx + i, by + j) >= PlayerCell) setCell(world.level, bx + i, by + j, w.backdrop.get(i, j));
    }

    int32_t range = int32_t(std::trunc(float(world.level.mapSize) - 23.4f));
    if (range < 1) range = 1;
    bool found = false;
    // With safe spawns the search wants a free place that is also safe; the first free one
    // is kept in case the level has no safe place at all.
    bool haveFree = false;
    float freeX = 0.0f, freeY = 0.0f;
    for (int32_t attempt = 0; attempt < spawnAttemptLimit && !found; ++attempt) {
        w.x = float(rand(world.level.random) % range);
        w.y = float(rand(world.level.random) % range);
        for (int32_t i = 0; i < w.backdrop.rows; ++i)
            for (int32_t j = 0; j < w.backdrop.columns; ++j) w.backdrop.set(i, j, 0);
        found = boxIsFree(world, int32_t(w.x), int32_t(w.y));
        if (found && world.settings.safeSpawns && !safeSpawnPlace(world, w)) {
            if (!haveFree) freeX = w.x, freeY = w.y;
            haveFree = true;
            found = false;
        }
    }
    if (!found && haveFree) {
        w.x = freeX;
        w.y = freeY;
        found = true;
    }
    if (!found) clearSpawnPlace(world, w);

    digCircle(world.settings, world.level, livingWormCentres(world.fight), int32_t(std::trunc(w.x + 9.0f)), int32_t(std::trunc(w.y + 9.0f)), 21);
}

void respawn(World& world, Worm& w) {
    w.invisibleFrames = 0;
    w.invincibleFrames = 200;
    w.killStreak = 0;
    if (w.index > 1 && !w.inPlay) return;

    w.burn = 0.0f;

    w.viewLeft = 504 * w.index + 16;
    w.viewRight = (64 * w.index + (w.index == 0 ? 1 : 0)) * 8 + 496;
    w.viewTop = 752;
    w.viewBottom = 128;

    w.stamped = true;
    w.swing = 0;
    w.fireReleased = false;
    w.underwaterFrames = 0;

    unstampWorm(world, w);

    for (int32_t i = 0; i < w.inventory.size(); ++i)
        w.inventory.at(i) = weaponDefinition(i == 0 ? 1 : (i == 1 ? 2 : 0));

    w.backdrop.resize(18, 18);
    w.health = 100.0f;
    addSoundCue(CueKind::WormReturns, w.x + 9.0f, w.y + 9.0f, w.index);
    w.weaponSlot = 0;

    // The scan goes on from where it stood, over the new place.
    for (int32_t i = 0; i < 18; ++i)
        for (int32_t j = 0; j < 18; ++j)
            if (cellAt(world.level, int32_t(w.x) + i, int32_t(w.y) + j) != Empty) chooseSpawnPlace(world, w);
    // A place chosen at the death may have turned unsafe while the worm waited.
    if (world.settings.safeSpawns && !safeSpawnPlace(world, w)) chooseSpawnPlace(world, w);

    w.velX = 0.0f;
    w.velY = 0.0f;
    w.facing = 1;
    w.aimAngle = 0.0f;
    w.rope.ropeTicks = 0;

    wormStep(world, w);

    if (w.index > 1 && rand(world.level.random) % 2 == 1) {
        w.autoChangeFromMeleeAndPistol = 1;
        w.autoChangeFromEmpty = 1;
        // With no characters there is nothing to choose from (and nothing to divide by).
        if (characters.size() > 0) w.character = rand(world.level.random) % characters.size();
    }
}

}  // namespace zerk
