// Two games on this machine, each in a window on a display of its own and with its own
// config folder, play one match over the network from the menus alone: one hosts, the
// other types the host's address and joins, the lobby lists both, the host starts, both
// play a short match and both show the results, then go back to the lobby.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "e2e/game_screen.h"
#include "support/xvfb.h"

namespace zerk_test {
namespace {

// The key hint band's colour, along the bottom of every menu screen.
bool isHintText(Rgb c) { return c.r > 230 && c.g > 200 && c.b > 120 && c.b < 180; }
bool isHudGreen(Rgb c) { return c.g > 150 && c.r < 120 && c.b < 120; }

struct Machine {
    std::string name;
    std::unique_ptr<VirtualDisplay> display;
    Program game;
    std::unique_ptr<GameScreen> screen;
    std::string shots;

    std::string said() {
        display->screenshot().writePpm(shots + "/" + name + "-failure.ppm");
        return "\n" + name + "'s standard error:\n" + readFile(game.stderrPath) + "\nscreenshots in " + shots;
    }
    // Held long enough for a frame to see it, on this machine's own display.
    // (xdotool is pointed at this machine's display: the tests' helpers use the last one.)
    void xdotool(const std::string& what) {
        display->focus(screen->window);
        runCommand("DISPLAY=" + display->display + " xdotool " + what + " 2>&1");
    }
    void tap(const std::string& key) {
        xdotool("keydown " + key + " sleep 0.07 keyup " + key);
        pause(30);
    }
    template <typename Check>
    bool tapUntil(const std::string& key, Check done) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            tap(key);
            if (done()) return true;
        }
        return false;
    }
    bool text(int x, int y, int w, int minimum, int ms = 3000) { return screen->waitText(x, y, w, minimum, ms); }
    int count(int x, int y, int w, int h, bool (*test)(Rgb)) { return screen->count(screen->shot(), x, y, w, h, test); }
    void save(const std::string& what) { display->screenshot().writePpm(shots + "/" + name + "-" + what + ".ppm"); }
};

// A display, a copy of the game and a config folder whose settings.txt says the port.
// A change to the copy's data before it starts (a shell command run in the folder) makes
// a machine whose data differ.
bool startMachine(Machine& m, const std::string& settings, std::string& why, const std::string& change = "") {
    m.display = std::make_unique<VirtualDisplay>();
    if (!m.display->ok()) {
        why = m.display->error;
        return false;
    }
    std::string folder = copyGameFolder(ZERK_GAME_DIR);
    if (!change.empty()) runCommand("cd '" + folder + "' && " + change);
    std::string config = makeTempFolder("zerk-online-" + m.name);
    mkdir((config + "/zerk").c_str(), 0755);
    std::ofstream(config + "/zerk/settings.txt") << settings;
    m.game = startProgram(folder + "/zerk", folder, {}, config);
    unsigned long question = m.display->waitForWindow("Start FullScreen?", 20000);
    if (question == 0) {
        why = "no full-screen question" + m.said();
        return false;
    }
    m.display->pressKey(question, "Escape");
    unsigned long window = m.display->waitForWindow("Zerk!", 20000);
    if (window == 0) {
        why = "no window" + m.said();
        return false;
    }
    m.screen = std::make_unique<GameScreen>(GameScreen{*m.display, window, m.display->waitForSize(window, 1024, 768, 10000)});
    if (!m.text(400, 60, 100, 30, 30000)) {
        why = "no setup menu" + m.said();
        return false;
    }
    return true;
}

// From the setup menu's "New Game" down to "Network game..." atop the right-hand column,
// and into the network screen (its title, twice the menu's size).
bool openNetworkScreen(Machine& m) {
    if (!m.tapUntil("Down", [&] { return m.screen->waitCursor(775, 300, 1000); })) return false;
    if (!m.text(800, 300, 120, 40, 1000)) return false;
    return m.tapUntil("Return", [&] { return m.text(300, 560, 90, 30, 1500); });
}

bool isProblemOrange(Rgb c) { return c.r > 230 && c.g > 150 && c.g < 200 && c.b < 120; }

// The client types the address and joins the host waiting in its lobby.
bool join(Machine& client) {
    if (!openNetworkScreen(client)) return false;
    if (!client.tapUntil("Down", [&] { return client.screen->waitCursor(275, 400, 1000); })) return false;
    for (const char* k : {"1", "2", "7", "period", "0", "period", "0", "period", "1"}) client.tap(k);
    if (!client.text(560, 400, 100, 60, 2000)) return false;
    return client.tapUntil("Return", [&] { return client.text(80, 554, 10, 5, 4000); });
}

std::string testPort() { return std::to_string(20000 + getpid() % 20000); }

TEST(Online, TheLobbySaysWhichDataDifferAndTheMatchDoesNotStart) {
    std::string shots = ::testing::TempDir() + "zerk-online";
    mkdir(shots.c_str(), 0755);
    // Another port than the other test's, should they run at once.
    std::string port = std::to_string(20000 + (getpid() + 7) % 20000);
    std::string why;
    Machine host{"host-same"}, client{"client-other-characters"};
    host.shots = client.shots = shots;
    ASSERT_TRUE(startMachine(host, "net_name = Anna\nnet_port = " + port + "\n", why)) << why;
    ASSERT_TRUE(startMachine(client, "net_name = Bert\nnet_port = " + port + "\n", why,
                             "sed -i '1s/.*/Wiggles Pickaxe/' characters.txt"))
        << why;
    ASSERT_TRUE(openNetworkScreen(host)) << host.said();
    ASSERT_TRUE(host.tapUntil("Return", [&] { return host.text(80, 580, 40, 20, 2000); })) << host.said();
    ASSERT_TRUE(join(client)) << client.said();

    // Both name the characters in the client's row and say the match cannot start.
    auto differs = [](Machine& m) {
        Screenshot s = m.display->waitForPixels(m.screen->screenX(780), m.screen->screenY(554, 15), 200, 15,
                                                isProblemOrange, 100, 5000);
        return m.screen->count(s, 780, 554, 200, 15, isProblemOrange) >= 100 &&
               m.screen->count(s, 200, 150, 624, 15, isProblemOrange) >= 200;
    };
    EXPECT_TRUE(differs(host)) << host.said();
    EXPECT_TRUE(differs(client)) << client.said();
    host.save("lobby-differs");
    client.save("lobby-differs");

    // Return on "Start the match" starts nothing: the host's lobby stays.
    host.tap("Return");
    pause(1500);
    EXPECT_TRUE(host.text(190, 554, 60, 30, 1000)) << host.said();
    EXPECT_FALSE(client.text(480, 753, 64, 10, 500)) << "a match clock on the client" << client.said();

    stopProgram(client.game);
    stopProgram(host.game);
}

TEST(Online, HostAndJoinFromTheMenusThenPlayAMatchOnBoth) {
    std::string shots = ::testing::TempDir() + "zerk-online";
    mkdir(shots.c_str(), 0755);
    // A port of this test's own, so runs beside it do not meet.
    std::string port = std::to_string(20000 + getpid() % 20000);
    std::string why;
    Machine host{"host"}, client{"client"};
    host.shots = client.shots = shots;
    ASSERT_TRUE(startMachine(host, "net_name = Anna\nnet_port = " + port + "\n", why)) << why;
    // The client brings two humans: players 2 and 3, in its two views.
    ASSERT_TRUE(startMachine(client, "net_name = Bert\nnet_humans = 2\nnet_port = " + port + "\n", why)) << why;

    // The host: "Host a game on this port" is where the network screen opens.
    ASSERT_TRUE(openNetworkScreen(host)) << host.said();
    host.save("network-screen");
    ASSERT_TRUE(host.tapUntil("Return", [&] { return host.text(80, 580, 40, 20, 2000); })) << "the lobby's host row" << host.said();

    // The client types the host's address on the join line and joins.
    ASSERT_TRUE(openNetworkScreen(client)) << client.said();
    ASSERT_TRUE(client.tapUntil("Down", [&] { return client.screen->waitCursor(275, 400, 1000); })) << client.said();
    for (const char* k : {"1", "2", "7", "period", "0", "period", "0", "period", "1"}) client.tap(k);
    ASSERT_TRUE(client.text(560, 400, 100, 60, 2000)) << "the typed address" << client.said();
    client.save("address-typed");
    ASSERT_TRUE(client.tapUntil("Return", [&] { return client.text(80, 554, 10, 5, 4000); }))
        << "the client's row in its lobby" << client.said();

    // Both lobbies list both machines: the host's row and the second, with their names.
    ASSERT_TRUE(host.text(190, 554, 60, 30, 5000)) << "Bert in the host's lobby" << host.said();
    ASSERT_TRUE(client.text(190, 580, 60, 30, 3000)) << "Anna in the client's lobby" << client.said();
    ASSERT_TRUE(client.text(330, 180, 300, 100, 3000)) << "waiting for the host" << client.said();
    host.save("lobby");
    client.save("lobby");

    // The host makes the match short: a time limit of ten seconds (the limit line steps
    // through its values), then starts it.
    ASSERT_TRUE(host.tapUntil("Up", [&] { return host.screen->waitCursor(305, 210, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Up", [&] { return host.screen->waitCursor(305, 240, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Up", [&] { return host.screen->waitCursor(305, 270, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Up", [&] { return host.screen->waitCursor(305, 300, 800); })) << host.said();
    // From the 30 seconds a fresh game has: 60, 120, 180, 300, 600, 1200, 3600, 10.
    for (int i = 0; i < 8; ++i) host.tap("Return");
    host.save("lobby-settings");
    client.save("lobby-settings");
    ASSERT_TRUE(host.tapUntil("Down", [&] { return host.screen->waitCursor(305, 270, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Down", [&] { return host.screen->waitCursor(305, 240, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Down", [&] { return host.screen->waitCursor(305, 210, 800); })) << host.said();
    ASSERT_TRUE(host.tapUntil("Down", [&] { return host.screen->waitCursor(305, 180, 800); })) << host.said();
    host.tap("Return");

    // Both play: the match's clock over the split line, and the HUDs' health bars.
    ASSERT_TRUE(host.text(480, 753, 64, 10, 10000)) << "the host's match clock" << host.said();
    ASSERT_TRUE(client.text(480, 753, 64, 10, 10000)) << "the client's match clock" << client.said();
    // Fire brings each one's worm in at once, then they walk.
    host.tap("f");
    client.tap("f");
    host.xdotool("keydown d");
    client.xdotool("keydown a");
    pause(1500);
    host.xdotool("keyup d");
    client.xdotool("keyup a");
    host.save("match");
    client.save("match");
    EXPECT_GT(host.count(0, 0, 1024, 740, isNotBlack), 100000) << host.said();
    EXPECT_GT(client.count(0, 0, 1024, 740, isNotBlack), 100000) << client.said();

    // The end: the results on both, with the way back to the lobby in the hint band.
    auto results = [](Machine& m) {
        Screenshot s = m.display->waitForPixels(m.screen->screenX(300), m.screen->screenY(6, 15), 420, 15, isHintText,
                                                200, 60000);
        return m.screen->count(s, 300, 6, 420, 15, isHintText) >= 200;
    };
    ASSERT_TRUE(results(host)) << "the host's results" << host.said();
    ASSERT_TRUE(results(client)) << "the client's results" << client.said();
    host.save("results");
    client.save("results");
    // Each machine keeps the match in its replays, and the replay follows the match at
    // every hash the machines compared, to the end the machine recorded.
    for (Machine* m : {&host, &client}) {
        std::string folder = m->game.configHome + "/zerk/replays";
        std::string listing = runCommand("ls '" + folder + "'");
        ASSERT_NE(listing.find(".zrp"), std::string::npos) << m->name << ": " << listing;
        std::string file = listing.substr(0, listing.find('\n'));
        std::string out = runCommand("cd '" ZERK_GAME_DIR "' && ./zerk-sim --replay '" + folder + "/" + file + "' 2>&1");
        EXPECT_NE(out.find("parts_at=none"), std::string::npos) << m->name << ": " << out;
        EXPECT_NE(out.find("replay_ok=1"), std::string::npos) << m->name << ": " << out;
        EXPECT_EQ(out.find("checks_ok=0\n"), std::string::npos) << m->name << ": " << out;
    }

    // Return goes back to the lobby on both, the two machines still in it.
    ASSERT_TRUE(host.tapUntil("Return", [&] { return host.text(190, 554, 60, 30, 2000); })) << host.said();
    ASSERT_TRUE(client.tapUntil("Return", [&] { return client.text(190, 580, 60, 30, 2000); })) << client.said();

    // A second match from the same lobby; the host leaving it ends it for the client with
    // a message in the middle of its screen, and Return there leads to the network screen.
    host.tap("Return");
    ASSERT_TRUE(host.text(480, 753, 64, 10, 10000)) << "the host's second match" << host.said();
    ASSERT_TRUE(client.text(480, 753, 64, 10, 10000)) << "the client's second match" << client.said();
    host.tap("Escape");
    ASSERT_TRUE(host.text(300, 560, 90, 30, 5000)) << "the host back on the network screen" << host.said();
    ASSERT_TRUE(client.text(362, 400, 300, 100, 40000)) << "\"The host left the match.\"" << client.said();
    client.save("host-left");
    ASSERT_TRUE(client.tapUntil("Return", [&] { return client.text(300, 560, 90, 30, 2000); })) << client.said();

    // The address typed is remembered for the next time.
    std::string remembered = readFile(client.game.configHome + "/zerk/settings.txt");
    EXPECT_NE(remembered.find("net_address = 127.0.0.1"), std::string::npos) << remembered;

    // Escape goes back to the setup menu, and Escape there quits as it always did.
    ASSERT_TRUE(client.tapUntil("Escape", [&] { return client.text(400, 60, 100, 30, 2000); })) << client.said();
    ASSERT_TRUE(client.tapUntil("Escape", [&] { return waitForExit(client.game, 2000) != -1; })) << client.said();
    EXPECT_EQ(client.game.exitCode, 1) << client.said();

    stopProgram(client.game);
    stopProgram(host.game);
}

}  // namespace
}  // namespace zerk_test
