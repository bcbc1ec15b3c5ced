/*
 * Copies, frees, exchanges, steps and compares whole matches held as World values. Copying,
 * freeing and exchanging work on MatchParts, a set of references into one World, and sound cues
 * stay out of it. A step turns the difference between this tick's controls and the last tick's
 * into key changes, then lets matchUpdate run on that World. Equality and hash both come from the
 * bytes that Record writes, so they agree on what counts as the match. A field added to World
 * therefore has to be added in partsOf, copyParts, swapParts and Record.
 */
#include "match/world.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"

namespace zerk {

// --- copying ---

template <typename Node>
static Node* cloneList(const Node* from, Node* Node::*link) {
    Node* head = nullptr;
    // The place where the next copy is hooked in: first head itself, then the link of the last
    // copy. This keeps the order and needs no special case for an empty list, which gives null.
    Node** tail = &head;
    for (const Node* n = from; n; n = n->*link) {
        Node* copy = new Node(*n);
        copy->*link = nullptr;
        *tail = copy;
        tail = &(copy->*link);
    }
    return head;
}

template <typename Node>
static void freeList(Node*& head, Node* Node::*link) {
    // Ends with head null, so freeing the same list again does nothing.
    while (head) {
        Node* n = head;
        head = n->*link;
        delete n;
    }
}

// The hook is a member of the rope and not a node of its own, so only the segments after it are
// deleted. An empty rope has its own hook as lastNode.
static void freeRope(Rope& rope) {
    RopeSegment* n = rope.hook.next;
    while (n) {
        RopeSegment* after = n->next;
        delete n;
        n = after;
    }
    rope.hook.next = nullptr;
    rope.lastNode = &rope.hook;
}

// The copied rope still hangs the original's chain from its hook: give it a chain of its
// own, the same segments in the same order.
static void cloneRope(Rope& rope) {
    // Nothing is freed here: the chain found on the hook belongs to the original, and deleting it
    // would break that rope.
    RopeSegment* before = &rope.hook;
    for (const RopeSegment* n = rope.hook.next; n; n = n->next) {
        RopeSegment* copy = new RopeSegment(*n);
        copy->previous = before;
        copy->next = nullptr;
        before->next = copy;
        before = copy;
    }
    // The copied lastNode pointed into the original. With no segments this is the copy's own hook.
    rope.lastNode = before;
}

// Same size: into the block that is there, so that a restore touches no new memory.
template <typename T>
static void copyGrid(BoundedArray2D<T>& to, const BoundedArray2D<T>& from) {
    // The lower bounds count as well as the size: the same number of cells with other bounds would
    // be read at the wrong indices.
    if (to.rows == from.rows && to.columns == from.columns && to.rowLowerBound == from.rowLowerBound &&
        to.columnLowerBound == from.columnLowerBound && to.cells) {
        std::memcpy(to.cells, from.cells, sizeof(T) * size_t(from.rows) * size_t(from.columns));
        to.strict = from.strict;
        *to.defaultCell = *from.defaultCell;
        return;
    }
    to = from;
}

static void copyTexels(TextureImage& to, const TextureImage& from) {
    size_t bytes = size_t(from.width) * size_t(from.height) * size_t(from.channels);
    if (!from.pixels) {
        to.release();
        return;
    }
    if (to.width != from.width || to.height != from.height || to.channels != from.channels || !to.pixels)
        to.allocate(from.width, from.height, from.channels);
    std::memcpy(to.pixels, from.pixels, bytes);
}

static void swapTexels(TextureImage& a, TextureImage& b) {
    // The texture name stays with its owner: only the bound match is ever uploaded.
    std::swap(a.pixels, b.pixels);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.channels, b.channels);
}

// The parts of a match, wherever they live: a World's fields or the bound match.
struct MatchParts {
    // The members are references: a MatchParts passed by value still writes to its World, and it
    // must not outlive that World.
    Level& level;
    WeaponDef*& bonusCrates;
    int32_t& bonusCount;
    BoundedArray<FloatingMessage>& floatingMessages;
    Fight& fight;
    BoundedArray2D<int32_t>& teamRoster;
    int32_t& matchTick;
    int32_t& matchEndTick;
    GameSettings& settings;
    bool &matchRunning, &mapLoaded, &matchStarted, &setupEscapeArmed;
    int32_t& gameState;
    uint8_t (&keys)[32];
    TickInput& lastInput;
    uint8_t& humanSlots;
};

// The values are matched to the members of MatchParts by position. Neighbours of one type, such as
// matchTick and matchEndTick, would change places without a compile error if the order differed.
static MatchParts partsOf(World& w) {
    return {w.level, w.bonusCrates, w.bonusCount, w.floatingMessages, w.fight, w.teamRoster,   w.matchTick,        w.matchEndTick,
            w.settings,     w.matchRunning, w.mapLoaded,        w.matchStarted,
            w.setupEscapeArmed, w.gameState, w.keys,        w.lastInput, w.humanSlots};
}

// Deletes what a World holds through bare pointers: particles, projectiles, crates and rope
// segments. The grids and texels stay, so that an assignment that follows can write into their
// blocks.
static void freeParts(MatchParts m) {
    freeList(m.level.particles, &Particle::next);
    m.level.liveParticleCount = 0;
    freeList(m.fight.projectiles, &Projectile::next);
    m.fight.liveProjectileCount = 0;
    freeList(m.bonusCrates, &WeaponDef::nextCrate);
    m.bonusCount = 0;
    for (int32_t i = 0; i < m.fight.players.size(); ++i) {
        Rope& rope = m.fight.players.at(i).worm.rope;
        freeRope(rope);
        rope.hookedBonus = nullptr;
    }
}

// A deep copy: no pointer of the copy leads into the original.
static void copyParts(MatchParts to, const MatchParts& from) {
    to.level.random = from.level.random;
    to.level.mapSize = from.level.mapSize;
    copyGrid(to.level.cells, from.level.cells);
    copyGrid(to.level.loadedCells, from.level.loadedCells);
    copyTexels(to.level.levelTexture, from.level.levelTexture);

    // The list heads are overwritten, so the target must be new or have gone through freeParts;
    // nodes still hanging from them would be lost.
    to.level.particles = cloneList(from.level.particles, &Particle::next);
    to.level.liveParticleCount = from.level.liveParticleCount;
    to.fight.craterAreaThisTick = from.fight.craterAreaThisTick;
    to.fight.projectiles = cloneList(from.fight.projectiles, &Projectile::next);
    to.fight.liveProjectileCount = from.fight.liveProjectileCount;
    to.bonusCrates = cloneList(from.bonusCrates, &WeaponDef::nextCrate);
    to.bonusCount = from.bonusCount;
    to.floatingMessages = from.floatingMessages;
    to.fight.explosions = from.fight.explosions;

    // Old crate to new crate. The copied list has the same order, so both can be walked in step,
    // and a hook on the third old crate finds the third new one.
    std::unordered_map<const WeaponDef*, WeaponDef*> crateCopy;
    WeaponDef* c = to.bonusCrates;
    for (const WeaponDef* o = from.bonusCrates; o; o = o->nextCrate, c = c->nextCrate) crateCopy[o] = c;
    to.fight.players = from.fight.players;
    for (int32_t i = 0; i < to.fight.players.size(); ++i) {
        Rope& rope = to.fight.players.at(i).worm.rope;
        cloneRope(rope);
        if (rope.hookedBonus) {
            auto found = crateCopy.find(rope.hookedBonus);
            // A crate that is not in the list gives null rather than a pointer into the other
            // match.
            rope.hookedBonus = found == crateCopy.end() ? nullptr : found->second;
        }
    }
    to.teamRoster = from.teamRoster;

    to.matchTick = from.matchTick;
    to.matchEndTick = from.matchEndTick;
    to.settings = from.settings;
    to.matchRunning = from.matchRunning;
    to.mapLoaded = from.mapLoaded;
    to.matchStarted = from.matchStarted;
    to.setupEscapeArmed = from.setupEscapeArmed;
    to.gameState = from.gameState;
    std::memcpy(to.keys, from.keys, sizeof to.keys);
    to.lastInput = from.lastInput;
    to.humanSlots = from.humanSlots;
}

static void swapParts(MatchParts a, MatchParts b) {
    std::swap(a.level.random, b.level.random);
    std::swap(a.level.mapSize, b.level.mapSize);
    a.level.cells.swap(b.level.cells);
    a.level.loadedCells.swap(b.level.loadedCells);
    swapTexels(a.level.levelTexture, b.level.levelTexture);
    std::swap(a.level.particles, b.level.particles);
    std::swap(a.level.liveParticleCount, b.level.liveParticleCount);
    std::swap(a.fight.craterAreaThisTick, b.fight.craterAreaThisTick);
    std::swap(a.fight.projectiles, b.fight.projectiles);
    std::swap(a.fight.liveProjectileCount, b.fight.liveProjectileCount);
    // Crates and players must change sides together, as a rope's hookedBonus points into the crate
    // list of its own match.
    std::swap(a.bonusCrates, b.bonusCrates);
    std::swap(a.bonusCount, b.bonusCount);
    a.floatingMessages.swap(b.floatingMessages);
    a.fight.explosions.swap(b.fight.explosions);
    a.fight.players.swap(b.fight.players);  // the players stay where they are: hooks keep their chains
    a.teamRoster.swap(b.teamRoster);
    std::swap(a.matchTick, b.matchTick);
    std::swap(a.matchEndTick, b.matchEndTick);
    std::swap(a.settings, b.settings);
    std::swap(a.matchRunning, b.matchRunning);
    std::swap(a.mapLoaded, b.mapLoaded);
    std::swap(a.matchStarted, b.matchStarted);
    std::swap(a.setupEscapeArmed, b.setupEscapeArmed);
    std::swap(a.gameState, b.gameState);
    std::swap(a.keys, b.keys);
    std::swap(a.lastInput, b.lastInput);
    std::swap(a.humanSlots, b.humanSlots);
}

// partsOf wants a World it could write to; copyParts only reads its second argument, so other is
// left unchanged. The cues are not copied, so the new World starts with none.
World::World(const World& other) { copyParts(partsOf(*this), partsOf(const_cast<World&>(other))); }

World& World::operator=(const World& other) {
    // Without this, a World assigned to itself would have its lists deleted before they are
    // copied.
    if (this == &other) return *this;
    freeParts(partsOf(*this));
    copyParts(partsOf(*this), partsOf(const_cast<World&>(other)));
    return *this;
}

World::~World() { freeParts(partsOf(*this)); }

void swapWorlds(World& a, World& b) { swapParts(partsOf(a), partsOf(b)); }

// The program's match starts as the program does: on the start-up screen, every player
// slot there, nothing loaded.
static World programStart() {
    World w;
    w.fight.players = BoundedArray<Player>(GameSettings().maxPlayers);
    w.gameState = ScreenStartUp;
    return w;
}

// The references below are bound to members of this object. Restores and swaps write into those
// members, so the names stay valid whichever match is in place.
World programWorld = programStart();

// The program's names for the parts of its match.
Level& boundLevel = programWorld.level;
Fight& boundFight = programWorld.fight;
WeaponDef*& bonusCrates = programWorld.bonusCrates;
int32_t& bonusCount = programWorld.bonusCount;
BoundedArray<FloatingMessage>& floatingMessages = programWorld.floatingMessages;
int32_t& matchTick = programWorld.matchTick;
int32_t& matchEndTick = programWorld.matchEndTick;
BoundedArray2D<int32_t>& teamRoster = programWorld.teamRoster;
GameSettings& settings = programWorld.settings;
bool& matchRunning = programWorld.matchRunning;
bool& mapLoaded = programWorld.mapLoaded;
bool& matchStarted = programWorld.matchStarted;
bool& setupEscapeArmed = programWorld.setupEscapeArmed;
int32_t& GameState = programWorld.gameState;
uint8_t (&KeyState)[32] = programWorld.keys;
uint8_t& humanSlots = programWorld.humanSlots;

World takeWorld() { return programWorld; }

void putWorld(const World& w) { programWorld = w; }

void swapWorld(World& w) {
    swapWorlds(w, programWorld);
    // swapWorlds leaves the cues alone, so they are exchanged here for the match and its sounds to
    // move together.
    swapSoundCues(w.soundCues);
}

// --- the tick ---

// Like the keyboard's own events, an input changes a key only where it differs from the
// input before it: a key the match pressed or released itself stays so until the player
// changes it.
static void applyInput(World& w, const TickInput& input) {
    for (int32_t h = 0; h < tickInputSlots && h < w.fight.players.size(); ++h) {
        if (!isHumanSlot(w.humanSlots, h)) continue;
        // Set bits are the controls that changed. With 0x11 before and 0x10 now the result is
        // 0x01: the key of control 0 is let go and control 4, held in both, is not touched.
        uint16_t changed = uint16_t(input.controls[h] ^ w.lastInput.controls[h]);
        for (int32_t k = 0; k < 10; ++k)
            if (changed & (1u << k)) setKey(w.keys, w.fight.players.at(h).keys[k], (input.controls[h] >> k) & 1u);
    }
    if (input.escape != w.lastInput.escape) setKey(w.keys, KeyEscape, input.escape);
    w.lastInput = input;
}

void step(World& w, const TickInput& input) {
    // The program's match is heard as it goes; a World of a caller's own keeps its cues.
    const bool own = &w != &programWorld;
    // addSoundCue names no World, so w's list is exchanged in for the tick and exchanged back
    // after it. The two calls must stay paired.
    if (own) swapSoundCues(w.soundCues);
    // The keys must be set before matchUpdate, or the match would answer one tick late.
    applyInput(w, input);
    matchUpdate(w);
    if (own) swapSoundCues(w.soundCues);
}

void stepBound(const TickInput& input) { step(programWorld, input); }

void giveHumanSlots(World& w, uint8_t slots) {
    w.humanSlots = uint8_t(slots | localHumanSlots);
    for (int32_t i = 0; i < w.fight.players.size() && i < tickInputSlots; ++i) {
        if (!((w.humanSlots >> i) & 1u)) continue;
        Player& p = w.fight.players.at(i);
        // Keys the previous codes held are let go, as the slot's controls start from none.
        for (int32_t k = 0; k < 10; ++k) {
            uint8_t old = p.keys[k];
            // The byte is code / 8 and the bit code % 8: code 61 is bit 5 of byte 7. Codes up to
            // 10 are skipped, so their bits stay as they are.
            if (old > 10) w.keys[old >> 3] = uint8_t(w.keys[old >> 3] & ~(1u << (old & 7)));
        }
        // Codes run from 48 for slot 0, control 0 to 127 for slot 7, control 9, which fits the 256
        // bits of keys.
        for (int32_t k = 0; k < 10; ++k) p.keys[k] = slotKeyCode(i, k);
        // Tests slots and not humanSlots: player 1 or 2 keeps a computer driver unless the caller
        // asked for that slot.
        if ((slots >> i) & 1u) p.aiControlled = 0;
    }
    // From an empty record, a control held in the next input counts as a change and presses its
    // new key.
    w.lastInput = TickInput();
}

void giveHumanSlotsBound(uint8_t slots) { giveHumanSlots(programWorld, slots); }

TickInput readTickInput(const World& w, const uint8_t keyState[32]) {
    TickInput in;
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t k = 0; k < 10; ++k) {
            uint8_t code = w.fight.players.at(h).keys[k];
            if (keyState[code >> 3] & (1u << (code & 7))) in.controls[h] |= uint16_t(1u << k);
        }
    in.escape = keyState[KeyEscape >> 3] & (1u << (KeyEscape & 7));
    return in;
}

// --- comparing ---

namespace {

// Every field that matters, in a fixed order: two Worlds are the same match when their
// records are equal byte for byte.
struct Record {
    // Fields follow each other without names or tags, so a field added, dropped or moved changes
    // the hash, and machines that compare hashes must write the same layout.
    std::vector<uint8_t> bytes;
    void raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Floats are kept as bits: 0.0 and -0.0 count as different, and a NaN equals one with the same
    // bits, which == would deny.
    void f(float v) { raw(&v, sizeof v); }
    void i(int64_t v) { raw(&v, sizeof v); }
    // The length goes first, so that "ab" then "c" cannot read as "a" then "bc".
    void s(const std::string& v) {
        i(int64_t(v.size()));
        raw(v.data(), v.size());
    }
    // The shape goes first: a 2 x 6 and a 3 x 4 grid may hold the same twelve bytes. The lower
    // bounds are not recorded.
    void grid(const BoundedArray2D<uint8_t>& g) {
        i(g.rows), i(g.columns);
        if (g.cells) raw(g.cells, size_t(g.rows) * size_t(g.columns));
    }
    void projectile(const ProjectileDef& p) {
        i(p.impactMode), i(p.randomReverse), i(p.fixedOrientation), f(p.aiBias), f(p.minSpeed), f(p.maxSpeed);
        f(p.damage), f(p.burn), f(p.impulse), f(p.spreadMean), f(p.spreadDeviation), f(p.acceleration);
        f(p.gravityFactor), f(p.airFriction), f(p.liquidFriction), f(p.greenRockBounce), f(p.bounce);
        f(p.surfaceRefraction), f(p.turnRate), i(p.count), f(p.x), f(p.y), f(p.vx), f(p.vy), i(p.armed);
        i(p.weaponIndex), i(p.lifetime), i(p.age), i(p.greenRockBounces), i(p.digRadius);
        i(p.explosionSizeMax), i(p.explosionSizeMin), i(p.owner), i(p.picture), f(p.opacity), s(p.name);
        // The next stage is shared and read-only: it is named, never located, so that the
        // same match hashes the same in every process (its address differs in each).
        i(p.subProjectile != nullptr);
        if (p.subProjectile) s(p.subProjectile->name), i(p.subProjectile->weaponIndex);
    }
    void weapon(const WeaponDef& w) {
        f(w.crateX), f(w.crateY), f(w.crateVelX), f(w.crateVelY), i(w.crateLife), i(w.picture), i(w.ammoCap);
        i(w.hookedBy), i(w.clipSize), i(w.ammo), i(w.minAmmo), i(w.maxAmmo), i(w.charge), i(w.crateParachute);
        i(w.laserSight), f(w.loadCounter), f(w.chargeSpeed), f(w.rateMin), f(w.rateMax), f(w.rateAccumulator);
        i(w.reloadTime), i(w.casingCount), f(w.casingSpeed), f(w.casingSpeedSpread), f(w.casingAngleSpread);
        i(w.listIndex), s(w.name);
        projectile(w.projectile);
    }
    void segment(const RopeSegment& n) { f(n.x), f(n.y), f(n.velX), f(n.velY), i(n.fixed), i(n.anchored); }
    void worm(const Worm& w, const World& world) {
        grid(w.backdrop);
        i(w.character), i(w.inPlay), i(w.facing), i(w.killStreak), f(w.burn), i(w.index), i(w.stamped);
        f(w.health), f(w.velX), f(w.velY), f(w.prevVelX), f(w.prevVelY), f(w.aimAngle);
        segment(w.rope.hook);
        // The hooked crate is recorded by its place in the list, counted from 0, with -1 for none.
        // Its address would differ between two copies of one match.
        int64_t hooked = -1, k = 0;
        for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate, ++k)
            if (c == w.rope.hookedBonus) hooked = k;
        i(hooked), i(w.rope.ropeTicks), i(w.rope.segmentCount);
        for (const RopeSegment* n = w.rope.hook.next; n; n = n->next) segment(*n);
        i(w.weaponSlot), i(w.swing), i(w.underwaterFrames), i(w.invisibleFrames), i(w.invincibleFrames);
        i(w.fireReleased);
        i(w.inventory.size());
        for (int32_t j = 0; j < w.inventory.size(); ++j) weapon(w.inventory.at(j));
        i(w.viewTop), i(w.viewBottom), i(w.viewLeft), i(w.viewRight);
        i(w.autoChangeFromMeleeAndPistol), i(w.autoChangeFromEmpty), f(w.x), f(w.y);
    }
    void player(const Player& p, const World& world) {
        i(p.deathFrame), i(p.aiControlled), i(p.lives), i(p.idleFrames), i(p.kills), i(p.deaths);
        i(p.aiFireToggle);
        i(p.killList.size());
        for (int32_t j = 0; j < p.killList.size(); ++j) i(p.killList.at(j));
        i(p.lastAttacker), i(p.damageTakenPercent), i(p.damageDealtPercent), i(p.winner), i(p.digLatch);
        i(p.changeLatch), i(p.aimHoldFrames), i(p.aiTimer), i(p.aiSavedAim), i(p.aiDirection), i(p.team);
        f(p.throwCharge), f(p.aiAim), i(p.aimSpeed), f(p.damageDealt), f(p.damageTaken);
        raw(p.keys, sizeof p.keys);
        if (p.leftMatch) i(1);  // (a player who never left keeps the record it always had)
        worm(p.worm, world);
    }
    void world(const World& w) {
        const Level& lv = w.level;
        i(lv.mapSize);
        grid(lv.cells);
        grid(lv.loadedCells);
        i(lv.levelTexture.width), i(lv.levelTexture.height), i(lv.levelTexture.channels);
        if (lv.levelTexture.pixels)
            raw(lv.levelTexture.pixels,
                size_t(lv.levelTexture.width) * size_t(lv.levelTexture.height) * size_t(lv.levelTexture.channels));
        for (const Particle* p = lv.particles; p; p = p->next) {
            f(p->x), f(p->y), f(p->velX), f(p->velY), f(p->size), i(p->life), i(p->age), f(p->angle);
            f(p->spin), i(p->red), i(p->green), i(p->blue), i(p->flags);
        }
        // The particles were written without a count in front, so -1 marks where they end; the
        // lists below do the same.
        i(-1);
        i(lv.liveParticleCount), i(w.fight.craterAreaThisTick);
        for (const Projectile* p = w.fight.projectiles; p; p = p->next) projectile(*p);
        i(-1);
        i(w.fight.liveProjectileCount);
        for (const WeaponDef* c = w.bonusCrates; c; c = c->nextCrate) weapon(*c);
        i(-1);
        i(w.bonusCount);
        for (int32_t j = 0; j < w.floatingMessages.size(); ++j) {
            const FloatingMessage& m = w.floatingMessages.at(j);
            f(m.x), f(m.y), f(m.velX), f(m.velY), s(m.text), i(m.age), i(m.life);
        }
        i(-1);
        for (int32_t j = 0; j < w.fight.explosions.size(); ++j) {
            const Explosion& e = w.fight.explosions.at(j);
            f(e.x), f(e.y), f(e.size), i(e.frame);
        }
        i(-1);
        for (int32_t j = 0; j < w.fight.players.size(); ++j) player(w.fight.players.at(j), w);
        i(w.teamRoster.rows), i(w.teamRoster.columns);
        for (int32_t r = 0; r < w.teamRoster.rows; ++r)
            for (int32_t c = 0; c < w.teamRoster.columns; ++c) i(w.teamRoster.get(r, c));
        // The generator's state belongs to the match: two that look alike but differ here would
        // part at the next draw.
        i(w.matchTick), i(w.matchEndTick), i(lv.random);
        const GameSettings& s = w.settings;
        i(s.gravity), i(s.mapRegrowth), i(s.bloodLevel), i(s.gameSpeed), i(s.maxWeapons), i(s.dirtRecycling);
        i(s.weaponRarity), i(s.teamAttack), i(s.reloadMapOnNewGame), i(s.gameType), i(s.timeLimit);
        i(s.livesOrScoreLimit), i(s.damageScoreLimit), i(s.maxPlayers), i(s.resumable);
        i(w.matchRunning), i(w.mapLoaded), i(w.matchStarted), i(w.setupEscapeArmed), i(w.gameState);
        raw(w.keys, sizeof w.keys);
        i(w.lastInput.controls[0]), i(w.lastInput.controls[1]), i(w.lastInput.escape);
        // A match of players 1 and 2 alone keeps the record (and hash) it always had.
        if (w.humanSlots != localHumanSlots) {
            i(w.humanSlots);
            for (int32_t h = 2; h < tickInputSlots; ++h) i(w.lastInput.controls[h]);
        }
    }
};

}  // namespace

// Builds both records in full before comparing, so a call costs time and memory for two whole
// levels even when the first field differs.
bool sameWorld(const World& a, const World& b) {
    Record ra, rb;
    ra.world(a);
    rb.world(b);
    return ra.bytes == rb.bytes;
}

uint64_t worldHash(const World& w) {
    Record r;
    r.world(w);
    // FNV-1a over eight bytes at a time: the level makes five megabytes, and machines
    // playing online compare this hash every few ticks.
    uint64_t h = 1469598103934665603ull;
    size_t n = r.bytes.size(), i = 0;
    // Twenty bytes give two words here and leave four bytes for the loop below. Folding in words
    // gives other values than the usual bytewise FNV-1a.
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, r.bytes.data() + i, 8);
        h ^= word;
        h *= 1099511628211ull;
        // A product carries differences upwards only, so high bits would not reach the low ones;
        // the shift folds them down.
        h ^= h >> 29;
    }
    for (; i < n; ++i) {
        h ^= r.bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace zerk
