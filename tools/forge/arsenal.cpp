// The numbers of every shipped weapon. Speeds are cells per frame, times are frames (107
// a second), gravity factors scale the gravity setting so that -0.1 falls like a worm.
#include "arsenal.h"

#include <cstdio>

namespace forge {

// A fast round that bursts on whatever it meets.
static StagePlan bullet(float speed, float damage, int lifetime) {
    // Callers use this plan as a starting point and then overwrite single fields, so a change here
    // reaches pistol, needle, hailstorm, boomstick and ember wherever they do not set that field
    // themselves.
    StagePlan s;
    s.aiBias = speed;
    // The argument is the middle of a range one cell per frame wide: 10.5 gives muzzle speeds from
    // 10 to 11.
    s.minSpeed = speed - 0.5f, s.maxSpeed = speed + 0.5f;
    s.gravityFactor = -0.02f;
    // Friction is the share of speed kept each frame, so small changes add up. At 0.996 a round
    // still has about two thirds of its speed after 100 frames in air, while 0.45 leaves about 4
    // percent after four frames in liquid.
    s.airFriction = 0.996f, s.liquidFriction = 0.45f;
    s.lifetime = lifetime;
    s.damage = damage;
    s.impactMode = 1;
    s.digRadius = 2;
    s.explosionSizeMax = 8, s.explosionSizeMin = 5;
    return s;
}

// Shrapnel thrown all round by a bursting stage; it does the area damage, since a
// blast only hurts the worm it goes off inside.
static StagePlan shrapnel(int count, float damage, float slow, float fast, int lifetime) {
    // The damage is per piece, so what a burst can deal in total is count times damage: 12 sparks
    // of 3.5 make 42 for comet, against 14 for its rocket.
    StagePlan s;
    s.aiBias = 3;
    s.minSpeed = slow, s.maxSpeed = fast;
    s.gravityFactor = -0.08f;
    s.impulse = 0.02f;
    // Reach comes from speed, friction and lifetime together. A spark that starts at 4 and lives
    // 14 frames at 0.95 covers about 40 cells, not 56, so raising the lifetime widens a burst by
    // less than it seems.
    s.airFriction = 0.95f, s.liquidFriction = 0.4f;
    s.spreadDeviation = 120;  // cut off at three deviations: every direction
    s.lifetime = lifetime;
    s.damage = damage;
    s.impactMode = 1;
    s.count = count;
    s.digRadius = 3;
    s.explosionSizeMax = 9, s.explosionSizeMin = 5;
    return s;
}

// A shell that lives only to carry the next stage.
static StagePlan shell(float speed, int lifetime, float damage, int dig, int blast) {
    // The lifetime works as a fuse. With impactMode 1 the shell opens at the first contact or when
    // its frames run out, whichever comes first, so a short lifetime makes an air burst and a long
    // one, such as 300, leaves it to the impact.
    StagePlan s;
    s.aiBias = speed;
    // Here the argument is the bottom of the speed range, not its middle as in bullet(): 7 gives 7
    // to 7.5.
    s.minSpeed = speed, s.maxSpeed = speed + 0.5f;
    s.gravityFactor = -0.12f;
    s.impulse = 0.015f;
    s.airFriction = 0.995f, s.liquidFriction = 0.6f;
    s.spreadDeviation = 0.8f;
    s.lifetime = lifetime;
    s.damage = damage;
    s.impactMode = 1;
    s.digRadius = dig;
    // The smaller size is derived from the larger: a blast of 26 ranges from 20 to 26. A blast
    // below 6 makes the minimum negative, so a caller that passes one has to set both sizes again,
    // as landslide() does.
    s.explosionSizeMax = blast, s.explosionSizeMin = blast - 6;
    return s;
}

// Sets only the name and the weight; the other fields keep the defaults of WeaponPlan. That is why
// a weapon without brass or a laser sight never mentions those fields, and why a changed default
// would reach such weapons.
static WeaponPlan named(const std::string& name, int weight) {
    WeaponPlan w;
    w.name = name;
    w.weight = weight;
    return w;
}

static WeaponPlan pistol() {
    WeaponPlan w = named("pistol", 0);
    // The figure is 83333333 clips of 12. If the clip size changes, pick another multiple of it.
    w.minAmmo = w.maxAmmo = w.ammoCap = 999999996;  // whole clips, and never shown as running out
    // Rates are shots per frame, so 0.12 to 0.16 means a round every 6 to 8 frames. A full clip
    // lasts about 75 to 100 frames, after which the reload takes another 100.
    w.clipSize = 12, w.rateMin = 0.12f, w.rateMax = 0.16f, w.reloadTime = 100;
    w.casingCount = 1, w.casingSpeed = -1.1f, w.casingSpeedSpread = 0.3f, w.casingAngleSpread = 30;
    StagePlan s = bullet(10.5f, 7, 140);
    s.aiBias = 6;  // keeps the computer players' rating of the pistol below a homing weapon's
    s.impulse = 0.01f;
    s.spreadDeviation = 1.2f;
    s.digRadius = 3;
    w.stages = {s};
    w.summary = "the sidearm every worm carries: endless rounds in clips of 12";
    return w;
}

// With a clip of one, the reload alone sets the pace: one shot every 160 frames, about a second
// and a half. The same holds for the other weapons here with a clip of one.
static WeaponPlan needle() {
    WeaponPlan w = named("needle", 6);
    w.minAmmo = 12, w.maxAmmo = 18, w.ammoCap = 30, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 160, w.laserSight = 1;
    w.casingCount = 1, w.casingSpeed = -1.4f, w.casingSpeedSpread = 0.3f, w.casingAngleSpread = 20;
    StagePlan s = bullet(25.5f, 38, 90);
    // No gravity and an air friction of 1 keep the round on a straight line at full speed, so it
    // lands where the laser sight points, give or take the small spread. In 90 frames it crosses
    // about 2300 cells.
    s.gravityFactor = 0;
    s.impulse = 0.02f;
    s.airFriction = 1, s.liquidFriction = 0.35f;
    s.spreadDeviation = 0.3f;
    s.explosionSizeMax = 10, s.explosionSizeMin = 8;
    w.stages = {s};
    w.summary = "sniper rifle with a laser sight: one straight, heavy round per long reload";
    return w;
}

static WeaponPlan hailstorm() {
    WeaponPlan w = named("hailstorm", 6);
    // The ammunition figures are whole clips: a pickup holds two or three, and the cap is five.
    // Keep them multiples of the clip size when tuning.
    w.minAmmo = 240, w.maxAmmo = 360, w.ammoCap = 600, w.clipSize = 120;
    // At 0.75 to 1 shots a frame the 120 rounds are gone in 120 to 160 frames, less time than the
    // 230-frame reload that follows.
    w.rateMin = 0.75f, w.rateMax = 1, w.reloadTime = 230;
    w.casingCount = 1, w.casingSpeed = -1.5f, w.casingSpeedSpread = 0.5f, w.casingAngleSpread = 35;
    StagePlan s = bullet(14, 2.6f, 110);
    // The kick of a single round is small because it comes nearly every frame; compare it with the
    // pistol's 0.01 at a far slower rate.
    s.impulse = 0.004f;
    s.spreadDeviation = 3.5f;
    s.explosionSizeMax = 6, s.explosionSizeMin = 4;
    w.stages = {s};
    w.summary = "rotary gun: a stream of light rounds and brass, long spin-up reload";
    return w;
}

static WeaponPlan boomstick() {
    WeaponPlan w = named("boomstick", 7);
    w.minAmmo = 24, w.maxAmmo = 32, w.ammoCap = 48, w.clipSize = 8;
    w.rateMin = 0.08f, w.rateMax = 0.1f, w.reloadTime = 90;
    w.casingCount = 1, w.casingSpeed = -1.2f, w.casingSpeedSpread = 0.4f, w.casingAngleSpread = 30;
    StagePlan s = bullet(11.5f, 4.2f, 60);
    s.aiBias = 20;  // the pellets fly almost straight; a long march reads the same line
    // Replaces the narrow range from bullet() with a wider one, so that pellets of one shot string
    // out along the line instead of flying level with each other.
    s.minSpeed = 10, s.maxSpeed = 13;
    s.gravityFactor = -0.03f;
    s.impulse = 0.007f;
    s.airFriction = 0.985f, s.liquidFriction = 0.3f;
    s.spreadDeviation = 4;
    // Damage is per pellet: ten at 4.2 make 42 if every one hits. With a spread deviation of 4
    // that takes a target close by.
    s.count = 10;
    s.explosionSizeMax = 6, s.explosionSizeMin = 3;
    w.stages = {s};
    w.summary = "pump gun: ten pellets a shot, a hard kick, eight shells to a tube";
    return w;
}

static WeaponPlan torch() {
    WeaponPlan w = named("torch", 6);
    w.minAmmo = 300, w.maxAmmo = 400, w.ammoCap = 800, w.clipSize = 200;
    w.rateMin = 0.85f, w.rateMax = 1, w.reloadTime = 200;
    StagePlan s;
    s.aiBias = 5;
    // The reach follows from these speeds, the friction and the 50 frames of life: about 85 to 120
    // cells in open air. Friction of 0.96 eats most of the speed, so a longer lifetime alone adds
    // little.
    s.minSpeed = 4, s.maxSpeed = 5.5f;
    s.gravityFactor = 0.05f;  // hot gas rises
    s.impulse = 0.003f;
    s.airFriction = 0.96f, s.liquidFriction = 0;  // snuffed out by water
    s.bounce = 0.3f;                               // licks along walls instead of passing them
    s.spreadDeviation = 7;
    s.lifetime = 50;
    // Each tongue bursts on the first worm it meets: a tongue that merely touched would
    // burn again every frame it spends inside the worm.
    s.damage = 0.15f, s.burn = 2;
    // A value of -1 makes the tongue burst on worms and not on terrain, which is what lets the
    // bounce above carry it along walls.
    s.impactMode = -1;
    s.opacity = 0.7f;
    w.stages = {s};
    w.summary = "flamethrower: rising tongues of fire that set worms alight; dies in water";
    return w;
}

// The ball carries no damage of its own here; what it does on impact is place earth. The long
// lifetime of 200 frames lets it reach a wall before it runs out.
static WeaponPlan mudslinger() {
    WeaponPlan w = named("mudslinger", 5);
    w.minAmmo = 20, w.maxAmmo = 30, w.ammoCap = 60, w.clipSize = 10;
    w.rateMin = 0.1f, w.rateMax = 0.12f, w.reloadTime = 70;
    StagePlan s;
    s.aiBias = 7;
    s.minSpeed = 6, s.maxSpeed = 7.5f;
    s.gravityFactor = -0.12f;
    s.impulse = 0.01f;
    s.airFriction = 0.99f, s.liquidFriction = 0.5f;
    s.spreadDeviation = 1.5f;
    s.lifetime = 200;
    s.impactMode = 1;
    // The sign of digRadius picks the effect: positive removes earth, negative adds it, and the
    // size is the radius either way. landslide() relies on the same rule.
    s.digRadius = -9;  // a ball of fresh dirt, not a crater
    w.stages = {s};
    w.summary = "dirt thrower: lobs balls of fresh earth to wall off tunnels and build cover";
    return w;
}

static WeaponPlan ricochet() {
    WeaponPlan w = named("ricochet", 6);
    w.minAmmo = 15, w.maxAmmo = 25, w.ammoCap = 50, w.clipSize = 5;
    w.rateMin = 0.12f, w.rateMax = 0.15f, w.reloadTime = 90;
    StagePlan s;
    s.aiBias = 8;
    s.minSpeed = 7.5f, s.maxSpeed = 8.5f;
    s.gravityFactor = -0.06f;
    s.impulse = 0.02f;
    s.airFriction = 0.999f, s.liquidFriction = 0.7f;
    s.greenRockBounce = 1, s.bounce = 0.96f;  // 0.9 and above: a true rebound on landing too
    s.spreadDeviation = 2;
    // 420 frames at 107 a second are 3.9 seconds. With an air friction of 0.999 the ball still has
    // about two thirds of its speed at the end, so it stays dangerous for its whole life.
    s.lifetime = 420;
    s.damage = 15;
    s.impactMode = -1;  // bursts only on worms
    s.digRadius = 5;
    s.explosionSizeMax = 14, s.explosionSizeMin = 10;
    s.fixedOrientation = 1;
    w.stages = {s};
    w.summary = "rubber ball that rebounds off every wall for four seconds and bursts on worms";
    return w;
}

static WeaponPlan harpoon() {
    WeaponPlan w = named("harpoon", 5);
    w.minAmmo = 6, w.maxAmmo = 10, w.ammoCap = 20, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 80;
    StagePlan s;
    s.aiBias = 13;
    s.minSpeed = 12, s.maxSpeed = 13;
    s.gravityFactor = -0.06f;
    s.impulse = 0.05f;  // drags the victim along
    // Under water the bolt keeps 98.5 percent of its speed each frame, where a round from bullet()
    // keeps 45. After ten frames that is about 86 percent against next to nothing.
    s.airFriction = 0.997f, s.liquidFriction = 0.985f;
    s.spreadDeviation = 0.8f;
    s.lifetime = 200;
    s.damage = 24;
    s.impactMode = 1;
    s.digRadius = 3;
    s.explosionSizeMax = 10, s.explosionSizeMin = 8;
    s.surfaceRefraction = 1;  // bends at water surfaces and keeps going under water
    w.stages = {s};
    w.summary = "spear gun: heavy bolt that bends into water and hunts on below the surface";
    return w;
}

static WeaponPlan starblade() {
    WeaponPlan w = named("starblade", 6);
    w.minAmmo = 24, w.maxAmmo = 36, w.ammoCap = 60, w.clipSize = 4;
    w.rateMin = 0.14f, w.rateMax = 0.18f, w.reloadTime = 50;
    StagePlan s;
    s.aiBias = 9;
    s.minSpeed = 8.5f, s.maxSpeed = 9.5f;
    s.gravityFactor = -0.05f;
    s.impulse = 0.01f;
    s.airFriction = 0.995f, s.liquidFriction = 0.6f;
    s.greenRockBounce = 0.75f;  // glances off green rock
    s.spreadDeviation = 3.5f;
    s.lifetime = 160;
    s.damage = 9;
    // Damage counts per star, so a throw that lands both deals 18. One throw still counts as one
    // shot of the clip of four.
    s.count = 2;
    s.digRadius = 2;
    s.explosionSizeMax = 8, s.explosionSizeMin = 5;
    s.fixedOrientation = 1;
    w.stages = {s};
    w.summary = "throwing stars, two at a time, that glance off green rock";
    return w;
}

static WeaponPlan wraith() {
    WeaponPlan w = named("wraith", 4);
    w.minAmmo = 9, w.maxAmmo = 12, w.ammoCap = 21, w.clipSize = 3;
    w.rateMin = w.rateMax = 0.1f, w.reloadTime = 90;
    StagePlan s;
    s.aiBias = 8;  // it flies straight: any march speed traces the same line
    // Slow but steady: without gravity or friction, in air or liquid, the bolt covers 700 to 800
    // cells in its 200 frames. Since it ignores terrain, the lifetime is what limits its range.
    s.minSpeed = 3.5f, s.maxSpeed = 4;
    s.gravityFactor = 0;
    s.impulse = 0.02f;
    s.airFriction = 1, s.liquidFriction = 1;
    s.spreadDeviation = 0.5f;
    s.lifetime = 200;
    s.damage = 18;
    s.impactMode = -1;  // with no bounce it drifts through earth and rock alike
    s.explosionSizeMax = 16, s.explosionSizeMin = 12;
    s.opacity = 0.45f;
    w.stages = {s};
    w.summary = "ghost bolt: drifts straight through earth and rock and bursts only in worms";
    return w;
}

static WeaponPlan longbow() {
    WeaponPlan w = named("longbow", 6);
    w.minAmmo = 12, w.maxAmmo = 18, w.ammoCap = 30, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 60;
    // The draw adds 0.055 a frame to the starting speed, so a bow held for 107 frames looses at
    // about 9 instead of 3. An arrow let go at once drops close by.
    w.chargeSpeed = 0.055f;  // hold to draw: a second adds almost 6
    StagePlan s;
    s.aiBias = 6;
    s.minSpeed = 3, s.maxSpeed = 3.2f;
    s.gravityFactor = -0.1f;
    s.impulse = 0.02f;
    s.airFriction = 0.998f, s.liquidFriction = 0.5f;
    s.spreadDeviation = 0.3f;
    s.lifetime = 250;
    s.damage = 24;
    s.digRadius = 2;
    s.explosionSizeMax = 8, s.explosionSizeMin = 6;
    w.stages = {s};
    w.summary = "bow: hold Fire to draw, let go to loose; the longer the draw, the flatter the arc";
    return w;
}

static WeaponPlan ember() {
    WeaponPlan w = named("ember", 5);
    w.minAmmo = 20, w.maxAmmo = 30, w.ammoCap = 60, w.clipSize = 5;
    w.rateMin = 0.12f, w.rateMax = 0.15f, w.reloadTime = 100, w.laserSight = 1;
    w.casingCount = 1, w.casingSpeed = -1, w.casingSpeedSpread = 0.3f, w.casingAngleSpread = 30;
    // The direct hit is kept at 4 because the burn of 30 set below is meant to do the work.
    StagePlan s = bullet(11.5f, 4, 120);
    s.gravityFactor = -0.03f;
    s.impulse = 0.005f;
    s.liquidFriction = 0;  // quenched in water
    s.spreadDeviation = 1;
    s.burn = 30;
    w.stages = {s};
    w.summary = "incendiary dart gun with a laser sight: small hits that leave worms burning";
    return w;
}

static WeaponPlan balloon() {
    WeaponPlan w = named("balloon", 4);
    w.minAmmo = 6, w.maxAmmo = 10, w.ammoCap = 16, w.clipSize = 2;
    // At 0.05 shots a frame the two balloons of a clip leave 20 frames apart.
    w.rateMin = w.rateMax = 0.05f, w.reloadTime = 120;
    StagePlan s;
    s.aiBias = 3;
    s.minSpeed = 2.5f, s.maxSpeed = 3;
    s.gravityFactor = 0.03f;  // positive: floats upwards
    s.impulse = 0.05f;
    s.airFriction = 0.985f, s.liquidFriction = 0.9f;
    s.spreadDeviation = 2;
    s.lifetime = 500;
    s.damage = 16;
    s.digRadius = 16;
    s.explosionSizeMax = 30, s.explosionSizeMin = 24;
    s.opacity = 0.9f;
    s.fixedOrientation = 1;  // a balloon stays upright
    w.stages = {s};
    w.summary = "balloon bomb that floats up into ceilings and overhangs and blows them open";
    return w;
}

static WeaponPlan comet() {
    WeaponPlan w = named("comet", 7);
    w.minAmmo = 6, w.maxAmmo = 10, w.ammoCap = 16, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 110;
    StagePlan rocket;
    rocket.aiBias = 8;
    rocket.minSpeed = rocket.maxSpeed = 2.5f;
    // The top speed is where friction takes away what the engine adds: 0.35 / (1 - 0.985) is about
    // 23. The 250 frames of life are enough to get very near it. Changing either number moves the
    // top speed, friction most sharply.
    rocket.acceleration = 0.35f;  // about 23 at full burn
    rocket.gravityFactor = -0.01f;
    rocket.impulse = 0.01f;
    rocket.airFriction = 0.985f, rocket.liquidFriction = 0;  // fizzles out in water
    rocket.spreadDeviation = 1;
    rocket.lifetime = 250;
    rocket.damage = 14;
    rocket.digRadius = 13;
    rocket.explosionSizeMax = 32, rocket.explosionSizeMin = 26;
    StagePlan sparks = shrapnel(12, 3.5f, 1.5f, 4, 14);
    sparks.burn = 3;
    // Order matters: the first plan is what leaves the weapon, and each later one is released when
    // the stage before it bursts.
    w.stages = {rocket, sparks};
    w.summary = "rocket: leaves slowly, burns up to a fearsome speed, bursts into sparks";
    return w;
}

static WeaponPlan seeker() {
    WeaponPlan w = named("seeker", 4);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 150;
    StagePlan missile;
    missile.aiBias = 4;
    missile.minSpeed = 2, missile.maxSpeed = 2.5f;
    // Speed levels off near 0.12 / (1 - 0.97) = 4, less than half of what a pistol round starts
    // with, so the missile can be outrun by most other shots but has 420 frames to find its
    // target.
    missile.acceleration = 0.12f;
    missile.gravityFactor = 0;
    missile.impulse = 0.01f;
    missile.airFriction = 0.97f, missile.liquidFriction = 0.6f;
    missile.spreadDeviation = 2;
    missile.turnRate = 3.5f;  // steers for the nearest enemy
    missile.lifetime = 420;
    missile.damage = 18;
    missile.digRadius = 10;
    missile.explosionSizeMax = 26, missile.explosionSizeMin = 20;
    w.stages = {missile, shrapnel(8, 3, 1.5f, 3.5f, 12)};
    w.summary = "homing missile: slow, patient, turns after the nearest enemy";
    return w;
}

static WeaponPlan wasp() {
    WeaponPlan w = named("wasp", 4);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 12, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 160;
    // The fuse is 40 frames, a little over a third of a second, so the pod opens in flight unless
    // it hits something sooner.
    StagePlan pod = shell(6, 40, 6, 5, 16);
    pod.gravityFactor = -0.08f;
    StagePlan swarm;
    swarm.aiBias = 3;
    swarm.minSpeed = 1.5f, swarm.maxSpeed = 2.5f;
    // Here engine and friction balance at 0.08 / (1 - 0.96) = 2, the middle of the starting range,
    // so the wasps keep roughly the speed they hatch with.
    swarm.acceleration = 0.08f;
    swarm.gravityFactor = 0;
    swarm.airFriction = 0.96f, swarm.liquidFriction = 0;  // they drown
    swarm.spreadDeviation = 90;
    swarm.randomReverse = 1;
    swarm.turnRate = 6;
    swarm.lifetime = 300;
    swarm.damage = 6;
    swarm.count = 6;
    swarm.digRadius = 4;
    swarm.explosionSizeMax = 10, swarm.explosionSizeMin = 8;
    w.stages = {pod, swarm};
    w.summary = "hive pod that breaks open in flight and lets out six homing wasps";
    return w;
}

static WeaponPlan pineapple() {
    WeaponPlan w = named("pineapple", 8);
    w.minAmmo = 6, w.maxAmmo = 10, w.ammoCap = 16, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 50;
    // A second of holding adds about 3.7 to the 2.5 of a quick toss.
    w.chargeSpeed = 0.035f;  // hold to throw further
    StagePlan grenade;
    grenade.aiBias = 4;
    grenade.minSpeed = grenade.maxSpeed = 2.5f;
    grenade.gravityFactor = -0.15f;
    grenade.impulse = 0.01f;
    grenade.airFriction = 0.97f, grenade.liquidFriction = 0.8f;  // a thrown grenade soon rolls to a stop
    grenade.greenRockBounce = 0.7f, grenade.bounce = 0.55f;  // below 0.9: it settles and rolls
    grenade.lifetime = 150;
    grenade.damage = 4;
    grenade.impactMode = 0;  // the fuse decides, not the ground
    grenade.explosionSizeMax = 34, grenade.explosionSizeMin = 28;
    // The grenade itself does only 4; the fragments carry the harm, up to 24 times 4.5, or 108.
    // They live 12 frames, so it falls off to nothing a short way out.
    StagePlan fragments = shrapnel(24, 4.5f, 3, 6, 12);
    // Cut off at three deviations, 60 reaches 180 degrees to either side. The pieces crowd towards
    // the heading, and the reversal on the next line evens this out front and back.
    fragments.spreadDeviation = 60;
    fragments.randomReverse = 1;  // half fly back: a full ring
    fragments.gravityFactor = -0.1f;
    fragments.airFriction = 0.94f;
    w.stages = {grenade, fragments};
    w.summary = "fragmentation grenade: hold to throw further; rolls, then bursts into 24 fragments";
    return w;
}

static WeaponPlan hydra() {
    WeaponPlan w = named("hydra", 5);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 120;
    // The 300-frame fuse is longer than most flights, so in practice the head opens on impact.
    StagePlan head = shell(7, 300, 10, 8, 26);
    StagePlan bomblet;
    bomblet.aiBias = 3;
    bomblet.minSpeed = 2, bomblet.maxSpeed = 3.5f;
    bomblet.gravityFactor = -0.12f;
    bomblet.impulse = 0.01f;
    bomblet.airFriction = 0.99f, bomblet.liquidFriction = 0.6f;
    bomblet.greenRockBounce = 0.5f, bomblet.bounce = 0.45f;
    bomblet.spreadDeviation = 35;
    bomblet.randomReverse = 1;
    bomblet.lifetime = 55;
    bomblet.damage = 3;
    bomblet.impactMode = 0;
    bomblet.count = 6;
    bomblet.explosionSizeMax = 18, bomblet.explosionSizeMin = 14;
    // Counts multiply from stage to stage: one head, six bomblets, then five sparks from each, 30
    // in all. Raising either count multiplies the number of objects in play.
    StagePlan sparks = shrapnel(5, 3.5f, 2, 4, 12);
    sparks.digRadius = 4;
    w.stages = {head, bomblet, sparks};
    w.summary = "cluster shell: six bouncing bomblets, each bursting into sparks (three stages)";
    return w;
}

static WeaponPlan flare() {
    WeaponPlan w = named("flare", 4);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 130;
    // After 70 frames, about two thirds of a second, the star opens wherever it has climbed to;
    // hitting something opens it earlier.
    StagePlan star = shell(5, 70, 8, 6, 28);
    star.minSpeed = 5, star.maxSpeed = 5.5f;
    star.gravityFactor = 0.02f;  // climbs as it flies
    star.airFriction = 0.99f, star.liquidFriction = 0;
    star.burn = 20;
    StagePlan embers;
    embers.aiBias = 3;
    embers.minSpeed = 0.8f, embers.maxSpeed = 2.5f;
    embers.gravityFactor = -0.04f;  // drifts down slowly
    embers.airFriction = 0.97f, embers.liquidFriction = 0;
    embers.spreadDeviation = 120;
    // Nearly two seconds of slow falling. The embers do 1 point on impact, and the harm lies in
    // the burn of 28 each.
    embers.lifetime = 200;
    embers.damage = 1, embers.burn = 28;
    embers.count = 24;
    embers.explosionSizeMax = 4, embers.explosionSizeMin = 2;
    embers.opacity = 0.85f;
    embers.fixedOrientation = 1;
    w.stages = {star, embers};
    w.summary = "star shell: climbs, bursts overhead and rains down 24 burning embers";
    return w;
}

static WeaponPlan napalm() {
    WeaponPlan w = named("napalm", 4);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 140;
    StagePlan canister = shell(6, 300, 6, 6, 22);
    canister.liquidFriction = 0;
    canister.burn = 30;
    StagePlan fire;
    fire.aiBias = 3;
    fire.minSpeed = 0.5f, fire.maxSpeed = 2.5f;
    fire.gravityFactor = -0.1f;
    fire.impulse = 0.002f;
    fire.airFriction = 0.97f, fire.liquidFriction = 0;
    fire.bounce = 0.15f;  // clings to the ground where it lands
    fire.spreadDeviation = 50;
    fire.randomReverse = 1;
    fire.lifetime = 240;
    // These look tiny because they add up: 20 frames inside one flame cost 10 points of damage and
    // 3 of burn. The numbers of torch() are for one burst per tongue and would be far too strong
    // here.
    fire.damage = 0.5f, fire.burn = 0.15f;  // every frame a flame spends inside a worm
    fire.impactMode = 0;
    fire.count = 18;
    fire.opacity = 0.8f;
    w.stages = {canister, fire};
    w.summary = "fire canister: splashes 18 clinging flames that burn whoever walks through";
    return w;
}

static WeaponPlan burrow() {
    WeaponPlan w = named("burrow", 4);
    w.minAmmo = 5, w.maxAmmo = 8, w.ammoCap = 12, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 90;
    // Each bit bursts where it meets earth and hands on to the next: a tunnel of craters.
    StagePlan bit;
    bit.aiBias = 4;
    bit.minSpeed = bit.maxSpeed = 3.5f;
    bit.gravityFactor = 0;
    bit.airFriction = 1, bit.liquidFriction = 0.8f;
    bit.lifetime = 120;
    bit.damage = 9;
    bit.digRadius = 8;
    bit.explosionSizeMax = 12, bit.explosionSizeMin = 8;
    // push_back stores a copy, so the same variable can be altered for the next stage. Whatever is
    // not set again carries over, which makes the order of these lines part of the result.
    w.stages.push_back(bit);
    bit.minSpeed = bit.maxSpeed = 3;
    bit.spreadDeviation = 4;
    bit.lifetime = 30;
    // Four equal bits follow the first, and the stronger one pushed after the loop makes six.
    for (int k = 0; k < 4; ++k) w.stages.push_back(bit);
    bit.damage = 12;
    bit.digRadius = 12;
    bit.explosionSizeMax = 22, bit.explosionSizeMin = 18;
    w.stages.push_back(bit);
    w.summary = "drill: bores a tunnel six craters long through earth (six stages)";
    return w;
}

static WeaponPlan limpet() {
    WeaponPlan w = named("limpet", 4);
    w.minAmmo = 3, w.maxAmmo = 5, w.ammoCap = 8, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 60;
    StagePlan mine;
    mine.aiBias = 3;
    mine.minSpeed = 2.5f, mine.maxSpeed = 3;
    mine.gravityFactor = -0.15f;
    mine.airFriction = 0.97f, mine.liquidFriction = 0.5f;
    mine.greenRockBounce = 0.4f, mine.bounce = 0.25f;  // the first bounce arms it
    // 3200 frames are 29.9 seconds.
    mine.lifetime = 3200;
    mine.damage = 10;
    mine.impactMode = -1;  // lies in wait for a worm
    mine.digRadius = 6;
    mine.explosionSizeMax = 24, mine.explosionSizeMin = 20;
    mine.fixedOrientation = 1;
    StagePlan fragments = shrapnel(16, 4, 3, 6, 12);
    fragments.spreadDeviation = 45;
    fragments.randomReverse = 1;
    w.stages = {mine, fragments};
    w.summary = "mine: lies where it lands for half a minute and bursts under the first worm";
    return w;
}

static WeaponPlan landslide() {
    WeaponPlan w = named("landslide", 4);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 80;
    StagePlan sack = shell(6, 300, 2, -4, 0);
    // shell() was given a blast of 0 and so derived a minimum of -6; both sizes are set to 0 here
    // to leave no blast at all.
    sack.explosionSizeMax = sack.explosionSizeMin = 0;
    StagePlan clods;
    clods.aiBias = 3;
    clods.minSpeed = 2, clods.maxSpeed = 4.5f;
    clods.gravityFactor = -0.12f;
    clods.airFriction = 0.99f, clods.liquidFriction = 0.7f;
    clods.spreadDeviation = 40;
    clods.randomReverse = 1;
    clods.lifetime = 120;
    clods.count = 12;
    clods.digRadius = -6;
    w.stages = {sack, clods};
    w.summary = "earth sack: bursts into twelve clods that heap up fresh dirt where they fall";
    return w;
}

static WeaponPlan popcorn() {
    WeaponPlan w = named("popcorn", 5);
    w.minAmmo = 4, w.maxAmmo = 6, w.ammoCap = 10, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 100;
    StagePlan kernel;
    kernel.aiBias = 6;
    kernel.minSpeed = 6, kernel.maxSpeed = 6.5f;
    kernel.gravityFactor = -0.12f;
    kernel.impulse = 0.01f;
    kernel.airFriction = 0.995f, kernel.liquidFriction = 0.6f;
    kernel.greenRockBounce = 0.9f, kernel.bounce = 0.92f;  // springy: rebounds fully
    kernel.lifetime = 90;
    kernel.damage = 3;
    kernel.impactMode = 0;
    kernel.explosionSizeMax = 14, kernel.explosionSizeMin = 10;
    // As in burrow(), each push_back copies the kernel as it stands, and later stages inherit all
    // that is not changed in between, such as the bounce and the gravity.
    w.stages.push_back(kernel);
    kernel.minSpeed = 2.5f, kernel.maxSpeed = 4;
    kernel.spreadDeviation = 30;
    kernel.randomReverse = 1;
    // Each piece releases two of the next stage, and the count is kept for the stages that follow:
    // 1, 2, 4, 8.
    kernel.count = 2;
    kernel.lifetime = 60;
    kernel.explosionSizeMax = 12, kernel.explosionSizeMin = 9;
    w.stages.push_back(kernel);
    kernel.lifetime = 45;
    w.stages.push_back(kernel);
    kernel.lifetime = 30;
    kernel.damage = 7;
    // The last pieces burst on contact instead of waiting for the fuse, and only they are given a
    // crater and the higher damage of 7.
    kernel.impactMode = 1;
    kernel.digRadius = 6;
    w.stages.push_back(kernel);
    w.summary = "bouncing kernel that pops in two, four, then eight pieces (four stages)";
    return w;
}

static WeaponPlan nova() {
    WeaponPlan w = named("nova", 3);
    w.minAmmo = 3, w.maxAmmo = 5, w.ammoCap = 8, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 160;
    StagePlan orb;
    orb.aiBias = 3;
    // At 2.2 cells a frame for 110 frames the orb travels about 240 cells before it flares, if
    // nothing stops it.
    orb.minSpeed = orb.maxSpeed = 2.2f;
    orb.gravityFactor = 0;
    orb.airFriction = 1, orb.liquidFriction = 0.9f;
    orb.greenRockBounce = 1;
    orb.lifetime = 110;
    orb.damage = 10;
    orb.digRadius = 10;
    orb.explosionSizeMax = 40, orb.explosionSizeMin = 34;
    orb.opacity = 0.65f;
    // The rays replace the falling, slowing flight of shrapnel() with a straight one: 9 to 11
    // cells a frame for 9 frames reach 81 to 99 cells out.
    StagePlan rays = shrapnel(36, 3.5f, 9, 11, 9);
    rays.aiBias = 10;
    rays.gravityFactor = 0;
    rays.airFriction = 1, rays.liquidFriction = 0.5f;
    rays.randomReverse = 1;
    rays.digRadius = 2;
    rays.explosionSizeMax = 6, rays.explosionSizeMin = 4;
    rays.opacity = 0.8f;
    w.stages = {orb, rays};
    w.summary = "slow weightless orb that flares into 36 rays all round";
    return w;
}

static WeaponPlan cloudburst() {
    WeaponPlan w = named("cloudburst", 4);
    w.minAmmo = 3, w.maxAmmo = 5, w.ammoCap = 8, w.clipSize = 1;
    w.rateMin = w.rateMax = 1, w.reloadTime = 140;
    // A fuse of 55 frames, about half a second, sets how far out the shell opens.
    StagePlan cloud = shell(7, 55, 8, 6, 24);
    cloud.gravityFactor = -0.1f;
    StagePlan drops;
    drops.aiBias = 3;
    drops.minSpeed = 0.5f, drops.maxSpeed = 1.5f;
    // Twice the gravity of a worm and a low starting speed turn the burst into a fall; the wide
    // spread of 25 mostly decides where along the ground the bombs land.
    drops.gravityFactor = -0.2f;
    drops.airFriction = 0.995f, drops.liquidFriction = 0.6f;
    drops.spreadDeviation = 25;
    drops.randomReverse = 1;
    drops.lifetime = 250;
    drops.damage = 9;
    drops.count = 9;
    drops.digRadius = 9;
    drops.explosionSizeMax = 18, drops.explosionSizeMin = 14;
    w.stages = {cloud, drops};
    w.summary = "air-burst shell: opens in flight and drops nine bombs on what lies below";
    return w;
}

// The exhaust leaves backwards (negative speed), so its recoil pushes the wearer along
// the aim: two puffs a frame of 3 x 0.0175 make 0.105, more than the 0.075 a frame that
// default gravity takes away. The puffs are never armed, so they pass through the wearer.
static WeaponPlan jetPack() {
    WeaponPlan w = named("jet_pack", 5);
    w.minAmmo = 320, w.maxAmmo = 400, w.ammoCap = 640, w.clipSize = 80;
    w.rateMin = w.rateMax = 1, w.reloadTime = 100;
    StagePlan exhaust;
    exhaust.aiBias = 3;
    exhaust.minSpeed = -3.4f, exhaust.maxSpeed = -2.6f;
    exhaust.gravityFactor = 0.05f;
    // Recoil is count times speed times impulse, so these three must be tuned together. Even with
    // both puffs at the slowest 2.6 the push is 0.091 a frame, still more than default gravity
    // takes; on average 0.03 is left for climbing.
    exhaust.impulse = 0.0175f;
    exhaust.airFriction = 0.86f, exhaust.liquidFriction = 0;
    exhaust.spreadDeviation = 5;
    exhaust.lifetime = 12;
    exhaust.burn = 0.3f;
    exhaust.impactMode = -1;  // a puff spends itself on the first worm behind the wearer
    exhaust.count = 2;
    exhaust.opacity = 0.7f;
    w.stages = {exhaust};
    w.summary = "jet pack: hold Fire to fly where you aim; bursts of 0.75 seconds, a second to refuel";
    return w;
}

// A bonus has no stages, and its ammunition range holds the amount it grants instead of rounds.
// The unit depends on the bonus: points for health, frames for the other two, where 1070 is ten
// seconds.
static WeaponPlan bonus(const char* name, int weight, int low, int high, const char* summary) {
    WeaponPlan w = named(name, weight);
    w.minAmmo = low, w.maxAmmo = high, w.ammoCap = high;
    w.summary = summary;
    return w;
}

// Builds the whole list anew on each call and returns it by value, so a caller may alter its copy
// freely. A new weapon needs its function listed here to be shipped, and the order here is the
// order weaponListText() writes.
std::vector<WeaponPlan> arsenal() {
    return {
        pistol(),   needle(),     hailstorm(), boomstick(), torch(),   mudslinger(), ricochet(),
        harpoon(),  starblade(),  wraith(),    longbow(),   ember(),   balloon(),    comet(),
        seeker(),   wasp(),       pineapple(), hydra(),     flare(),   napalm(),     burrow(),
        limpet(),   landslide(),  popcorn(),   nova(),      cloudburst(), jetPack(),
        bonus("health", 12, 25, 75, "health crate: heals 25 to 75 points"),
        bonus("invisibility", 4, 1070, 1710, "hidden from the other view for 10 to 16 seconds"),
        bonus("invincibility", 3, 640, 1070, "no damage for 6 to 10 seconds"),
    };
}

// Six significant digits turn the stored float back into the figure typed above, 0.996 rather than
// 0.995999992. Whole numbers go through to_string instead: this format would write the pistol's
// 999999996 as 1e+09.
static std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", double(v));
    return text;
}

// Every value ends with a line break, the last one included.
static std::string lines(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& v : values) out += v + "\n";
    return out;
}

// The values have no labels, so position alone gives them meaning: 13 lines in exactly this order.
// Inserting, dropping or swapping one shifts the meaning of those after it.
std::string weaponFileText(const WeaponPlan& w) {
    using std::to_string;
    return lines({to_string(w.minAmmo), to_string(w.maxAmmo), to_string(w.ammoCap), to_string(w.clipSize),
                  number(w.rateMin), number(w.rateMax), to_string(w.reloadTime), to_string(w.laserSight),
                  number(w.chargeSpeed), to_string(w.casingCount), number(w.casingSpeed),
                  number(w.casingSpeedSpread), number(w.casingAngleSpread)});
}

std::string stageFileText(const StagePlan& s, bool hasNext) {
    using std::to_string;
    return lines({number(s.aiBias), number(s.reserved2), number(s.minSpeed), number(s.maxSpeed),
                  number(s.acceleration), number(s.gravityFactor), number(s.impulse), number(s.airFriction),
                  number(s.liquidFriction), number(s.reserved10), number(s.greenRockBounce), number(s.bounce),
                  to_string(s.reserved13), number(s.spreadMean), number(s.spreadDeviation),
                  to_string(s.randomReverse), number(s.turnRate), to_string(s.lifetime), number(s.damage),
                  number(s.burn), to_string(s.impactMode), to_string(s.count), to_string(s.digRadius),
                  to_string(s.explosionSizeMax), to_string(s.explosionSizeMin), number(s.opacity),
                  to_string(s.fixedOrientation), number(s.surfaceRefraction), hasNext ? "1" : "0"});
}

// Writes one line per weapon, such as "needle 6". A space parts name from weight, so names must
// hold none, hence jet_pack.
std::string weaponListText(const std::vector<WeaponPlan>& weapons) {
    std::string out;
    // The pistol is left out by its name, not by its weight of 0, so renaming it in pistol() alone
    // would put it on the list.
    for (const WeaponPlan& w : weapons)
        if (w.name != "pistol") out += w.name + " " + std::to_string(w.weight) + "\n";
    return out;
}

}  // namespace forge
