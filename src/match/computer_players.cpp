// The computer players: each frame they choose which of their ten keys are held, and the
// ordinary controls then carry the keys out, exactly as for a human.
#include <cmath>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {

namespace {

const float singlePi = 3.1415927410125732f;

// A computer player's keys are the codes 1 to 10, in the order of the key roles.
uint8_t codeOf(KeyRole role) { return uint8_t(role + 1); }
void press(World& world, KeyRole role) { setKey(world.keys, codeOf(role), true); }
void release(World& world, KeyRole role) { setKey(world.keys, codeOf(role), false); }
void setRole(World& world, KeyRole role, bool down) { setKey(world.keys, codeOf(role), down); }
bool held(World& world, KeyRole role) { return isKeyDown(world.keys, codeOf(role)); }

// Slot 8 and beyond read as a default player; kept apart so that a missing target does
// not copy a whole default player on every comparison.
const Player& slotOrDefault(World& world, int32_t slot) {
    // Static, so the reference handed out stays valid after the call.
    static const Player nobody;
    if (slot >= 0 && slot < world.fight.players.size()) return world.fight.players.at(slot);
    return nobody;
}

float wormDistance(const Worm& a, const Worm& b) { return distance(a.x, a.y, b.x, b.y); }

// An angle brought into (-180, 180] the way the decisions compare aims.
float foldAngle(float degrees) {
    float folded = std::fmod(degrees, 360.0f);
    // An angle of 270 comes out as -90, while 180 stays 180.
    if (folded > 180.0f) folded -= 360.0f;
    return folded;
}

bool isWormCell(uint8_t c) { return c >= PlayerCell && c < PlayerCell + 8; }
// The range test has to come first, since the cell value then serves as a player index. A worm's
// own cell counts as a team mate too.
bool isTeamMateCell(World& world, uint8_t c, const Player& p) {
    return isWormCell(c) && world.fight.players.at(c - PlayerCell).team == p.team;
}
bool isEnemyCell(World& world, uint8_t c, const Player& p) {
    return isWormCell(c) && world.fight.players.at(c - PlayerCell).team != p.team;
}

// The cell r cells from the worm's centre along its aim.
uint8_t probeAlongAim(World& world, const Worm& w, float r) {
    // Facing mirrors x alone, so an aim of 0 points straight ahead whichever way the worm looks.
    float a = w.aimAngle;
    float px = w.x + 9.0f + r * float(w.facing) * cosDeg(a);
    float py = w.y + 9.0f + r * sinDeg(a);
    return cellAt(world.level, int32_t(px), int32_t(py));
}

// Both rope routines leave a hook outside these bounds alone and press nothing for it.
bool hookInsideLevel(const Rope& rope) {
    return rope.hook.x > 10.0f && rope.hook.x < 1014.0f && rope.hook.y > 10.0f && rope.hook.y < 1014.0f;
}

// Acts only after more than 200 frames under water. The lower the aim, the likelier it is raised:
// below 30 degrees in every such frame, at 45 in 14 of 30 draws, from 59 up not at all.
void swim(World& world, const Worm& w) {
    if (w.underwaterFrames <= 200) return;
    float a = w.aimAngle;
    if (a < 60.0f && a - 30.0f < float(rand(world.level.random) % 30)) {
        release(world, AimDownKey);
        press(world, AimUpKey);
    }
    if (rand(world.level.random) % 3 == 0) {
        // Both move keys held together are the digging gesture, which aiFight records as dug.
        press(world, MoveRightKey);
        press(world, MoveLeftKey);
    } else {
        setRole(world, JumpKey, a > 5.0f);
    }
}

// Marches the selected weapon's line of fire until it meets something solid or a worm
// other than the shooter; 0 (open air) when it leaves the level or cannot march at all.
uint8_t lineOfFireEnd(World& world, const Player& p, const WeaponDef& w) {
    const Worm& worm = p.worm;
    float v = w.projectile.aiBias;
    // Splits the shot's travel into n short steps so that thin obstacles are not jumped over. An
    // aiBias of 10 gives 4 steps of 2.5 cells, 9 gives 3 steps of 3; below 2.5 there is no step
    // and the answer is open air.
    int32_t n = int32_t(v / 2.5f);
    if (n <= 0) return Empty;
    float a = worm.aimAngle;
    float stepX = float(worm.facing) * cosDeg(a) * v / float(n);
    float stepY = sinDeg(a) * v / float(n);
    float g = w.projectile.gravityFactor * float(world.settings.gravity) / 100.0f / float(n);
    // The march begins behind the worm's centre, so it first crosses the shooter's own cells;
    // those are ignored below.
    float px = worm.x + 9.0f - 9.0f * float(worm.facing);
    float py = worm.y + 6.0f;
    uint8_t own = uint8_t(PlayerCell + worm.index);
    // The bound ends a path that would otherwise stay inside the level for very long.
    for (int32_t steps = 0; steps < 4096; ++steps) {
        // Tested on the floats, before the conversion: -0.5 would turn into cell 0 and look as if
        // it were inside.
        if (px < 0.0f || py < 0.0f || px >= float(world.level.mapSize) || py >= float(world.level.mapSize)) return Empty;
        uint8_t c = cellAt(world.level, int32_t(px), int32_t(py));
        if (c > Liquid && c != own) return c;
        px += stepX;
        py += stepY;
        stepY += g;
    }
    return Empty;
}

// Frames between two looks along the line of fire: harder computer players look three
// times as often, so they open and cease fire sooner.
int32_t fireDecisionInterval(World& world) { return world.settings.computerSkill == HarderComputers ? 2 : 6; }

}  // namespace

float weaponScore(World& world, const WeaponDef& w, float d) {
    const ProjectileDef& s = w.projectile;
    if (w.ammo == 0) return 0.0f;
    float reach = (s.maxSpeed + s.aiBias + 1.0f) * float(s.lifetime) * 0.4f;
    if (d < reach && w.crateLife < 200) return 0.0f;
    // Ignores damage: 15 during ticks 0 to 499, 30 during 500 to 1499, then the same again.
    if (w.name == "jet_pack") return (world.matchTick / 500) % 3 == 0 ? 15.0f : 30.0f;
    if (s.turnRate > 0.5f) return 20.0f;
    float h = s.damage + s.burn / 2.0f;
    // This factor multiplies the whole result, so a weapon with a subProjectile scores 0.
    float single = s.subProjectile ? 0.0f : 1.0f;
    float volley = (w.rateMin + w.rateMax) * h * float(s.count) + s.aiBias * h / 5.0f;
    float spread = std::pow(s.spreadDeviation + 1.0f, 0.7f);
    float reload = 1.0f + float(w.reloadTime) / float(w.clipSize + 1);
    // With damage 10, no burn, rates 1 and 3, count 1 and aiBias 5, the volley is 40 + 10 = 50. No
    // spread divides by 1, and a reloadTime of 20 over a clipSize of 9 divides by 3, which gives
    // about 333.
    return 20.0f * single * volley / spread / reload;
}

// Picks the cheapest crate and sets the keys to reach it. False means that no key was touched, so
// the caller may still fight. In one of five spells of 700 ticks, the first being ticks 0 to 699,
// crates are ignored.
bool aiSeekBonus(World& world, Player& p) {
    Worm& w = p.worm;
    if (!world.bonusCrates || (world.matchTick / 700) % 5 == 0) return false;

    WeaponDef* best = nullptr;
    float bestCost = 9999.0f;
    for (WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) {
        float cost = distance(w.x + 9.0f, w.y + 9.0f, c->crateX, c->crateY);
        if (c->crateLife < 500)
            cost += 350.0f;
        else if (c->crateLife < 1000)
            cost += 150.0f;
        // The penalties above already count here. A crate 100 cells away with 400 life left costs
        // 450, and 400 is below 900, so it rises to 800 and is refused; with 800 left it costs 250
        // and is taken.
        if (float(c->crateLife) < 2.0f * cost) cost += 350.0f;
        if (w.health > 92.0f && c->name == "health") cost += 550.0f;
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    if (!best || bestCost > 550.0f) return false;

    float e = best->crateX - (w.x + 9.0f);
    // Within 8 cells sideways neither move key is pressed, which keeps the worm from jittering
    // around the crate.
    if (e >= 0.0f && std::fabs(e) > 8.0f) press(world, MoveRightKey);
    if (e < 0.0f && std::fabs(e) > 8.0f) press(world, MoveLeftKey);

    // Multiplying x by facing puts the angle in the worm's own frame, where aimAngle is measured
    // too.
    float b = foldAngle(angleDeg((best->crateX - w.x - 9.0f) * float(w.facing), best->crateY - w.y - 9.0f));
    if (b > w.aimAngle)
        press(world, AimUpKey);
    else
        press(world, AimDownKey);

    Rope& rope = w.rope;
    // Worms take turns with the rope: even slots in ticks 0 to 1499, odd ones in the next 1500,
    // and so on.
    if ((world.matchTick / 1500) % 2 == w.index % 2) {
        if (rope.ropeTicks != 0 && !hookInsideLevel(rope)) {
        } else if (rope.ropeTicks == 0) {
            press(world, ShootRopeKey);
        } else {
            uint8_t h = cellAtPoint(world.level, rope.hook.x, rope.hook.y);
            if (isOpen(h) || h == PlayerCell + w.index) {
            } else if (rope.segmentCount < 2) {
                press(world, ShootRopeKey);
            } else if (distance(rope.hook.x, rope.hook.y, best->crateX, best->crateY) > bestCost) {
                press(world, ShootRopeKey);
            }
        }
    }

    // The draw is made only when the first test fails. The generator belongs to the level, so
    // adding, dropping or reordering a draw changes what everything after it gets.
    if ((world.matchTick / 1500) % 2 == (w.index == 0 ? 1 : 0) || rand(world.level.random) % 850 == 0) press(world, PutAwayKey);

    uint8_t ahead = probeAlongAim(world, w, 30.6f);
    float a = w.aimAngle;
    if (a > 50.0f) setRole(world, JumpKey, rand(world.level.random) % 20 == 0);

    int32_t r = rand(world.level.random);
    if ((r & 1) && (ahead == Dirt || ahead == WetDirt || rand(world.level.random) % 10 == 0)) {
        press(world, MoveRightKey);
        press(world, MoveLeftKey);
    } else if (ahead == HardDirt || ahead == Rock || ahead == GreenRock) {
        setRole(world, AimDownKey, rand(world.level.random) & 1);
        // Reads back the key just set, so exactly one of the two is down. These random keys
        // replace the ones chosen for the crate, to get the worm off an obstacle.
        setRole(world, AimUpKey, !held(world, AimDownKey));
        setRole(world, MoveLeftKey, rand(world.level.random) & 1);
        setRole(world, MoveRightKey, !held(world, MoveLeftKey));
        setRole(world, JumpKey, rand(world.level.random) % 5 == 0);
    }

    // Comes late on purpose: later key settings override earlier ones, and getting out of the
    // water matters more than the crate.
    swim(world, w);
    if (world.settings.gravity == 0) press(world, JumpKey);
    return true;
}

// Sets the frame's keys for fighting one target: first the wanted aim in aiAim, then walking,
// rope, obstacles and weapon. Later parts overrule earlier ones, so their order is part of the
// behaviour.
void aiFight(World& world, Player& p, int32_t target) {
    Worm& w = p.worm;
    const Player& tp = slotOrDefault(world, target);
    const Worm& t = tp.worm;
    int32_t slot = w.index;
    float a = w.aimAngle;
    // A target that stays invincible over 35 frames longer than this worm is fled from: aim,
    // walking and rope choices are reversed and fire is released.
    bool shielded = t.invincibleFrames > w.invincibleFrames + 35;

    p.aiAim = foldAngle(angleDeg((t.x - w.x) * float(w.facing), t.y - w.y));
    if (shielded) {
        // The angle as if facing the other way, negated, points directly away: a target at 45
        // degrees gives 135 here and an aim of -135.
        float q = angleDeg((t.x - w.x) * float(-w.facing), t.y - w.y);
        if (q > 180.0f) q -= 360.0f;
        p.aiAim = -q;
    } else if (p.aiTimer > 1) {
        p.aiAim = float(p.aiSavedAim);
    } else if ((world.matchTick / 700) % 5 == slot % 5 && wormDistance(w, t) > 300.0f) {
        // Turns the aim a quarter circle across the horizontal: 30 becomes -60, and -30 becomes
        // 60.
        if (p.aiAim > 0.0f)
            p.aiAim -= 90.0f;
        else
            p.aiAim += 90.0f;
    }

    float d = wormDistance(w, t);
    // The sway that keeps classic computer players from aiming straight; harder ones
    // turn on the target at once.
    if (d > 54.0f && world.settings.computerSkill != HarderComputers) {
        // Each slot sways in two of eight spells of 750 ticks. Slot 0 does so in ticks 750 to 1499
        // and, with the opposite sign, 3000 to 3749; one full swing takes 800 ticks.
        int32_t weave = (world.matchTick / 750) % 8;
        float swayAngle = float(world.matchTick) / 400.0f * singlePi;
        if (weave == (slot + 4) % 8) p.aiAim += 45.0f * std::sin(swayAngle);
        if (weave == (slot + 1) % 8) p.aiAim -= 45.0f * std::sin(swayAngle);
    }
    if (t.invisibleFrames > 0) p.aiAim += 185.0f * randomNormal(world.level.random);
    p.aiAim = foldAngle(p.aiAim);

    // Walking: towards the target, or away from a shielded one.
    bool goRight = (w.x < t.x && !shielded) || (w.x > t.x && shielded);
    float dx = std::fabs(t.x - w.x), dy = std::fabs(t.y - w.y);
    KeyRole ahead = goRight ? MoveRightKey : MoveLeftKey;
    // The facing that points away from where the worm wants to go. Such a worm gets the move key
    // in only 4 of every 20 ticks when the target is steeply above or below.
    int32_t turnFacing = goRight ? -1 : 1;
    if (dx > 125.0f || dy < 40.0f) {
        press(world, ahead);
    } else if (w.facing == turnFacing && world.matchTick % 20 <= 3) {
        press(world, ahead);
    } else if (dx < 110.0f && !shielded) {
        int32_t wanted = goRight ? slot % 2 : (slot == 0 ? 1 : 0);
        // Close to the target sideways but well above or below it, the worm paces, changing
        // direction every 800 ticks.
        setRole(world, MoveRightKey, (world.matchTick / 800) % 2 == wanted);
        setRole(world, MoveLeftKey, !held(world, MoveRightKey));
    }
    if (p.aiAim > a)
        press(world, AimUpKey);
    else
        press(world, AimDownKey);
    // Easier computer players turn their aim on every other frame only: half as fast.
    if (world.settings.computerSkill == EasierComputers && world.matchTick % 2 == 1) {
        release(world, AimUpKey);
        release(world, AimDownKey);
    }

    // While the timer runs, the worm backs off from an obstacle in the saved direction, whatever
    // the walking rules chose.
    if (p.aiTimer > 1 && !shielded) {
        setRole(world, MoveLeftKey, p.aiDirection == -1);
        setRole(world, MoveRightKey, p.aiDirection == 1);
    }

    Rope& rope = w.rope;
    if (((world.matchTick / 750) + 1) % 6 == slot % 6) {
        if (rope.ropeTicks != 0 && !hookInsideLevel(rope)) {
        } else if (rope.ropeTicks == 0) {
            press(world, ShootRopeKey);
        } else {
            uint8_t h = cellAtPoint(world.level, rope.hook.x, rope.hook.y);
            if (!(isOpen(h) || h == PlayerCell + w.index)) {
                float k = distance(rope.hook.x, rope.hook.y, t.x + 9.0f, t.y + 9.0f);
                // Presses again when the hook would pull the wrong way: farther from the target
                // than the worm is, or nearer to a shielded one.
                if (!shielded && k > wormDistance(w, t)) press(world, ShootRopeKey);
                if (shielded && k < wormDistance(w, t)) press(world, ShootRopeKey);
                if (rope.segmentCount < 2) press(world, ShootRopeKey);
            }
        }
    }

    if ((world.matchTick / 1500) % 4 == (slot == 0 ? 1 : 0) || rand(world.level.random) % 850 == 0) press(world, PutAwayKey);

    uint8_t far = probeAlongAim(world, w, 30.6f);
    uint8_t near = probeAlongAim(world, w, 21.6f);

    int32_t r = rand(world.level.random);
    bool dug = false;
    if ((r & 1) && (far == Dirt || far == WetDirt || rand(world.level.random) % 10 == 0)) {
        press(world, MoveRightKey);
        press(world, MoveLeftKey);
        dug = true;
    } else if ((far == HardDirt || far == Rock || far == GreenRock) && !shielded) {
        setRole(world, AimDownKey, rand(world.level.random) & 1);
        setRole(world, AimUpKey, !held(world, AimDownKey));
        setRole(world, MoveLeftKey, rand(world.level.random) & 1);
        setRole(world, MoveRightKey, !held(world, MoveLeftKey));
        // Each blocked frame counts down from 0. After 26 of them the timer stands at -26 and the
        // next sets it to 150, which starts the retreat with the aim and direction saved below.
        p.aiTimer = p.aiTimer < -25 ? 150 : p.aiTimer - 1;
        p.aiSavedAim = int32_t(-a);
        p.aiDirection = -w.facing;
        setRole(world, JumpKey, rand(world.level.random) % 5 == 0);
    } else {
        p.aiTimer += p.aiTimer > 0 ? -1 : 1;
    }
    if (!dug && shielded) p.aiTimer = 0;

    if (a > 45.0f) setRole(world, JumpKey, rand(world.level.random) % 45 == 0);
    // Beyond 45 cells the timer is cleared each frame, so the retreat builds up and runs only
    // close to the target.
    if (d > 45.0f) p.aiTimer = 0;

    // Melee when the two worms will be close, otherwise the best gun.
    float ex = w.x + 25.0f * w.velX + 9.0f - 9.0f * float(w.facing);
    float ey = w.y + 25.0f * w.velY + 6.0f;
    float e = distance(ex, ey, t.x + 25.0f * t.velX + 9.0f, t.y + 25.0f * t.velY + 9.0f);
    // Judged on where both worms will be after 25 frames at their present speed. A swing already
    // under way keeps to melee even when this turns false.
    bool close = int32_t(e) < 63 && std::fabs(p.aiAim - a) < 50.0f;
    if ((w.swing > 0 && w.swing < 45) || close) {
        if (w.weaponSlot != 0)
            press(world, QuickMeleeKey);
        else if (w.swing == 0)
            press(world, FireKey);
    } else {
        // Slot 0 is the melee weapon and is left out. Only a strictly better score replaces the
        // choice, so a tie keeps the lower slot.
        int32_t best = 1;
        for (int32_t j = 2; j < world.settings.maxWeapons; ++j)
            if (weaponScore(world, w.inventory.at(j), d) > weaponScore(world, w.inventory.at(best), d)) best = j;
        w.weaponSlot = best;
        if (w.inventory.at(best).name == "empty") w.weaponSlot = 1;

        if (world.matchTick % fireDecisionInterval(world) == 0) {
            const WeaponDef& chosen = w.inventory.at(w.weaponSlot);
            uint8_t c = lineOfFireEnd(world, p, chosen);
            bool fire = w.weaponSlot == 1 || isEnemyCell(world, c, p) || (world.matchTick / 500) % 7 == 0 ||
                        chosen.projectile.damage < 0.4f;
            // Easier ones hold their fire for every other spell of 80 frames.
            if (world.settings.computerSkill == EasierComputers && (world.matchTick / 80) % 2 == 1) fire = false;
            setRole(world, FireKey, fire);
            // Remembered so that the frames between two looks repeat the decision.
            p.aiFireToggle = fire;
        } else {
            setRole(world, FireKey, p.aiFireToggle);
        }
        if (shielded) release(world, FireKey);
    }

    if (w.weaponSlot != 0) w.swing = 0;
    if (shielded) setRole(world, JumpKey, rand(world.level.random) % 10 != 0);
    // Has to follow the fire decision, which it overrules. The remembered decision stays, so
    // firing resumes once the team mate is out of the way.
    if (isTeamMateCell(world, far, p) || isTeamMateCell(world, near, p)) release(world, FireKey);
    swim(world, w);
    if (world.settings.gravity == 0) press(world, JumpKey);
}

void aiDecide(World& world, Player& p) {
    Worm& w = p.worm;
    // Together with the step aiFight usually takes, the timer falls by 3 a frame, so a retreat
    // from 150 lasts about 50 frames.
    if (p.aiTimer > 1) p.aiTimer -= 2;

    for (KeyRole role : {FireKey, AimUpKey, AimDownKey, MoveLeftKey, MoveRightKey, JumpKey, ShootRopeKey,
                         QuickMeleeKey, PutAwayKey})
        release(world, role);

    // The nearest opponent, height counting 1.2 times and invisibility making one far away.
    auto score = [&](int32_t j) {
        const Player& o = slotOrDefault(world, j);
        float dx = w.x - o.worm.x;
        float dy = 1.2f * w.y - 1.2f * o.worm.y;
        return 500.0f * float(o.worm.invisibleFrames) + std::sqrt(dx * dx + dy * dy);
    };
    // The first slot of another team is only a starting point for the comparison and may be dead
    // or out of play; 8 means no such slot.
    int32_t t = 8;
    for (int32_t j = 0; j < 8; ++j)
        if (slotOrDefault(world, j).team != p.team) {
            t = j;
            break;
        }
    for (int32_t j = 0; j < 8; ++j) {
        const Player& o = slotOrDefault(world, j);
        if (o.team != p.team && o.worm.inPlay && o.worm.health > 0.0f && score(j) < score(t)) t = j;
    }
    // The redraw always ends while this worm itself is in play and alive; the bound only
    // keeps a worm that is not from spinning forever.
    for (int32_t tries = 0; t > 7 || !slotOrDefault(world, t).worm.inPlay || slotOrDefault(world, t).worm.health <= 0.0f; ++tries) {
        if (tries == 1000) return;
        // Draws from all eight slots, own team and this worm included, so the result must still be
        // checked for being an opponent.
        t = rand(world.level.random) % 8;
    }

    const Player& tp = world.fight.players.at(t);
    bool opponent = tp.team != p.team;
    // An opponent this near comes before any crate. One frame of invisibility left counts as 500
    // cells, so a nearly visible worm is still fought within 50.
    if (opponent && 500.0f * float(tp.worm.invisibleFrames) + wormDistance(w, tp.worm) <= 550.0f) {
        aiFight(world, p, t);
        return;
    }
    if (aiSeekBonus(world, p)) return;
    if (opponent) aiFight(world, p, t);
}

}  // namespace zerk
