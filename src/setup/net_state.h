// What the network screens share: the one online game of the program, from the network
// screen's "Host" or "Join" to the way back to the setup menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/replay_file.h"
#include "match/world.h"
#include "net/fingerprint.h"
#include "net/lobby.h"
#include "net/session.h"

namespace zerk {

struct Transport;
struct NetEvent;

enum NetPhase { NetChoosing, NetInLobby, NetPlaying, NetShowingResults, NetEnded };

struct LobbyGuest {
    int32_t peer = -1;  // the host's connection to it; -1 for the host itself
    LobbyMachine shown;
};

struct NetGame {
    NetPhase phase = NetChoosing;
    bool host = false;
    Transport* transport = nullptr;
    std::string where;    // "port 27960" or "192.168.1.20:27960"
    std::string failure;  // why the game ended, for the network screen
    std::string note;     // one line about the last event in the lobby
    int64_t frames = 0;
    int64_t droppedPackets = 0;  // lobby packets that were not lobby packets of this version

    // The host: every machine in its order (the host first) and this machine's data.
    std::vector<LobbyGuest> machines;
    DataFingerprint mine;
    // Both: the lobby as the host last described it, and this machine's number in it.
    LobbyPacket view;
    int32_t myMachine = 0;
    int32_t players = 2;
    // A client: the host's connection, and the map its data were last said for.
    int32_t hostPeer = -1;
    bool connected = false;
    std::string saidMapList;

    // The match: the session, this machine's humans' keys, and the players the two views
    // follow (this machine's humans first).
    NetSession session;
    ReplayStart replayStart;  // what the match began from, for its replays
    bool recorded = false;    // this machine's replay of the match is in the replays folder
    uint8_t localKeys[2][10] = {};
    int32_t follow[2] = {0, 1};
    std::string matchMessage;  // why the match stopped, shown over it
    bool matchOver = false;
    bool sentBye = false;
    int32_t waitingFrames = 0;  // frames in a row the session could not step
    int64_t endedAtFrame = 0;

    // The program's own match and setup while the online one runs, put back after it.
    World userWorld;
    std::string userLevelList;
    bool keptUserWorld = false;
};

extern NetGame net;

// Opens the host's port or the connection to the address of the user's settings; false,
// with net.failure saying why, when it cannot.
bool openNetGame(bool host);
void closeNetGame();
// The game ends for this machine: back on the network screen, saying why.
void endNetGame(const std::string& why);
// The lobby's frame: what arrived, and on the host the pings and the view sent round.
void pollLobby();
// A client's event of the lobby: the connection made or lost, the lobby, the start.
void clientHears(const NetEvent& e);
void hostChangedSettings();
// Why the match cannot start now, for the lobby's message line; empty when it can.
std::string lobbyProblem();
bool hostStartsMatch();
// The host's match start, as a replay file's start: the bound match's setup with the
// slots' owners and the number of players of the lobby.
std::vector<uint8_t> netMatchStart(const uint8_t slotOwner[netSlots], int32_t playerCount);

// The program's match and setup are kept aside before an online match replaces them.
void keepUserWorld();
void putBackUserWorld();
// Builds the match from the host's start and starts the session.
void beginNetMatch(const ReplayStart& start);

}  // namespace zerk
