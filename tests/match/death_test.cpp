/*
 * Checks what deathAndReturn does to a player whose health has run out: the counting of the death,
 * the killer's credit, the dropped crate and the way back into play. Cases prepare a victim, call
 * deathAndReturn on the shared programWorld and read the players and global lists afterwards. A
 * health of -10001 marks a death that is already counted, so a later call deals with the return
 * instead. Table rows call SetUp and TearDown themselves, because that global state would
 * otherwise carry over from row to row.
 */
#include "match_fixture.h"
#include "match/world.h"

namespace zerk {
namespace {

struct Death : MatchFixture {
    // Player `slot` has just been brought to 0 health by `attacker`.
    Player& justKilled(int32_t slot, int32_t attacker) {
        Player& v = player(slot);
        v.worm.inPlay = 1;
        v.worm.health = 0.0f;
        // An attacker of -1 means that nobody caused the death; otherwise it is the attacker's
        // slot.
        v.lastAttacker = attacker;
        return v;
    }
};

TEST_F(Death, CreditsOnlyAKillerOfAnotherTeam) {
    struct Case { const char* what; int32_t attacker, attackerTeam, victimTeam; bool credited; };
    const Case cases[] = {
        {"enemy", 0, 0, 1, true},
        {"teammate", 0, 1, 1, false},
        {"own shot", 3, 3, 3, false},
        {"nobody", -1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        matchTick = 321;
        if (c.attacker >= 0) player(c.attacker).team = c.attackerTeam;
        Player& v = justKilled(3, c.attacker);
        v.team = c.victimTeam;
        // Character 2 differs from the victim's slot 3, so the kill list below shows that it
        // stores the character and not the slot.
        v.worm.character = 2;
        deathAndReturn(programWorld, v);

        EXPECT_EQ(v.deaths, 1) << c.what;
        EXPECT_EQ(v.lives, 9) << c.what;
        EXPECT_EQ(v.worm.health, -10001.0f) << c.what;
        EXPECT_EQ(v.deathFrame, 321) << c.what;
        int32_t kills = 0, streaks = 0, listed = 0;
        // Summing over the whole table also catches a credit given to the wrong player, which a
        // look at the attacker alone would miss.
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            kills += player(i).kills;
            streaks += player(i).worm.killStreak;
            listed += player(i).killList.size();
        }
        EXPECT_EQ(kills, c.credited ? 1 : 0) << c.what;
        EXPECT_EQ(streaks, c.credited ? 1 : 0) << c.what;
        EXPECT_EQ(listed, c.credited ? 1 : 0) << c.what;
        if (c.credited) {
            EXPECT_EQ(player(c.attacker).killList.at(0), 2) << c.what;
        }

        // Dead and counted: a second pass counts nothing more.
        deathAndReturn(programWorld, v);
        EXPECT_EQ(v.deaths, 1) << c.what;
        TearDown();
    }
}

// The text follows the streak after the new kill is added: 1 becomes 2 and gives Double Kill!,
// while a first kill gives no message. Streaks of 8 and 9 both give Godly Kill!, where the list of
// texts ends.
TEST_F(Death, StreakMessagesFloatUpAtTheKiller) {
    struct Case { int32_t streakBefore; const char* text; };
    const Case cases[] = {
        {0, nullptr},         {1, "Double Kill!"}, {2, "Triple Kill!"}, {3, "Quadruple Kill!"},
        {4, "Manly Kill!"},   {5, "Hero Kill!"},   {6, "Master Kill!"}, {7, "Godly Kill!"},
        {8, "Godly Kill!"},
    };
    for (const Case& c : cases) {
        SetUp();
        Player& killer = player(0);
        killer.worm.killStreak = c.streakBefore;
        killer.worm.x = 100.0f;
        killer.worm.y = 200.0f;
        deathAndReturn(programWorld, justKilled(5, 0));

        EXPECT_EQ(killer.worm.killStreak, c.streakBefore + 1);
        if (!c.text) {
            EXPECT_EQ(floatingMessages.size(), 0);
        } else {
            ASSERT_EQ(floatingMessages.size(), 1) << c.text;
            const FloatingMessage& m = floatingMessages.at(0);
            EXPECT_EQ(m.text, c.text);
            EXPECT_EQ(m.x, 109.0f);
            EXPECT_EQ(m.y, 209.0f);
            EXPECT_EQ(m.life, 500);
            EXPECT_GE(m.velX, -0.1f);
            EXPECT_LT(m.velX, 0.1f);
            EXPECT_GE(m.velY, 0.0f);
            EXPECT_LT(m.velY, 0.2f);
        }
        TearDown();
    }
}

TEST_F(Death, DropsTheCarriedWeaponAsACrate) {
    struct Case { int32_t selected; int32_t carriedSlot; const char* carried; const char* dropped; int32_t slotAfter; };
    const Case cases[] = {
        {3, 3, "bazooka", "bazooka", 0},  // the selected weapon
        {0, 4, "mine", "mine", 0},        // else the first weapon picked up
        {1, 4, "mine", "mine", 1},        // the pistol stays selected
        {0, -1, nullptr, nullptr, 0},     // nothing to drop
    };
    for (const Case& c : cases) {
        SetUp();
        Player& v = justKilled(2, -1);
        // Slots 0 and 1 get builtIn[1] and builtIn[2], melee and pistol, and the others the empty
        // weapon. The carried weapon of a row is then the one thing that can be dropped.
        for (int32_t i = 0; i < v.worm.inventory.size(); ++i) v.worm.inventory.at(i) = builtIn[i < 2 ? i + 1 : 0];
        if (c.carried) v.worm.inventory.at(c.carriedSlot) = namedWeapon(c.carried, 7, 20);
        v.worm.weaponSlot = c.selected;
        v.worm.x = 300.0f;
        v.worm.y = 400.0f;
        deathAndReturn(programWorld, v);

        // Dropping the selected slot 3 puts the selection back to 0. A selected pistol in slot 1
        // stays selected although the mine from slot 4 is dropped.
        EXPECT_EQ(v.worm.weaponSlot, c.slotAfter);
        if (!c.dropped) {
            EXPECT_EQ(bonusCrates, nullptr);
            EXPECT_EQ(bonusCount, 0);
        } else {
            ASSERT_NE(bonusCrates, nullptr);
            EXPECT_EQ(bonusCount, 1);
            EXPECT_EQ(bonusCrates->name, c.dropped);
            EXPECT_EQ(bonusCrates->ammo, 7);
            EXPECT_EQ(bonusCrates->crateX, 309.0f);
            EXPECT_EQ(bonusCrates->crateY, 409.0f);
            EXPECT_EQ(bonusCrates->crateLife, 10010);
            EXPECT_EQ(bonusCrates->crateParachute, 1);
            EXPECT_EQ(v.worm.inventory.at(c.carriedSlot).name, c.carried);  // the respawn resets it
        }
        TearDown();
    }
}

TEST_F(Death, HumansLeavePlayUntilFireOrEightHundredTicks) {
    struct Case { const char* what; int32_t slot; bool ai; bool fire; int32_t ticksLater; bool inPlay; };
    const Case cases[] = {
        {"human waits", 0, false, false, 0, false},
        {"human holding fire comes back in the same frame", 1, false, true, 0, true},
        {"800 ticks are not enough", 0, false, false, 800, false},
        {"801 ticks are", 0, false, false, 801, true},
        {"computer in a human slot comes back at once", 0, true, false, 0, true},
        {"computer in slot 4 never leaves", 4, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        matchTick = 100;
        Player& v = justKilled(c.slot, -1);
        v.aiControlled = c.ai;
        // With a delay, the first call counts the death at tick 100 and the second comes at 900 or
        // 901: a wait of 800 is refused, one of 801 is accepted. Without a delay, the single call
        // below must both count the death and decide on the return.
        if (c.ticksLater > 0) {
            deathAndReturn(programWorld, v);
            matchTick += c.ticksLater;
        }
        if (c.fire) setKey(v.keys[FireKey], true);
        deathAndReturn(programWorld, v);
        EXPECT_EQ(bool(v.worm.inPlay), c.inPlay) << c.what;
        EXPECT_EQ(v.deaths, 1) << c.what;
        TearDown();
    }
}

// With matchStarted false the call leaves everything alone: health stays at 0 instead of going to
// -10001, and neither the death nor the kill is counted.
TEST_F(Death, NothingHappensBeforeTheFirstMatch) {
    matchStarted = false;
    Player& v = justKilled(0, 1);
    deathAndReturn(programWorld, v);
    EXPECT_EQ(v.worm.health, 0.0f);
    EXPECT_EQ(v.deaths, 0);
    EXPECT_EQ(player(1).kills, 0);
}

// A teammate in play with at least two lives gives one: slots 2 and 6 go from 3 to 2 and from 2 to
// 1, so the borrower ends with 2. The wait must be longer than 800 ticks here too.
TEST_F(Death, LivesAreBorrowedFromTeammatesWithMoreThanOne) {
    settings.gameType = 3;
    struct Mate { int32_t slot, team; bool inPlay; int32_t lives, livesAfter; };
    const Mate mates[] = {
        {2, 0, true, 3, 2},
        {3, 0, true, 1, 1},   // one life left: keeps it
        {4, 1, true, 5, 5},   // other team
        {5, 0, false, 4, 4},  // not in play
        {6, 0, true, 2, 1},
    };
    for (const Mate& m : mates) {
        player(m.slot).team = m.team;
        player(m.slot).worm.inPlay = m.inPlay;
        player(m.slot).lives = m.lives;
    }
    Player& v = player(0);
    v.team = 0;
    v.lives = 0;
    v.worm.health = -10001.0f;  // dead and counted at tick 0

    matchTick = 800;
    setKey(v.keys[FireKey], true);
    deathAndReturn(programWorld, v);
    EXPECT_EQ(v.lives, 0) << "too early to borrow";
    EXPECT_FALSE(v.worm.inPlay);

    matchTick = 801;
    setKey(v.keys[FireKey], false);
    deathAndReturn(programWorld, v);
    EXPECT_EQ(v.lives, 0) << "a human must ask with Fire";
    EXPECT_FALSE(v.worm.inPlay);

    setKey(v.keys[FireKey], true);
    deathAndReturn(programWorld, v);
    EXPECT_EQ(v.lives, 2);
    EXPECT_TRUE(v.worm.inPlay);
    for (const Mate& m : mates) EXPECT_EQ(player(m.slot).lives, m.livesAfter) << "slot " << m.slot;
}

// A health of -5 is still an uncounted death, and it takes the last life. SetUp gave each player a
// team of its own, so nobody can lend one, and even Fire after 1990 ticks does not bring the
// player back.
TEST_F(Death, WithoutLivesAndLendersAPlayerStaysOut) {
    settings.gameType = 3;
    Player& v = player(0);
    v.lives = 1;
    v.worm.inPlay = 1;
    v.worm.health = -5.0f;
    matchTick = 10;
    deathAndReturn(programWorld, v);
    matchTick = 2000;
    setKey(v.keys[FireKey], true);
    deathAndReturn(programWorld, v);
    EXPECT_EQ(v.lives, 0);
    EXPECT_FALSE(v.worm.inPlay);
}

}  // namespace
}  // namespace zerk
