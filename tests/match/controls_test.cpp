/*
 * Checks what a player's keys do to its worm, frame by frame. Most tests place a worm, press keys
 * bound to player 0, run playerFrame through frame() and compare speed, aim, weapon slot,
 * ammunition or health; one calls fireWeapon directly. Level, players, crates and key states are
 * shared, so tests with a table of cases call SetUp before each case. Digging and swinging act
 * once per press, and a key has to be seen up for a frame before it counts again, which makes the
 * order of press and frame calls matter.
 */
#include <cmath>

#include "match/worm_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

class Controls : public WormWorld {
protected:
    void SetUp() override {
        WormWorld::SetUp();
        // Position in this list is the role's number, and the codes must differ so that one press
        // means one role. The weapon change test asks for 'W' directly as the Aim Up key, so
        // moving it breaks that test.
        const uint8_t bindings[10] = {'W', 'S', 'A', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
        for (int32_t i = 0; i < 10; ++i) boundFight.players.at(0).keys[i] = bindings[i];
        boundFight.players.at(0).aimSpeed = 3;
        // A worm placed at y 100 stands on this dirt. The tests use 150 and 200 for one in the air
        // or afloat.
        fill(300, 0, 700, 99, Dirt);
    }
    // Changes the key state and nothing else. The worm reacts at the next frame().
    static void press(KeyRole role, bool down = true) { setKey(boundFight.players.at(0).keys[role], down); }
    static void frame() { playerFrame(programWorld, boundFight.players.at(0)); }
    // Renames the slots from 0 upwards after marking all of them empty. Ammunition and other
    // fields keep their values, so a test that needs them sets them itself. The list must not be
    // longer than inventorySlots.
    static void nameSlots(Worm& w, std::initializer_list<const char*> names) {
        for (int32_t i = 0; i < inventorySlots; ++i) w.inventory.at(i).name = "empty";
        int32_t i = 0;
        for (const char* n : names) w.inventory.at(i++).name = n;
    }
};

TEST_F(Controls, JumpDependsOnGroundWaterAndSpeed) {
    struct Case { uint8_t around; float y, velX, velY, aim, jumpX, jumpY; };
    // jumpX and jumpY are the change in speed, not the speed afterwards. Moving sideways at 1 adds
    // 0.4 x 76 x 0.01 = 0.304 to the standing jump of 3.2, which makes 3.504.
    const Case cases[] = {
        {Dirt, 100.0f, 0.0f, 0.01875f, 0.0f, 0.0f, 3.2f},
        {Dirt, 100.0f, 1.0f, 0.01875f, 0.0f, 0.0f, 1.0f * 0.4f * 76.0f * 0.01f + 3.2f},
        {Dirt, 100.0f, 0.0f, 2.5f, 0.0f, 0.0f, 0.0f},     // already rising fast
        {Empty, 150.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},    // in the air
        {Water, 150.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.11f},  // swims along the aim
        {Water, 150.0f, 0.0f, 0.0f, 0.0f, 0.11f, 0.0f},
        {Water, 100.0f, 0.0f, 0.0f, 0.0f, 0.11f, 0.13f},  // on the bottom: a kick upwards too
    };
    for (const Case& c : cases) {
        SetUp();
        // Water goes in above the dirt, so a worm at y 150 swims free while one at y 100 touches
        // the bottom.
        if (c.around == Water) fill(300, 100, 700, 300, Water);
        Worm& w = placeWorm(0, 500.0f, c.y);
        w.velX = c.velX;
        w.velY = c.velY;
        w.aimAngle = c.aim;
        press(JumpKey);
        frame();
        EXPECT_NEAR(w.velX - c.velX, c.jumpX, 1e-6f) << int(c.around) << " " << c.velX << " " << c.aim;
        EXPECT_EQ(w.velY, c.velY + c.jumpY) << int(c.around) << " " << c.velX << " " << c.aim;
    }
}

TEST_F(Controls, WalkingPushesHarderOnTheGround) {
    struct Case { KeyRole key; float airborneY; float velX; int32_t facing; };
    // airborneY is the starting height in every case, and 100 is on the ground. There the push is
    // 0.085 + 0.0175 = 0.1025; in the air just the 0.0175 is left.
    const Case cases[] = {
        {MoveRightKey, 100.0f, 0.085f + 0.0175f, 1},
        {MoveLeftKey, 100.0f, -0.085f - 0.0175f, -1},
        {MoveRightKey, 200.0f, 0.0175f, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Worm& w = placeWorm(0, 500.0f, c.airborneY);
        // The worm starts by looking the wrong way, so the check on facing sees a real turn.
        w.facing = -c.facing;
        press(c.key);
        frame();
        EXPECT_FLOAT_EQ(w.velX, c.velX);
        EXPECT_EQ(w.facing, c.facing);
    }
}

TEST_F(Controls, DigsOncePerPressOfBothMoveKeys) {
    Worm& w = placeWorm(0, 500.0f, 100.0f);
    auto wall = [] { fill(520, 100, 560, 140, Dirt); };
    wall();
    press(MoveLeftKey);
    press(MoveRightKey);
    frame();
    EXPECT_EQ(cellAt(boundLevel, 525, 109), Empty);  // 16 around (518, 109), in front of the worm
    // 535 is 17 from the middle of the hole at 518, just out of its reach of 16, while 525 is 7
    // away and well inside.
    EXPECT_EQ(cellAt(boundLevel, 535, 109), Dirt);
    EXPECT_EQ(w.velX, 0.0f);
    // The wall is built again so that a second dig would leave a visible hole.
    wall();
    frame();
    frame();
    EXPECT_EQ(cellAt(boundLevel, 525, 109), Dirt);  // still the same press
    // Letting go of one of the two keys for a frame is enough to make the next pair count as a new
    // press.
    press(MoveLeftKey, false);
    frame();
    press(MoveLeftKey);
    frame();
    EXPECT_EQ(cellAt(boundLevel, 525, 109), Empty);
}

// With both Aim keys down there is no direction to search in, so a search that ran until it met a
// filled slot would never end when it started on an empty one. The second case covers that.
TEST_F(Controls, ChangeSkipsEmptySlotsAndNeverHangs) {
    // Slots: 0 melee, 1 pistol, 2 empty, 3 bazooka, everything above empty.
    struct Case { int32_t from; bool up, down; int32_t to; };
    const Case cases[] = {
        {2, false, false, 3},  // standing on an empty slot moves up by itself
        {2, true, true, 2},    // both Aim keys: no way to go, the selection stays
        {3, false, true, 1},   // down over the empty slot
        {0, false, true, 3},   // down from the bottom wraps round over the empties
        {3, true, false, 0},   // up from the top wraps to melee
        {1, true, true, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        nameSlots(w, {"melee", "pistol", "empty", "bazooka"});
        w.weaponSlot = c.from;
        press(ChangeKey);
        press(AimUpKey, c.up);
        press(AimDownKey, c.down);
        frame();
        EXPECT_EQ(w.weaponSlot, c.to) << c.from << " " << c.up << c.down;
        // The Aim Up press made for an empty slot does not outlive the frame.
        EXPECT_EQ(isKeyDown('W'), c.up);
        // One step per press.
        frame();
        EXPECT_EQ(w.weaponSlot, c.to) << c.from << " " << c.up << c.down;
    }
}

TEST_F(Controls, ThrowsOnlyCarriedWeaponsWithAmmunition) {
    struct Case { int32_t slot; const char* name; int32_t ammo; bool thrown; const char* left; int32_t slotAfter; };
    // After a throw from slot 3 the selection climbs past the empty slot 4 to the laser in slot 5.
    const Case cases[] = {
        {1, "pistol", 5, false, "pistol", 1},      // the pistol cannot be thrown
        {3, "bazooka", 4, true, "empty", 5},
        {3, "bazooka", 0, false, "empty", 5},      // thrown away, but no crate comes of it
    };
    for (const Case& c : cases) {
        SetUp();
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        nameSlots(w, {"melee", "pistol", "empty", "bazooka", "empty", "laser"});
        w.inventory.at(c.slot).name = c.name;
        w.inventory.at(c.slot).ammo = c.ammo;
        w.weaponSlot = c.slot;
        Player& p = boundFight.players.at(0);
        press(ChangeKey);
        press(FireKey);
        for (int32_t i = 0; i < 20; ++i) frame();
        // Holding Change and Fire builds up a throw in slots above 1; with the pistol the charge
        // has to stay at or below 0.5.
        EXPECT_EQ(p.throwCharge > 0.5f, c.slot > 1);
        float charge = p.throwCharge;
        // The expected crate is worked out while the keys are still held. The release frame below
        // sets the charge back to 0 and empties the slot, so afterwards there would be nothing to
        // compute it from.
        WeaponDef crate = thrownCrate(p, w.inventory.at(c.slot));
        press(ChangeKey, false);
        press(FireKey, false);
        int32_t cratesBefore = bonusCount;
        frame();
        EXPECT_EQ(w.inventory.at(c.slot).name, c.left);
        EXPECT_EQ(w.weaponSlot, c.slotAfter);
        // For the pistol this compares the charge with its value before the release, so it has to
        // be left as it was.
        EXPECT_EQ(p.throwCharge, c.slot > 1 ? 0.0f : charge);
        EXPECT_EQ(bonusCount - cratesBefore, c.thrown ? 1 : 0);
        if (c.thrown) {
            ASSERT_NE(bonusCrates, nullptr);
            EXPECT_EQ(bonusCrates->name, "bazooka");
            EXPECT_EQ(bonusCrates->crateLife, 10030);
        }
        if (c.thrown) {
            EXPECT_EQ(crate.name, "bazooka");
            EXPECT_EQ(crate.ammo, 4);
            // 509 and 109 are the worm's corner plus 9, the middle of its body.
            EXPECT_EQ(crate.crateX, 509.0f);
            EXPECT_EQ(crate.crateY, 109.0f);
            // The aim is 0, so the whole throw goes sideways and the upward part is 0. A charge of
            // 1 would give 46 x 0.07 = 3.22.
            EXPECT_FLOAT_EQ(crate.crateVelX, (charge + 45.0f) * 0.07f);
            EXPECT_NEAR(crate.crateVelY, 0.0f, 1e-6f);
            EXPECT_EQ(crate.crateParachute, 0);
            EXPECT_EQ(crate.crateLife, 10030);
        }
    }
}

TEST_F(Controls, MeleeSwingsOncePerPressAndSparesTeammates) {
    struct Case { int32_t teamAttack; bool sameTeam; int32_t invincible; bool hurt, pushed; };
    const Case cases[] = {
        {1, true, 0, true, true},
        {0, true, 0, false, false},
        {0, false, 0, true, true},
        {1, false, 40, false, true},  // invincible: knocked about all the same
    };
    for (const Case& c : cases) {
        SetUp();
        settings.teamAttack = c.teamAttack;
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        // The two corners are 22 apart and a body is 18 wide, so the worms stand 4 apart without
        // overlapping.
        Worm& v = placeWorm(1, 522.0f, 100.0f);
        boundFight.players.at(1).team = c.sameTeam ? 0 : 1;
        v.invincibleFrames = c.invincible;
        // Starts as if Fire were still held from before, so the empty frame that follows is what
        // allows the first swing.
        w.fireReleased = false;
        frame();  // Fire was up: the next press may swing
        press(FireKey);
        // Long enough for the whole swing, as the check that swing is back at 0 confirms.
        for (int32_t i = 0; i < 60; ++i) frame();
        EXPECT_EQ(w.swing, 0);
        float firstSwing = 100.0f - v.health;
        EXPECT_EQ(firstSwing > 0.0f, c.hurt);
        EXPECT_EQ(v.velX > 0.0f, c.pushed);
        EXPECT_EQ(boundFight.players.at(0).damageDealt > 0.0f, c.hurt);
        for (int32_t i = 0; i < 60; ++i) frame();  // still held: no second swing
        EXPECT_EQ(100.0f - v.health, firstSwing);
        press(FireKey, false);
        frame();
        press(FireKey);
        for (int32_t i = 0; i < 60; ++i) frame();
        if (c.hurt) {
            EXPECT_GT(100.0f - v.health, firstSwing);
        }
    }
}

TEST_F(Controls, HumanAimSpeedsUpWhileHeldAndStopsAtTheLimit) {
    Worm& w = placeWorm(0, 500.0f, 100.0f);
    press(AimUpKey);
    frame();
    float first = w.aimAngle;  // (0 + r / 65534 + 0.4) * 3 * 0.6
    // With an aimSpeed of 3 the random part r / 65534 runs from 0 to 0.5. That gives 0.4 x 1.8 =
    // 0.72 at least and 0.9 x 1.8 = 1.62 at most.
    EXPECT_GE(first, 0.72f);
    EXPECT_LE(first, 0.72f + 0.9f);
    for (int32_t i = 0; i < 29; ++i) frame();
    float before = w.aimAngle;
    frame();
    // 2.52 is more than the largest possible first step of 1.62, so luck with the random part
    // cannot pass for a speed-up.
    EXPECT_GT(w.aimAngle - before, 0.9f + 1.62f);  // 29 ^ 0.65 / 5 adds about 1.8 degrees a frame
    for (int32_t i = 0; i < 100; ++i) frame();
    EXPECT_EQ(w.aimAngle, 100.0f);
    press(AimUpKey, false);
    frame();
    // Release clears the hold count, so the next press starts slowly again.
    EXPECT_EQ(boundFight.players.at(0).aimHoldFrames, 0);
}

TEST_F(Controls, FiringFollowsRateClipAndLoading) {
    struct Case { int32_t ammo, clip; float rate; float loaded; int32_t shots; float counterAfter; const char* name; };
    // The whole part of the rate is the number of shots due: 1.5 gives one and 3.5 gives three.
    // Firing needs a load counter that has reached the reload time of 10, so 20 is ready and 5 is
    // not. With 7 rounds and a clip of 3, one shot leaves 6, a multiple of 3: the clip is
    // finished, the counter drops to 0 and the other two shots wait.
    const Case cases[] = {
        {10, 0, 1.5f, 20.0f, 1, 20.0f, "gun"},
        {10, 0, 3.5f, 20.0f, 3, 20.0f, "gun"},     // several shots due in one frame
        {2, 0, 3.5f, 20.0f, 2, 20.0f, "empty"},    // but never more than it carries
        {7, 3, 3.5f, 20.0f, 1, 0.0f, "gun"},       // 7 mod 3 = 1: the clip's last shot
        {10, 0, 1.5f, 5.0f, 0, 5.0f, "gun"},       // still loading
        {0, 0, 1.5f, 20.0f, 0, 20.0f, "gun"},
        {10, 1, 3.5f, 20.0f, 1, 0.0f, "gun"},      // a clip of one reloads after every shot
        // billions of shots due and in store: a frame fires a bounded number of them
        {2000000000, 0, 1.0e9f, 20.0f, maxShotsPerFrame, 20.0f, "gun"},
    };
    for (const Case& c : cases) {
        SetUp();
        Worm& w = placeWorm(0, 500.0f, 100.0f);
        WeaponDef weapon;
        weapon.name = "gun";
        weapon.ammo = c.ammo;
        weapon.clipSize = int16_t(c.clip);
        weapon.rateAccumulator = c.rate;
        weapon.reloadTime = 10;
        weapon.loadCounter = c.loaded;
        weapon.casingCount = 2;
        weapon.charge = 7;
        weapon.projectile.count = 1;
        fireWeapon(programWorld, weapon, w, boundFight.projectiles);
        EXPECT_EQ(weapon.ammo, c.ammo - c.shots) << c.ammo << " " << c.rate;
        EXPECT_EQ(weapon.loadCounter, c.counterAfter) << c.ammo << " " << c.rate;
        EXPECT_EQ(weapon.name, c.name) << c.ammo << " " << c.rate;
        // The || is worked out before the ?, so this reads as 0 if the weapon fired or was ready
        // with ammunition, otherwise 7. A weapon that is loading or has run dry keeps its charge.
        EXPECT_EQ(weapon.charge, c.shots > 0 || (c.ammo > 0 && c.loaded >= 10.0f) ? 0 : 7);
        int32_t casings = 0;
        for (Particle* q = boundLevel.particles; q != nullptr; q = q->next) {
            ++casings;
            EXPECT_EQ(q->flags, 26);
            EXPECT_EQ(q->red, q->blue);
            EXPECT_EQ(q->x, 500.0f);
            EXPECT_EQ(q->y, 106.0f);
        }
        // casingCount is 2, so each shot leaves two particles, and the bounded case leaves twice
        // maxShotsPerFrame.
        EXPECT_EQ(casings, 2 * c.shots);
        int32_t shots = 0;
        for (Projectile* q = boundFight.projectiles; q != nullptr; q = q->next) ++shots;
        EXPECT_EQ(shots, c.shots);
        // The counts above walk whole lists, so both are emptied before the next case adds to
        // them.
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
    }
}

TEST_F(Controls, ChargedShotLeavesOnRelease) {
    Worm& w = placeWorm(0, 500.0f, 100.0f);
    nameSlots(w, {"melee", "pistol", "mortar"});
    WeaponDef& mortar = w.inventory.at(2);
    mortar.ammo = 3;
    mortar.chargeSpeed = 0.05f;
    mortar.reloadTime = 1;
    // Already above the reload time of 1, so loading cannot be what delays the shot.
    mortar.loadCounter = 2.0f;
    mortar.rateMin = mortar.rateMax = 2.0f;
    w.weaponSlot = 2;
    press(FireKey);
    for (int32_t i = 0; i < 12; ++i) frame();
    // While Fire is held the weapon gains one charge per frame and keeps its ammunition. The
    // single frame after the release spends one round and clears the charge.
    EXPECT_EQ(mortar.charge, 12);
    EXPECT_EQ(mortar.ammo, 3);
    press(FireKey, false);
    frame();
    EXPECT_EQ(mortar.charge, 0);
    EXPECT_EQ(mortar.ammo, 2);
}

}  // namespace
}  // namespace zerk
