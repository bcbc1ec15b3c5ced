// An online match on one machine: the full World stepped with every player's controls,
// the remote ones predicted until they arrive and the World rolled back and stepped again
// when a prediction was wrong. The session knows no socket: packets go in through
// receivePacket and come out of the outbox, so two sessions can play through memory.
//
// Machines form a star: the host (machine 0) hears every client and passes each one's
// controls on to the others; a client talks to the host only. Every few ticks each
// machine sends the hash of its World after a tick whose inputs are all known; a hash that
// differs stops the match on every machine.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "match/world.h"
#include "net/protocol.h"

namespace zerk {

// Late controls up to this many ticks old are put right by a rollback; beyond it the
// machine waits for them.
constexpr int32_t rollbackWindow = 8;
constexpr int32_t netHashEvery = 16;  // ticks between hash checks
constexpr int32_t netMostInputDelay = 3;
// Controls more than this many ticks ahead of the present are absurd and refused.
constexpr int32_t netMostTicksAhead = 64;
// Ticks a machine behind the others steps in one frame beyond its own, to catch up; a
// machine that came back, far behind, steps up to netRejoinCatchUp.
constexpr int32_t netMostCatchUp = 3;
constexpr int32_t netRejoinCatchUp = 60;
// A machine that came back takes its slots again this many ticks after the host heard it
// had caught up: time for the word to reach every machine before they step that tick.
constexpr int32_t netBackAfter = 24;

struct NetSetup {
    int32_t machine = 0;   // 0: the host
    int32_t machines = 2;
    uint8_t slotOwner[netSlots] = {};  // the machine whose human drives the slot, or netComputerSlot
    int32_t lastTick = 0;  // 0: until the game type ends the match
    // For a machine that comes back into a match: per slot 0, or the tick from which a
    // computer has driven it since its machine left.
    int32_t leftAt[netSlots] = {};
    // A machine that leaves takes its players out of the match instead of handing them to
    // computer players (the lobby's choice).
    bool leaversLeave = false;
};

struct NetOutgoing {
    int32_t machine = 0;
    bool reliable = false;
    std::vector<uint8_t> bytes;
};

enum NetAdvance { NetStepped, NetWaiting, NetFinished, NetStopped };

// Counts of what arrived and was dropped, and how the rollbacks went.
struct NetStats {
    int64_t packetsIn = 0, packetsDropped = 0;
    int64_t undecodable = 0;  // not a packet of this version, or not from a machine of the match
    int64_t forged = 0;      // controls of a slot the sender does not drive
    int64_t farTicks = 0;    // ticks far from the present
    int64_t conflicts = 0;   // a tick's controls said twice, differently
    int64_t waits = 0;       // advances that could not step
    int64_t resteppedTicks = 0;
    std::vector<int32_t> rollbackDepths;  // ticks stepped again, one entry per rollback
    int64_t hashesChecked = 0;
};

struct NetSession {
    NetSetup setup;
    World world;        // the present, after tick `tick`
    int32_t tick = 0;
    int32_t inputDelay = 0;  // 0 to netMostInputDelay ticks between a press and its tick
    uint16_t localControls[2] = {0, 0};  // what this machine's humans hold now

    // The World after each of the last ring.size() ticks: ring[t % size].
    std::vector<World> ring;

    // Per slot: controls by tick (index 0 unused), whether each is known, the last tick up
    // to which all are known, the tick from which a computer player drives the slot, and
    // what each stepped tick used (a prediction until the real controls came).
    std::vector<uint16_t> inputs[netSlots];
    std::vector<uint8_t> known[netSlots];
    std::vector<uint16_t> used[netSlots];
    int32_t contiguous[netSlots] = {};
    int32_t computerFrom[netSlots] = {};
    // The earlier times a computer drove a slot, from .. until (its machine came back).
    std::vector<std::pair<int32_t, int32_t>> computerSpans[netSlots];
    // A machine that came back: catching up (rejoining), then said so (saidBack), until
    // the host gives the tick its slots are its own again.
    bool rejoining = false, saidBack = false;
    bool returning[netMostMachines] = {};  // on the host: came back, not caught up yet
    int32_t hostTick = 0;  // on a client: the host's present, as it last said

    int32_t rollbackFrom = 0;  // 0: none pending; else the first tick to step again
    // What each machine said it knows: acked[m][s] is the last tick of slot s it has.
    int32_t acked[netMostMachines][netSlots] = {};
    bool connected[netMostMachines] = {};
    bool saidDone[netMostMachines] = {};  // the machine finished the match and said so

    std::map<int32_t, uint64_t> ownHashes;  // by tick
    std::vector<NetPacket> theirHashes;  // waiting for this machine's own
    int32_t hashedUpTo = 0;  // every hash tick up to here has been hashed
    int32_t endTick = 0;     // the tick the match ended on, once every control up to it is known

    bool stopped = false;
    std::string stopMessage;
    std::vector<NetOutgoing> outbox;
    NetStats stats;
};

// Starts from the World of tick 0 (every machine's the same). False, with the reason,
// when the setup cannot be played: a human on a slot the World cannot give keys to.
bool startSession(NetSession& s, const NetSetup& setup, const World& start, std::string& error);

// One frame: places the local controls at tick + 1 + inputDelay, puts right what late
// controls showed wrong, checks hashes, steps one tick unless that would leave controls
// older than the rollback window unknown (a few more when far behind what is known), and
// queues the packets for the peers.
NetAdvance advanceSession(NetSession& s);

// A packet from a machine (a client hears only the host). Bad packets are dropped and
// counted; nothing a peer sends can move the World except its own slots' controls.
void receivePacket(NetSession& s, int32_t fromMachine, const uint8_t* data, size_t size);

// A connection ended. On the host the machine's slots become computer players from the
// first tick whose controls it never sent, and the clients are told; the host leaving
// ends the match for a client.
void machineLeft(NetSession& s, int32_t machine);

// On the host: machine, which left, has connected again. It is sent every control from
// tick 1 (it starts a session with comeBackSetup, its slots the computer's), steps the
// match again from the start and, once caught up, says so; its slots are its humans' again
// from netBackAfter ticks after the host's present then. False when it had not left.
bool machineReturns(NetSession& s, int32_t machine);
// The setup the host gives a machine that comes back.
NetSetup comeBackSetup(const NetSession& host, int32_t machine);

// What machines compare every netHashEvery ticks: the level's cells and texels, the worms,
// the shots, the particles, the crates and the random state, the same in every process.
// (worldHash takes in every field, at a dozen times the cost.)
uint64_t checkHash(const World& w);

// The last tick every slot's controls are known for.
int32_t confirmedTick(const NetSession& s);
// Whom the session waits for, as "machine 2, machine 3"; empty when it does not wait.
std::string waitingFor(const NetSession& s);
// Whether every peer has been sent and has acknowledged every control up to the end.
bool sessionDelivered(const NetSession& s);
// The humans' controls of the known ticks as a key script (the headless runner's --keys),
// for diagnosis and to play the same match again locally.
std::string inputsAsKeyScript(const NetSession& s);
// What this machine stepped every tick with, up to its present (ticks[i] for tick i + 1):
// the controls of its replay, predictions included where the real ones never came.
std::vector<TickInput> steppedInputs(const NetSession& s);
// The hashes this machine compared, by tick: a replay's checks.
std::vector<std::pair<int32_t, uint64_t>> checkedHashes(const NetSession& s);

}  // namespace zerk
