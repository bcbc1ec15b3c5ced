// "Network game...": the screen that hosts or joins, and the lobby. They look like the setup
// menu: its font and colours over the darkened match of the menus.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

#include "match/match.h"
#include "setup/net_game.h"
#include "setup/net_state.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "setup/key_presses.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

namespace {

// The last name in each of these two enums is the count of lines, which the cursors wrap on, so a
// new line goes before it.
enum NetworkLine { NameLine, HumansLine, PortLine, HostLine, JoinLine, networkLines };
enum LobbyLine {
    LobbyTypeLine, LobbyLimitLine, LobbyPlayersLine, LobbyFreeSlotsLine, LobbyLeaversLine, LobbyStartLine, lobbyLines
};

int32_t networkCursor = HostLine;
int32_t lobbyCursor = LobbyStartLine;

// Both screens read their presses through this one object, so it is armed again on most of the
// ways from one screen to another.
Presses keys;

// The character a key typed, or 0: letters (capitals with Shift), digits, '.', '-', ':'
// (Shift and the ';' key) and, in a name, spaces.
char typed(bool name) {
    bool shift = isKeyDown(KeyShift);
    // A letter's key code is its capital in ASCII, so c serves as code and character: 'B' is 66,
    // and without Shift 66 - 65 + 97 gives 'b'. One call returns one character at most; the first
    // match wins.
    for (int32_t c = 'A'; c <= 'Z'; ++c)
        if (keys.pressed(uint8_t(c))) return char(shift ? c : c - 'A' + 'a');
    for (int32_t d = 0; d <= 9; ++d)
        if (keys.pressed(uint8_t('0' + d)) || keys.pressed(uint8_t(KeyNumPad0 + d))) return char('0' + d);
    if (keys.pressed(0xBE) || keys.pressed(0x6E)) return '.';
    // Shift turns either of these two keys into an underscore, which a name or address may hold as
    // well.
    if (keys.pressed(0xBD) || keys.pressed(0x6D)) return shift ? '_' : '-';
    if (keys.pressed(0xBA)) return shift ? ':' : ';';
    if (name && keys.pressed(KeySpace)) return ' ';
    return 0;
}

// Takes at most one typed character a call. At the longest length further characters are dropped,
// but Backspace still works. The settings are written only when the field really changed.
void edit(std::string& field, size_t longest, bool name) {
    char c = typed(name);
    if (c && field.size() < longest) {
        field += c;
        writeUserSettings();
    }
    if (keys.pressed(KeyBackspace) && !field.empty()) {
        field.pop_back();
        writeUserSettings();
    }
}

// The port is edited as a number, not as text: a digit is put on at its right end and Backspace
// divides by ten, so the value stays a valid port after each key.
void editPort() {
    char c = typed(false);
    if (c >= '0' && c <= '9') {
        int64_t v = int64_t(userSettings.netPort) * 10 + (c - '0');
        // A digit that would pass 65535 starts the number afresh: 2796 and '0' make 27960, but a
        // further '5' would make 279605, so the port becomes 5. The sum is 64 bits wide so that it
        // cannot overflow before this test.
        userSettings.netPort = v > 65535 ? c - '0' : int32_t(v);
        if (userSettings.netPort == 0) userSettings.netPort = 1;
        writeUserSettings();
    }
    if (keys.pressed(KeyBackspace)) {
        // Dividing a single digit by ten gives 0, which is no port to host on, so 1 is the floor.
        userSettings.netPort = std::max(1, userSettings.netPort / 10);
        writeUserSettings();
    }
}

// "host:port" typed in the address line stands for both.
void takePortFromAddress() {
    std::string& a = userSettings.netAddress;
    size_t colon = a.rfind(':');
    // Exactly one colon with something after it is needed. An address with several colons, as IPv6
    // has, is left whole, since its last group could not be told from a port.
    if (colon == std::string::npos || colon + 1 >= a.size() || a.find(':') != colon) return;
    int32_t port = std::atoi(a.c_str() + colon + 1);
    if (port < 1 || port > 65535) return;
    userSettings.netPort = port;
    a.resize(colon);
    writeUserSettings();
}

void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

// The match is drawn first and darkened afterwards, so that the text lies on top of both. Blending
// stays on for what the screens draw next, such as the lobby's faint row highlight.
void backdrop() {
    glEnable(GL_BLEND);
    drawGameView(programWorld);
    bindTexture(whiteTexture);
    darkenScreen();
    white();
    textRenderer.textScale = 1;
}

void title(const std::string& big, const std::string& small) {
    textRenderer.textScale = 2;
    centredText(512, 690, big);
    textRenderer.textScale = 1;
    colour(0.8f, 0.8f, 0.85f, 1);
    centredText(512, 655, small);
    white();
}

void problemColour() { colour(1.0f, 0.7f, 0.35f, 1); }

// Slots count from 0 but are shown from 1: a machine that owns slots 0 and 2 gives "1, 3". One
// that owns none only looks on.
std::string slotsText(int32_t machine) {
    std::string s;
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (net.view.slotOwner[slot] == uint8_t(machine)) s += (s.empty() ? "" : ", ") + intToText(slot + 1);
    return s.empty() ? "watches" : s;
}

const char* humansText(int32_t n) { return n == 2 ? "Two (keys of players 1 and 2)" : "One (keys of player 1)"; }

}  // namespace

// Entry from outside the network game: an old failure is wiped here. The lobby sets GameState
// itself when a game ends, without this call, so the reason is still there to be drawn.
void openNetworkScreen() {
    GameState = ScreenNetwork;
    net.failure.clear();
    networkCursor = HostLine;
    keys.arm();
}

void stepNetworkScreen() {
    if (keys.pressed(KeyEscape)) {
        GameState = ScreenSetupMenu;
        // The Escape that leaves this screen may still be down when the setup menu takes over, so
        // the menu's own Escape and Return start disarmed.
        setupEscapeArmed = false;
        setupReturnArmed = false;
        return;
    }
    if (keys.pressed(KeyUp)) networkCursor = (networkCursor + networkLines - 1) % networkLines;
    if (keys.pressed(KeyDown)) networkCursor = (networkCursor + 1) % networkLines;
    bool enter = keys.pressed(KeyReturn);
    // The single | asks about both keys each time; || would skip Right whenever Left was pressed.
    bool sideways = keys.pressed(KeyLeft) | keys.pressed(KeyRight);
    switch (networkCursor) {
    case NameLine: edit(userSettings.netName, size_t(netNameLength), true); break;
    case HumansLine:
        if (enter || sideways) {
            userSettings.netHumans = userSettings.netHumans == 1 ? 2 : 1;
            writeUserSettings();
        }
        break;
    case PortLine: editPort(); break;
    case HostLine:
    // Hosting and joining share the start below; only the join line edits the address. The port is
    // split off before the test for emptiness, so ":27960" alone is refused too.
    case JoinLine:
        if (networkCursor == JoinLine) edit(userSettings.netAddress, 64, false);
        if (!enter) break;
        if (networkCursor == JoinLine) {
            takePortFromAddress();
            if (userSettings.netAddress.empty()) {
                net.failure = "Type the address of the host's machine first.";
                break;
            }
        }
        if (userSettings.netName.empty()) userSettings.netName = "Player";
        // On failure the screen stays as it is and net.failure is drawn on it. On success the
        // lobby cursor is put on the start line.
        if (openNetGame(networkCursor == HostLine)) {
            GameState = ScreenLobby;
            lobbyCursor = LobbyStartLine;
            keys.arm();
        }
        break;
    }
}

void drawNetworkScreen() {
    backdrop();
    title("Network game", "Play with other machines: one hosts, the others join it.");
    const float x = 300, v = 560;
    // Draws one line, label at x and value at v. The chosen text field gets a blinking underscore,
    // 30 frames shown and 30 hidden.
    auto line = [&](int32_t l, float y, const std::string& label, const std::string& value, bool field) {
        white();
        if (networkCursor == l) text(x - 25, y, ">");
        text(x, y, label);
        text(v, y, value + (field && networkCursor == l && (frameCounter / 30) % 2 == 0 ? "_" : ""));
    };
    line(NameLine, 560, "Your name:", userSettings.netName, true);
    line(HumansLine, 530, "Players on this machine:", humansText(userSettings.netHumans), false);
    line(PortLine, 500, "Port:", intToText(userSettings.netPort), true);
    line(HostLine, 440, "Host a game on this port", "", false);
    line(JoinLine, 400, "Join the game at:", userSettings.netAddress, true);
    colour(0.7f, 0.7f, 0.75f, 1);
    text(x, 360, "(the host's address, and the port above, or address:port)");
    if (!net.failure.empty()) {
        problemColour();
        centredText(512, 300, net.failure);
    }
    white();
    if (networkCursor == NameLine || networkCursor == PortLine)
        drawKeyHint("Type to change   Backspace: delete   Up/Down: choose   Escape: back to the menu");
    else if (networkCursor == JoinLine)
        drawKeyHint("Type the address   Return: join   Up/Down: choose   Escape: back to the menu");
    else
        drawKeyHint("Up/Down: choose   Return: change or start   Escape: back to the menu");
}

// Polling comes first because it can end the game or begin the match, and the phase is tested
// before any key is read. A client gets no further than Escape; the rest is the host's.
void stepLobby() {
    pollLobby();
    if (net.phase == NetEnded) {
        GameState = ScreenNetwork;
        keys.arm();
        return;
    }
    if (net.phase == NetPlaying) return;  // the host's start arrived
    if (keys.pressed(KeyEscape)) {
        closeNetGame();
        net.phase = NetEnded;
        // Leaving by choice is no failure, so the network screen shows no reason for it.
        net.failure.clear();
        GameState = ScreenNetwork;
        return;
    }
    if (!net.host) return;
    if (keys.pressed(KeyUp)) lobbyCursor = (lobbyCursor + lobbyLines - 1) % lobbyLines;
    if (keys.pressed(KeyDown)) lobbyCursor = (lobbyCursor + 1) % lobbyLines;
    bool enter = keys.pressed(KeyReturn), left = keys.pressed(KeyLeft), right = keys.pressed(KeyRight);
    if (!enter && !left && !right) return;
    // A reference, so the player count and the two switches are changed in the host's own view
    // directly, while the game type and limits are changed in settings.
    LobbyMatch& m = net.view.match;
    switch (lobbyCursor) {
    // Left adds 5, which is one step back among six types: type 0 goes to 5. Return and Right go
    // forward.
    case LobbyTypeLine: settings.gameType = (settings.gameType + (left ? 5 : 1)) % 6; break;
    // The limit that is changed belongs to the game type. The helpers get only the current value,
    // so Left steps the same way as Right.
    case LobbyLimitLine:
        if (settings.gameType == GameTimeScore || settings.gameType == GameTimeDamage)
            settings.timeLimit = nextTimeLimit(settings.timeLimit);
        else if (settings.gameType == GameLives || settings.gameType == GameFirstToScore)
            settings.livesOrScoreLimit = nextLivesOrScoreLimit(settings.livesOrScoreLimit);
        else if (settings.gameType == GameFirstToDamage)
            settings.damageScoreLimit = nextDamageScoreLimit(settings.damageScoreLimit);
        break;
    // The count goes round between 2 and netSlots in both directions.
    case LobbyPlayersLine: m.players = uint8_t(left ? (m.players <= 2 ? netSlots : m.players - 1)
                                               : (m.players >= netSlots ? 2 : m.players + 1));
        break;
    case LobbyFreeSlotsLine: m.computersFill = m.computersFill ? 0 : 1; break;
    case LobbyLeaversLine: m.leaversLeave = m.leaversLeave ? 0 : 1; break;
    case LobbyStartLine:
        // Left and Right do nothing on this line. A refused start keeps the host in the lobby
        // unless it also ended the game. The return skips the call below, as no setting was
        // changed.
        if (enter && !hostStartsMatch() && net.phase == NetEnded) GameState = ScreenNetwork;
        return;
    }
    hostChangedSettings();
}

void drawLobby() {
    backdrop();
    const LobbyPacket& v = net.view;
    title("Network game lobby", net.host ? "Hosting on " + net.where : "Joined the game at " + net.where);
    // A client whose view still lists no machines has nothing to draw a table from.
    if (!net.host && v.machines == 0) {
        centredText(512, 560, "Connecting to " + net.where + "...");
        drawKeyHint("Escape: back to the network screen");
        return;
    }
    colour(0.7f, 0.7f, 0.75f, 1);
    text(80, 610, "Machine");
    text(190, 610, "Name");
    text(420, 610, "Players here");
    text(560, 610, "Plays as");
    text(700, 610, "Ping");
    text(780, 610, "Data");
    for (int32_t m = 0; m < v.machines; ++m) {
        const LobbyMachine& lm = v.machine[m];
        float y = float(580 - 26 * m);
        // This machine's own row is marked, with the quad drawn before the text so that it lies
        // beneath.
        if (m == net.myMachine) {
            colour(1, 1, 1, 0.12f);
            filledQuad(70, y - 4, 954, y + 18);
        }
        white();
        // Machine 0 is the host; the others are numbered by position, so index 1 is shown as 2.
        // The host's row has no ping.
        text(80, y, m == 0 ? "Host" : intToText(m + 1));
        text(190, y, lm.name);
        text(420, y, intToText(lm.humans));
        text(560, y, slotsText(m));
        text(700, y, m == 0 ? "-" : lm.pingMs == lobbyNoPing ? "..." : intToText(lm.pingMs) + " ms");
        if (lm.differs) {
            problemColour();
            text(780, y, "differs: " + differenceText(lm.differs));
        } else {
            colour(0.6f, 0.9f, 0.6f, 1);
            text(780, y, "same");
        }
    }

    const LobbyMatch& match = v.match;
    int32_t computers = 0;
    // Only slots within the match's player count are looked at; each comparison adds 0 or 1.
    for (int32_t slot = 0; slot < net.players; ++slot) computers += v.slotOwner[slot] == netComputerSlot;
    float x = 330;
    // The cursor is drawn for the host alone, since a client cannot move it or change a line.
    auto line = [&](int32_t l, float y, const std::string& s) {
        white();
        if (net.host && lobbyCursor == l) text(x - 25, y, ">");
        text(x, y, s);
    };
    line(LobbyTypeLine, 330, std::string("Game Type: ") + gameTypeName(match.gameType));
    line(LobbyLimitLine, 300, lobbyLimitText(match));
    line(LobbyPlayersLine, 270, "Players in the match: " + intToText(net.players) + "  (" + intToText(computers) +
                               (computers == 1 ? " computer player)" : " computer players)"));
    line(LobbyFreeSlotsLine, 240, std::string("Free slots: ") + (match.computersFill ? "computer players" : "closed"));
    line(LobbyLeaversLine, 210, std::string("A machine that leaves: ") +
                                    (match.leaversLeave ? "its players leave the match" : "computer players take over"));
    if (net.host) line(LobbyStartLine, 180, "Start the match");
    else line(LobbyStartLine, 180, "Waiting for the host to start the match...");

    // The problem and the note share one place on the screen, and what prevents a start goes
    // before news of the last event.
    std::string problem = lobbyProblem();
    if (!problem.empty()) {
        problemColour();
        centredText(512, 150, problem);
    } else if (!net.note.empty()) {
        colour(0.8f, 0.8f, 0.85f, 1);
        centredText(512, 150, net.note);
    }
    white();
    if (net.host)
        drawKeyHint("Up/Down: choose   Return or Left/Right: change   Return on Start: play   Escape: close the game");
    else
        drawKeyHint("The host chooses what is played   Escape: leave the lobby");
}

}  // namespace zerk
