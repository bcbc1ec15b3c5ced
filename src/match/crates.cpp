/*
 * Weapon crates live in a linked list headed by world.bonusCrates, each a full WeaponDef copied to
 * the heap with its own position, speed and life. Random drops and thrown weapons enter through
 * addCrate. crateUpdate then takes one crate through one tick: ageing, forces, movement, terrain,
 * ropes, parachute and pick-up. A crate is dead once crateLife is 0 or less, but it stays linked
 * until removeDeadCrates clears the rope pointers to it and deletes it, so the list can be walked
 * while crates die. bonusCount has to change together with the list.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "shell/text.h"
#include "terrain/terrain.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"

namespace zerk {


// y grows upwards here, since gravity lowers crateVelY, so SideUp looks at larger y. pickUp counts
// from SideRight to SideDown, so the values must stay consecutive.
enum CrateSide : int32_t { SideRight = 0, SideUp = 1, SideLeft = 2, SideDown = 3 };

static bool nonSolid(uint8_t v) { return isOpen(v); }
static bool isPlayerCell(uint8_t v) { return v >= PlayerCell; }
// Worm cells have the highest values, so the larger of two cells reports a worm if either holds
// one.
static uint8_t larger(uint8_t a, uint8_t b) { return a > b ? a : b; }

// A random amount in [low, high]; a range the weapon file made empty gives its lower end.
static int32_t drawInRange(World& world, int32_t low, int32_t high) {
    int64_t span = int64_t(high) - int64_t(low) + 1;  // a weapon file may ask for any two integers
    if (span <= 0) return low;
    return int32_t(int64_t(rand(world.level.random)) % span + low);
}

static int32_t within32Bits(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// The copy belongs to the list until removeDeadCrates or freeAllCrates deletes it. nextCrate came
// along from the source and has to be overwritten.
void addCrate(World& world, const WeaponDef& weapon) {
    WeaponDef* crate = new WeaponDef(weapon);
    crate->nextCrate = world.bonusCrates;
    world.bonusCrates = crate;
    world.bonusCount += 1;
}

static bool placeIsFree(World& world, int32_t x, int32_t y) {
    for (int32_t i = x; i < x + 10; ++i)
        for (int32_t j = y; j < y + 10; ++j)
            if (!nonSolid(cellAt(world.level, i, j))) return false;
    return true;
}

void dropRandomCrate(World& world) {
    if (world.settings.weaponRarity >= 9999999 || weaponWeightTotal == 0) return;
    // A rarity below 1 names no chance at all; it must not reach the modulo.
    if (world.settings.weaponRarity < 1) return;
    // On average one call in weaponRarity goes on. The draw comes before the count test, so it is
    // used up even when 120 crates are out.
    if (rand(world.level.random) % world.settings.weaponRarity != 0 || world.bonusCount >= 120) return;

    for (int32_t attempt = 0; attempt < 9; ++attempt) {
        int32_t x = rand(world.level.random) % 992 + 16;
        int32_t y = rand(world.level.random) % 992 + 16;
        bool free = placeIsFree(world, x, y);
        // The refusal is drawn on water or liquid whether or not the place is free.
        uint8_t c = cellAt(world.level, x, y);
        bool refused = (c == Water || c == Liquid) && rand(world.level.random) % 7 == 0;
        if (!free || refused) continue;

        const WeaponDef* def = weaponList.at(pickRandomWeapon(world.level.random));
        if (!def) return;
        WeaponDef crate = *def;
        crate.crateX = float(x);
        crate.crateY = float(y);
        crate.crateVelX = 0.0f;
        crate.crateVelY = 0.0f;
        crate.crateLife = freshCrateLife;
        crate.crateParachute = 90;
        crate.ammo = drawInRange(world, crate.minAmmo, crate.maxAmmo);
        // Rounds down to whole clips: 17 rounds with clips of 5 become 15.
        if (crate.clipSize > 1) crate.ammo -= crate.ammo % crate.clipSize;
        addCrate(world, crate);
        return;
    }
}

// Looks at two cells on one side, 8 cells plus offset from the centre and 6 to either side of it,
// and returns the larger. A positive offset looks further out, a negative one into the crate.
uint8_t crateProbe(World& world, const WeaponDef& c, int32_t direction, int32_t offset) {
    float o = float(offset);
    switch (direction) {
    case SideRight: {
        int32_t x = int32_t(c.crateX + 8.0f + o);
        return larger(cellAt(world.level, x, int32_t(c.crateY - 6.0f)), cellAt(world.level, x, int32_t(c.crateY + 6.0f)));
    }
    case SideUp: {
        int32_t y = int32_t(c.crateY + 8.0f + o);
        return larger(cellAt(world.level, int32_t(c.crateX - 6.0f), y), cellAt(world.level, int32_t(c.crateX + 6.0f), y));
    }
    case SideLeft: {
        int32_t x = int32_t(c.crateX - 8.0f - o);
        return larger(cellAt(world.level, x, int32_t(c.crateY - 6.0f)), cellAt(world.level, x, int32_t(c.crateY + 6.0f)));
    }
    case SideDown: {
        int32_t y = int32_t(c.crateY - 8.0f - o);
        return larger(cellAt(world.level, int32_t(c.crateX - 6.0f), y), cellAt(world.level, int32_t(c.crateX + 6.0f), y));
    }
    default:
        return 0;
    }
}

// Cells on a line just outside the crate, two at a time.
static uint8_t belowPair(World& world, const WeaponDef& c, float dy) {
    int32_t y = int32_t(c.crateY - dy);
    return larger(cellAt(world.level, int32_t(c.crateX - 6.0f), y), cellAt(world.level, int32_t(c.crateX + 6.0f), y));
}
static uint8_t leftPair(World& world, const WeaponDef& c) {
    int32_t x = int32_t(c.crateX - 9.0f);
    return larger(cellAt(world.level, x, int32_t(c.crateY - 6.0f)), cellAt(world.level, x, int32_t(c.crateY + 6.0f)));
}

// A sideways hit rebounds at a quarter speed only while the crate is clear below and above.
static bool sideReboundAllowed(World& world, const WeaponDef& c) {
    return nonSolid(cellAt(world.level, int32_t(c.crateX - 6.0f), int32_t(c.crateY - 9.0f))) &&
           nonSolid(cellAt(world.level, int32_t(c.crateX + 6.0f), int32_t(c.crateY - 9.0f))) &&
           nonSolid(crateProbe(world, c, SideUp, -1));
}

static void moveCrate(World& world, WeaponDef& c) {
    float speed = std::sqrt(c.crateVelX * c.crateVelX + c.crateVelY * c.crateVelY);
    if (speed > 18.0f) {
        float factor = 17.99f / speed;
        c.crateVelX *= factor;
        c.crateVelY *= factor;
        speed = std::sqrt(c.crateVelX * c.crateVelX + c.crateVelY * c.crateVelY);
    }
    // Enough steps that each is shorter than one cell, so thin terrain is not jumped over: speed
    // 4.5 gives 5 steps of 0.9. At rest n is 1, which avoids a division by zero.
    int32_t n = int32_t(std::trunc(speed + 1.0f));
    float sx = c.crateVelX / float(n);
    float sy = c.crateVelY / float(n);
    for (int32_t step = 0; step < n; ++step) {
        // The side ahead is probed before the crate moves. A hit stops this axis for the rest of
        // the tick, while crateVelX already holds the speed for the next one.
        if (sx > 0.00001f) {
            uint8_t r = crateProbe(world, c, SideRight, 0);
            if (isSolid(r)) {
                // GreenRock throws the crate back: a speed of 2 becomes -4.2. On other solid cells
                // the speed stays as it is if the crate is also blocked above or below.
                if (r == GreenRock) c.crateVelX = -0.5f * c.crateVelX - 3.2f;
                else if (sideReboundAllowed(world, c)) c.crateVelX = -0.25f * c.crateVelX;
                c.crateVelY *= 0.5f;
                sx = 0.0f;
            } else {
                c.crateX += sx;
            }
        }
        if (sy > 0.00001f) {
            uint8_t r = crateProbe(world, c, SideUp, 0);
            if (isSolid(r)) {
                c.crateVelY = r == GreenRock ? -0.5f * c.crateVelY - 3.2f : -0.25f * c.crateVelY;
                c.crateVelX *= 0.5f;
                sy = 0.0f;
            } else {
                c.crateY += sy;
            }
        }
        if (sx < -0.00001f) {
            uint8_t r = crateProbe(world, c, SideLeft, 0);
            if (isSolid(r)) {
                if (r == GreenRock) c.crateVelX = 3.2f - 0.5f * c.crateVelX;
                else if (sideReboundAllowed(world, c)) c.crateVelX = -0.25f * c.crateVelX;
                c.crateVelY *= 0.5f;
                sx = 0.0f;
            } else {
                c.crateX += sx;
            }
        }
        if (sy < -0.00001f) {
            uint8_t r = crateProbe(world, c, SideDown, 0);
            if (isSolid(r)) {
                // A crate that comes down hard is heard; the parachute's touch-down has a cue of its own.
                if (c.crateVelY < -2.0f) addSoundCue(CueKind::CrateLands, c.crateX, c.crateY, 0, 0, -c.crateVelY);
                c.crateVelY = r == GreenRock ? 3.2f - 0.5f * c.crateVelY : -0.25f * c.crateVelY;
                c.crateVelX *= 0.5f;
                sy = 0.0f;
            } else {
                c.crateY += sy;
            }
        }
    }
}

static void freeFromTerrain(World& world, WeaponDef& c) {
    // At most 20 rounds of 0.34, so a crate shifts up to 6.8 cells per axis in a tick. A push away
    // from one side needs the opposite side open, so a crate wedged between two walls stays put on
    // that axis.
    for (int32_t round = 0; round < 20; ++round) {
        bool moved = false;
        if (belowPair(world, c, 9.0f) > 2 && crateProbe(world, c, SideDown, 0) < 9 && nonSolid(crateProbe(world, c, SideUp, 0))) {
            c.crateY += 0.34f;
            moved = true;
        } else if (crateProbe(world, c, SideUp, -1) > 2 && crateProbe(world, c, SideUp, 0) < 9 &&
                   nonSolid(crateProbe(world, c, SideDown, 0))) {
            c.crateY -= 0.34f;
            moved = true;
        }
        if (leftPair(world, c) > 2 && crateProbe(world, c, SideLeft, 0) < 9 && nonSolid(crateProbe(world, c, SideRight, 0))) {
            c.crateX += 0.34f;
            moved = true;
        } else if (crateProbe(world, c, SideRight, -1) > 2 && crateProbe(world, c, SideRight, 0) < 9 &&
                   nonSolid(crateProbe(world, c, SideLeft, 0))) {
            c.crateX -= 0.34f;
            moved = true;
        }
        if (!moved) return;
    }
}

static void catchOnRopes(World& world, WeaponDef& c, BoundedArray<Player>& list) {
    for (int32_t j = 0; j < list.size(); ++j) {
        Rope& rope = list.at(j).worm.rope;
        if (rope.ropeTicks == 0 || rope.hookedBonus != nullptr) continue;
        if (!nonSolid(cellAtPoint(world.level, rope.hook.x, rope.hook.y))) continue;
        if (distance(rope.hook.x, rope.hook.y, c.crateX, c.crateY) >= 16.0f) continue;
        rope.hookedBonus = &c;
        // The crate's speed weighs 4.5 times the hook's: a hook at 10 meeting a crate at rest
        // slows to 4.
        rope.hook.velX = (rope.hook.velX + 4.5f * c.crateVelX) / 2.5f;
        rope.hook.velY = (rope.hook.velY + 4.5f * c.crateVelY) / 2.5f;
        c.hookedBy = int16_t(j);
    }
}

static void parachute(World& world, WeaponDef& c) {
    // Remembering the state before the draw makes the cue sound once, on the tick the count falls
    // from 90 to 89.
    bool open = c.crateParachute >= 90;
    if (c.crateParachute > 0 && belowPair(world, c, 11.0f) != Empty) c.crateParachute -= rand(world.level.random) % 2;
    if (open && c.crateParachute < 90) addSoundCue(CueKind::CrateLands, c.crateX, c.crateY, 1, 0, 1.0f);
    if (c.crateParachute >= 90) {
        // The open parachute drifts at random and damps the fall. With gravity 100 a tick adds 0.4
        // downwards, and the speed settles near -0.93, where 0.7 * (-0.93 - 0.4) gives the same
        // value again.
        c.crateVelX = (c.crateVelX + randomNormal(world.level.random) / 3.2f) * 0.9f;
        c.crateVelY *= 0.7f;
    }
}

// Pick-up messages rise from the crate; their vertical drift is drawn first.
static void pickupMessage(World& world, const WeaponDef& c, const std::string& text) {
    float velY = float(rand(world.level.random) % 100) / 500.0f;
    float velX = float(rand(world.level.random) % 100) / 500.0f - 0.1f;
    addFloatingMessage(world, text, c.crateX, c.crateY, velX, velY, 500);
}

// Gives the crate to worm w; false when w cannot take it and the crate stays.
static bool giveTo(World& world, WeaponDef& c, Worm& w) {
    if (c.name == "invincibility") {
        // Here minAmmo and maxAmmo are a range of frames, drawn at pick-up; the crate's own ammo
        // plays no part. The frames add to what is left.
        int32_t k = drawInRange(world, c.minAmmo, c.maxAmmo);
        w.invincibleFrames += k;
        pickupMessage(world, c, "Invincibility :" + intToText(k));
        return true;
    }
    if (c.name == "invisibility") {
        int32_t k = drawInRange(world, c.minAmmo, c.maxAmmo);
        w.invisibleFrames += k;
        pickupMessage(world, c, "Invisibility :" + intToText(k));
        return true;
    }
    if (c.name == "health") {
        if (!(w.health < 100.0f)) return false;
        // The message shows whole points: 95.7 counts as 95, and a crate of 25 stops at 100, so it
        // reads 5.
        float before = std::trunc(w.health);
        w.health += float(c.ammo);
        if (w.health > 100.0f) w.health = 100.0f;
        pickupMessage(world, c, "Hp :" + intToText(int32_t(std::trunc(w.health - before))));
        return true;
    }

    int32_t slots = world.settings.maxWeapons < w.inventory.size() ? world.settings.maxWeapons : w.inventory.size();
    for (int32_t i = 0; i < slots; ++i) {
        WeaponDef& carried = w.inventory.at(i);
        if (carried.name != c.name) continue;
        // A full weapon refuses the crate, which stays for others. The search ends here even if
        // another slot is free.
        if (carried.ammo == c.ammoCap) return false;
        int32_t before = carried.ammo;
        carried.ammo = within32Bits(int64_t(carried.ammo) + c.ammo);
        if (carried.ammo > c.ammoCap) carried.ammo = c.ammoCap;
        pickupMessage(world, c, c.name + " :" + intToText(within32Bits(int64_t(carried.ammo) - before)));
        return true;
    }
    // Reached only if no usable slot carries this weapon, so a crate does not fill a second slot
    // with the same one.
    for (int32_t i = 0; i < slots; ++i) {
        if (w.inventory.at(i).name != "empty") continue;
        w.inventory.at(i) = c;
        pickupMessage(world, c, c.name + " :" + intToText(c.ammo));
        if (w.weaponSlot <= 1 && w.autoChangeFromMeleeAndPistol) w.weaponSlot = i;
        return true;
    }
    return false;
}

static bool shoveNeeded(World& world, const WeaponDef& c) {
    int32_t y = int32_t(c.crateY);
    return (isPlayerCell(cellAt(world.level, int32_t(c.crateX + 12.0f), y)) && nonSolid(cellAt(world.level, int32_t(c.crateX - 15.0f), y))) ||
           (isPlayerCell(cellAt(world.level, int32_t(c.crateX - 14.0f), y)) && nonSolid(cellAt(world.level, int32_t(c.crateX + 15.0f), y)));
}

static void pickUp(World& world, WeaponDef& c, BoundedArray<Player>& list) {
    int32_t toucher = -1;
    // The probes reach 4 cells past the sides; if several worms touch the crate, the last
    // direction tried wins.
    for (int32_t d = SideRight; d <= SideDown; ++d) {
        uint8_t v = crateProbe(world, c, d, 4);
        if (isPlayerCell(v)) toucher = v - PlayerCell;
    }
    if (toucher < 0) return;
    Player& owner = list.at(toucher);
    Worm& w = owner.worm;
    if (w.health <= waitingHealthBelow) return;

    // The shove moves the crate one cell at a time along a row of at most a level's width of
    // worm cells; the bound only guards against a grid that is nothing but worm cells.
    for (int32_t guard = 0; guard < 4096 && shoveNeeded(world, c); ++guard) {
        // Crate and worm are pushed apart before the crate is offered, so a worm that cannot take
        // it still shoves it aside.
        float s = c.crateX > w.x + 9.0f ? 1.0f : -1.0f;
        c.crateX += s;
        w.velX -= 0.05f * s;
    }

    if (!giveTo(world, c, w)) return;
    int32_t kind = c.name == "health" ? HealthCrate
                   : c.name == "invisibility" ? InvisibilityCrate
                   : c.name == "invincibility" ? InvincibilityCrate : WeaponCrate;
    addSoundCue(CueKind::CratePickup, c.crateX, c.crateY, kind);

    if (c.hookedBy >= 0 && c.hookedBy < list.size()) {
        Player& hooker = list.at(c.hookedBy);
        hooker.worm.rope.hook.x = w.x + 9.0f;
        hooker.worm.rope.hook.y = w.y + 9.0f;
        if (&hooker == &owner) hooker.worm.rope.ropeTicks = 0;
    }
    // The crate is only marked here; removeDeadCrates unlinks it later, so a caller can go on
    // walking the list.
    c.crateLife = 0;
}

void crateUpdate(World& world, WeaponDef& c, BoundedArray<Player>& list) {
    if (c.crateLife <= 0) return;
    if (c.name == "empty" || c.name.empty() || c.name == "pistol" || c.name == "melee") {
        c.crateLife = -1;
        return;
    }
    c.crateLife -= 1;

    uint8_t here = cellAtPoint(world.level, c.crateX, c.crateY);
    if (here == Rock || here == GreenRock) {
        c.crateLife = -1;
        return;
    }
    float gravity = float(world.settings.gravity);
    if (here == Water) {
        c.crateVelX += randomNormal(world.level.random) / 6.0f;
        // In water 0.006 up against 0.004 down lets crates rise: from rest with gravity 100,
        // random part aside, 0.6 * 0.92 - 0.4 leaves 0.152 upwards.
        c.crateVelY += randomNormal(world.level.random) / 7.0f + gravity * 0.006f;
        c.crateVelX *= 0.92f;
        c.crateVelY *= 0.92f;
    }
    if (here == Liquid) {
        c.crateVelX += 0.25f * randomNormal(world.level.random);
        c.crateVelY -= gravity * 0.003f;
    }
    c.crateVelY -= gravity * 0.004f;

    // The crate is moved and freed from terrain first, so hooks and worms are tested against the
    // place it ends up in.
    moveCrate(world, c);
    freeFromTerrain(world, c);
    catchOnRopes(world, c, list);
    parachute(world, c);
    if (c.crateLife <= freshCrateLife) pickUp(world, c, list);
}

// Ropes keep a bare pointer to the crate, which would dangle once it is deleted.
static void releaseRopesHolding(World& world, const WeaponDef* crate) {
    for (int32_t j = 0; j < world.fight.players.size(); ++j) {
        Rope& rope = world.fight.players.at(j).worm.rope;
        if (rope.hookedBonus == crate) rope.hookedBonus = nullptr;
    }
}

void removeDeadCrates(World& world) {
    // link points at whichever pointer leads to the current crate, so removing the first needs no
    // special case. After a removal it stays put, since it already leads to the next crate.
    WeaponDef** link = &world.bonusCrates;
    while (*link) {
        WeaponDef* crate = *link;
        if (crate->crateLife > 0) {
            link = &crate->nextCrate;
            continue;
        }
        *link = crate->nextCrate;
        // hookedBy names only the last hook to catch it; every rope holding it lets go.
        releaseRopesHolding(world, crate);
        delete crate;
        world.bonusCount -= 1;
    }
}

void freeAllCrates(World& world) {
    while (world.bonusCrates) {
        WeaponDef* crate = world.bonusCrates;
        // The head moves on before the delete, since nextCrate lives in the crate itself.
        world.bonusCrates = crate->nextCrate;
        releaseRopesHolding(world, crate);
        delete crate;
    }
    world.bonusCount = 0;
}

}  // namespace zerk
