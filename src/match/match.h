// The match: worm physics, the per-player frame and its controls, the ninja rope, the
// computer players, death and respawn, bonus crates, floating messages, the team roster
// and the tick that runs them all in order.
#pragma once
#include <cstdint>
#include <string>

#include "weapons/player.h"
#include "shell/bounded_array.h"
#include "weapons/projectiles.h"

namespace zerk {

struct World;

// --- worm physics ---
// Probes of the box: the largest cell value on a line beside the worm (see wormStep).
uint8_t groundUnder(World& world, const Worm& w, int32_t k);
uint8_t ceilingOver(World& world, const Worm& w, int32_t k);
uint8_t wallLeft(World& world, const Worm& w, int32_t k);
uint8_t wallRight(World& world, const Worm& w, int32_t k);
void wormStep(World& world, Worm& w);
void unstampWorm(World& world, Worm& w);
// The push-out of a step ends after this many passes even if the surroundings keep
// pushing the worm to and fro; a worm that fits where it is needs a handful.
constexpr int32_t pushOutPassLimit = 100;
int32_t pushOut(World& world, Worm& w);  // the passes it took (pushOutPassLimit + 1: cut off)
void crush(World& world, Worm& w);       // rock inside the worm's body
float slopeAngle(World& world, const Worm& w);  // degrees of the ground under the lifted worm
std::string fallDamageText(float damage);  // "Fall Damage:" and one truncated decimal
// A worm faster than this (cells per frame), or with a speed that is not a number, stops
// dead in that direction: the controls keep it so after every frame, and the step does
// before it moves, since a shot's push comes in between. Far beyond anything a match of
// sane weapons reaches; it keeps every cell index of the step within 32 bits.
constexpr float maxWormSpeed = 1024.0f;
void dropRunawaySpeed(Worm& w);

// --- ninja rope ---
void ropeUpdate(World& world, Rope& rope, Worm& w);
void moveChain(World& world, RopeSegment* node);
void relaxChain(World& world, RopeSegment* start, bool towardsHook);
void unstickSegments(World& world, RopeSegment* first);
void freeSegments(Rope& rope);  // the chain behind the hook; the hook stays

// --- controls ---
void playerFrame(World& world, Player& p);
void fireWeapon(World& world, WeaponDef& weapon, Worm& w, Projectile*& list);
void shootRope(World& world, Worm& w);
WeaponDef thrownCrate(const Player& p, const WeaponDef& weapon);  // the crate a throw makes  // (re)shoots the hook in the aim direction
// The next selectable slot from slot in steps of step (+1, -1, 0); slot itself when the
// step is 0 or every other slot is "empty".
int32_t nextWeaponSlot(World& world, const Worm& w, int32_t slot, int32_t step);

// --- computer players ---
void aiDecide(World& world, Player& p);
void aiFight(World& world, Player& p, int32_t target);
bool aiSeekBonus(World& world, Player& p);
float weaponScore(World& world, const WeaponDef& w, float distance);

// --- death, respawn and scoring ---
void deathAndReturn(World& world, Player& p);  // playerFrame step 2
// A player whose machine left takes its worm out: off the level, its rope let go, no
// lives left in the lives game. When it comes back it waits like a dead worm to respawn.
void leaveMatch(World& world, Player& p);
// With settings.safeSpawns the place is also safe (see safeSpawnPlace) whenever the search
// finds one; the random draws are the same as without until a free place is found unsafe.
void chooseSpawnPlace(World& world, Worm& w);
// No lava within 60 cells of the worm's centre and no living enemy within 120.
bool safeSpawnPlace(World& world, const Worm& w);
void respawn(World& world, Worm& w);
void afterMapLoad(World& world, Player& p);  // the per-player update once a map is first loaded
// Loads the map (loadMap), then goes on to screen nextState; a map read afresh gets the
// per-player update.
void openMap(World& world, const std::string& listFileName, int32_t nextState);
const char* killStreakText(int32_t streak);  // "" below 2
extern int32_t spawnAttemptLimit;  // tries before chooseSpawnPlace clears a place itself

// --- bonus crates ---
// The program's own match's crates (see match/world.h).
extern WeaponDef*& bonusCrates;  // newest first, through nextCrate
extern int32_t& bonusCount;
void dropRandomCrate(World& world);
void crateUpdate(World& world, WeaponDef& crate, BoundedArray<Player>& players);
uint8_t crateProbe(World& world, const WeaponDef& crate, int32_t direction, int32_t offset);  // 0 right, 1 up, 2 left, 3 down
void addCrate(World& world, const WeaponDef& weapon);  // a copy at the head of the list
void removeDeadCrates(World& world);
void freeAllCrates(World& world);

// --- floating messages ---
struct FloatingMessage {
    float x = 0, y = 0;
    float velX = 0, velY = 0;
    std::string text;
    int32_t age = 0;
    int32_t life = 0;
};
inline BoundedArray<FloatingMessage> messageList() {
    BoundedArray<FloatingMessage> list;
    list.growthPolicy = 4;
    return list;
}
extern BoundedArray<FloatingMessage>& floatingMessages;  // the program's match's; growth policy 4
void addFloatingMessage(World& world, const std::string& text, float x, float y, float velX, float velY, int32_t life);

// --- the level's door ---
// Whether a worm or a crate of the World match stands too near (x, y) for dirt to grow there.
bool blocksRegrowth(const void* match, float x, float y);

// --- the match ---
// The program's own match's (see match/world.h).
extern int32_t& matchTick;
extern int32_t& matchEndTick;
extern BoundedArray2D<int32_t>& teamRoster;  // 8 teams x 8 places, -1 where free
void rebuildTeamRoster(World& world);
void resetForMatch(World& world, Player& p);  // a player's counts and worm as a new match starts them
void matchUpdate(World& world);
// The setup menu's "New Game", with the user's options that change the match (not kept
// in the preferences).
void newGame(World& world, bool safeSpawns, int32_t computerSkill);

}  // namespace zerk
