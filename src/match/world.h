// The whole match as one value: everything a tick reads or writes, so that a match can be
// copied (a snapshot), put back (a restore), compared and hashed, and stepped one tick with
// what the players pressed in it.
//
// The subsystems work on the match that is bound: the level, the lists and the players the
// rest of the code names directly. A World outside the binding holds a match of its own;
// step binds it for one tick by exchanging it with the bound match (no cell is copied) and
// unbinds it afterwards. Weapon and projectile definitions and the pictures are shared and
// read-only: a World refers to them and never copies them.
//
// To keep many snapshots, assign into Worlds kept for the purpose: an assignment reuses the
// blocks of the level it overwrites (about a tenth of a millisecond for a full match),
// where a fresh copy must first be given its five megabytes.
#pragma once
#include <cstdint>
#include <vector>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/main_loop.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {

// The controls of one tick: for each player slot, bit k is control k in the order of a
// player's keys (aim up, aim down, left, right, fire, change, jump, put away, rope, melee);
// escape is the menu key. Only the World's human slots read theirs: players 1 and 2 on one
// machine, any slot in a network match.
constexpr int32_t tickInputSlots = 8;
struct TickInput {
    uint16_t controls[tickInputSlots] = {};
    bool escape = false;
};

// Players 1 and 2 are always human slots (a computer may drive them all the same); a
// network match adds the slots its other machines' humans take.
constexpr uint8_t localHumanSlots = 0x03;

struct World {
    // The level: the match's generator, its cells, the cells as loaded, the level's texels
    // (they carry the random colours of the dirt and every stain) and its particles.
    Level level;

    // The fight: projectiles, explosions and the players (worms, ropes and inventories inside).
    Fight fight;

    // What lies about: newest first, as the tick walks it.
    WeaponDef* bonusCrates = nullptr;
    int32_t bonusCount = 0;
    BoundedArray<FloatingMessage> floatingMessages = messageList();  // growth policy 4
    BoundedArray2D<int32_t> teamRoster = BoundedArray2D<int32_t>(8, 8, -1);  // 8 teams x 8 places, -1 where free

    int32_t matchTick = 0;
    int32_t matchEndTick = 0;
    GameSettings settings;
    bool matchRunning = false, mapLoaded = false, matchStarted = false, setupEscapeArmed = true;
    int32_t gameState = ScreenMatch;  // the screen the match leaves the program on: 6 on, 7 over, 4 menu

    // The keys as the match sees them: the humans' keys as the inputs left them, and the
    // keys the computer players press (one set they all share, held from one to the next).
    uint8_t keys[32] = {};
    TickInput lastInput;  // what the previous tick's input said, to apply only the changes
    // Bit i: slot i is a human's, driven by its controls in the TickInput, and waits to be
    // sent back in after a death as players 1 and 2 always have.
    uint8_t humanSlots = localHumanSlots;

    // What the ticks made heard and nobody has taken yet: an output, not part of the match
    // (neither copied, compared nor hashed).
    std::vector<SoundCue> soundCues;

    World() = default;
    World(const World& other);
    World& operator=(const World& other);
    ~World();
};

// The program's own match: the one the match screen plays and the menus run behind them.
// Until the program's screens take it as a value of their own, the names the program
// has always used for its parts (the level, the fight, the settings, the flags, the
// screen, the keys) refer into it.
extern World programWorld;

// The program's match: a copy of it, and putting a World in its place (both deep copies).
World takeWorld();
void putWorld(const World& w);
// Exchanges w with the program's match, nothing copied.
void swapWorld(World& w);
void swapWorlds(World& a, World& b);

// One match tick of w with the players' controls of that tick.
void step(World& w, const TickInput& input);
// The same on the program's match (the game's own match screen).
void stepBound(const TickInput& input);
// The controls of the two humans of w as the keyboard (or any key state) holds them now.
TickInput readTickInput(const World& w, const uint8_t keyState[32]);

// Makes the slots humans' for a network match: each human slot gets key codes of its own
// (the same on every machine, none a computer player's or another slot's) and no computer
// drives it. Players 1 and 2 stay human slots whatever slots says.
void giveHumanSlots(World& w, uint8_t slots);
// The same on the bound match, before New Game, so that a replay's start holds it. (Doing
// it again on the World is harmless.)
void giveHumanSlotsBound(uint8_t slots);
// The key code a human slot's control k has in a network match.
constexpr uint8_t slotKeyCode(int32_t slot, int32_t control) { return uint8_t(0x30 + 10 * slot + control); }

// Field by field: the level, the lists in order, the players, the counters, the random
// state, the settings. Pointers are followed, never compared.
bool sameWorld(const World& a, const World& b);
uint64_t worldHash(const World& w);

}  // namespace zerk
