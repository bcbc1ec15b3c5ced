// The packets machines exchange in an online match: a small, versioned, fixed-layout
// format, little-endian, every packet opening with "ZK", the version and its kind. The
// decoder trusts nothing: a packet of the wrong size, kind or version, or with a field out
// of its range, is refused with the reason, and the session counts it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zerk {

constexpr uint8_t netProtocolVersion = 3;  // 2: a machine can come back; 3: leavers may leave
constexpr int32_t netSlots = 8;             // player slots of a match
constexpr int32_t netMostMachines = 8;
constexpr int32_t netMostBlockTicks = 32;   // inputs of one slot in one packet
constexpr int32_t netNameLength = 16;
constexpr uint8_t netComputerSlot = 0xFF;   // a slot no machine drives
constexpr uint16_t netControlBits = 0x3FF;  // the ten controls of a player
constexpr uint8_t netAsPreferences = 0xFF;

enum NetPacketKind : uint8_t {
    NetHello = 1,   // client to host: who I am and what data I have
    NetRefuse = 2,  // host to client: why you may not join
    NetLobby = 3,   // host to clients: who is connected
    NetStart = 4,   // host to clients: the match begins
    NetInputs = 5,  // both ways: controls of some slots for some ticks, and what I know
    NetHash = 6,    // both ways: the World's hash after a tick
    NetLeave = 7,   // host to clients: a machine's slots are computer players from a tick on
    NetBye = 8,     // both ways: the match ends for the sender
    // A machine that came back: client to host, "I have caught up"; host to clients, "its
    // slots are its humans' again from tick".
    NetBack = 9,
};

enum NetRefusal : uint8_t {
    RefuseVersion = 1, RefuseWeapons = 2, RefuseCharacters = 3, RefuseMaps = 4, RefuseFull = 5,
    RefuseStarted = 6, RefuseSettings = 7,
};

enum NetByeReason : uint8_t { ByeLeaving = 1, ByeOutOfStep = 2, ByeMatchOver = 3 };

// What a packet failed on, for the counters.
enum NetPacketFault : uint8_t {
    FaultNone = 0, FaultSize, FaultMagic, FaultVersion, FaultKind, FaultField, FaultCount
};

struct NetInputBlock {
    uint8_t slot = 0;
    int32_t firstTick = 1;  // the ticks firstTick .. firstTick + count - 1
    uint8_t count = 0;
    uint16_t controls[netMostBlockTicks] = {};
};

// Every kind's fields in one plain record; kind says which are meaningful.
struct NetPacket {
    uint8_t kind = 0;
    // Hello
    uint64_t weaponsHash = 0, charactersHash = 0, mapsHash = 0, settingsHash = 0;
    uint8_t humans = 0;  // 0 (watches), 1 or 2
    char name[netNameLength + 1] = {};
    // Refuse, Bye
    uint8_t reason = 0;
    // Lobby
    uint8_t machines = 0;
    uint8_t machineHumans[netMostMachines] = {};
    // Start
    uint8_t yourMachine = 0;
    uint32_t seed = 0;
    uint8_t players = 0, gameType = 0;  // players 0 and gameType netAsPreferences: as the preferences say
    int32_t lastTick = 0;  // 0: until the game type ends the match
    uint8_t slotOwner[netSlots] = {};
    int32_t leftAt[netSlots] = {};  // 0, or the tick from which a computer drives the slot (one that left)
    uint8_t leaversLeave = 0;  // 1: a machine that leaves takes its players out of the match
    // Inputs (tick is the sender's present), Hash, Leave, Bye (the tick of the event)
    int32_t tick = 0;
    int32_t known[netSlots] = {};  // the sender has every input of slot s up to known[s]
    uint8_t blockCount = 0;
    NetInputBlock blocks[netSlots];
    uint64_t hash = 0;
    uint8_t machine = 0;  // Leave: who left; Back: who came back
};

// The longest packet the format allows (an Inputs packet with a full block for every slot).
constexpr size_t netLongestPacket = 4 + 4 + 4 * netSlots + 1 + netSlots * (1 + 4 + 1 + 2 * netMostBlockTicks);
static_assert(netLongestPacket > 4 + 10 + 13 * netSlots, "a Start packet fits");

std::vector<uint8_t> encodePacket(const NetPacket& p);
// FaultNone and out filled, or the first fault found (out then is unspecified).
NetPacketFault decodePacket(const uint8_t* data, size_t size, NetPacket& out);

}  // namespace zerk
