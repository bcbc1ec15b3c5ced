// The network screen, the lobby and the match over the network as the window runs them.
// One NetGame lives from "Host" or "Join" until the player goes back to the setup menu;
// the connection stays up from the lobby to the match, its results and back.
#include "setup/net_game.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "match/match.h"
#include "match/replay_file.h"
#include "match/replay_match.h"
#include "match/world.h"
#include "net/fingerprint.h"
#include "net/session.h"
#include "net/transport.h"
#include "setup/map_choice.h"
#include "setup/net_state.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/program_folder.h"
#include "shell/text.h"
#include "terrain/terrain.h"
#include "view/view.h"

namespace zerk {

// Slots all start as computer slots and are handed out in machine order, one per human. With
// machines of 2 and 1 humans, slots 0 to 2 get owners 0, 0, 1; with match.players at 4 the result
// is 4 when computersFill is set and 3 when it is not. A lone human without computersFill still
// gives 2, so the second player is a computer. Host and clients run this on the same lobby fields
// and so agree on the count.
int32_t assignSlots(const LobbyMachine* machines, int32_t count, const LobbyMatch& match,
                    uint8_t slotOwner[netSlots]) {
    std::fill(slotOwner, slotOwner + netSlots, netComputerSlot);
    int32_t next = 0;
    for (int32_t m = 0; m < count; ++m)
        for (int32_t h = 0; h < machines[m].humans && next < netHumanSlots; ++h) slotOwner[next++] = uint8_t(m);
    int32_t players = match.computersFill ? std::max<int32_t>(match.players, next) : next;
    return std::clamp(players, 2, netSlots);
}

std::string lobbyLimitText(const LobbyMatch& m) {
    auto clock = [](int32_t t) { return (t >= 0 && t < 60 ? "0" : "") + formatSeconds(t); };
    if (m.gameType == GameTimeScore || m.gameType == GameTimeDamage) return "Time limit: " + clock(m.timeLimit);
    if (m.gameType == GameLives) return "Lives: " + intToText(m.livesOrScoreLimit);
    if (m.gameType == GameFirstToScore) return "Score to reach: " + intToText(m.livesOrScoreLimit);
    if (m.gameType == GameFirstToDamage) return "Damage score to reach: " + intToText(m.damageScoreLimit);
    return "No limit";
}

// Shared by the lobby here and the match in net_match.cpp. openNetGame replaces it whole, so
// nothing carries over from an earlier network game.
NetGame net;

namespace {

constexpr int32_t pingEveryFrames = 60;

// The final true asks for reliable delivery, as a lost join or start would not be sent again by
// itself. Callers flush the transport once their packets are queued.
void sendLobby(int32_t peer, const LobbyPacket& p) {
    std::vector<uint8_t> bytes = encodeLobby(p);
    sendPacket(net.transport, peer, bytes.data(), bytes.size(), true);
}

DataFingerprint fingerprintFor(const std::string& mapList) {
    return dataFingerprint(mapList, preferencesPath, userSettingsPath());
}

// One bit for each hash that differs, 0 when all three agree. lobbyProblem takes any set bit as a
// reason not to start.
uint8_t differences(const DataFingerprint& a, uint64_t weapons, uint64_t characters, uint64_t maps) {
    return uint8_t((a.weapons != weapons ? DiffersWeapons : 0) | (a.characters != characters ? DiffersCharacters : 0) |
                   (a.maps != maps ? DiffersMaps : 0));
}

void fillMachine(LobbyMachine& m, const std::string& name, int32_t humans) {
    std::memset(m.name, 0, sizeof m.name);
    for (size_t i = 0; i < name.size() && i < size_t(netNameLength); ++i) {
        char c = name[i];
        m.name[i] = c >= 32 && c <= 126 ? c : '?';
    }
    m.humans = uint8_t(std::clamp(humans, 1, 2));
}

// The host's lobby as it stands, for the screen and for every client.
void refreshView() {
    LobbyPacket& v = net.view;
    v.kind = LobbyView;
    v.machines = uint8_t(net.machines.size());
    for (size_t m = 0; m < net.machines.size(); ++m) v.machine[m] = net.machines[m].shown;
    v.match.gameType = uint8_t(settings.gameType);
    v.match.timeLimit = settings.timeLimit;
    v.match.livesOrScoreLimit = settings.livesOrScoreLimit;
    v.match.damageScoreLimit = settings.damageScoreLimit;
    // Needs the machines and their human counts copied above, since the slots are dealt from the
    // view and not from net.machines.
    net.players = assignSlots(v.machine, v.machines, v.match, v.slotOwner);
    // The list's name inside maps/: a client finds its own copy there.
    v.mapList = chosenMapList();
    // A name without a slash is kept whole: find_last_of then gives npos, and npos + 1 wraps to 0.
    v.mapList = v.mapList.substr(v.mapList.find_last_of('/') + 1);
    if (v.mapList.size() > size_t(lobbyMapListLength)) v.mapList.resize(size_t(lobbyMapListLength));
    v.weaponsHash = net.mine.weapons, v.charactersHash = net.mine.characters, v.mapsHash = net.mine.maps;
}

// Each client gets the same view except for yourMachine, its own index. The loop starts at 1
// because the host is machine 0, and the field goes back to 0 afterwards because net.view is also
// the host's own copy.
void broadcastView() {
    refreshView();
    for (size_t m = 1; m < net.machines.size(); ++m) {
        net.view.yourMachine = uint8_t(m);
        sendLobby(net.machines[m].peer, net.view);
    }
    net.view.yourMachine = 0;
    flushTransport(net.transport);
}

// -1 means the peer has not joined yet, which hostHears takes as a newcomer. Entry 0 is the host
// itself and has no peer to match.
int32_t machineOfPeer(int32_t peer) {
    for (size_t m = 1; m < net.machines.size(); ++m)
        if (net.machines[m].peer == peer) return int32_t(m);
    return -1;
}

void refuse(int32_t peer, uint8_t reason) {
    LobbyPacket p;
    p.kind = LobbyRefused;
    p.reason = reason;
    sendLobby(peer, p);
    // Flushed before the disconnect, so that the reason is sent while the connection still stands.
    flushTransport(net.transport);
    disconnectPeer(net.transport, peer);
}

// The host hears a machine say who it is: it takes its place in the lobby, data that differ
// and all (the lobby says what differs, and the match cannot start until it is put right).
void hostHears(const NetEvent& e) {
    // A new connection alone changes nothing; a machine enters the lobby with its LobbyJoin.
    int32_t m = machineOfPeer(e.peer);
    if (e.kind == NetDisconnected) {
        if (m > 0) {
            net.note = std::string(net.machines[size_t(m)].shown.name) + " left the lobby";
            // Later machines move down one index, and with it to earlier slots. The broadcast
            // tells each its new yourMachine.
            net.machines.erase(net.machines.begin() + m);
            broadcastView();
        }
        return;
    }
    if (e.kind != NetReceived) return;
    LobbyPacket p;
    if (!isLobbyPacket(e.data.data(), e.data.size()) || decodeLobby(e.data.data(), e.data.size(), p) != FaultNone ||
        p.kind != LobbyJoin) {
        ++net.droppedPackets;
        return;
    }
    if (m > 0) {
        // A machine may say it again, with another name or number of humans.
        net.machines[size_t(m)].shown.humans = p.me.humans;
        std::memcpy(net.machines[size_t(m)].shown.name, p.me.name, sizeof p.me.name);
    } else if (int32_t(net.machines.size()) >= netMostMachines) {
        refuse(e.peer, LobbyFull);
        return;
    } else {
        LobbyGuest g;
        g.peer = e.peer;
        g.shown = p.me;
        net.machines.push_back(g);
        m = int32_t(net.machines.size()) - 1;
    }
    // Taken after the push_back above, which may move the vector's elements. The host works out
    // differs itself, replacing whatever value came in the packet.
    LobbyMachine& shown = net.machines[size_t(m)].shown;
    shown.differs = differences(net.mine, p.weaponsHash, p.charactersHash, p.mapsHash);
    broadcastView();
}

// Runs on connecting and again when the host's map changes. Before the first LobbyView the map
// list is empty, so the first join carries the fingerprint of this machine's own choice.
void sayWhoIAm() {
    LobbyPacket join;
    join.kind = LobbyJoin;
    fillMachine(join.me, userSettings.netName, userSettings.netHumans);
    // The host's map is what will be played: a client's fingerprint is of that map.
    DataFingerprint mine =
        fingerprintFor(net.view.mapList.empty() ? chosenMapList() : gamePath("maps/" + net.view.mapList));
    join.weaponsHash = mine.weapons, join.charactersHash = mine.characters, join.mapsHash = mine.maps;
    sendLobby(net.hostPeer, join);
    flushTransport(net.transport);
    // Stops an endless exchange: the host answers a join with a new view, and clientHears joins
    // again only when that view's list differs from this one.
    net.saidMapList = net.view.mapList;
}

}  // namespace

// Called by pollLobby in the lobby, and by takeArrivals while results are shown, so a LobbyGo can
// start the next match from either place.
void clientHears(const NetEvent& e) {
    if (e.kind == NetConnected) {
        net.hostPeer = e.peer;
        net.connected = true;
        sayWhoIAm();
        return;
    }
    if (e.kind == NetDisconnected) {
        endNetGame(net.connected ? "The host closed the lobby." : "No game answered at " + net.where + ".");
        return;
    }
    LobbyPacket p;
    if (!isLobbyPacket(e.data.data(), e.data.size()) || decodeLobby(e.data.data(), e.data.size(), p) != FaultNone) {
        ++net.droppedPackets;
        return;
    }
    if (p.kind == LobbyRefused) {
        endNetGame(p.reason == LobbyFull ? "The game at " + net.where + " is full."
                                         : "The game at " + net.where + " has already started.");
    } else if (p.kind == LobbyView) {
        net.view = p;
        net.myMachine = p.yourMachine;
        uint8_t slots[netSlots];
        // The slots are thrown away, as the packet already brought them in slotOwner; just the
        // player count is kept.
        net.players = assignSlots(p.machine, p.machines, p.match, slots);
        // A host that changed its map is told this machine's data for the new one.
        if (p.mapList != net.saidMapList) sayWhoIAm();
    } else if (p.kind == LobbyGo) {
        Replay r;
        ReplayReading reading = readReplay(p.start.data(), p.start.size(), r);
        if (!reading.usable) {
            endNetGame("The host's start could not be read: " + reading.problem);
            return;
        }
        // The start packet fills in few fields, so these are copied one by one and names and pings
        // stay from the last view. They must be in place before beginNetMatch, which builds the
        // session from them.
        net.view.machines = p.machines;
        std::copy(p.slotOwner, p.slotOwner + netSlots, net.view.slotOwner);
        net.view.match.leaversLeave = p.match.leaversLeave;
        net.myMachine = p.yourMachine;
        beginNetMatch(r.start);
    } else {
        ++net.droppedPackets;
    }
}

// Any earlier connection is closed before net is replaced, or its transport pointer would be lost.
// On failure the result is false and net.failure holds a sentence for the player.
bool openNetGame(bool host) {
    closeNetGame();
    net = NetGame();
    net.host = host;
    std::string error;
    uint16_t port = uint16_t(std::clamp(userSettings.netPort, 1, 65535));
    if (host) {
        net.transport = openHost(port, netMostMachines - 1, error);
        net.where = "port " + intToText(port);
    } else {
        net.where = userSettings.netAddress + ":" + intToText(port);
        net.view.machines = 0;
        net.transport = openClient(userSettings.netAddress, port, error);
    }
    if (!net.transport) {
        net.failure = error + ".";
        if (!net.failure.empty()) net.failure[0] = char(std::toupper(uint8_t(net.failure[0])));
        return false;
    }
    if (host) {
        // Must come before refreshView, which copies these hashes into the view.
        net.mine = fingerprintFor(chosenMapList());
        LobbyGuest me;
        me.peer = -1;
        fillMachine(me.shown, userSettings.netName, userSettings.netHumans);
        me.shown.pingMs = 0;
        net.machines.push_back(me);
        int32_t inPlay = 0;
        // The first two players count whether or not they are in play. With players 3 and 5 also
        // in play, the match has 4.
        for (int32_t i = 0; i < boundFight.players.size(); ++i) inPlay += i < 2 || boundFight.players.at(i).worm.inPlay;
        net.view.match.players = uint8_t(std::clamp(inPlay, 2, netSlots));
        refreshView();
    }
    net.phase = NetInLobby;
    return true;
}

void closeNetGame() {
    if (net.transport) closeTransport(net.transport);
    net.transport = nullptr;
}

// Leaves the rest of net as it was; a kept user world is put back separately by putBackUserWorld.
void endNetGame(const std::string& why) {
    closeNetGame();
    net.phase = NetEnded;
    net.failure = why;
}

void pollLobby() {
    if (!net.transport) return;
    NetEvent e;
    // The transport is tested on each round because clientHears can close it while handling an
    // event.
    while (net.transport && pollTransport(net.transport, e, 0)) {
        if (net.host) hostHears(e);
        else clientHears(e);
        // Once a LobbyGo has begun the match, the packets behind it belong to the session and are
        // left for takeArrivals.
        if (net.phase != NetInLobby) return;
    }
    if (!net.host || !net.transport) return;
    // The pings the lobby shows, and the data of a client for the host's map as it is now.
    if (++net.frames % pingEveryFrames == 0) {
        for (size_t m = 1; m < net.machines.size(); ++m)
            net.machines[m].shown.pingMs = uint16_t(std::min<uint32_t>(roundTripMs(net.transport, net.machines[m].peer), 9999));
        std::string list = chosenMapList();
        if (list.substr(list.find_last_of('/') + 1) != net.view.mapList) net.mine = fingerprintFor(list);
        broadcastView();
    }
}

void hostChangedSettings() {
    if (net.host && net.transport) broadcastView();
}

// An empty string means the match may start. The host names the first machine that differs, ahead
// of any missing one; a client hears just of its own data.
std::string lobbyProblem() {
    const LobbyPacket& v = net.view;
    if (net.host) {
        for (int32_t m = 1; m < v.machines; ++m)
            if (v.machine[m].differs)
                return std::string(v.machine[m].name) + ": " + differenceText(v.machine[m].differs) +
                       " differ from this machine's. The match cannot start.";
        if (v.machines < 2) return "Waiting for a machine to join.";
        return "";
    }
    // Before the first view arrives machines is 0, so no entry is read.
    if (v.machines > net.myMachine && v.machine[net.myMachine].differs)
        return "Your data differ from the host's: " + differenceText(v.machine[net.myMachine].differs) +
               ". The match cannot start.";
    return "";
}

// Writes into the bound fight, so the host calls keepUserWorld first. With owners 0, 1, computer
// and a count of 3, players 1 to 3 are in play and the third is run by the computer.
std::vector<uint8_t> netMatchStart(const uint8_t slotOwner[netSlots], int32_t playerCount) {
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Player& p = boundFight.players.at(i);
        p.worm.inPlay = i < playerCount;
        p.aiControlled = slotOwner[i] == netComputerSlot ? 1 : 0;
    }
    // Follows the loop because the roster depends on who is in play.
    rebuildTeamRoster(programWorld);
    ReplayStart start;
    captureReplayStart(programWorld, start, chosenMapList());
    // As New Game does: the level's texels drawn afresh, not the stains of the last match.
    start.texelRandomState = start.randomState;
    return replayFileStart(start);
}

bool hostStartsMatch() {
    if (!net.host || !lobbyProblem().empty()) return false;
    refreshView();
    // The host's setup, then the start every machine builds the same first tick from.
    keepUserWorld();
    std::vector<uint8_t> bytes = netMatchStart(net.view.slotOwner, net.players);
    LobbyPacket go;
    go.kind = LobbyGo;
    go.machines = net.view.machines;
    std::copy(net.view.slotOwner, net.view.slotOwner + netSlots, go.slotOwner);
    go.match.leaversLeave = net.view.match.leaversLeave;
    go.start = bytes;
    for (size_t m = 1; m < net.machines.size(); ++m) {
        // The start bytes are the same for every client; only this index changes.
        go.yourMachine = uint8_t(m);
        sendLobby(net.machines[m].peer, go);
    }
    flushTransport(net.transport);
    // The host plays from the same bytes the clients read.
    Replay r;
    if (!readReplay(bytes.data(), bytes.size(), r).usable) {
        putBackUserWorld();
        endNetGame("The match's start could not be made.");
        return false;
    }
    // Set before beginNetMatch, which uses it to pick the slots this machine drives.
    net.myMachine = 0;
    beginNetMatch(r.start);
    return true;
}

}  // namespace zerk
