// The lobby's packets: before a match, who is connected and what the host will start; and
// the start itself, with everything a machine needs to build the same first tick. They
// open with "ZL" (a match's packets with "ZK"), so either side tells them apart by the
// first bytes. The decoder trusts nothing: a wrong size, kind, version or a field out of
// its range refuses the packet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol.h"

namespace zerk {

constexpr uint8_t lobbyProtocolVersion = 2;  // 2: whether a leaver leaves the match
constexpr int32_t lobbyMapListLength = 200;
// A start carries the match's first state (the level's cells, compressed); no honest one
// comes near this.
constexpr size_t lobbyMostStartBytes = 8u << 20;
constexpr uint16_t lobbyNoPing = 0xFFFF;

enum LobbyKind : uint8_t {
    LobbyJoin = 1,     // client to host: my name, my humans, my data
    LobbyView = 2,     // host to clients: who is connected and what will be played
    LobbyGo = 3,       // host to clients: the match begins
    LobbyRefused = 4,  // host to client: you may not join
};

// Which of a machine's data differ from the host's, as bits.
enum LobbyDifference : uint8_t { DiffersWeapons = 1, DiffersCharacters = 2, DiffersMaps = 4 };

enum LobbyRefusal : uint8_t { LobbyFull = 1, LobbyStarted = 2 };

struct LobbyMachine {
    char name[netNameLength + 1] = {};
    uint8_t humans = 1;           // 1 or 2
    uint16_t pingMs = lobbyNoPing;  // the host's round trip to it
    uint8_t differs = 0;          // LobbyDifference bits
};

struct LobbyMatch {
    uint8_t gameType = 1;      // GameType
    uint8_t players = 2;       // in the match, humans and computers: 2 to 8
    uint8_t computersFill = 1;  // the free slots up to `players` are computer players
    uint8_t leaversLeave = 0;  // a machine that leaves takes its players out (else computers take them)
    int32_t timeLimit = 300, livesOrScoreLimit = 5, damageScoreLimit = 500;
};

struct LobbyPacket {
    uint8_t kind = 0;
    // Join
    LobbyMachine me;
    uint64_t weaponsHash = 0, charactersHash = 0, mapsHash = 0;
    // View
    uint8_t yourMachine = 0;
    uint8_t machines = 0;
    LobbyMachine machine[netMostMachines];
    uint8_t slotOwner[netSlots] = {};  // machine number, or netComputerSlot
    LobbyMatch match;
    std::string mapList;  // the host's map list, for a client to fingerprint its own
    // Go: the match's first state as a replay file's start (yourMachine, machines,
    // slotOwner and match.leaversLeave as in View)
    std::vector<uint8_t> start;
    // Refused
    uint8_t reason = 0;
};

// Whether the bytes are a lobby packet at all ("ZL"), whatever their fate.
bool isLobbyPacket(const uint8_t* data, size_t size);
std::vector<uint8_t> encodeLobby(const LobbyPacket& p);
NetPacketFault decodeLobby(const uint8_t* data, size_t size, LobbyPacket& out);

// "the weapons and the map" for the bits; empty for none.
std::string differenceText(uint8_t differs);

}  // namespace zerk
