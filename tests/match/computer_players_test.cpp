/*
 * Runs the computer players' decision step, aiDecide, on a hand-built level and reads back what it
 * leaves: the keys held down, the aim and the chosen weapon slot. The level, the players, the
 * settings and matchTick are shared globals, so SetUp rewrites them, and tests with a table of
 * cases call it again before each case. Players are then put into play, the tick is set, and
 * aiDecide runs for one or more frames. The last test leaves the fixture out and rates single
 * weapons with weaponScore.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {
namespace {

// Roles are read from key code role + 1. The team-mate test presses Fire through the same formula,
// so the two have to change together.
bool down(KeyRole role) { return isKeyDown(uint8_t(role + 1)); }

// An open 1024 x 1024 level and eight players out of play, all on team 0.
struct ComputerPlayers : ::testing::Test {
    // Called by hand between cases as well as by the test framework, so whatever a case changes
    // has to be reset here. A test that needs its own settings must write them after this call,
    // because settings is replaced whole.
    void SetUp() override {
        boundLevel.mapSize = 1024;
        boundLevel.cells = BoundedArray2D<uint8_t>(1024, 1024, Empty);
        settings = GameSettings();
        clearAllKeys();
        bonusCrates = nullptr;
        matchTick = 1;  // not a multiple of 6: Fire follows the toggle
        // A fixed seed makes the random choices, such as the jumps counted below, the same in
        // every run.
        seedRandom(boundLevel.random, 99);
        for (int32_t i = 0; i < 8; ++i) {
            Player& p = boundFight.players.at(i);
            p = Player();
            p.worm.index = i;
            p.team = 0;
        }
    }
    // Returns the player in the shared fight, so the caller can go on to change it. x and y are
    // the corner of the worm's body, not its middle: tests below add 9 to get from one to the
    // other.
    Player& put(int32_t slot, int32_t team, float x, float y) {
        Player& p = boundFight.players.at(slot);
        p.team = team;
        p.worm.inPlay = 1;
        p.worm.health = 100.0f;
        p.worm.x = x;
        p.worm.y = y;
        return p;
    }
};

TEST_F(ComputerPlayers, TargetIsTheNearestByWeightedScore) {
    struct Case { float otherY; int32_t otherInvisible; float expectedAim; };
    // Aim 0 points right and 90 towards larger y, so the expected aim tells which enemy was
    // picked: slot 3 at 0, slot 4 at 90. In the last case slot 4 scores 96 + 500 = 596 against 100
    // and loses.
    const Case cases[] = {
        {590, 0, 0},   // 1.2 x 90 = 108 is farther than the 100 to the right
        {580, 0, 90},  // 1.2 x 80 = 96 is nearer
        {580, 1, 0},   // invisibility counts 500 more
    };
    for (const Case& c : cases) {
        SetUp();
        Player& p = put(2, 0, 500, 500);
        put(3, 1, 600, 500);
        put(4, 1, 500, c.otherY).worm.invisibleFrames = c.otherInvisible;
        aiDecide(programWorld, p);
        EXPECT_NEAR(p.aiAim, c.expectedAim, 1e-3f) << c.otherY << " invisible " << c.otherInvisible;
    }
}

TEST_F(ComputerPlayers, WithOnlyTeamMatesAndNoCratesNothingIsPressed) {
    Player& p = put(2, 0, 500, 500);
    put(3, 0, 520, 500);
    for (int frame = 0; frame < 50; ++frame) {
        // Fire goes down before each decision, so the test passes when aiDecide releases it and
        // not merely when it leaves the keys alone.
        setKey(uint8_t(FireKey + 1), true);
        aiDecide(programWorld, p);
        // Walks the roles by number, which relies on AimUpKey to QuickMeleeKey being the ends of
        // one unbroken run.
        for (int role = AimUpKey; role <= QuickMeleeKey; ++role) {
            if (role == ChangeKey) continue;
            EXPECT_FALSE(down(KeyRole(role))) << "role " << role;
        }
    }
}

TEST_F(ComputerPlayers, FleesAShieldedTarget) {
    Player& p = put(2, 0, 500, 500);
    put(3, 1, 540, 500).worm.invincibleFrames = 100;
    int jumps = 0;
    const int frames = 2000;
    for (int frame = 0; frame < frames; ++frame) {
        matchTick = 6 * frame;  // Fire is evaluated every time
        // The toggle starts each frame switched on, so Fire stays up because this frame's decision
        // says so and not because of an earlier one.
        p.aiFireToggle = true;
        aiDecide(programWorld, p);
        EXPECT_NEAR(p.aiAim, -180.0f, 1e-3f);  // straight away from the target on the right
        EXPECT_TRUE(down(MoveLeftKey));
        EXPECT_FALSE(down(FireKey));
        jumps += down(JumpKey);
    }
    // Jump is a random choice with a chance of about 0.9. Over 2000 independent draws the share
    // strays by about 0.007, so 0.03 leaves more than four times that.
    EXPECT_NEAR(float(jumps) / frames, 0.9f, 0.03f);
}

TEST_F(ComputerPlayers, NeverFiresThroughATeamMate) {
    struct Case { float mateDistance; bool fires; };
    const Case cases[] = {{21.6f, false}, {30.6f, false}, {45.0f, true}};
    for (const Case& c : cases) {
        SetUp();
        Player& p = put(2, 0, 500, 500);
        put(5, 1, 800, 500);  // the target, far to the right
        // One cell stands in for the mate's body, at the height of the shooter's middle: 509 +
        // 21.6 is cut to 530, 30.6 gives 539 and 45 gives 554. The mate itself is put far away at
        // (900, 900), so it is the cell in the level that holds the shot back.
        setCell(boundLevel, int32_t(500 + 9 + c.mateDistance), 509, uint8_t(PlayerCell + 3));
        put(3, 0, 900, 900);
        matchTick = 6;
        aiDecide(programWorld, p);
        EXPECT_EQ(down(FireKey), c.fires) << c.mateDistance;
    }
}

TEST_F(ComputerPlayers, LineOfFireDecidesWhenToShoot) {
    // A gun in slot 2 that outscores the pistol; the window (tick / 500) mod 7 is not 0.
    struct Case { float aiBias; bool enemyInLine; bool fires; };
    const Case cases[] = {
        {1.0f, true, false},    // too short a step to march: counts as hitting nobody
        {10.0f, false, false},  // the march leaves the level
        {10.0f, true, true},    // the march meets the target's body
    };
    for (const Case& c : cases) {
        SetUp();
        Player& p = put(2, 0, 500, 500);
        put(5, 1, 800, 500);
        WeaponDef& gun = p.worm.inventory.at(2);
        gun.name = "gun";
        gun.ammo = 10;
        gun.rateMin = gun.rateMax = 0.5f;
        gun.projectile.damage = 5;
        gun.projectile.count = 1;
        gun.projectile.aiBias = c.aiBias;
        gun.projectile.lifetime = 1;
        if (c.enemyInLine)
            for (int32_t x = 700; x < 718; ++x) setCell(boundLevel, x, 506, uint8_t(PlayerCell + 5));
        // 600 is a multiple of 6, so Fire is decided in this frame, and 600 / 500 = 1 keeps out of
        // window 0.
        matchTick = 600;
        aiDecide(programWorld, p);
        // The same slot is expected in all three cases: a blocked or missing line holds the shot
        // back but does not change the weapon.
        EXPECT_EQ(p.worm.weaponSlot, 2);
        EXPECT_EQ(down(FireKey), c.fires) << c.aiBias << " " << c.enemyInLine;
    }
}

TEST_F(ComputerPlayers, SkillSetsHowOftenTheyAimAndShoot) {
    // The gun of the line-of-fire case, the target's body in its line.
    auto armed = [this](int32_t skill) -> Player& {
        SetUp();
        // Has to follow SetUp, which would put the default skill back.
        settings.computerSkill = skill;
        Player& p = put(2, 0, 500, 500);
        put(5, 1, 800, 500);
        WeaponDef& gun = p.worm.inventory.at(2);
        gun.name = "gun";
        gun.ammo = 10;
        gun.rateMin = gun.rateMax = 0.5f;
        gun.projectile.damage = 5;
        gun.projectile.count = 1;
        gun.projectile.aiBias = 10;
        gun.projectile.lifetime = 1;
        for (int32_t x = 700; x < 718; ++x) setCell(boundLevel, x, 506, uint8_t(PlayerCell + 5));
        return p;
    };

    struct FireCase { int32_t skill, tick; bool fires; };
    // 642 is 6 x 107 and 642 / 80 is 8, an even spell, so easier ones shoot. 603 is odd, so harder
    // ones do not look.
    const FireCase fireCases[] = {
        {ClassicComputers, 600, true},
        {ClassicComputers, 602, false},  // between two looks Fire keeps the last decision
        {EasierComputers, 600, false},   // 600 / 80 is odd: a spell of holding fire
        {EasierComputers, 642, true},
        {HarderComputers, 602, true},    // harder ones look every other frame
        {HarderComputers, 603, false},
    };
    for (const FireCase& c : fireCases) {
        // The player is fresh in each case, so the decision kept at tick 602 is the starting one,
        // not to fire.
        Player& p = armed(c.skill);
        matchTick = c.tick;
        aiDecide(programWorld, p);
        EXPECT_EQ(down(FireKey), c.fires) << "skill " << c.skill << " tick " << c.tick;
    }

    struct AimCase { int32_t skill, framesTurning; };
    const AimCase aimCases[] = {{ClassicComputers, 40}, {EasierComputers, 20}, {HarderComputers, 40}};
    for (const AimCase& c : aimCases) {
        Player& p = armed(c.skill);
        // 300 to the right and 300 up asks for an aim of about 45 degrees. Classic and harder
        // computers hold an aim key in all 40 frames, easier ones in half of them.
        boundFight.players.at(5).worm.y = 800;  // far above: the aim has to turn
        int32_t turning = 0;
        for (matchTick = 1; matchTick <= 40; ++matchTick) {
            aiDecide(programWorld, p);
            turning += down(AimUpKey) || down(AimDownKey);
        }
        EXPECT_EQ(turning, c.framesTurning) << "skill " << c.skill;
    }

    // Tick 4700 is in slot 2's sway window: only harder ones aim straight at the target.
    for (int32_t skill : {ClassicComputers, HarderComputers}) {
        Player& p = armed(skill);
        matchTick = 4700;
        aiDecide(programWorld, p);
        // The target is level with the shooter, so a straight aim is 0. The sway may go either
        // way, which is why the other branch takes the absolute value.
        if (skill == HarderComputers)
            EXPECT_NEAR(p.aiAim, 0.0f, 1e-3f);
        else
            EXPECT_GT(std::fabs(p.aiAim), 10.0f);
    }
}

TEST_F(ComputerPlayers, ZeroGravityHoldsJump) {
    settings.gravity = 0;
    Player& p = put(2, 0, 500, 500);
    put(3, 1, 700, 500);
    for (int frame = 0; frame < 30; ++frame) {
        // Ticks 0 to 29 include multiples of 6 and the frames between, so Jump has to be held in
        // both.
        matchTick = frame;
        aiDecide(programWorld, p);
        EXPECT_TRUE(down(JumpKey));
    }
}

TEST(WeaponScore, RatesCarriedWeapons) {
    WeaponDef plain;
    plain.name = "gun";
    plain.ammo = 5;
    plain.rateMin = plain.rateMax = 0.5f;
    plain.projectile.damage = 10;
    plain.projectile.count = 1;
    plain.projectile.aiBias = 5;
    plain.projectile.lifetime = 1;

    // Has to outlive the loop at the end, because the staged weapons in the table hold its
    // address.
    ProjectileDef stage;
    struct Case { const char* what; WeaponDef w; int32_t tick; float distance; float score; };
    std::vector<Case> cases;
    cases.push_back({"plain", plain, 0, 100, 400});
    WeaponDef empty = plain;
    empty.ammo = 0;
    cases.push_back({"no ammunition", empty, 0, 100, 0});
    WeaponDef homing = plain;
    // Steering alone brings the score from 400 down to 20.
    homing.projectile.turnRate = 1;
    cases.push_back({"homing", homing, 0, 100, 20});
    WeaponDef staged = plain;
    staged.projectile.subProjectile = &stage;
    cases.push_back({"staged", staged, 0, 100, 0});
    WeaponDef jet = staged;
    jet.name = "jet_pack";
    // The windows are 500 ticks long: tick 0 is in window 0, 500 in 1, 1499 still in 2 and 1500 in
    // 3. The name is what lifts the score, since the same weapon under the name "gun" gets 0 for
    // having a further stage.
    cases.push_back({"jet pack, first window", jet, 0, 100, 15});
    cases.push_back({"jet pack, second window", jet, 500, 100, 30});
    cases.push_back({"jet pack, third window", jet, 1499, 100, 30});
    cases.push_back({"jet pack, fourth window", jet, 1500, 100, 15});
    WeaponDef dying = plain;
    dying.crateLife = 100;
    cases.push_back({"expiring crate within reach", dying, 0, 1, 0});
    cases.push_back({"expiring crate out of reach", dying, 0, 100, 400});
    for (const Case& c : cases) {
        matchTick = c.tick;
        EXPECT_FLOAT_EQ(weaponScore(programWorld, c.w, c.distance), c.score) << c.what;
    }
}

}  // namespace
}  // namespace zerk
