// The runner's online match: the lobby (hello, refusal or start), then the rollback
// session over the network, with the faults of --lossy put on what it sends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "net/fingerprint.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "net/protocol.h"
#include "net/session.h"
#include "net/session_replay.h"
#include "net/transport.h"
#include "shell/main_loop.h"
#include "sim.h"
#include "terrain/terrain.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system's date or time can't cut a wait short or
// stretch it. The result keeps fractions of a millisecond.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Turns the reason number of a refusal into words, for the host's own message and for the client
// that was refused. The default takes in RefuseStarted and also a number this build does not know.
const char* refusalText(uint8_t reason) {
    switch (reason) {
    case zerk::RefuseVersion: return "the host plays another version of the network protocol";
    case zerk::RefuseWeapons: return "the weapons (the weapons folder) differ from the host's";
    case zerk::RefuseCharacters: return "the characters (characters.txt) differ from the host's";
    case zerk::RefuseMaps: return "the map (the maps folder and its list) differs from the host's";
    case zerk::RefuseSettings: return "the match settings (Zerk prefs) differ from the host's";
    case zerk::RefuseFull: return "the match is full";
    default: return "the match has started";
    }
}

// Compares the host's data with what a hello says and returns the first difference in this fixed
// order, so a machine whose weapons and maps both differ hears about the weapons alone. 0 means
// the data agree; both the lobby and the return of a machine during the match test for it.
uint8_t refusalFor(const zerk::DataFingerprint& mine, const zerk::NetPacket& hello) {
    if (mine.weapons != hello.weaponsHash) return zerk::RefuseWeapons;
    if (mine.characters != hello.charactersHash) return zerk::RefuseCharacters;
    if (mine.maps != hello.mapsHash) return zerk::RefuseMaps;
    if (mine.settings != hello.settingsHash) return zerk::RefuseSettings;
    return 0;
}

// The lobby's and the goodbye's packets go out through here. Those of the running session come out
// of its outbox already encoded and take the path with the faults instead.
void sendTo(zerk::Transport* t, int32_t peer, const zerk::NetPacket& p, bool reliable) {
    std::vector<uint8_t> bytes = zerk::encodePacket(p);
    zerk::sendPacket(t, peer, bytes.data(), bytes.size(), reliable);
}

// What --lossy does to the packets this machine sends unreliably: some lost, some sent
// twice, some held back a few frames so that later ones overtake them.
struct Faults {
    // A packet waiting for its release time. It owns a copy of the bytes, because the session's
    // outbox is cleared at the end of the frame in which the packet was held back.
    struct Held {
        int32_t peer;
        Clock::time_point release;
        std::vector<uint8_t> bytes;
    };
    // The state of the generator. playOnline seeds it from the match seed and the machine number
    // before the first draw.
    uint32_t random = 1;
    std::vector<Held> held;
    uint32_t next() {
        // A linear congruential step modulo 2 to the 32nd. The low bits of such a generator repeat
        // after short periods, so the lowest eight are dropped from the result.
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    }
    // Draws a number from 0 to 9999 and compares it in hundredths of a percent: 2.5 gives a limit
    // of 250, so 250 draws of the 10000 say yes. 0 is never true and 100 is true for each draw. A
    // number is used up even at 0 percent.
    bool chance(float percent) { return float(next() % 10000) < percent * 100.0f; }
};

// Declared ahead because playOnline calls it in each frame; the body stands after playOnline.
void sendOut(zerk::Transport* t, const OnlineOptions&, int32_t, int64_t, Faults&);

// What --hostile sends besides the honest packets: noise, cut packets, packets of another
// version, controls of a player this machine does not drive, controls far ahead. An honest
// machine must drop every one and play on as if it had never seen them.
void sendHostile(zerk::Transport* t, const int32_t* peerOf, const zerk::NetSetup& setup, Faults& faults,
                 int32_t tick) {
    using namespace zerk;
    // The target is the connected machine with the lowest number other than this one; on a client
    // that is the host while it is connected. With nobody connected nothing is sent.
    int32_t to = -1;
    for (int32_t m = 0; m < netMostMachines && to < 0; ++m)
        if (peerOf[m] >= 0 && m != setup.machine) to = peerOf[m];
    if (to < 0) return;
    // A well-formed inputs packet with one block of four random controls, starting at the next
    // tick. The cases below spoil it in different ways, except the first, which does not use it.
    NetPacket p;
    p.kind = NetInputs;
    p.tick = tick;
    p.blockCount = 1;
    p.blocks[0].count = 4;
    p.blocks[0].firstTick = tick + 1;
    // The first slot this machine does not own. The search stops at the last slot, so the index
    // stays within slotOwner even when this machine owns the slots before it.
    int32_t foreign = 0;
    while (foreign < netSlots - 1 && setup.slotOwner[foreign] == uint8_t(setup.machine)) ++foreign;
    p.blocks[0].slot = uint8_t(foreign);
    for (int32_t i = 0; i < 4; ++i) p.blocks[0].controls[i] = uint16_t(faults.next() & netControlBits);
    std::vector<uint8_t> bytes;
    // One draw picks the kind of packet, each about as likely as the others.
    switch (faults.next() % 5) {
    case 0:
        // Noise of 1 to 200 bytes.
        bytes.resize(1 + faults.next() % 200);
        for (uint8_t& b : bytes) b = uint8_t(faults.next());
        break;
    case 1:
        bytes = encodePacket(p);
        // The remainder is smaller than the size, so at least one byte is cut off, and at times
        // the whole packet.
        bytes.resize(faults.next() % bytes.size());
        break;
    case 2:
        bytes = encodePacket(p);
        // The third byte of an encoded packet is overwritten with the number after this build's
        // protocol version; the rest stays well formed.
        bytes[2] = uint8_t(netProtocolVersion + 1);
        break;
    case 3: bytes = encodePacket(p); break;  // a player it does not drive
    default:
        p.blocks[0].slot = uint8_t(setup.machine == 0 ? 0 : 1);
        // A first tick 100000 past the current one, about a quarter of an hour of play at 9 ms a
        // tick.
        p.blocks[0].firstTick = tick + 100000;
        bytes = encodePacket(p);
        break;
    }
    // Sent straight to the transport, past the losses and delays of Faults, and unreliably as real
    // inputs are.
    sendPacket(t, to, bytes.data(), bytes.size(), false);
}

}  // namespace

// Reads "MS,JITTER" and leaves the options untouched when it fails. The jitter may not be larger
// than the latency, so that the latency less the jitter never falls below zero: 50,10 gives 40 to
// 60 ms, while 10,50 is refused.
bool parseLatency(const char* text, OnlineOptions& o) {
    int32_t v[2];
    char extra = 0;
    // The %c is there to catch a tail: "50,10" fills two values and passes, "50,10x" fills three
    // and is refused, "50" fills one and is refused.
    if (std::sscanf(text, "%d,%d%c", &v[0], &v[1], &extra) != 2) return false;
    if (v[0] < 0 || v[0] > 2000 || v[1] < 0 || v[1] > v[0]) return false;
    o.latencyMs = v[0], o.jitterMs = v[1];
    return true;
}

// Reads "LOSS,REPEATS,REORDER" in percent, with the same catch for a tail as parseLatency, and
// sets the options once the three values have passed.
bool parseLossy(const char* text, OnlineOptions& o) {
    float v[3];
    char extra = 0;
    if (std::sscanf(text, "%f,%f,%f%c", &v[0], &v[1], &v[2], &extra) != 3) return false;
    // The test is written as "not within the range" because %f also reads "nan", for which both
    // comparisons are false; testing for below 0 or above 100 would let it in.
    for (float x : v)
        if (!(x >= 0.0f && x <= 100.0f)) return false;
    o.loss = v[0], o.repeats = v[1], o.reorder = v[2];
    return true;
}

// Runs an online match from lobby to summary. The lobby fills setup and, on a client, overwrites
// the match options in o with the host's; both sides then build the same starting world and give
// it to the session. Each frame takes in packets, sets the local controls, advances the session
// and sends its outbox. Returns 0 after a match or a planned drop-out, 1 when the connection, a
// wait or a file fails, and 3 when the session stopped out of step.
int playOnline(OnlineOptions& o) {
    using namespace zerk;
    bool host = o.role == "host";
    std::string error;
    DataFingerprint mine = dataFingerprint(chosenMapList(), preferencesPath, userSettingsPath());
    // The host is not a peer of itself, so it opens room for one connection fewer than the most
    // machines.
    Transport* t = host ? openHost(o.port, netMostMachines - 1, error) : openClient(o.address, o.port, error);
    if (!t) {
        std::fprintf(stderr, "zerk-sim: %s\n", error.c_str());
        return 1;
    }
    std::string peerName = host ? "the machines" : o.address + ":" + std::to_string(o.port);

    // The lobby: the host takes machines in the order they say hello, until it has them
    // all; a client says hello and waits for the start.
    int32_t peerOf[netMostMachines];
    // -1 marks a machine without a connection, since 0 can be a peer number; the code below tests
    // for >= 0.
    std::fill(peerOf, peerOf + netMostMachines, -1);
    // From peer to machine number, the reverse of peerOf. The two must change together: arriving
    // packets are looked up here and outgoing ones in peerOf.
    std::map<int32_t, int32_t> machineOf;
    // Entry 0 is the host's own humans; the host fills the others from the hellos.
    int32_t humansOf[netMostMachines] = {o.humans};
    NetSetup setup;
    setup.machines = o.machines;
    for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
    Clock::time_point lobbyStart = Clock::now();
    bool started = false;
    NetPacket startPacket;  // what the clients were told, for a machine that comes back
    NetEvent e;
    while (!started) {
        // The wait covers the whole lobby and does not start again when a machine joins.
        if (msSince(lobbyStart) > o.waitSeconds * 1000.0) {
            std::fprintf(stderr, "zerk-sim: no match with %s after %d s\n", peerName.c_str(), o.waitSeconds);
            closeTransport(t);
            return 1;
        }
        // Waits at most 50 ms for an event, so the time limit above is still looked at when
        // nothing arrives.
        if (!pollTransport(t, e, 50)) continue;
        NetPacket p;
        // True for a received packet that decodes without a fault. For a connection event or a
        // broken packet it is false, and p must not be read.
        bool good = e.kind == NetReceived && decodePacket(e.data.data(), e.data.size(), p) == FaultNone;
        if (host) {
            if (e.kind == NetDisconnected && machineOf.count(e.peer)) {
                // A machine gone before the start leaves its place to the next one.
                int32_t m = machineOf[e.peer];
                machineOf.erase(e.peer);
                // Closes the gap so that machine numbers stay without holes, which the numbering
                // of the next machine by count relies on. If machine 1 of 1, 2 and 3 goes, 2
                // becomes 1 and 3 becomes 2, in peerOf, humansOf and machineOf alike. The host
                // stays 0.
                for (int32_t k = m; k + 1 < netMostMachines; ++k) peerOf[k] = peerOf[k + 1], humansOf[k] = humansOf[k + 1];
                for (auto& [peer, machine] : machineOf)
                    if (machine > m) --machine;
            }
            // A disconnection ends here too, as it is not a good packet. A second hello from a
            // machine already taken in is passed over, so it can't get two places.
            if (!good || p.kind != NetHello || machineOf.count(e.peer)) continue;
            NetPacket answer;
            answer.kind = NetRefuse;
            answer.reason = refusalFor(mine, p);
            if (answer.reason == 0 && int32_t(machineOf.size()) + 1 >= o.machines) answer.reason = RefuseFull;
            if (answer.reason != 0) {
                sendTo(t, e.peer, answer, true);
                // The refusal is flushed before the connection is dropped, so that it is on its
                // way first.
                flushTransport(t);
                disconnectPeer(t, e.peer);
                std::fprintf(stderr, "zerk-sim: refused a machine: %s\n", refusalText(answer.reason));
                continue;
            }
            // The host is machine 0, so the first client gets 1.
            int32_t m = int32_t(machineOf.size()) + 1;
            machineOf[e.peer] = m;
            peerOf[m] = e.peer;
            // The number comes from the network; held to 0 to 2, it can't claim more slots than a
            // machine may drive.
            humansOf[m] = std::clamp(int32_t(p.humans), 0, 2);
            NetPacket lobby;
            lobby.kind = NetLobby;
            lobby.machines = uint8_t(m + 1);
            for (int32_t k = 0; k <= m; ++k) lobby.machineHumans[k] = uint8_t(humansOf[k]);
            // The newcomer is in machineOf by now and gets the lobby packet along with those
            // already waiting.
            for (auto& [peer, machine] : machineOf) sendTo(t, peer, lobby, true);
            if (m + 1 < o.machines) continue;
            setup.machine = 0;
            // The session counts ticks in 32 bits; the command line allows at most 10000000, which
            // fits.
            setup.lastTick = int32_t(o.ticks);
            setup.leaversLeave = o.leaversLeave;
            // The humans take the slots in the order of their machines; the rest are
            // computer players.
            int32_t slot = 0;
            // With two humans on machine 0 and one on machine 1, slots 0 and 1 belong to machine
            // 0, slot 2 to machine 1, and the rest keep the computer's mark. Humans beyond the
            // last slot get none.
            for (int32_t k = 0; k < o.machines; ++k)
                for (int32_t h = 0; h < humansOf[k] && slot < netSlots; ++h) setup.slotOwner[slot++] = uint8_t(k);
            // Every human plays: more than two of them need as many worms in play.
            if (slot > 2 && o.players < slot) o.players = slot;
            for (auto& [peer, machine] : machineOf) {
                NetPacket start;
                start.kind = NetStart;
                start.yourMachine = uint8_t(machine);
                start.machines = uint8_t(o.machines);
                start.seed = o.seed;
                start.players = uint8_t(o.players);
                // -1 does not fit the unsigned byte, so "as the preferences say" travels as
                // netAsPreferences; the client turns it back into -1.
                start.gameType = o.gameType < 0 ? netAsPreferences : uint8_t(o.gameType);
                start.lastTick = setup.lastTick;
                std::copy(setup.slotOwner, setup.slotOwner + netSlots, start.slotOwner);
                start.leaversLeave = setup.leaversLeave ? 1 : 0;
                sendTo(t, peer, start, true);
                // The packets differ in yourMachine alone, so the last one serves for a returning
                // machine once that field and leftAt are set anew.
                startPacket = start;
            }
            flushTransport(t);
            started = true;
        } else {
            if (e.kind == NetConnected) {
                // A client has one connection, the host's, and the host is machine 0.
                peerOf[0] = e.peer;
                machineOf[e.peer] = 0;
                NetPacket hello;
                hello.kind = NetHello;
                hello.weaponsHash = mine.weapons, hello.charactersHash = mine.characters;
                hello.mapsHash = mine.maps, hello.settingsHash = mine.settings;
                hello.humans = uint8_t(o.humans);
                std::snprintf(hello.name, sizeof hello.name, "zerk-sim");
                sendTo(t, e.peer, hello, true);
                flushTransport(t);
            } else if (e.kind == NetDisconnected) {
                std::fprintf(stderr, "zerk-sim: %s closed the connection\n", peerName.c_str());
                closeTransport(t);
                return 1;
            } else if (good && p.kind == NetRefuse) {
                std::fprintf(stderr, "zerk-sim: %s refused: %s\n", peerName.c_str(), refusalText(p.reason));
                closeTransport(t);
                return 1;
            } else if (good && p.kind == NetStart) {
                // From here the host's word replaces this machine's own options: startMatch must
                // get the same seed, players and game type on each machine, or the worlds differ
                // from the first tick.
                setup.machine = p.yourMachine;
                setup.machines = p.machines;
                setup.lastTick = p.lastTick;
                std::copy(p.slotOwner, p.slotOwner + netSlots, setup.slotOwner);
                // On a return to a running match these are the values comeBackSetup gave for the
                // place being taken.
                std::copy(p.leftAt, p.leftAt + netSlots, setup.leftAt);
                setup.leaversLeave = p.leaversLeave != 0;
                o.seed = p.seed;
                o.players = p.players;
                o.gameType = p.gameType == netAsPreferences ? -1 : p.gameType;
                o.ticks = p.lastTick;
                started = true;
            }
        }
    }

    int64_t takingPart = 0;
    uint8_t humanSlots = 0;
    // One bit for each slot a human drives, on whichever machine: slots 0 and 2 give 1 + 4 = 5. It
    // goes to startMatch the same on each machine.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (setup.slotOwner[slot] != netComputerSlot) humanSlots = uint8_t(humanSlots | (1u << slot));
    ReplayStart replayStart;
    World start = startMatch(o.seed, o.players, o.gameType, humanSlots, takingPart, &replayStart);
    NetSession s;
    if (!startSession(s, setup, start, error)) {
        std::fprintf(stderr, "zerk-sim: %s\n", error.c_str());
        closeTransport(t);
        return 1;
    }
    // This machine's humans, in slot order, as the session takes their controls.
    int32_t mySlots[2] = {-1, -1};
    // The session's two local controls are matched to slots by this order; an entry left at -1
    // means there is no second, or no first, human here.
    for (int32_t slot = 0, h = 0; slot < netSlots && h < 2; ++slot)
        if (setup.slotOwner[slot] == setup.machine) mySlots[h++] = slot;

    Faults faults;
    // The seed is the same on the machines of a match, so the machine number is mixed in to give
    // each its own row of faults.
    faults.random = o.seed * 2654435761u + uint32_t(setup.machine) + 1;
    // A generator apart from that of the faults, so drawing a lost packet does not change which
    // controls the player holds next.
    uint32_t bot = o.seed * 40503u + uint32_t(setup.machine) * 977u + 7u;
    uint16_t scripted[2] = {0, 0};
    size_t nextKey = 0;
    // nextFrame starts at the present moment, so the first frame is due at once.
    Clock::time_point begin = Clock::now(), lastStep = begin, doneAt = begin, nextFrame = begin;
    double longestStall = 0, worstRollbackMs = 0;
    int64_t frame = 0;
    bool done = false, left = false, perturbed = false;

    while (true) {
        // Whatever arrives until this frame is due.
        for (;;) {
            double wait = std::chrono::duration<double, std::milli>(nextFrame - Clock::now()).count();
            // The wait is cut to whole milliseconds, so in the last fraction of one this polls
            // without waiting. The loop ends when the frame is due and no event is left; packets
            // already here are taken in before the session advances.
            if (!pollTransport(t, e, wait > 0 ? uint32_t(wait) : 0)) {
                if (wait <= 0) break;
                continue;
            }
            auto from = machineOf.find(e.peer);
            if (from == machineOf.end()) {
                // A machine that comes after the start takes the place of one that left, if
                // its data is the same; else it is told so and let go.
                if (e.kind != NetReceived) continue;
                NetPacket hello;
                bool isHello = host && decodePacket(e.data.data(), e.data.size(), hello) == FaultNone &&
                               hello.kind == NetHello;
                int32_t back = -1;
                for (int32_t m = 1; isHello && back < 0 && m < setup.machines; ++m)
                    if (refusalFor(mine, hello) == 0 && humansOf[m] == hello.humans && machineReturns(s, m)) back = m;
                if (back > 0) {
                    machineOf[e.peer] = back;
                    peerOf[back] = e.peer;
                    // The original start with two changes: the number of the place taken, and the
                    // leaving ticks as the session knows them now.
                    NetPacket again = startPacket;
                    again.yourMachine = uint8_t(back);
                    NetSetup comeBack = comeBackSetup(s, back);
                    std::copy(comeBack.leftAt, comeBack.leftAt + netSlots, again.leftAt);
                    sendTo(t, e.peer, again, true);
                    flushTransport(t);
                    std::fprintf(stderr, "zerk-sim: machine %d came back at tick %d\n", back, s.tick);
                    continue;
                }
                // Handed to the session with -1 in place of a machine number, as the sender has
                // none.
                receivePacket(s, -1, e.data.data(), e.data.size());
                if (isHello) {
                    NetPacket answer;
                    answer.kind = NetRefuse;
                    answer.reason = RefuseStarted;
                    sendTo(t, e.peer, answer, true);
                    flushTransport(t);
                    disconnectPeer(t, e.peer);
                }
                continue;
            }
            if (e.kind == NetReceived) receivePacket(s, from->second, e.data.data(), e.data.size());
            else if (e.kind == NetDisconnected) {
                // The number is copied first, because erasing the entry below ends the life of
                // what from points to.
                int32_t m = from->second;
                machineLeft(s, m);
                // The transport may give its place to the next connection, one that comes back.
                if (host) {
                    machineOf.erase(from);
                    peerOf[m] = -1;
                }
            }
        }
        nextFrame += std::chrono::milliseconds(o.tickMs);
        // Up to 200 ms of lateness is made up by frames that are due at once. Beyond that the
        // schedule starts again from now, so a long pause is not followed by a burst of frames.
        // With tickMs 0 each frame is due as soon as the last has ended.
        if (o.tickMs == 0 || Clock::now() > nextFrame + std::chrono::milliseconds(200)) nextFrame = Clock::now();
        ++frame;

        // Half the round trip, in ticks, is how late a press here reaches the others.
        if (o.delay >= 0) {
            s.inputDelay = o.delay;
        } else if (o.tickMs == 0) {
            s.inputDelay = 2;
        } else {
            uint32_t rtt = 0;
            // The slowest connection counts, so that a press reaches the farthest machine in time
            // as well.
            for (int32_t m = 0; m < netMostMachines; ++m)
                if (peerOf[m] >= 0 && m != setup.machine) rtt = std::max(rtt, roundTripMs(t, peerOf[m]));
            rtt += uint32_t(2 * o.latencyMs);  // the emulated way (the transport's pings do not take it)
            // Half the round trip, rounded up to whole ticks: 30 ms at 9 ms a tick is (15 + 8) / 9
            // = 2 ticks. An emulated 50 ms one way makes the trip 130 ms and (65 + 8) / 9 = 8,
            // before the limit of netMostInputDelay.
            s.inputDelay = std::clamp(int32_t((rtt / 2 + uint32_t(o.tickMs) - 1) / uint32_t(o.tickMs)), 0,
                                      netMostInputDelay);
        }

        // The human of this machine: the script's player when there is one, else a player
        // who holds a random set of controls for a random while.
        int32_t nextTick = s.tick + 1 + s.inputDelay;
        if (!o.keys.empty()) {
            for (; nextKey < o.keys.size() && o.keys[nextKey].tick <= nextTick; ++nextKey) {
                const KeyEvent& k = o.keys[nextKey];
                for (int32_t h = 0; h < 2; ++h) {
                    if (k.player - 1 != mySlots[h]) continue;
                    // The bit is the control's place in the key order: control 3 gives 8. scripted
                    // keeps its value between frames, so a key stays held until the script
                    // releases it.
                    uint16_t bit = uint16_t(1u << k.control);
                    scripted[h] = k.down ? uint16_t(scripted[h] | bit) : uint16_t(scripted[h] & ~bit);
                }
            }
            s.localControls[0] = scripted[0];
            s.localControls[1] = scripted[1];
        } else if (frame % 9 == 1) {
            for (int32_t h = 0; h < (mySlots[1] >= 0 ? 2 : 1); ++h) {
                bot = bot * 1664525u + 1013904223u;
                s.localControls[h] = uint16_t((bot >> 9) & netControlBits);
            }
        }

        // Drops out without a goodbye packet, by going on to close the transport, so the others
        // meet a sudden departure. The summary is still printed, with left=1.
        if (o.leaveAt > 0 && s.tick >= o.leaveAt) {
            left = true;
            break;
        }

        size_t rollbacks = s.stats.rollbackDepths.size();
        Clock::time_point before = Clock::now();
        NetAdvance a = advanceSession(s);
        // A longer list of depths means this call rolled back. The time is that of the whole call,
        // the new step included.
        if (s.stats.rollbackDepths.size() > rollbacks) worstRollbackMs = std::max(worstRollbackMs, msSince(before));
        // Waits until the tick is confirmed as well as reached, since a rollback to before it
        // would replay the ticks from an unchanged state and undo the fault.
        if (o.perturbAt > 0 && !perturbed && s.tick >= o.perturbAt && confirmedTick(s) >= o.perturbAt) {
            // A fault of this machine alone, as a bug would make it: one cell of its level
            // changes, from a tick no rollback goes back before.
            perturbed = true;
            auto flip = [](World& w) { w.level.cells.cells[size_t(w.level.cells.columns) * 100 + 100] ^= 1; };
            flip(s.world);
            int32_t size = int32_t(s.ring.size());
            // The stored states since that tick need the same change, or a later rollback would
            // bring back the good level. Tick k lies at k modulo the size: with a ring of 10 at
            // tick 25 it holds 16 to 25, and 25 is at place 5.
            for (int32_t k = std::max(o.perturbAt, s.tick - size + 1); k <= s.tick; ++k) flip(s.ring[size_t(k % size)]);
        }
        // Packets whose time has come go before the new ones of this frame.
        sendOut(t, o, setup.machine, frame, faults);
        for (NetOutgoing& out : s.outbox) {
            int32_t peer = peerOf[out.machine];
            if (peer < 0) continue;
            // Reliable packets are left out of the faults here and in the two tests below, and
            // draw no random numbers.
            if (!out.reliable && faults.chance(o.loss)) continue;
            int32_t copies = !out.reliable && faults.chance(o.repeats) ? 2 : 1;
            // Each copy draws its own delay, so the second may arrive before the first.
            for (int32_t c = 0; c < copies; ++c) {
                // The way there: the emulated latency give or take the jitter, and more
                // for the packets to be overtaken.
                int32_t ms = 0;
                if (!out.reliable) {
                    ms = o.latencyMs;
                    // With a jitter of 10 the remainder is 0 to 20, and less 10 that is -10 to 10
                    // ms around the latency.
                    if (o.jitterMs > 0) ms += int32_t(faults.next() % uint32_t(2 * o.jitterMs + 1)) - o.jitterMs;
                    // 5 to 34 ms more, which lets packets of later frames overtake this one.
                    if (faults.chance(o.reorder)) ms += 5 + int32_t(faults.next() % 30);
                }
                if (ms > 0)
                    faults.held.push_back({peer, Clock::now() + std::chrono::milliseconds(ms), out.bytes});
                else
                    sendPacket(t, peer, out.bytes.data(), out.bytes.size(), out.reliable);
            }
        }
        s.outbox.clear();
        for (int32_t k = 0; k < o.hostile; ++k) sendHostile(t, peerOf, setup, faults, s.tick);
        flushTransport(t);

        // Time is counted between steps, not frames, so frames in which the session only waits
        // lengthen the stall. The same lastStep drives the time limit further down.
        if (a == NetStepped) {
            longestStall = std::max(longestStall, msSince(lastStep));
            lastStep = Clock::now();
        }
        if (a == NetStopped) break;
        // Reaching the end is not enough: sessionDelivered must hold too before this machine says
        // it is done. done keeps the goodbye from being sent again in the frames that follow.
        if (a == NetFinished && sessionDelivered(s) && !done) {
            done = true;
            doneAt = Clock::now();
            NetPacket bye;
            bye.kind = NetBye;
            bye.reason = ByeMatchOver;
            bye.tick = s.endTick;
            for (int32_t m = 0; m < netMostMachines; ++m)
                if (peerOf[m] >= 0 && m != setup.machine) sendTo(t, peerOf[m], bye, true);
            flushTransport(t);
        }
        if (done) {
            // A client goes soon after it said so; the host stays until every client has
            // finished too: they may be behind (a machine without a human is never waited
            // for) and still need what it passes on.
            bool everyone = true;
            if (host)
                for (int32_t m = 1; m < setup.machines; ++m)
                    if (s.connected[m] && !s.saidDone[m]) everyone = false;
            if ((everyone && msSince(doneAt) > 100) || msSince(doneAt) > o.waitSeconds * 1000.0) break;
        }
        // Counts from the last step; once done, no more steps are expected and the limit above
        // takes over.
        if (!done && msSince(lastStep) > o.waitSeconds * 1000.0) {
            std::fprintf(stderr, "zerk-sim: waited %d s for %s at tick %d\n", o.waitSeconds,
                         waitingFor(s).empty() ? "the others" : waitingFor(s).c_str(), s.tick);
            closeTransport(t);
            return 1;
        }
    }
    // At least a millisecond, as the rates below divide by it.
    double seconds = std::max(msSince(begin) / 1000.0, 0.001);
    // The counts are read before closeTransport, which ends the use of t.
    uint64_t sent = bytesSent(t), received = bytesReceived(t);
    closeTransport(t);

    std::string keys = inputsAsKeyScript(s);
    int64_t kills = 0, deaths = 0;
    for (int32_t i = 0; i < s.world.fight.players.size(); ++i) {
        kills += s.world.fight.players.at(i).kills;
        deaths += s.world.fight.players.at(i).deaths;
    }
    ReplayEnd end;
    end.digest = matchDigest(s.world);
    end.matchOver = s.world.gameState == ScreenResults;
    end.kills = int32_t(kills), end.deaths = int32_t(deaths);
    // Files named on the command line are relative to where the runner was started, not to the
    // program's folder it now works in. Empty and absolute names stay as they are; the test for
    // empty comes first because file[0] is read after it.
    auto named = [&](const std::string& file) { return file.empty() || file[0] == '/' ? file : o.startFolder + "/" + file; };
    // Out of step, so no summary is printed: the humans' controls and a replay are written
    // instead, with the machine number in the name so that machines run from one folder don't
    // overwrite each other's. The exit code 3 sets this apart from other failures.
    if (s.stopped) {
        std::string file = o.startFolder + "/out-of-step-machine-" + std::to_string(setup.machine) + ".keys";
        std::ofstream(file) << keys;
        std::string folder = o.replays.empty() || o.replays == "." ? o.startFolder : named(o.replays);
        std::string replay = outOfStepReplayPath(folder, setup.machine);
        if (writeSessionReplay(replay, sessionReplayStart(replayStart, setup), s, end))
            std::fprintf(stderr, "zerk-sim: %s; this machine's replay is %s\n", s.stopMessage.c_str(), replay.c_str());
        else
            std::fprintf(stderr, "zerk-sim: %s; this machine's replay could not be written to %s\n",
                         s.stopMessage.c_str(), replay.c_str());
        return 3;
    }
    if (!o.record.empty() && !writeSessionReplay(named(o.record), sessionReplayStart(replayStart, setup), s, end)) {
        std::fprintf(stderr, "zerk-sim: %s could not be written\n", o.record.c_str());
        return 1;
    }
    if (!o.writeKeys.empty()) {
        std::string file = o.writeKeys[0] == '/' ? o.writeKeys : o.startFolder + "/" + o.writeKeys;
        std::ofstream out(file);
        out << keys;
        if (!out) {
            std::fprintf(stderr, "zerk-sim: %s could not be written\n", o.writeKeys.c_str());
            return 1;
        }
    }

    std::vector<int32_t> depths = s.stats.rollbackDepths;
    std::sort(depths.begin(), depths.end());
    // The value at a share q of the sorted depths, to the nearest place: of 5 depths, 0.5 gives 4
    // * 0.5 + 0.5 = 2.5, place 2, the middle one, and 0.99 gives 4.46, place 4, the deepest.
    // Without rollbacks it is 0.
    auto at = [&](double q) { return depths.empty() ? 0 : depths[size_t(q * double(depths.size() - 1) + 0.5)]; };
    std::printf("seed=%u\n", o.seed);
    // The match's own clock, while stepped_ticks further down is the session's count; the two need
    // not be equal.
    std::printf("ticks=%d\n", s.world.matchTick);
    std::printf("players=%lld\n", (long long)takingPart);
    std::printf("game_type=%d\n", s.world.settings.gameType);
    std::printf("match_over=%d\n", s.world.gameState == ScreenResults ? 1 : 0);
    std::printf("digest=%016llx\n", (unsigned long long)matchDigest(s.world));
    std::printf("kills=%lld\n", (long long)kills);
    std::printf("deaths=%lld\n", (long long)deaths);
    std::printf("crates_left=%d\n", s.world.bonusCount);
    std::printf("machine=%d\n", setup.machine);
    std::printf("machines=%d\n", setup.machines);
    std::printf("left=%d\n", left ? 1 : 0);
    int64_t out = 0;
    for (int32_t i = 0; i < s.world.fight.players.size(); ++i) out += s.world.fight.players.at(i).leftMatch ? 1 : 0;
    std::printf("players_out=%lld\n", (long long)out);
    std::printf("stepped_ticks=%d\n", s.tick);
    std::printf("bytes_sent_per_s=%.0f\n", double(sent) / seconds);
    std::printf("bytes_received_per_s=%.0f\n", double(received) / seconds);
    std::printf("rollbacks=%zu\n", depths.size());
    std::printf("rollback_depth_median=%d\n", at(0.5));
    std::printf("rollback_depth_p99=%d\n", at(0.99));
    std::printf("worst_rollback_ms=%.2f\n", worstRollbackMs);
    std::printf("longest_stall_ms=%.1f\n", longestStall);
    std::printf("waits=%lld\n", (long long)s.stats.waits);
    std::printf("packets_in=%lld\n", (long long)s.stats.packetsIn);
    std::printf("packets_dropped=%lld\n", (long long)s.stats.packetsDropped);
    std::printf("packets_undecodable=%lld\n", (long long)s.stats.undecodable);
    std::printf("packets_forged=%lld\n", (long long)s.stats.forged);
    std::printf("packets_far_ahead=%lld\n", (long long)s.stats.farTicks);
    std::printf("packets_contradicting=%lld\n", (long long)s.stats.conflicts);
    std::printf("hashes_checked=%lld\n", (long long)s.stats.hashesChecked);
    return 0;
}

namespace {

// The packets held back by --lossy whose frame has come.
void sendOut(zerk::Transport* t, const OnlineOptions&, int32_t, int64_t, Faults& faults) {
    // Sorts the held packets into those due, which are sent, and those to keep, in their old
    // order. The swap at the end drops the sent ones together with the moved-from shells.
    std::vector<Faults::Held> later;
    // Read once, so that the packets of one pass are judged by the same moment.
    Clock::time_point now = Clock::now();
    for (Faults::Held& h : faults.held) {
        if (h.release <= now) zerk::sendPacket(t, h.peer, h.bytes.data(), h.bytes.size(), false);
        else later.push_back(std::move(h));
    }
    faults.held.swap(later);
}

}  // namespace

}  // namespace sim
