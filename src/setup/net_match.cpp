// The match over the network in the window: every frame takes what arrived, places this
// machine's humans' controls, advances the session by at most its few ticks and sends what
// it queued. Nothing here waits for the network; a frame that cannot step shows whom it
// waits for instead.
#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "match/match.h"
#include "match/replay_match.h"
#include "match/match_digest.h"
#include "net/session_replay.h"
#include "net/transport.h"
#include "setup/user_settings.h"
#include "setup/net_game.h"
#include "setup/net_state.h"
#include "setup/replays.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/sound_cues.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

namespace {

// The pace the frame loop steps the match at, for the input delay.
constexpr uint32_t frameMs = 9;
// Frames the results wait after the end, so the last packets reach the others.
constexpr int64_t resultsAfterFrames = 30;
// A wait shorter than this (a few frames) is not worth a word on the screen.
constexpr int32_t waitShownAfterFrames = 10;

int32_t peerOfMachine(int32_t m) {
    if (!net.host) return m == 0 ? net.hostPeer : -1;
    if (m <= 0 || m >= int32_t(net.machines.size())) return -1;
    return net.machines[size_t(m)].peer;
}

int32_t machineOfPeer(int32_t peer) {
    if (!net.host) return peer == net.hostPeer ? 0 : -1;
    for (size_t m = 1; m < net.machines.size(); ++m)
        if (net.machines[m].peer == peer) return int32_t(m);
    return -1;
}

std::string machineName(int32_t m) {
    if (m >= 0 && m < net.view.machines && net.view.machine[m].name[0]) return net.view.machine[m].name;
    return "machine " + intToText(m + 1);
}

void sendOutbox() {
    NetSession& s = net.session;
    for (NetOutgoing& out : s.outbox) {
        int32_t peer = peerOfMachine(out.machine);
        if (peer >= 0) sendPacket(net.transport, peer, out.bytes.data(), out.bytes.size(), out.reliable);
    }
    s.outbox.clear();
    flushTransport(net.transport);
}

// Everything that arrived: the match's packets to the session, a lobby's join refused.
void takeArrivals() {
    NetEvent e;
    while (net.transport && pollTransport(net.transport, e, 0)) {
        int32_t m = machineOfPeer(e.peer);
        if (e.kind == NetDisconnected) {
            if (m < 0) continue;
            machineLeft(net.session, m);
            if (net.host) net.machines[size_t(m)].peer = -2;
            else net.connected = false;
            continue;
        }
        if (e.kind != NetReceived) continue;
        if (isLobbyPacket(e.data.data(), e.data.size())) {
            // A host back in its lobby may start the next match while this one still
            // shows the results of the last.
            if (!net.host && net.phase == NetShowingResults) {
                clientHears(e);
                if (net.phase != NetShowingResults) return;
                continue;
            }
            LobbyPacket p;
            if (net.host && m < 0 && decodeLobby(e.data.data(), e.data.size(), p) == FaultNone && p.kind == LobbyJoin) {
                LobbyPacket no;
                no.kind = LobbyRefused;
                no.reason = LobbyStarted;
                std::vector<uint8_t> bytes = encodeLobby(no);
                sendPacket(net.transport, e.peer, bytes.data(), bytes.size(), true);
                flushTransport(net.transport);
                disconnectPeer(net.transport, e.peer);
            }
            continue;
        }
        receivePacket(net.session, m, e.data.data(), e.data.size());
    }
}

uint16_t heldControls(int32_t human) {
    uint16_t c = 0;
    for (int32_t k = 0; k < 10; ++k)
        if (isKeyDown(net.localKeys[human][k])) c = uint16_t(c | (1u << k));
    return c;
}

// What the ticks made heard goes to the program's queue, where the sound takes it.
void passOnSounds() {
    std::vector<SoundCue>& made = net.session.world.soundCues;
    if (made.empty()) return;
    std::vector<SoundCue> queued;
    takeSoundCues(queued);
    queued.insert(queued.end(), made.begin(), made.end());
    made.clear();
    swapSoundCues(queued);
}

void sayGoodbye(uint8_t reason) {
    if (net.sentBye || !net.transport) return;
    net.sentBye = true;
    NetPacket bye;
    bye.kind = NetBye;
    bye.reason = reason;
    bye.tick = net.session.tick;
    std::vector<uint8_t> bytes = encodePacket(bye);
    for (int32_t m = 0; m < netMostMachines; ++m) {
        int32_t peer = peerOfMachine(m);
        if (peer >= 0 && m != net.myMachine) sendPacket(net.transport, peer, bytes.data(), bytes.size(), true);
    }
    flushTransport(net.transport);
}

// The keys of this screen act on their press.
bool pressedAfresh(uint8_t code) {
    static bool was[256];
    bool down = isKeyDown(code), fresh = down && !was[code];
    was[code] = down;
    return fresh;
}

// The session's one frame, also while the results are shown: a host still passes on what
// the others need to finish.
NetAdvance pumpSession() {
    takeArrivals();
    NetSession& s = net.session;
    uint32_t rtt = 0;
    for (int32_t m = 0; m < netMostMachines; ++m) {
        int32_t peer = peerOfMachine(m);
        if (peer >= 0 && m != net.myMachine) rtt = std::max(rtt, roundTripMs(net.transport, peer));
    }
    s.inputDelay = std::clamp(int32_t((rtt / 2 + frameMs - 1) / frameMs), 0, netMostInputDelay);
    s.localControls[0] = heldControls(0);
    s.localControls[1] = heldControls(1);
    NetAdvance a = advanceSession(s);
    passOnSounds();
    if (net.transport) sendOutbox();
    return a;
}

// The view follows another player by lending it the seat's place on the screen (its
// camera, its HUD's side).
void drawFollowed(int32_t view) {
    Player& shown = player(net.follow[view]);
    Worm& w = shown.worm;
    const Worm& seat = player(view).worm;
    const int32_t place[5] = {w.viewTop, w.viewBottom, w.viewLeft, w.viewRight, w.index};
    w.viewTop = seat.viewTop, w.viewBottom = seat.viewBottom;
    w.viewLeft = seat.viewLeft, w.viewRight = seat.viewRight;
    w.index = view;
    updateCamera(programWorld, w);
    drawPlayerView(programWorld, shown);
    w.viewTop = place[0], w.viewBottom = place[1], w.viewLeft = place[2], w.viewRight = place[3];
    w.index = place[4];
}

// Who drives a slot, for the margin over its view.
std::string driverOf(int32_t slot) {
    uint8_t owner = net.session.setup.slotOwner[slot];
    if (owner == netComputerSlot) return "computer";
    return machineName(owner) + (owner == uint8_t(net.myMachine) ? " (you)" : "");
}

void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

void banner(const std::string& line, const std::string& hint) {
    bindTexture(whiteTexture);
    colour(0, 0, 0, 0.6f);
    filledQuad(0, 0, 1024, 768);
    framedPanel(162, 320, 862, 450);
    white();
    centredText(512, 400, line);
    colour(0.8f, 0.8f, 0.85f, 1);
    centredText(512, 350, hint);
    white();
}

// The names behind "machine 2, machine 3".
std::string waitedNames() {
    std::string who = waitingFor(net.session), names;
    for (int32_t m = 0; m < net.view.machines; ++m)
        if (who.find("machine " + std::to_string(m)) != std::string::npos)
            names += (names.empty() ? "" : ", ") + machineName(m);
    return names.empty() ? who : names;
}

}  // namespace

void keepUserWorld() {
    if (net.keptUserWorld) return;
    net.userWorld = takeWorld();
    net.userLevelList = loadedMapList;
    net.keptUserWorld = true;
}

void putBackUserWorld() {
    if (!net.keptUserWorld) return;
    bool fullscreen = settings.fullscreen;
    putWorld(net.userWorld);
    settings.fullscreen = fullscreen;
    loadedMapList = net.userLevelList;
    net.keptUserWorld = false;
    clearAllKeys();
}

// Every machine keeps the network match it played in its "Replays..." list, as a match on
// one machine is kept: once, when it ends or is left.
static void recordNetMatch() {
    if (net.recorded || net.session.tick == 0) return;
    net.recorded = true;
    std::string folder = replayFolder();
    pruneReplays(folder, replaysKept - 1);
    bool over = net.session.world.gameState == ScreenResults;
    swapWorld(net.session.world);
    ReplayEnd end = replayEndNow(over);
    swapWorld(net.session.world);
    std::string name = newReplayName(folder, net.replayStart);
    if (!writeSessionReplay(name, net.replayStart, net.session, end))
        std::fprintf(stderr, "zerk: %s could not be written; this match is not recorded\n", name.c_str());
}

void beginNetMatch(const ReplayStart& start) {
    net.recorded = false;
    keepUserWorld();
    // This machine's humans play with the keys its own setup gives players 1 and 2.
    for (int32_t h = 0; h < 2; ++h) std::memcpy(net.localKeys[h], net.userWorld.fight.players.at(h).keys, 10);
    startReplayMatch(programWorld, start, userSettings.safeSpawns, userSettings.computerSkill);
    World first;
    swapWorld(first);
    // What stays bound is only a stand-in; the frame loop paces frames by its settings.
    settings = first.settings;
    NetSetup setup;
    setup.machine = net.myMachine;
    setup.machines = net.view.machines;
    std::copy(net.view.slotOwner, net.view.slotOwner + netSlots, setup.slotOwner);
    setup.leaversLeave = net.view.match.leaversLeave != 0;
    std::string error;
    if (!startSession(net.session, setup, first, error)) {
        putBackUserWorld();
        endNetGame("The match could not start: " + error);
        GameState = ScreenNetwork;
        return;
    }
    // The left view follows this machine's first human, the right one its second, or else
    // the first player driven from another machine.
    int32_t mine[2] = {-1, -1}, other = -1;
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        uint8_t owner = setup.slotOwner[slot];
        if (owner == uint8_t(net.myMachine)) {
            if (mine[0] < 0) mine[0] = slot;
            else if (mine[1] < 0) mine[1] = slot;
        } else if (owner != netComputerSlot && other < 0) {
            other = slot;
        }
    }
    net.follow[0] = mine[0] >= 0 ? mine[0] : 0;
    net.follow[1] = mine[1] >= 0 ? mine[1] : other >= 0 && other != net.follow[0] ? other : (net.follow[0] == 0 ? 1 : 0);
    // Players 1 and 2 stay where a match on one machine has them.
    if (net.follow[0] == 1 && net.follow[1] == 0) std::swap(net.follow[0], net.follow[1]);
    net.replayStart = sessionReplayStart(start, setup);
    net.matchMessage.clear();
    net.matchOver = false;
    net.sentBye = false;
    net.waitingFrames = 0;
    net.phase = NetPlaying;
    clearAllKeys();
    GameState = ScreenNetMatch;
}

void stepNetMatch() {
    bool escape = pressedAfresh(KeyEscape), enter = pressedAfresh(KeyReturn);
    if (!net.matchMessage.empty()) {
        // The match stopped: the message stays until the player has read it.
        if (escape || enter) {
            putBackUserWorld();
            endNetGame(net.matchMessage);
            GameState = ScreenNetwork;
        }
        return;
    }
    if (escape) {
        recordNetMatch();
        sayGoodbye(ByeLeaving);
        putBackUserWorld();
        endNetGame(net.host ? "You ended the match for everyone." : "You left the match.");
        GameState = ScreenNetwork;
        return;
    }
    NetAdvance a = pumpSession();
    NetSession& s = net.session;
    net.waitingFrames = a == NetWaiting ? net.waitingFrames + 1 : 0;
    if (a == NetStopped) {
        net.matchMessage = s.stopMessage.empty() ? "The match stopped." : s.stopMessage;
        net.matchMessage[0] = char(std::toupper(uint8_t(net.matchMessage[0])));
        if (net.matchMessage.back() != '.') net.matchMessage += '.';
        // This machine's match as a replay, and the controls it knew as a key script, to
        // play the match again and find where it went its own way.
        if (s.stopMessage.find("out of step") != std::string::npos) {
            std::string file = replayFolder() + "/out-of-step-machine-" + std::to_string(net.myMachine) + ".keys";
            std::ofstream(file) << inputsAsKeyScript(s);
            std::string replay = outOfStepReplayPath(replayFolder(), net.myMachine);
            ReplayEnd end;
            end.digest = matchDigest(s.world);
            if (writeSessionReplay(replay, net.replayStart, s, end))
                net.matchMessage += " This machine's replay: " + replay.substr(replay.find_last_of('/') + 1) +
                                    ", in the replays folder.";
        }
        sayGoodbye(ByeLeaving);
        return;
    }
    if (!net.host && !net.connected && a != NetFinished) {
        recordNetMatch();
        net.matchMessage = "The host left the match.";
        return;
    }
    if (a == NetFinished && !net.matchOver) {
        net.matchOver = true;
        net.endedAtFrame = net.frames;
    }
    ++net.frames;
    if (net.matchOver && (sessionDelivered(s) || net.frames - net.endedAtFrame > 10 * resultsAfterFrames) &&
        net.frames - net.endedAtFrame > resultsAfterFrames) {
        recordNetMatch();
        net.phase = NetShowingResults;
        GameState = ScreenNetResults;
    }
}

void drawNetMatch() {
    glEnable(GL_BLEND);
    swapWorld(net.session.world);
    // This machine's humans in the two views, as players 1 and 2 are in a match on one
    // machine; the margin says who plays which.
    if (net.follow[0] == 0 && net.follow[1] == 1) {
        drawGameView(programWorld);
    } else {
        shakeForNewExplosions(programWorld);
        drawFollowed(0);
        glFlush();
        drawFollowed(1);
        bindTexture(whiteTexture);
        white();
        std::string clock = clockText(programWorld);
        setPen(float(int32_t(512.0f - textWidth(clock) / 2)), 753);
        drawText(clock);
    }
    bindTexture(whiteTexture);
    white();
    textRenderer.textScale = 1;
    text(60, 753, "Player " + intToText(net.follow[0] + 1) + ": " + driverOf(net.follow[0]));
    std::string right = "Player " + intToText(net.follow[1] + 1) + ": " + driverOf(net.follow[1]);
    text(1004 - textWidth(right), 753, right);
    swapWorld(net.session.world);

    textRenderer.textScale = 1;
    if (!net.matchMessage.empty()) {
        banner(net.matchMessage, "Return: back to the network screen");
    } else if (net.waitingFrames > waitShownAfterFrames && !waitingFor(net.session).empty()) {
        bindTexture(whiteTexture);
        colour(0, 0, 0, 0.7f);
        filledQuad(312, 500, 712, 540);
        white();
        centredText(512, 514, "Waiting for " + waitedNames());
    }
}

void stepNetResults() {
    // The host stays in the session: the others may be behind and need what it passes on.
    if (net.transport) pumpSession();
    bool enter = pressedAfresh(KeyReturn), escape = pressedAfresh(KeyEscape);
    if (!enter && !escape) return;
    putBackUserWorld();
    if (escape || !net.transport || (!net.host && !net.connected)) {
        closeNetGame();
        net.phase = NetEnded;
        net.failure.clear();
        GameState = ScreenNetwork;
        return;
    }
    // Back to the lobby on the same connections; machines that left are gone from it.
    if (net.host) {
        for (size_t m = net.machines.size(); m-- > 1;)
            if (net.machines[m].peer < 0) net.machines.erase(net.machines.begin() + int32_t(m));
        hostChangedSettings();
    }
    net.phase = NetInLobby;
    GameState = ScreenLobby;
}

void drawNetResults() {
    swapWorld(net.session.world);
    drawResults(programWorld);
    swapWorld(net.session.world);
    bindTexture(whiteTexture);
    colour(0, 0, 0, 1);
    filledQuad(0, 0, 1024, 30);
    white();
    drawKeyHint("Return: back to the lobby   Escape: leave the network game");
}

}  // namespace zerk
