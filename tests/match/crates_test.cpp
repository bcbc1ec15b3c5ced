/*
 * Checks crates from the drop to the removal: how they move, who may take them and what the worm
 * gains. Most tests set a worm or an obstacle beside a crate, call crateUpdate and read the worm,
 * the crate's life and the floating messages. A crate that is taken or ruined has its life brought
 * to 0 and stays in the bonusCrates list until removeDeadCrates unlinks it. The drop tests replay
 * the random generator from a seed to predict where dropRandomCrate will land, so they depend on
 * the order of its draws.
 */
#include "match_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

struct Crates : MatchFixture {
    // A worm standing just right of a crate at (500, 500), its body written into the level.
    Worm& wormBesideCrate(int32_t slot) {
        Worm& w = player(slot).worm;
        w.inPlay = 1;
        w.health = 100.0f;
        w.x = 510.0f;
        w.y = 492.0f;
        // Slots 0 and 1 get built-in weapons 1 and 2. The others get number 0, which counts as a
        // free slot, so a new weapon lands in slot 2.
        for (int32_t i = 0; i < w.inventory.size(); ++i) w.inventory.at(i) = builtIn[i < 2 ? i + 1 : 0];
        // The cell value names the player, so a test that moves the worm has to write its body
        // again at the new place.
        fill(510, 492, 18, 18, uint8_t(PlayerCell + slot));
        return w;
    }
    // Works on its own copy of the weapon and returns the crate in the list, relying on addCrate
    // to put the newest one at the head. The reference must not be used once removeDeadCrates has
    // dropped the crate.
    WeaponDef& restingCrate(WeaponDef weapon) {
        weapon.crateX = 500.0f;
        weapon.crateY = 500.0f;
        weapon.crateLife = 10000;
        weapon.crateParachute = 0;
        addCrate(programWorld, weapon);
        return *bonusCrates;
    }
    // Gives a text for any number of messages, so a failed comparison prints how many there were
    // instead of reading a missing entry.
    std::string onlyMessage() {
        return floatingMessages.size() == 1 ? floatingMessages.at(0).text : "(" + std::to_string(floatingMessages.size()) + " messages)";
    }
    void SetUp() override {
        MatchFixture::SetUp();
        // Without gravity a crate moves by its own speed or by a shove, which keeps the expected
        // positions exact. The parachute test turns gravity back on.
        settings.gravity = 0;
    }
};

TEST_F(Crates, HealthHealsUpToAHundredAndStaysForAHealthyWorm) {
    struct Case { float health; int32_t ammo; float after; const char* message; };
    // 85.5 + 30 would be 115.5, so healing stops at 100. The worm gains 14.5 and the message shows
    // 15.
    const Case cases[] = {
        {40.0f, 30, 70.0f, "Hp :30"},
        {85.5f, 30, 100.0f, "Hp :15"},
        {100.0f, 30, 100.0f, nullptr},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp and TearDown around the whole test as well, so each of them
        // has to stand being run twice in a row.
        SetUp();
        Worm& w = wormBesideCrate(1);
        w.health = c.health;
        WeaponDef& crate = restingCrate(namedWeapon("health", c.ammo));
        crateUpdate(programWorld, crate, boundFight.players);
        EXPECT_EQ(w.health, c.after);
        if (c.message) {
            EXPECT_EQ(onlyMessage(), c.message);
            EXPECT_EQ(crate.crateLife, 0);
            // Shoved clear of the worm before it was taken.
            EXPECT_EQ(floatingMessages.at(0).x, 497.0f);
            EXPECT_EQ(floatingMessages.at(0).life, 500);
        } else {
            EXPECT_EQ(floatingMessages.size(), 0);
            EXPECT_GT(crate.crateLife, 0);
            // A crate that is not taken is still pushed from 500 to 497, and the worm gets a small
            // push the other way.
            EXPECT_EQ(crate.crateX, 497.0f);
            EXPECT_FLOAT_EQ(w.velX, 0.15f);
        }
        TearDown();
    }
}

TEST_F(Crates, WeaponsTopUpToTheCapOrTakeAnEmptySlot) {
    struct Case {
        const char* what;
        int32_t carriedAmmo;  // -1: not carried
        int32_t freeSlots;
        int32_t ammoAfter;
        const char* message;
        int32_t selectedAfter;
    };
    // The crate holds 3 rounds and the cap is 10: 5 becomes 8, while 8 + 3 = 11 is cut to 10 and
    // the message reports the 2 that fitted. At the cap nothing fits, so the crate is left for
    // someone else.
    const Case cases[] = {
        {"top up", 5, 10, 8, "bazooka :3", 0},
        {"top up to the cap", 8, 10, 10, "bazooka :2", 0},
        {"at the cap the crate stays", 10, 10, 10, nullptr, 0},
        {"new weapon, auto change", -1, 10, 3, "bazooka :3", 2},
        {"no empty slot", -1, 0, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        settings.maxWeapons = 12;
        Worm& w = wormBesideCrate(0);
        w.autoChangeFromMeleeAndPistol = 1;
        // Takes up the slots above the free ones. With 10 free the loop starts at 12 and fills
        // nothing; with 0 free it fills slots 2 to 11.
        for (int32_t i = 2 + c.freeSlots; i < 12; ++i) w.inventory.at(i) = namedWeapon("mine", 1, 5);
        if (c.carriedAmmo >= 0) w.inventory.at(3) = namedWeapon("bazooka", c.carriedAmmo, 10);
        WeaponDef& crate = restingCrate(namedWeapon("bazooka", 3, 10));
        crateUpdate(programWorld, crate, boundFight.players);

        // A carried bazooka was put in slot 3 above; a new one goes to slot 2, the lowest free
        // slot.
        int32_t slot = c.carriedAmmo >= 0 ? 3 : 2;
        if (c.ammoAfter >= 0) {
            EXPECT_EQ(w.inventory.at(slot).name, "bazooka") << c.what;
            EXPECT_EQ(w.inventory.at(slot).ammo, c.ammoAfter) << c.what;
        }
        if (c.message) {
            EXPECT_EQ(onlyMessage(), c.message) << c.what;
            EXPECT_EQ(crate.crateLife, 0) << c.what;
        } else {
            EXPECT_EQ(floatingMessages.size(), 0) << c.what;
            EXPECT_GT(crate.crateLife, 0) << c.what;
        }
        // Auto change follows a new weapon to its slot. Topping up one already carried leaves the
        // selection at 0.
        EXPECT_EQ(w.weaponSlot, c.selectedAfter) << c.what;
        TearDown();
    }
}

TEST_F(Crates, AmmunitionBeyond32BitsStopsAtTheCap) {
    settings.maxWeapons = 12;
    Worm& w = wormBesideCrate(0);
    // Together the two make 4000000000, beyond INT32_MAX at 2147483647. The room left is
    // 147483647, which is the number the message has to show, so the sum must not wrap round.
    w.inventory.at(3) = namedWeapon("bazooka", 2000000000, INT32_MAX);
    WeaponDef& crate = restingCrate(namedWeapon("bazooka", 2000000000, INT32_MAX));
    crateUpdate(programWorld, crate, boundFight.players);
    EXPECT_EQ(w.inventory.at(3).ammo, INT32_MAX);
    EXPECT_EQ(onlyMessage(), "bazooka :147483647");
}

TEST_F(Crates, PowerUpsAddToTheTimers) {
    Worm& w = wormBesideCrate(2);
    w.invincibleFrames = 10;
    WeaponDef shield = namedWeapon("invincibility");
    // Equal limits pin the amount at 150, and 10 + 150 = 160 shows that the time is added and does
    // not replace what was left.
    shield.minAmmo = shield.maxAmmo = 150;
    crateUpdate(programWorld, restingCrate(shield), boundFight.players);
    EXPECT_EQ(w.invincibleFrames, 160);
    EXPECT_EQ(onlyMessage(), "Invincibility :150");
}

TEST_F(Crates, NobodyTakesACrateTooEarlyOrFromTheDead) {
    Worm& w = wormBesideCrate(0);
    WeaponDef& thrown = restingCrate(namedWeapon("health", 30));
    w.health = 50.0f;
    // A thrown crate starts at 10030, 30 above a dropped one. The worm is hurt and touches it, so
    // its youth is the one thing that stops the healing.
    thrown.crateLife = 10030;
    crateUpdate(programWorld, thrown, boundFight.players);
    EXPECT_EQ(w.health, 50.0f);
    w.health = -10001.0f;
    // Old enough to be taken now, so this time it is the worm's health far below 0 that prevents
    // it.
    thrown.crateLife = 9000;
    crateUpdate(programWorld, thrown, boundFight.players);
    EXPECT_GT(thrown.crateLife, 0);
    EXPECT_EQ(floatingMessages.size(), 0);
}

TEST_F(Crates, BuiltInWeaponsAndBuriedCratesAreRemoved) {
    struct Case { const char* name; uint8_t under; bool removed; };
    const Case cases[] = {
        {"pistol", Empty, true}, {"melee", Empty, true}, {"empty", Empty, true}, {"", Empty, true},
        {"bazooka", Rock, true}, {"bazooka", GreenRock, true}, {"bazooka", Dirt, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // A single cell at the crate's own position is enough to count as buried, and no worm is
        // near, so a life of 0 cannot come from a pick-up.
        setCell(boundLevel, 500, 500, c.under);
        WeaponDef& crate = restingCrate(namedWeapon(c.name));
        crateUpdate(programWorld, crate, boundFight.players);
        EXPECT_EQ(crate.crateLife <= 0, c.removed) << c.name << " on " << int(c.under);
        // crateUpdate marks the crate through its life, and this call takes it out. The running
        // count has to agree with the number crateCount() reports.
        removeDeadCrates(programWorld);
        EXPECT_EQ(bonusCount, c.removed ? 0 : 1);
        EXPECT_EQ(crateCount(), bonusCount);
        TearDown();
    }
}

TEST_F(Crates, GreenRockThrowsACrateBackHarder) {
    struct Case { uint8_t floor; float velYAfter; };
    const Case cases[] = {{GreenRock, 4.2f}, {Dirt, 0.5f}};
    for (const Case& c : cases) {
        SetUp();
        // fill takes x, y, width and height here, so this is a floor one cell thick, 8 below the
        // crate's position.
        fill(0, 492, 1024, 1, c.floor);
        WeaponDef& crate = restingCrate(namedWeapon("bazooka"));
        crate.crateVelY = -2.0f;
        crateUpdate(programWorld, crate, boundFight.players);
        // The crate falls at 2. Dirt returns 0.5, a quarter of that, while green rock sends it up
        // at 4.2, faster than it came.
        EXPECT_FLOAT_EQ(crate.crateVelY, c.velYAfter) << int(c.floor);
        EXPECT_EQ(crate.crateY, 500.0f);
        TearDown();
    }
}

TEST_F(Crates, ASidewaysHitReboundsOnlyWhenTheCrateHangsFree) {
    struct Case { uint8_t wall; bool floorUnder; float velXAfter; };
    const Case cases[] = {
        {GreenRock, false, -4.2f},
        {Dirt, false, -0.5f},
        {Dirt, true, 2.0f},  // resting on something: the crate keeps pushing
    };
    for (const Case& c : cases) {
        SetUp();
        fill(508, 0, 1, 1024, c.wall);
        // One row lower than the floor in the test above: near enough to count as support, though
        // the crate is not falling onto it.
        if (c.floorUnder) fill(0, 491, 1024, 1, Rock);
        WeaponDef& crate = restingCrate(namedWeapon("bazooka"));
        crate.crateVelX = 2.0f;
        crateUpdate(programWorld, crate, boundFight.players);
        EXPECT_FLOAT_EQ(crate.crateVelX, c.velXAfter) << int(c.wall) << c.floorUnder;
        // With or without a rebound, the step into the wall is not carried out.
        EXPECT_EQ(crate.crateX, 500.0f);
        TearDown();
    }
}

TEST_F(Crates, AParachuteSlowsTheFallUntilTheGroundIsNear) {
    settings.gravity = 75;
    WeaponDef& crate = restingCrate(namedWeapon("bazooka"));
    crate.crateParachute = 90;
    crate.crateVelY = -1.0f;
    crateUpdate(programWorld, crate, boundFight.players);
    // Gravity takes 75 x 0.004 = 0.3, so -1 becomes -1.3, and the parachute keeps 0.7 of it:
    // -0.91.
    EXPECT_FLOAT_EQ(crate.crateVelY, (-1.0f - 75.0f * 0.004f) * 0.7f);
    EXPECT_EQ(crate.crateParachute, 90);

    // The top row of the dirt ends up 11 below the crate's whole y. A y of 499 gives 489 rows, the
    // highest of them 488.
    fill(0, 0, 1024, int32_t(crate.crateY) - 11 + 1, Dirt);
    int32_t before = crate.crateParachute;
    for (int32_t k = 0; k < 40; ++k) crateUpdate(programWorld, crate, boundFight.players);
    EXPECT_LT(crate.crateParachute, before);
}

TEST_F(Crates, RemovingACrateFreesEveryRopeThatHoldsIt) {
    WeaponDef& crate = restingCrate(namedWeapon("bazooka"));
    for (int32_t slot : {0, 3}) {
        Rope& r = player(slot).worm.rope;
        r.ropeTicks = 4;
        // The hooks land at x 505 and 508, both close enough to catch the crate at 500.
        r.hook.x = 505.0f + float(slot);
        r.hook.y = 500.0f;
    }
    crateUpdate(programWorld, crate, boundFight.players);
    EXPECT_EQ(player(0).worm.rope.hookedBonus, &crate);
    EXPECT_EQ(player(3).worm.rope.hookedBonus, &crate);
    // hookedBy has room for one player and ends up naming the later one, although two ropes hold
    // the crate. Removal therefore has to look at the ropes themselves, or player 0's would go on
    // pointing at a crate that is gone.
    EXPECT_EQ(crate.hookedBy, 3);

    crate.crateLife = 0;
    removeDeadCrates(programWorld);
    EXPECT_EQ(player(0).worm.rope.hookedBonus, nullptr);
    EXPECT_EQ(player(3).worm.rope.hookedBonus, nullptr);
    EXPECT_EQ(bonusCrates, nullptr);
}

// Replays the generator to find the draws a drop will make.
struct DropDraws {
    // Two places in the order they are tried. A draw % 992 + 16 lies between 16 and 1007, which
    // keeps crates off the edges of the 1024 wide level.
    int32_t x1, y1, x2, y2;
    bool firstRefused, secondRefused;
};
// The draws must stay in the same order as those of dropRandomCrate over water. This reseeds and
// advances the level's own generator, so a test has to seed it again before the real drop.
static DropDraws drawsFor(uint32_t seed) {
    seedRandom(boundLevel.random, seed);
    DropDraws d{};
    rand(boundLevel.random);  // the rarity test
    d.x1 = rand(boundLevel.random) % 992 + 16;
    d.y1 = rand(boundLevel.random) % 992 + 16;
    d.firstRefused = rand(boundLevel.random) % 7 == 0;
    d.x2 = rand(boundLevel.random) % 992 + 16;
    d.y2 = rand(boundLevel.random) % 992 + 16;
    d.secondRefused = rand(boundLevel.random) % 7 == 0;
    return d;
}

// Drops where a bazooka is the only weapon with a weight and every chance makes a crate.
struct CrateDrops : Crates {
    // A member and not a local, because weaponList is handed its address and keeps it until
    // TearDown.
    WeaponDef bazooka = namedWeapon("bazooka");
    void SetUp() override {
        Crates::SetUp();
        weaponList.append(&bazooka);
        weaponWeights.resize(4);
        // Weights go by position in weaponList. The bazooka is appended after three weapons, so
        // its index is 3, and the total has to match the sum of the weights.
        weaponWeights.at(3) = 5;
        weaponWeightTotal = 5;
        settings.weaponRarity = 1;
    }
    void TearDown() override {
        // Takes the bazooka's address off the list before the fixture and its weapon disappear.
        weaponList.resize(3);
        Crates::TearDown();
    }
    // Replays seed over a level of one material and returns the crate dropped.
    const WeaponDef* dropOver(uint8_t material, uint32_t seed) {
        // Clears earlier crates so that the head of the list is the new one, or null if nothing
        // was dropped.
        freeAllCrates(programWorld);
        fill(0, 0, 1024, 1024, material);
        seedRandom(boundLevel.random, seed);
        dropRandomCrate(programWorld);
        return bonusCrates;
    }
};

TEST_F(CrateDrops, ADropOverWaterIsSometimesRefused) {

    // Searches for a seed whose first attempt is refused and second is not. The chance is 1/7 x
    // 6/7, about one in eight, so it is found quickly.
    uint32_t seed = 1;
    while (!(drawsFor(seed).firstRefused && !drawsFor(seed).secondRefused)) ++seed;
    DropDraws d = drawsFor(seed);

    const WeaponDef* crate = dropOver(Water, seed);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->crateX, float(d.x2));
    EXPECT_EQ(crate->crateY, float(d.y2));
    EXPECT_EQ(crate->crateLife, 10000);
    EXPECT_EQ(crate->crateParachute, 90);

    // The same seed over open air: no refusal applies there, so the first place is kept.
    crate = dropOver(Empty, seed);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->crateX, float(d.x1));
    EXPECT_EQ(crate->crateY, float(d.y1));
}

// The refusal over water is drawn for every attempt that lands on water, free or not, so a
// blocked first attempt still uses up its draw before the second place is drawn.
TEST_F(CrateDrops, AWaterAttemptDrawsItsRefusalEvenWhenBlocked) {

    // True when the rock set for the first place would also lie in the 10 x 10 square of the
    // second. Such seeds are passed over, or the second attempt would be blocked too.
    auto blocksSecond = [](const DropDraws& d) {
        int32_t rx = d.x1 + 5, ry = d.y1 + 5;
        return rx >= d.x2 && rx < d.x2 + 10 && ry >= d.y2 && ry < d.y2 + 10;
    };
    uint32_t seed = 1;
    while (drawsFor(seed).secondRefused || blocksSecond(drawsFor(seed))) ++seed;
    DropDraws d = drawsFor(seed);

    fill(0, 0, 1024, 1024, Water);
    // One solid cell inside the square blocks the first place. If a blocked attempt skipped its
    // refusal draw, that number would be used as x2 and the crate would land elsewhere.
    setCell(boundLevel, d.x1 + 5, d.y1 + 5, Rock);
    seedRandom(boundLevel.random, seed);
    dropRandomCrate(programWorld);
    ASSERT_NE(bonusCrates, nullptr);
    EXPECT_EQ(bonusCrates->crateX, float(d.x2));
    EXPECT_EQ(bonusCrates->crateY, float(d.y2));
}

TEST_F(Crates, NoDropWithoutWeightsOrAtTheLimit) {
    settings.weaponRarity = 1;
    // This fixture gives no weapon a weight, so even the most generous rarity has nothing to
    // choose from.
    dropRandomCrate(programWorld);
    EXPECT_EQ(bonusCount, 0) << "no weapon list file";

    weaponWeightTotal = 5;
    settings.weaponRarity = 0;  // as a damaged preferences file could leave it
    dropRandomCrate(programWorld);
    EXPECT_EQ(bonusCount, 0);
    // The total is shared, so it goes back to 0 for tests that expect no weights.
    weaponWeightTotal = 0;
}

}  // namespace
}  // namespace zerk
