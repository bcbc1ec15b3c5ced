// The players of a match: identity, statistics and handicaps, the worm each one steers
// through the level with its rope and inventory, and the characters they can look like.
// The records sit beside the weapons they carry, so that the shots can hit them; the match
// (match/player.cpp) keeps the table and its rules.
#pragma once
#include <cstdint>
#include <string>

#include "shell/bounded_array.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"

namespace zerk {

struct RopeSegment {
    float x = 0, y = 0;
    float velX = 0, velY = 0;
    bool fixed = false;
    bool anchored = false;
    RopeSegment* next = nullptr;      // towards the worm
    RopeSegment* previous = nullptr;  // towards the hook; none at the hook
};

struct Rope {
    RopeSegment hook;
    WeaponDef* hookedBonus = nullptr;
    RopeSegment* lastNode = &hook;  // the hook itself when there are no segments
    int32_t ropeTicks = 0;            // 0: no rope
    int32_t segmentCount = 0;

    Rope() = default;
    Rope(const Rope& other) { *this = other; }
    // Segment pointers are copied as they are (only one copy is ever used at a time), but a
    // rope without segments must keep pointing at its own hook.
    Rope& operator=(const Rope& other) {
        hook = other.hook;
        hookedBonus = other.hookedBonus;
        lastNode = other.lastNode == &other.hook || other.lastNode == nullptr ? &hook : other.lastNode;
        ropeTicks = other.ropeTicks;
        segmentCount = other.segmentCount;
        return *this;
    }
};

constexpr int32_t inventorySlots = 51;

// A worm's health below this means it is not in the fight: dead and waiting to come back,
// or not yet born. Such a worm cannot die again or pick anything up.
constexpr float waitingHealthBelow = -10000.0f;
constexpr float awaitingSpawnHealth = -10001.0f;  // what death and a fresh player set

struct Worm {
    BoundedArray2D<uint8_t> backdrop;  // what lay under the 18 x 18 box when it was stamped
    int32_t character = 0;
    int32_t inPlay = 0;
    int32_t facing = 1;
    int32_t killStreak = 0;
    float burn = 0;
    int32_t index = 0;
    bool stamped = false;
    float health = awaitingSpawnHealth;
    float velX = 0, velY = 0;
    float prevVelX = 0, prevVelY = 0;
    float aimAngle = 0;
    Rope rope;
    int32_t weaponSlot = 0;
    int32_t swing = 0;
    int32_t underwaterFrames = 0;
    int32_t invisibleFrames = 0;
    int32_t invincibleFrames = 0;
    bool fireReleased = false;
    BoundedArray<WeaponDef> inventory{inventorySlots};
    int32_t viewTop = 752, viewBottom = 128, viewLeft = 16, viewRight = 504;
    int32_t autoChangeFromMeleeAndPistol = 0;
    int32_t autoChangeFromEmpty = 0;
    float x = 10.0f, y = 10.0f;  // lower-left corner of the box; the centre is (x + 9, y + 9)
};

enum KeyRole : int32_t {
    AimUpKey = 0, AimDownKey, MoveLeftKey, MoveRightKey, FireKey, ChangeKey, JumpKey,
    PutAwayKey, ShootRopeKey, QuickMeleeKey,
};

struct Player {
    int32_t deathFrame = 0;
    int32_t aiControlled = 0;
    int32_t lives = 10;
    int16_t idleFrames = 0;
    int32_t kills = 0;
    int32_t deaths = 0;
    bool aiFireToggle = false;
    BoundedArray<int32_t> killList;
    int32_t lastAttacker = -1;
    int32_t damageTakenPercent = 100;
    int32_t damageDealtPercent = 100;
    bool winner = false;
    bool digLatch = false;
    bool changeLatch = false;
    int32_t aimHoldFrames = 0;
    int32_t aiTimer = 0;
    int32_t aiSavedAim = 0;
    int32_t aiDirection = 1;
    int32_t team = 0;
    float throwCharge = 0;
    float aiAim = 0;
    int32_t aimSpeed = -1;
    float damageDealt = 0;
    float damageTaken = 0;
    Worm worm;
    uint8_t keys[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The player's machine left a network match whose leavers leave: the worm is out of
    // the match (not drawn, not hit, never respawned) until it comes back.
    bool leftMatch = false;
};

struct Character {
    uint32_t wormTexture = 0;
    uint32_t meleeTexture = 0;
    std::string name;
    std::string meleeName;
};

// The fight as a match has it: what flies, what has blown up and the players with their
// worms, ropes and inventories. A plain record beside the match's Level; the match's World
// holds one and copies it whole.
struct Fight {
    Projectile* projectiles = nullptr;  // newest first
    // Live projectiles, dead ones included until the sweep frees them (see maxLiveProjectiles).
    int32_t liveProjectileCount = 0;
    // What the blasts of the tick under way have dug (see maxCraterAreaPerTick).
    int64_t craterAreaThisTick = 0;
    BoundedArray<Explosion> explosions = explosionList();  // growth policy 4
    BoundedArray<Player> players;  // maxPlayers (8) slots; 0 and 1 are the humans
};

// The program's own match's fight (see match/world.h).
extern Fight& boundFight;
extern BoundedArray<Character> characters;

inline Player& player(Fight& fight, int32_t slot) { return fight.players.at(slot); }
inline const Player& player(const Fight& fight, int32_t slot) { return fight.players.at(slot); }
inline Player& player(int32_t slot) { return boundFight.players.at(slot); }

// The centres of the fight's living worms in play, which new dirt never buries.
WormCentres livingWormCentres(const Fight& fight);

void loadCharacters();

}  // namespace zerk
