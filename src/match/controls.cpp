// The per-player frame: death and return, the computer's choice of keys, and the ten
// controls turned into swings, jumps, ropes, digging, weapon changes, shots and throws.
#include <cmath>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {

namespace {

// The role picks a key code and the code picks an entry in the shared key table, so swapping the
// codes in p.keys, as playerFrame does for the computer, changes what this reads.
bool held(World& world, const Player& p, KeyRole role) { return isKeyDown(world.keys, p.keys[role]); }

// The inventory slots in use; the selection arithmetic needs at least one.
int32_t usableSlots(World& world) {
    int32_t n = world.settings.maxWeapons;
    if (n < 1) n = 1;
    if (n > inventorySlots) n = inventorySlots;
    return n;
}

// The name alone marks a free slot. fireWeapon and throwWeapon write it and leave the other fields
// at their old values.
bool isEmptyWeapon(const WeaponDef& w) { return w.name == "empty"; }

WeaponDef& selected(Worm& w) { return w.inventory.at(w.weaponSlot); }

bool drivenByComputer(World& world, const Player& p) { return p.aiControlled != 0 || !world.matchStarted; }

void removeLeftOverBody(World& world, Worm& w) {
    float bx = w.x + 2.0f, by = w.y + 2.0f;
    if (bx > 0.0f && bx < 1023.0f && by > 0.0f && by < 1023.0f && cellAt(world.level, int32_t(bx), int32_t(by)) >= PlayerCell)
        unstampWorm(world, w);
}

// Zero means no swing. fire sets 1, so the blade then sees 5, 9 and so on up to 181, which is 45
// ticks; the next call finds 181 above 180 and ends the swing.
void advanceSwing(Worm& w) {
    if (w.swing > 180) w.swing = 0;
    if (w.swing != 0) w.swing += 4;
    if (w.swing < 0) w.swing = 0;
}

// The blade sweeps through 13 points along its length; every point on another worm
// hurts (unless it is a protected teammate) and knocks it along the blade's motion.
void swingBlade(World& world, Player& p) {
    Worm& w = p.worm;
    if (w.swing == 0) return;
    float s = float(w.swing);
    // The cosine carries the blade from about 90 degrees above the aim to 90 below it, quickest in
    // the middle. At swing 89 the angle changes by 90 * 0.07, so v is 6; at swing 5 it changes by
    // 0.77, so v is 0 and a blow costs no health.
    int32_t b = int32_t(w.aimAngle + 90.0f * cosDeg(s));
    int32_t v = int32_t(std::fabs(90.0f * (cosDeg(s + 4.0f) - cosDeg(s))));
    float facing = float(w.facing);
    float cb = cosDeg(float(b)), sb = sinDeg(float(b));
    float cbAhead = cosDeg(float(b + 4)), sbAhead = sinDeg(float(b + 4));
    float cx = w.x + 9.0f, cy = w.y + 9.0f;
    bool heard = false;  // one blow a tick is heard, however many points of the blade land
    for (int32_t d = 9; d < 46; d += 3) {
        float fd = float(d);
        int32_t px = int32_t(cx + facing * cb * fd);
        int32_t py = int32_t(cy + sb * fd);
        uint8_t c = cellAt(world.level, px, py);
        if (c < PlayerCell) {
            if (c == Rock) break;
            continue;
        }
        if (c == PlayerCell + w.index) continue;
        Player& victim = world.fight.players.at(c - PlayerCell);
        if (world.settings.teamAttack == 0 && victim.team == p.team) continue;
        Worm& vw = victim.worm;
        // The blade angle falls during a swing, so b + 4 stands for where the point came from. The
        // difference is its motion, greater towards the tip.
        float pushX = facing * fd * (cb - cbAhead);
        float pushY = fd * (sb - sbAhead);
        if (!heard) addSoundCue(CueKind::MeleeHit, float(px), float(py), vw.index, 0, float(v));
        heard = true;
        if (vw.invincibleFrames == 0) {
            float raw = float(v) * 0.025f * float(v);
            // With both percentages at 100 the loss equals raw: v of 6 gives 6 * 0.025 * 6 = 0.9
            // health for each point that lands.
            float loss = float(victim.damageTakenPercent) * raw * float(p.damageDealtPercent) / 10000.0f;
            vw.health -= loss;
            victim.damageTaken += loss;
            p.damageDealt += raw;
            if (vw.health <= 0.0f) victim.lastAttacker = w.index;
            float drops = float(v) * 0.04f * float(v) * float(world.settings.bloodLevel) / 100.0f;
            for (int32_t k = 0; float(k) < drops; ++k) {
                float size = float((rand(world.level.random) & 3) + 1);
                Particle* before = world.level.particles;
                Particle* drop = newBloodDrop(world.settings, world.level, vw.x + 9.0f, vw.y + 9.0f, vw.velX, vw.velY, size, before);
                // Both offsets are drawn before the result is tested, so these two draws happen
                // even when there is no new drop.
                float offsetX = float(rand(world.level.random) % 5 - 2);
                float offsetY = float(rand(world.level.random) % 5 - 2);
                if (drop == nullptr || drop == before) continue;
                world.level.particles = drop;
                drop->x = float(px) + offsetX;
                drop->y = float(py) + offsetY;
                drop->velX += pushX;
                drop->velY += pushY;
            }
        }
        // The push also reaches invincible worms, and the attacker takes the same amount in the
        // opposite direction.
        vw.velX += pushX * 0.02f;
        vw.velY += pushY * 0.02f;
        w.velX -= pushX * 0.02f;
        w.velY -= pushY * 0.02f;
    }
}

void jumpAndSwim(World& world, Worm& w) {
    uint8_t ground = groundUnder(world, w, 0), ceiling = ceilingOver(world, w, 0);
    float c = cosDeg(w.aimAngle), s = sinDeg(w.aimAngle);
    float facing = float(w.facing);
    // A jump needs footing and a rise below 2, which keeps a held key from piling up speed;
    // GreenRock is exempt from that limit. Running adds height: at velX 2 and gravity 99 the gain
    // is 2 * 0.4 * 100 * 0.01 + 3.2 = 4.
    if (ground > Liquid && ceiling != Water && (w.velY < 2.0f || ground == GreenRock))
        w.velY += std::fabs(w.velX) * 0.4f * float(std::abs(world.settings.gravity + 1)) * 0.01f + 3.2f;
    if (ceiling == Water || ground == Water) {
        w.velX += facing * 0.11f * c;
        w.velY += 0.11f * s;
        if (ground != Water) w.velY += 0.13f;
    }
    if (world.settings.gravity == 0) {
        w.velX += facing * 0.01f * c;
        w.velY += 0.01f * s;
    }
}

void walkOrDig(World& world, Player& p) {
    Worm& w = p.worm;
    bool left = held(world, p, MoveLeftKey), right = held(world, p, MoveRightKey);
    // Left and Right together dig instead of walking. The latch allows one hole per press, and
    // letting go of either key rearms it.
    if (left && right) {
        if (!p.digLatch) {
            float cx = w.x + 9.0f, cy = w.y + 9.0f;
            digCircle(world.settings, world.level, livingWormCentres(world.fight), int32_t(cx + 9.0f * float(w.facing) * cosDeg(w.aimAngle)),
                      int32_t(cy + 9.0f * sinDeg(w.aimAngle)), 16);
            addSoundCue(CueKind::Dig, cx, cy, w.index);
        }
        p.digLatch = true;
        return;
    }
    p.digLatch = false;
    bool onGround = isSolid(groundUnder(world, w, 0)) || isSolid(groundUnder(world, w, -1)) || isSolid(groundUnder(world, w, -2));
    if (left) {
        if (onGround) w.velX -= 0.085f;
        w.facing = -1;
        w.velX -= 0.0175f;
    }
    if (right) {
        if (onGround) w.velX += 0.085f;
        w.facing = 1;
        w.velX += 0.0175f;
    }
}

void chooseWeapon(World& world, Player& p) {
    Worm& w = p.worm;
    if (!held(world, p, ChangeKey)) return;
    // Pressing Aim Up in the shared key table makes the code below step off an empty slot.
    // playerFrame puts the true state back at the end of the frame, so this relies on being called
    // from there.
    if (isEmptyWeapon(selected(w))) setKey(world.keys, p.keys[AimUpKey], true);
    bool up = held(world, p, AimUpKey), down = held(world, p, AimDownKey);
    if ((up || down) && !p.changeLatch) {
        w.weaponSlot = nextWeaponSlot(world, w, w.weaponSlot, (up ? 1 : 0) - (down ? 1 : 0));
        p.changeLatch = true;
    }
    if (!up && !down) p.changeLatch = false;
}

bool isLoaded(const WeaponDef& weapon) { return float(weapon.reloadTime) <= weapon.loadCounter; }

void load(World& world, WeaponDef& weapon, const Worm& w) {
    // The accumulator holds the shots due: a tick adds a random amount between rateMin and rateMax
    // until it passes 1, and fireWeapon takes 1 per shot. A constant rate of 0.25 from zero
    // reaches 1.25 on the fifth tick. Topping up stops above 1, so waiting does not store a burst.
    if (weapon.rateAccumulator <= 1.0f)
        weapon.rateAccumulator += float(rand(world.level.random)) / 32767.0f * (weapon.rateMax - weapon.rateMin) + weapon.rateMin;
    bool wasLoaded = isLoaded(weapon);
    weapon.loadCounter += 1.0f;
    // A weapon that reloads between every shot clicks on each; only a real reload is heard.
    if (!wasLoaded && isLoaded(weapon) && weapon.reloadTime > 20)
        addSoundCue(CueKind::ReloadClick, w.x + 9.0f, w.y + 9.0f, weapon.listIndex);
}

void fire(World& world, Player& p) {
    Worm& w = p.worm;
    if (held(world, p, ChangeKey)) return;
    WeaponDef& weapon = selected(w);
    if (held(world, p, FireKey)) {
        if (w.weaponSlot == 0) {
            // playerFrame sets fireReleased while Fire is up, so a held key gives one swing.
            if (w.fireReleased) {
                w.swing = 1;
                w.fireReleased = false;
                addSoundCue(CueKind::MeleeSwing, w.x + 9.0f, w.y + 9.0f, w.index);
            }
        } else if (weapon.chargeSpeed == 0.0f) {
            fireWeapon(world, weapon, w, world.fight.projectiles);
        } else if (isLoaded(weapon) && weapon.charge < INT16_MAX) {
            weapon.charge = int16_t(weapon.charge + 1);
        }
    } else if (weapon.charge > 0) {
        fireWeapon(world, weapon, w, world.fight.projectiles);
    }
}

void throwWeapon(World& world, Player& p) {
    Worm& w = p.worm;
    bool both = held(world, p, ChangeKey) && held(world, p, FireKey);
    // Holding both keys moves the charge towards 199, where adding 1 and multiplying by 0.995
    // cancel out. One tick gives 0.995, already above the 0.5 that a throw needs. Slots 0 and 1
    // cannot be thrown.
    if (both && w.weaponSlot > 1) p.throwCharge = (p.throwCharge + 1.0f) * 0.995f;
    if (!(p.throwCharge > 0.5f) || both || w.weaponSlot <= 1) return;

    WeaponDef& weapon = selected(w);
    // The crate is built from the slot before the next line renames it. Without ammunition no
    // crate appears, but the slot is emptied all the same.
    if (!weapon.name.empty() && !isEmptyWeapon(weapon) && weapon.ammo > 0) addCrate(world, thrownCrate(p, weapon));
    weapon.name = "empty";
    w.weaponSlot = nextWeaponSlot(world, w, w.weaponSlot, 1);
    p.throwCharge = 0.0f;
}

void aim(World& world, Player& p) {
    Worm& w = p.worm;
    if (held(world, p, ChangeKey)) {
        p.aimHoldFrames = 0;
        return;
    }
    bool up = held(world, p, AimUpKey), down = held(world, p, AimDownKey);
    bool computer = drivenByComputer(world, p);
    // A human's step grows with the time held. At aimSpeed 1, leaving out the random part, it is
    // 0.4 * 0.6 = 0.24 on the first tick and (1.9 + 0.4) * 0.6 = 1.38 after 32.
    auto humanStep = [&world, &p]() {
        float n = float(p.aimHoldFrames);
        p.aimHoldFrames += 1;
        float r = float(rand(world.level.random));
        return (std::pow(n, 0.65f) / 5.0f + r / 65534.0f + 0.4f) * float(p.aimSpeed) * 0.6f;
    };
    if (up) w.aimAngle += computer ? float(rand(world.level.random)) / 32767.0f + 2.5f : humanStep();
    if (down) w.aimAngle -= computer ? float(rand(world.level.random)) / 32767.0f + 2.5f : humanStep();
    if (!up && !down) p.aimHoldFrames = 0;
    // Computer steps are 2.5 to 3.5 degrees, smaller than this 12 degree window, so the aim
    // settles on aiAim instead of jumping back and forth across it.
    if (computer && std::fabs(w.aimAngle - p.aiAim) < 6.0f) w.aimAngle = p.aiAim;
    p.changeLatch = false;
}

void keepInLimits(Worm& w) {
    if (w.aimAngle > 100.0f) w.aimAngle = 100.0f;
    if (w.aimAngle < -100.0f) w.aimAngle = -100.0f;
    dropRunawaySpeed(w);
}

void throwCasing(World& world, const WeaponDef& weapon, const Worm& w) {
    if (!particleRoomLeft(world.level)) return;  // no casing, no draws
    Particle* c = new Particle();
    world.level.liveParticleCount += 1;
    c->x = float(int32_t(w.x + 9.0f - 9.0f * float(w.facing)));
    c->y = float(int32_t(w.y + 6.0f));
    c->size = 1.0f;
    c->life = 350;
    c->flags = Chunk | Alive | Settles;
    uint8_t grey = uint8_t(80 + rand(world.level.random) % 90);
    c->red = c->green = c->blue = grey;
    // Separate declarations fix the order of the four draws. Inside one expression C++ leaves the
    // order of operands open, and the same seed could then give different casings.
    float q1 = randomNormal(world.level.random), q2 = randomNormal(world.level.random), q3 = randomNormal(world.level.random), q4 = randomNormal(world.level.random);
    float a = w.aimAngle;
    c->velX = 0.5f * w.velX + float(w.facing) * cosDeg(a + q1 * weapon.casingAngleSpread) *
                                  (q2 * weapon.casingSpeedSpread + weapon.casingSpeed);
    c->velY = 0.5f * w.velY + sinDeg(a + q3 * weapon.casingAngleSpread) *
                                  (q4 * weapon.casingSpeedSpread + weapon.casingSpeed);
    c->next = world.level.particles;
    world.level.particles = c;
}

}  // namespace

WeaponDef thrownCrate(const Player& p, const WeaponDef& weapon) {
    const Worm& w = p.worm;
    WeaponDef crate = weapon;
    float a = w.aimAngle;
    float strength = (p.throwCharge + 45.0f) * 0.07f;
    crate.crateX = w.x + 9.0f;
    crate.crateY = w.y + 9.0f;
    crate.crateVelX = strength * float(w.facing) * cosDeg(a);
    crate.crateVelY = strength * sinDeg(a);
    crate.crateParachute = 0;
    // crateUpdate allows pick-up only once the life has come down to freshCrateLife, so any part
    // of 10030 above that value is a wait before a worm, the thrower included, can take the crate.
    crate.crateLife = 10030;
    return crate;
}

int32_t nextWeaponSlot(World& world, const Worm& w, int32_t slot, int32_t step) {
    int32_t n = usableSlots(world);
    // C++ remainders keep the sign of the left side, so n is added before the second modulo: with
    // 5 slots, -1 becomes 4.
    int32_t s = ((slot % n) + n) % n;
    if (step == 0) return s;
    // With steps of 1 or -1 the search goes once round and ends on the starting slot, so a lone
    // weapon finds itself. If all are empty the starting slot comes back.
    for (int32_t tries = 0; tries < n; ++tries) {
        s = ((s + step) % n + n) % n;
        if (!isEmptyWeapon(w.inventory.at(s))) return s;
    }
    return ((slot % n) + n) % n;
}

void shootRope(World& world, Worm& w) {
    Rope& rope = w.rope;
    bool wasOut = rope.ropeTicks != 0;
    // Held, the key shoots the hook anew every tick (the rope's own step counted the last
    // one to 2): that is one shot to the ear.
    bool heardAlready = wasOut && rope.ropeTicks <= 2;
    // Zero ticks marks the rope as no longer out, so it must be set before the call below.
    rope.ropeTicks = 0;
    ropeUpdate(world, rope, w);  // takes in what is out, so no segment is left behind

    float c = cosDeg(w.aimAngle), s = sinDeg(w.aimAngle);
    float facing = float(w.facing);
    float share = wasOut ? 1.0f : 0.5f;
    RopeSegment& hook = rope.hook;
    hook.x = w.x + 9.0f + 6.0f * facing * c;
    hook.y = w.y + 9.0f + 6.0f * s;
    hook.velX = 10.0f * facing * c + share * w.velX;
    hook.velY = 10.0f * s + share * w.velY;
    hook.fixed = false;
    hook.anchored = false;
    hook.next = nullptr;
    hook.previous = nullptr;
    rope.ropeTicks = 1;
    if (!heardAlready) addSoundCue(CueKind::RopeShot, hook.x, hook.y, w.index);
}

// One tick of one player. The early returns all come before the key codes are swapped, so they
// cannot leave the computer's codes or a pressed Aim Up behind; a return added further down would.
void playerFrame(World& world, Player& p) {
    Worm& w = p.worm;

    // The 16-bit count turns negative after 32767, and the test below makes that 0.
    p.idleFrames = int16_t(p.idleFrames + 1);
    if (held(world, p, MoveLeftKey) || held(world, p, MoveRightKey) || held(world, p, JumpKey) || p.idleFrames < 0) p.idleFrames = 0;

    if (p.leftMatch) {
        leaveMatch(world, p);
        return;
    }
    if (world.matchStarted && (isHumanSlot(world.humanSlots, w.index) || w.inPlay)) deathAndReturn(world, p);

    if (!w.inPlay || (p.aiControlled && p.lives < 1 && world.settings.gameType == GameLives)) {
        removeLeftOverBody(world, w);
        return;
    }

    if (w.health <= 0.0f) {
        p.lastAttacker = -1;
        respawn(world, w);
        p.aiTimer = 0;
    }

    if (p.damageDealt < 0.0f) p.damageDealt = 0.0f;
    if (p.damageTaken < 0.0f) p.damageTaken = 0.0f;

    uint8_t ownKeys[10];
    for (int32_t i = 0; i < 10; ++i) ownKeys[i] = p.keys[i];
    if (drivenByComputer(world, p)) {
        // The computer's keys are codes 1 to 10, the same for all players it drives, so aiDecide
        // has to run right before this player's keys are read.
        for (int32_t i = 0; i < 10; ++i) p.keys[i] = uint8_t(i + 1);
        aiDecide(world, p);
    }
    // Change on an empty slot presses Aim Up for this frame only; the real key state
    // comes back with the key codes.
    uint8_t aimUpCode = p.keys[AimUpKey];
    bool aimUpWasDown = isKeyDown(world.keys, aimUpCode);

    // The swing moves on before the blade strikes, so a swing that fire starts later in this frame
    // lands its first blows in the next, at 5.
    advanceSwing(w);
    if (!held(world, p, FireKey)) w.fireReleased = true;
    swingBlade(world, p);

    if (held(world, p, QuickMeleeKey)) w.weaponSlot = 0;
    if (held(world, p, JumpKey)) jumpAndSwim(world, w);

    if (held(world, p, PutAwayKey) && w.rope.ropeTicks != 0) {
        addSoundCue(CueKind::RopeRelease, w.rope.hook.x, w.rope.hook.y, w.index);
        w.rope.ropeTicks = 0;
        ropeUpdate(world, w.rope, w);
    }
    if (held(world, p, ShootRopeKey)) shootRope(world, w);

    if (w.autoChangeFromEmpty && isEmptyWeapon(selected(w))) w.weaponSlot = 1;
    walkOrDig(world, p);
    chooseWeapon(world, p);
    load(world, selected(w), w);
    fire(world, p);
    throwWeapon(world, p);
    aim(world, p);
    keepInLimits(w);

    setKey(world.keys, aimUpCode, aimUpWasDown);
    for (int32_t i = 0; i < 10; ++i) p.keys[i] = ownKeys[i];
}

void fireWeapon(World& world, WeaponDef& weapon, Worm& w, Projectile*& list) {
    if (weapon.charge > 1200) weapon.charge = 1200;
    if (weapon.ammo <= 0 || !isLoaded(weapon)) return;
    // Several shots may be due in one frame, but never more than the ammunition, nor more
    // than maxShotsPerFrame: the rest stay due for the frames after.
    for (int32_t shots = 0; shots < maxShotsPerFrame && weapon.rateAccumulator > 1.0f && isLoaded(weapon) &&
                            weapon.ammo > 0;
         ++shots) {
        weapon.rateAccumulator -= 1.0f;
        // Tested before the ammunition drops: with clips of 5, the shot at 11 leaves 10, a whole
        // number of clips, and starts the reload. A clip of 1 needs its own test because n % 1 is
        // 0. A clipSize of 0 means no reloads.
        if (weapon.clipSize != 0 && (weapon.ammo % weapon.clipSize == 1 || weapon.clipSize == 1))
            weapon.loadCounter = 0.0f;
        weapon.ammo -= 1;
        addSoundCue(CueKind::Shot, w.x + 9.0f, w.y + 9.0f, weapon.listIndex, 0, float(weapon.charge));
        if (weapon.ammo == 0) weapon.name = "empty";
        // At a cap nothing more is made and nothing drawn, so the loops may end there.
        for (int32_t i = 0; i < weapon.projectile.count && world.fight.liveProjectileCount < maxLiveProjectiles; ++i)
            list = launchProjectile(world.level, world.fight, w, weapon, list);
        for (int32_t i = 0; i < weapon.casingCount && particleRoomLeft(world.level); ++i) throwCasing(world, weapon, w);
    }
    // Cleared after the loop so that all shots of this frame share the same charge.
    weapon.charge = 0;
}

}  // namespace zerk
