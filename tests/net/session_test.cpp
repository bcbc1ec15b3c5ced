#include "net/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "match/replay_match.h"
#include "net/session_replay.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"
#include "setup/user_settings.h"

namespace zerk {
namespace {

uint32_t fixedClock() { return 15; }

// A real match of the forged data as every machine starts it: eight worms, players 1 and 2
// at the keys, the others computer players.
struct NetMatch : ::testing::Test {
    std::string previousFolder, previousPrefs;
    PlatformServices previousServices;
    World start;

    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousFolder = cwd;
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        previousPrefs = preferencesPath;
        preferencesPath = "/nonexistent/Zerk prefs";
        previousServices = platformServices;
        platformServices.clockMs = fixedClock;
        uint32_t texture = 0;
        if (!loadBmpTexture(texture, gamePath("pictures\\weapons\\pistol.bmp")))
            GTEST_SKIP() << "the game data cannot be loaded without a window yet";

        settings = GameSettings();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i) = Player();
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        runStartup(programWorld);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            boundFight.players.at(i).worm.inPlay = 1;
            boundFight.players.at(i).aiControlled = i >= 2;
            boundFight.players.at(i).team = i;
        }
        settings.gameType = 0;
        rebuildTeamRoster(programWorld);
        newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
        matchStarted = true;
        if (GameState == ScreenMapLoading) openMap(programWorld, mapListFile, ScreenMatch);
        clearAllKeys();
        swapWorld(start);
    }
    void TearDown() override {
        if (start.fight.players.size() > 0) swapWorld(start);
        freeAllParticles(boundLevel);
        freeAllProjectiles(boundFight);
        freeAllCrates(programWorld);
        for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
        freeWeapons();
        platformServices = previousServices;
        preferencesPath = previousPrefs;
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        GameState = ScreenSetupMenu;
    }
};

// What a machine's human holds in a frame: held for a while, then something else, so
// that predictions are often right and sometimes wrong.
uint16_t pressed(int32_t machine, int32_t frame) {
    uint32_t s = (uint32_t(frame / 9) + 977u * uint32_t(machine)) * 2654435761u;
    return uint16_t((s >> 9) & netControlBits);
}

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Machines joined through memory by a link that loses, repeats and delays packets (the
// delays differ, so packets overtake each other). Reliable packets are never lost and keep
// their order, as the transport keeps them.
struct Wires {
    struct InFlight {
        int32_t from, to, arrives;
        std::vector<uint8_t> bytes;
    };
    float loss = 0, repeats = 0;
    int32_t shortest = 1, longest = 1;  // frames on the way
    uint32_t random = 12345;
    std::vector<InFlight> flying;
    int32_t reliableArrives[netMostMachines][netMostMachines] = {};

    void carry(int32_t from, NetSession& s, int32_t frame) {
        for (NetOutgoing& o : s.outbox) {
            if (o.reliable) {
                int32_t& at = reliableArrives[from][o.machine];
                at = std::max(at, frame + longest);
                flying.push_back({from, o.machine, at, o.bytes});
                continue;
            }
            if (float(nextRandom(random) % 1000) < loss * 1000.0f) continue;
            int32_t copies = float(nextRandom(random) % 1000) < repeats * 1000.0f ? 2 : 1;
            for (int32_t c = 0; c < copies; ++c) {
                int32_t delay = shortest + int32_t(nextRandom(random) % uint32_t(longest - shortest + 1));
                flying.push_back({from, o.machine, frame + delay, o.bytes});
            }
        }
        s.outbox.clear();
    }
    void deliver(std::vector<NetSession>& machines, int32_t frame, const std::vector<bool>& gone) {
        std::vector<InFlight> later;
        for (InFlight& f : flying) {
            if (f.arrives > frame) later.push_back(std::move(f));
            else if (!gone[size_t(f.to)] && !gone[size_t(f.from)])
                receivePacket(machines[size_t(f.to)], f.from, f.bytes.data(), f.bytes.size());
        }
        flying.swap(later);
    }
};

struct Play {
    int32_t machines = 2;
    int32_t lastTick = 700;
    int32_t delay = 0;
    int32_t leaves = -1, leavesAtFrame = 0;  // a machine that drops out, and when
    bool leaversLeave = false;
    // Which machine's human drives each slot; empty: machines 0 and 1 one human each (the
    // others watch and check).
    std::vector<uint8_t> owners;
};

// What the n-th human of a machine holds in a frame.
uint16_t pressedBy(int32_t machine, int32_t human, int32_t frame) { return pressed(machine + 8 * human, frame); }

// Plays the match on every machine until each has finished (or stopped); returns the
// frames it took.
int32_t play(std::vector<NetSession>& m, Wires& wires, const Play& p, const World& start) {
    NetSetup setup;
    setup.machines = p.machines;
    setup.lastTick = p.lastTick;
    setup.leaversLeave = p.leaversLeave;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0;
    setup.slotOwner[1] = 1;
    for (size_t slot = 0; slot < p.owners.size(); ++slot) setup.slotOwner[slot] = p.owners[slot];
    m.resize(size_t(p.machines));
    for (int32_t i = 0; i < p.machines; ++i) {
        setup.machine = i;
        std::string error;
        EXPECT_TRUE(startSession(m[size_t(i)], setup, start, error)) << error;
        m[size_t(i)].inputDelay = p.delay;
    }
    std::vector<bool> gone(size_t(p.machines), false);
    int32_t frame = 0;
    for (; frame < p.lastTick * 20; ++frame) {
        if (frame == p.leavesAtFrame && p.leaves >= 0) {
            gone[size_t(p.leaves)] = true;
            if (p.leaves == 0) {
                for (int32_t i = 1; i < p.machines; ++i) machineLeft(m[size_t(i)], 0);
            } else {
                machineLeft(m[0], p.leaves);
            }
        }
        bool allDone = true;
        for (int32_t i = 0; i < p.machines; ++i) {
            if (gone[size_t(i)]) continue;
            NetSession& s = m[size_t(i)];
            s.localControls[0] = pressed(i, frame);
            s.localControls[1] = pressedBy(i, 1, frame);
            NetAdvance a = advanceSession(s);
            wires.carry(i, s, frame);
            if (a == NetStepped || a == NetWaiting || (a == NetFinished && !sessionDelivered(s))) allDone = false;
        }
        wires.deliver(m, frame, gone);
        if (allDone) break;
    }
    return frame;
}

// The same match on one machine from the controls the host ended with, its human slots
// made as the network match makes them.
uint64_t localRun(const World& start, const NetSession& host, int32_t ticks) {
    World w = start;
    uint8_t humans = 0;
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (host.setup.slotOwner[slot] != netComputerSlot) humans = uint8_t(humans | (1u << slot));
    giveHumanSlots(w, humans);
    for (int32_t t = 1; t <= ticks; ++t) {
        TickInput in;
        for (int32_t slot = 0; slot < netSlots; ++slot)
            if (host.setup.slotOwner[slot] != netComputerSlot) in.controls[slot] = host.inputs[slot][size_t(t)];
        step(w, in);
    }
    return worldHash(w);
}

TEST_F(NetMatch, EveryMachineEndsWithTheMatchOfOneMachineThroughABadLink) {
    struct Case {
        int32_t machines;
        float loss, repeats;
        int32_t shortest, longest, delay;
        int32_t rollsBack, waits;  // 0: never, 1: may, 2: must
    };
    const Case cases[] = {
        {2, 0.0f, 0.0f, 1, 1, 2, 1, 0},  // a perfect link one frame long, two ticks of delay
        {2, 0.1f, 0.1f, 1, 5, 1, 2, 1},  // loss, repeats and overtaking
        {2, 0.02f, 0.0f, 3, 5, 2, 2, 1}, // a long round trip, a little loss
        {4, 0.2f, 0.05f, 0, 14, 0, 2, 2}, // beyond the window: the machines wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machines << " machines, loss " << c.loss << ", delay "
                                        << c.shortest << "-" << c.longest);
        Wires wires;
        wires.loss = c.loss, wires.repeats = c.repeats, wires.shortest = c.shortest, wires.longest = c.longest;
        Play p;
        p.machines = c.machines;
        p.delay = c.delay;
        std::vector<NetSession> m;
        play(m, wires, p, start);
        uint64_t expected = localRun(start, m[0], p.lastTick);
        int64_t rollbacks = 0, waits = 0;
        for (const NetSession& s : m) {
            EXPECT_FALSE(s.stopped) << s.stopMessage;
            EXPECT_EQ(s.tick, p.lastTick);
            EXPECT_EQ(s.endTick, p.lastTick);
            EXPECT_EQ(worldHash(s.world), expected);
            EXPECT_GT(s.stats.hashesChecked, 0);
            EXPECT_EQ(s.stats.packetsDropped, 0);
            rollbacks += int64_t(s.stats.rollbackDepths.size());
            waits += s.stats.waits;
            for (int32_t depth : s.stats.rollbackDepths) EXPECT_LE(depth, rollbackWindow);
        }
        if (c.rollsBack != 1) {
            EXPECT_EQ(rollbacks > 0, c.rollsBack == 2);
        }
        if (c.waits != 1) {
            EXPECT_EQ(waits > 0, c.waits == 2);
        }
    }
}

TEST_F(NetMatch, AMachineThatLeavesBecomesAComputerPlayer) {
    Wires wires;
    wires.loss = 0.1f, wires.shortest = 1, wires.longest = 4;
    Play p;
    p.machines = 3;
    p.leaves = 1, p.leavesAtFrame = 400;
    std::vector<NetSession> m;
    play(m, wires, p, start);
    for (int32_t i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m[size_t(i)].stopped) << m[size_t(i)].stopMessage;
        EXPECT_EQ(m[size_t(i)].tick, p.lastTick);
        EXPECT_EQ(m[size_t(i)].world.fight.players.at(1).aiControlled, 1);
        EXPECT_EQ(worldHash(m[size_t(i)].world), worldHash(m[0].world));
    }
    int32_t from = m[0].computerFrom[1];
    EXPECT_GT(from, 300);
    EXPECT_LT(from, 420);
    EXPECT_EQ(m[2].computerFrom[1], from);
    EXPECT_NE(inputsAsKeyScript(m[2]).find("# player 2: a computer player from tick " + std::to_string(from)),
              std::string::npos);
}

// In a match whose leavers leave, the worm of a machine that drops out is taken off the
// level on the same tick everywhere (late controls rolled back over that tick included),
// and stays out: no computer drives it, nothing can hit it, it never respawns.
TEST_F(NetMatch, AMachineThatLeavesTakesItsWormOutOfTheMatch) {
    Wires wires;
    wires.loss = 0.1f, wires.repeats = 0.02f, wires.shortest = 1, wires.longest = 5;
    Play p;
    p.machines = 3;
    p.lastTick = 1400;
    p.delay = 1;
    p.leaves = 1, p.leavesAtFrame = 300;
    p.leaversLeave = true;
    p.owners = {0, 1, 2};
    std::vector<NetSession> m;
    play(m, wires, p, start);
    int32_t from = m[0].computerFrom[1];
    EXPECT_GT(from, 200);
    EXPECT_LT(from, 320);
    for (int32_t i : {0, 2}) {
        SCOPED_TRACE(i);
        const NetSession& s = m[size_t(i)];
        EXPECT_FALSE(s.stopped) << s.stopMessage;
        EXPECT_EQ(s.tick, p.lastTick);
        EXPECT_EQ(s.computerFrom[1], from);
        EXPECT_FALSE(s.stats.rollbackDepths.empty());
        EXPECT_EQ(worldHash(s.world), worldHash(m[0].world));
        const Player& gone = s.world.fight.players.at(1);
        EXPECT_TRUE(gone.leftMatch);
        EXPECT_EQ(gone.aiControlled, 0);
        EXPECT_EQ(gone.worm.inPlay, 0);
        EXPECT_FALSE(gone.worm.health > 0.0f);
        const World& w = s.world;
        int64_t cellsOfIt = 0;
        for (size_t c = 0; c < size_t(w.level.cells.rows) * size_t(w.level.cells.columns); ++c)
            cellsOfIt += w.level.cells.cells[c] == PlayerCell + 1;
        EXPECT_EQ(cellsOfIt, 0);
        // The others play on.
        EXPECT_FALSE(s.world.fight.players.at(2).leftMatch);
    }
    // Before the leave the worm was in the match on every machine alike.
    EXPECT_GT(m[0].world.fight.players.at(1).deathFrame, from - 2);
}

// A machine drops out, its player becomes a computer player, and it comes back: the host
// sends it the match so far, it steps it again from the start, and takes its player back
// from a later tick. Every machine ends with the same match.
TEST_F(NetMatch, AMachineThatComesBackTakesItsPlayerAgain) {
    Wires wires;
    wires.loss = 0.05f, wires.repeats = 0.02f, wires.shortest = 1, wires.longest = 4;
    const int32_t machines = 3, lastTick = 1500, leavesAt = 300, backAt = 700;
    NetSetup setup;
    setup.machines = machines;
    setup.lastTick = lastTick;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1, setup.slotOwner[2] = 2;
    std::vector<NetSession> m(machines);
    for (int32_t i = 0; i < machines; ++i) {
        setup.machine = i;
        std::string error;
        ASSERT_TRUE(startSession(m[size_t(i)], setup, start, error)) << error;
        m[size_t(i)].inputDelay = 1;
    }
    std::vector<bool> gone(machines, false);
    int32_t leftFrom = 0, backFrom = 0;
    for (int32_t frame = 0; frame < 20 * lastTick; ++frame) {
        if (frame == leavesAt) {
            gone[2] = true;
            machineLeft(m[0], 2);
            leftFrom = m[0].computerFrom[2];
        }
        if (frame == backAt) {
            // The same machine, started afresh: nothing of its first session is left.
            ASSERT_TRUE(machineReturns(m[0], 2));
            EXPECT_FALSE(machineReturns(m[0], 2));  // only a machine that left comes back
            NetSetup again = comeBackSetup(m[0], 2);
            EXPECT_EQ(again.leftAt[2], leftFrom);
            std::string error;
            ASSERT_TRUE(startSession(m[2], again, start, error)) << error;
            m[2].inputDelay = 1;
            EXPECT_TRUE(m[2].rejoining);
            gone[2] = false;
        }
        bool allDone = true;
        for (int32_t i = 0; i < machines; ++i) {
            if (gone[size_t(i)]) continue;
            NetSession& s = m[size_t(i)];
            s.localControls[0] = pressed(i, frame);
            NetAdvance a = advanceSession(s);
            wires.carry(i, s, frame);
            if (a == NetStepped || a == NetWaiting || (a == NetFinished && !sessionDelivered(s))) allDone = false;
        }
        wires.deliver(m, frame, gone);
        if (backFrom == 0 && !m[0].computerSpans[2].empty()) backFrom = m[0].computerSpans[2][0].second;
        if (allDone && frame > backAt) break;
    }
    ASSERT_GT(leftFrom, 0);
    ASSERT_GT(backFrom, leftFrom);
    EXPECT_LT(backFrom, lastTick - 200);
    for (int32_t i = 0; i < machines; ++i) {
        SCOPED_TRACE(i);
        const NetSession& s = m[size_t(i)];
        EXPECT_FALSE(s.stopped) << s.stopMessage;
        EXPECT_EQ(s.tick, lastTick);
        EXPECT_EQ(worldHash(s.world), worldHash(m[0].world));
        EXPECT_EQ(s.world.fight.players.at(2).aiControlled, 0);
        ASSERT_EQ(s.computerSpans[2].size(), 1u);
        EXPECT_EQ(s.computerSpans[2][0], std::make_pair(leftFrom, backFrom));
        EXPECT_EQ(s.stats.packetsDropped, 0);
        EXPECT_GT(s.stats.hashesChecked, 0);
    }
    EXPECT_FALSE(m[2].rejoining);
    // The computer's time shows as no controls; after it the machine's human drives again.
    EXPECT_EQ(m[0].inputs[2][size_t((leftFrom + backFrom) / 2)], 0);
    int32_t agree = 0;
    for (int32_t t = backFrom; t < backFrom + 100; ++t) agree += m[0].inputs[2][size_t(t)] == m[2].inputs[2][size_t(t)];
    EXPECT_EQ(agree, 100);
    EXPECT_NE(m[0].inputs[2][size_t(backFrom + 50)] | m[0].inputs[2][size_t(backFrom + 150)], 0);
}

TEST_F(NetMatch, TheHostLeavingEndsTheMatchForTheOthers) {
    Wires wires;
    Play p;
    p.machines = 3;
    p.leaves = 0, p.leavesAtFrame = 300;
    std::vector<NetSession> m;
    play(m, wires, p, start);
    for (int32_t i : {1, 2}) {
        EXPECT_TRUE(m[size_t(i)].stopped);
        EXPECT_EQ(m[size_t(i)].stopMessage, "the host left the match");
    }
}

TEST_F(NetMatch, AWorldThatGoesItsOwnWayStopsTheMatchOnEveryMachine) {
    // Machine 2's level differs by one cell: nothing the controls say can bring it back.
    World other = start;
    other.level.cells.cells[10 * other.level.cells.columns + 10] ^= 1;
    NetSetup setup;
    setup.machines = 3;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
    std::vector<NetSession> m(3);
    for (int32_t i = 0; i < 3; ++i) {
        setup.machine = i;
        std::string error;
        ASSERT_TRUE(startSession(m[size_t(i)], setup, i == 2 ? other : start, error));
    }
    Wires wires;
    std::vector<bool> gone(3, false);
    for (int32_t frame = 0; frame < 200; ++frame) {
        for (int32_t i = 0; i < 3; ++i) {
            m[size_t(i)].localControls[0] = pressed(i, frame);
            advanceSession(m[size_t(i)]);
            wires.carry(i, m[size_t(i)], frame);
        }
        wires.deliver(m, frame, gone);
    }
    EXPECT_EQ(m[0].stopMessage, "out of step with machine 2 at tick 16");
    EXPECT_EQ(m[2].stopMessage, "out of step with machine 0 at tick 16");
    EXPECT_EQ(m[1].stopMessage, "machine 0 found the match out of step at tick 16");
    for (const NetSession& s : m) EXPECT_LT(s.tick, 16 + 2 * rollbackWindow);
}

// Packets no honest machine sends: each is dropped and counted, and the host's match goes
// on exactly as without them.
TEST_F(NetMatch, HostilePacketsAreDroppedAndChangeNothing) {
    auto inputs = [](int32_t slot, int32_t first, uint16_t controls) {
        NetPacket p;
        p.kind = NetInputs;
        p.tick = first;
        p.blockCount = 1;
        p.blocks[0].slot = uint8_t(slot);
        p.blocks[0].firstTick = first;
        p.blocks[0].count = 1;
        p.blocks[0].controls[0] = controls;
        return encodePacket(p);
    };
    struct Hostile {
        const char* what;
        int32_t from;
        std::vector<uint8_t> bytes;
        int64_t NetStats::*counter;
    };
    NetPacket leave;
    leave.kind = NetLeave;
    leave.machine = 1;
    leave.tick = 2;
    std::vector<uint8_t> cut = inputs(1, 5, 1);
    cut.pop_back();
    std::vector<Hostile> hostile = {
        {"player 1's controls from machine 1", 1, inputs(0, 5, 0x3FF), &NetStats::forged},
        {"a computer player's controls", 1, inputs(4, 5, 0x3FF), &NetStats::forged},
        {"a tick far ahead", 1, inputs(1, 100000, 1), &NetStats::farTicks},
        {"a leave sent to the host", 1, encodePacket(leave), nullptr},
        {"a machine that is not in the match", 5, inputs(1, 5, 1), nullptr},
        {"a cut packet", 1, cut, nullptr},
        {"noise", 1, std::vector<uint8_t>(200, 0xA5), nullptr},
    };

    Wires quiet;
    Play p;
    p.lastTick = 600;
    std::vector<NetSession> honest;
    play(honest, quiet, p, start);

    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.what);
        std::vector<NetSession> m;
        Wires wires;
        NetSetup setup;
        setup.machines = 2;
        setup.lastTick = p.lastTick;
        for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
        setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
        m.resize(2);
        for (int32_t i = 0; i < 2; ++i) {
            setup.machine = i;
            std::string error;
            ASSERT_TRUE(startSession(m[size_t(i)], setup, start, error));
        }
        std::vector<bool> gone(2, false);
        for (int32_t frame = 0; frame < 4000; ++frame) {
            bool done = true;
            for (int32_t i = 0; i < 2; ++i) {
                m[size_t(i)].localControls[0] = pressed(i, frame);
                NetAdvance a = advanceSession(m[size_t(i)]);
                wires.carry(i, m[size_t(i)], frame);
                if (a != NetFinished || !sessionDelivered(m[size_t(i)])) done = false;
            }
            // A flood: the same packet every frame.
            receivePacket(m[0], h.from, h.bytes.data(), h.bytes.size());
            wires.deliver(m, frame, gone);
            if (done) break;
        }
        EXPECT_FALSE(m[0].stopped) << m[0].stopMessage;
        EXPECT_EQ(worldHash(m[0].world), worldHash(honest[0].world));
        EXPECT_EQ(worldHash(m[1].world), worldHash(honest[0].world));
        EXPECT_GT(m[0].stats.packetsDropped, 100);
        if (h.counter) {
            EXPECT_EQ(m[0].stats.*h.counter, m[0].stats.packetsDropped);
        }
    }
}

TEST_F(NetMatch, HashesFarAheadWaitOnlyAFew) {
    // A machine ahead of this one sends hashes of ticks not reached here: they wait, but
    // a flood of them cannot make the wait grow without end.
    NetSetup setup;
    setup.machines = 2;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
    NetSession host;
    std::string error;
    ASSERT_TRUE(startSession(host, setup, start, error));
    for (int32_t k = 1; k <= 1000; ++k) {
        NetPacket hash;
        hash.kind = NetHash;
        hash.tick = k * netHashEvery;
        hash.hash = 1;
        std::vector<uint8_t> bytes = encodePacket(hash);
        receivePacket(host, 1, bytes.data(), bytes.size());
        receivePacket(host, 1, bytes.data(), bytes.size());  // a repeat is no fault
    }
    EXPECT_EQ(host.theirHashes.size(), 256u);
    EXPECT_EQ(host.stats.packetsDropped, 2 * (1000 - 256));  // once the wait is full, copies too
    EXPECT_EQ(host.stats.farTicks, host.stats.packetsDropped);
}

TEST_F(NetMatch, TwiceSaidControlsKeepTheFirst) {
    // A copy of a packet is harmless; a packet that changes a known tick is a lie and is
    // counted, and the tick keeps what it was first told.
    NetSetup setup;
    setup.machines = 2;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
    NetSession host;
    std::string error;
    ASSERT_TRUE(startSession(host, setup, start, error));
    NetPacket p;
    p.kind = NetInputs;
    p.blockCount = 1;
    p.blocks[0].slot = 1;
    p.blocks[0].firstTick = 1;
    p.blocks[0].count = 2;
    p.blocks[0].controls[0] = 5, p.blocks[0].controls[1] = 6;
    std::vector<uint8_t> first = encodePacket(p);
    p.blocks[0].controls[1] = 7;
    std::vector<uint8_t> lie = encodePacket(p);
    receivePacket(host, 1, first.data(), first.size());
    receivePacket(host, 1, first.data(), first.size());
    EXPECT_EQ(host.stats.conflicts, 0);
    receivePacket(host, 1, lie.data(), lie.size());
    EXPECT_EQ(host.stats.conflicts, 1);
    EXPECT_EQ(host.inputs[1][2], 6);
    EXPECT_EQ(host.contiguous[1], 2);
}

// Humans on any slot, one or two a machine: every machine ends with the match one machine
// plays from the same controls, and each human's controls reached its slot.
TEST_F(NetMatch, HumansOnAnySlotPlayTheSameMatchEverywhere) {
    struct Case {
        const char* what;
        int32_t machines;
        std::vector<uint8_t> owners;
    };
    const uint8_t none = netComputerSlot;
    const Case cases[] = {
        {"four machines, two humans each", 4, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"humans on players 3 and 8 only", 3, {none, none, 0, none, 2, none, none, 1}},
        {"one machine with two humans, one with none", 2, {none, 0, none, none, none, none, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wires wires;
        wires.loss = 0.05f, wires.repeats = 0.05f, wires.shortest = 1, wires.longest = 5;
        Play p;
        p.machines = c.machines;
        p.delay = 1;
        p.lastTick = 500;
        p.owners = c.owners;
        std::vector<NetSession> m;
        play(m, wires, p, start);
        uint64_t expected = localRun(start, m[0], p.lastTick);
        for (const NetSession& s : m) {
            EXPECT_FALSE(s.stopped) << s.stopMessage;
            EXPECT_EQ(s.tick, p.lastTick);
            EXPECT_EQ(worldHash(s.world), expected);
        }
        // The n-th human of a machine drives its n-th slot, and nobody else does.
        int32_t nth[netMostMachines] = {};
        for (int32_t slot = 0; slot < netSlots; ++slot) {
            uint8_t owner = m[0].setup.slotOwner[slot];
            if (owner == none) continue;
            EXPECT_EQ(m[0].world.fight.players.at(slot).aiControlled, 0) << slot;
            int32_t human = nth[owner]++;
            int32_t agree = 0;
            for (int32_t t = 100; t < 200; ++t)
                agree += m[0].inputs[slot][size_t(t)] == m[size_t(owner)].inputs[slot][size_t(t)];
            EXPECT_EQ(agree, 100) << slot;
            EXPECT_NE(m[0].inputs[slot][150] | m[0].inputs[slot][250] | m[0].inputs[slot][350], 0) << human;
        }
    }
}

// The window starts a network match from a start captured before the session gave the
// humans their slots: the replay's start, with them given, must begin the same match.
TEST_F(NetMatch, AReplayStartsTheMatchTheSessionPlayed) {
    ReplayStart captured;
    swapWorld(start);
    captureReplayStart(programWorld, captured, mapListFile);
    swapWorld(start);
    NetSetup setup;
    setup.machines = 4;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = uint8_t(slot / 2);
    setup.slotOwner[5] = netComputerSlot;

    World played, replayed;
    swapWorld(played);
    startReplayMatch(programWorld, captured, userSettings.safeSpawns, userSettings.computerSkill);
    swapWorld(played);
    NetSession s;
    std::string error;
    ASSERT_TRUE(startSession(s, setup, played, error)) << error;
    swapWorld(replayed);
    startReplayMatch(programWorld, sessionReplayStart(captured, setup), userSettings.safeSpawns, userSettings.computerSkill);
    swapWorld(replayed);
    EXPECT_EQ(replayed.humanSlots, 0xDF);
    for (int32_t t = 1; t <= 400; ++t) {
        TickInput in;
        for (int32_t slot = 0; slot < netSlots; ++slot)
            if (setup.slotOwner[slot] != netComputerSlot) in.controls[slot] = pressedBy(slot, 0, t);
        step(s.world, in);
        step(replayed, in);
    }
    EXPECT_TRUE(sameWorld(s.world, replayed));
}

// A machine leaves the match (its player the computer's, or out of the match): the host's
// replay holds from which tick, and plays that machine's match to the same end.
TEST_F(NetMatch, AReplayHoldsTheTimeALeaverWasGone) {
    ReplayStart captured;
    swapWorld(start);
    captureReplayStart(programWorld, captured, mapListFile);
    swapWorld(start);
    World played;
    swapWorld(played);
    startReplayMatch(programWorld, captured, userSettings.safeSpawns, userSettings.computerSkill);
    swapWorld(played);
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave);
        Wires wires;
        wires.loss = 0.05f, wires.shortest = 1, wires.longest = 4;
        Play p;
        p.machines = 3;
        p.lastTick = 800;
        p.leaves = 1, p.leavesAtFrame = 300;
        p.leaversLeave = leave;
        p.owners = {0, 1, 2};
        std::vector<NetSession> m;
        play(m, wires, p, played);
        const NetSession& host = m[0];
        ASSERT_FALSE(host.stopped) << host.stopMessage;
        std::string path = ::testing::TempDir() + "leaver.zrp";
        ASSERT_TRUE(writeSessionReplay(path, sessionReplayStart(captured, host.setup), host, ReplayEnd()));
        Replay r;
        ReplayReading reading = readReplayFile(path, r);
        ASSERT_TRUE(reading.usable) << reading.problem;
        EXPECT_EQ(reading.problem, "");
        ASSERT_EQ(r.start.handOvers.size(), 1u);
        EXPECT_EQ(r.start.handOvers[0].slot, 1);
        EXPECT_EQ(r.start.handOvers[0].from, host.computerFrom[1]);
        EXPECT_EQ(r.start.handOvers[0].until, 0);
        EXPECT_EQ(r.start.handOvers[0].leaves, leave);
        World replayed;
        swapWorld(replayed);
        startReplayMatch(programWorld, r.start, userSettings.safeSpawns, userSettings.computerSkill);
        swapWorld(replayed);
        ASSERT_EQ(int32_t(r.ticks.size()), host.tick);
        for (int32_t t = 1; t <= host.tick; ++t) {
            applyHandOvers(replayed.fight.players, r.start.handOvers, t);
            step(replayed, r.ticks[size_t(t - 1)]);
        }
        EXPECT_TRUE(sameWorld(host.world, replayed));
        std::remove(path.c_str());
    }
}

TEST_F(NetMatch, ASetupNoMachineCanPlayIsRefused) {
    struct Case {
        const char* what;
        int32_t machines;
        std::vector<uint8_t> owners;
        const char* error;
    };
    const Case cases[] = {
        {"three humans at one machine", 2, {0, 1, 0, 0}, "machine 0 brings more than two humans"},
        {"a slot of a machine that is not there", 2, {0, 1, 2}, "player 3 belongs to no machine"},
        {"one machine", 1, {0}, "a network match has 2 to 8 machines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetSetup setup;
        setup.machines = c.machines;
        for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
        for (size_t slot = 0; slot < c.owners.size(); ++slot) setup.slotOwner[slot] = c.owners[slot];
        NetSession s;
        std::string error;
        EXPECT_FALSE(startSession(s, setup, start, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace zerk
