/*
 * Runs the built command-line tools through the shell and judges them by exit code and printed
 * text. runTool starts a tool and collects its output, and value picks single results out of it;
 * two matches count as the same when their digests agree. Tests that play a match first ask
 * whether the game data loads without a window, while those on bad scripts and arguments need just
 * the program. Where a test changes settings, maps or preferences, it works in a scratch folder of
 * links with a copied runner, so the built game stays as it was.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../shell/scratch_folder.h"
#include "shell/textures.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

const std::string simulator = std::string(ZERK_GAME_DIR) + "/zerk-sim";

struct SimRun {
    // Stays -1 when the shell could not be started or did not exit normally, which matches none of
    // the codes the tests expect.
    int status = -1;
    std::string out;
};
SimRun runTool(const std::string& tool, const std::string& arguments) {
    SimRun r;
    // Errors are sent into the same pipe as normal output, so refusal messages can be searched for
    // in out.
    FILE* p = popen((tool + " " + arguments + " 2>&1").c_str(), "r");
    if (!p) return r;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
    // pclose waits for the command to end, and its result is a wait status that has to be unpacked
    // before it can be compared with an exit code.
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

SimRun runSimulator(const std::string& arguments) { return runTool(simulator, arguments); }
std::string value(const std::string& out, const std::string& name) {
    // The added newline lets the first line match like the others, and searching from a line start
    // keeps "ticks" from matching inside a longer name. For "ticks=5\n" the match is at 0, the
    // value starts at 0 + 1 + 5 + 1 = 7, and the text up to the next newline is "5".
    std::string text = "\n" + out;
    size_t at = text.find("\n" + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + 1 + name.size() + 1;
    // Without a closing newline the count comes out huge, and substr stops at the end of the text.
    return text.substr(start, text.find('\n', start) - start);
}

struct Simulator : ::testing::Test {
    void SetUp() override {
        if (access(simulator.c_str(), X_OK) != 0) GTEST_SKIP() << "zerk-sim is not built";
    }
    // Tries one picture in the test's own process. It is kept out of SetUp so that the tests of
    // refused input still run where the data cannot be loaded.
    static bool dataLoadsHeadless() {
        uint32_t texture = 0;
        return loadBmpTexture(texture, std::string(ZERK_GAME_DIR) + "/pictures/weapons/pistol.bmp");
    }
};

TEST_F(Simulator, TheSameSeedAndScriptGiveTheSameMatch) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal. It also creates the file, which is closed at once and reopened as a
    // stream.
    char scriptPath[] = "/tmp/zerk-keys-XXXXXX";
    int fd = mkstemp(scriptPath);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(scriptPath) << "# walk and shoot\n1 1 right down\n40 1 right up\n41 1 fire down\n"
                                 "45 2 jump down\n46 2 jump up\n";
    for (const std::string& args : {std::string("--seed 11 --ticks 400 --players 8"),
                                    "--seed 11 --ticks 400 --keys " + std::string(scriptPath)}) {
        SimRun a = runSimulator(args), b = runSimulator(args);
        ASSERT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(value(a.out, "digest"), value(b.out, "digest")) << args;
        // Two missing digests would compare equal above, so the length check makes sure there was
        // one.
        EXPECT_EQ(value(a.out, "digest").size(), 16u) << a.out;
        // These need only be present: the timings among them differ from run to run.
        for (const char* name : {"ticks", "us_per_tick_median", "us_per_tick_p99", "kills", "deaths",
                                 "shots", "crates", "digs"})
            EXPECT_NE(value(a.out, name), "") << name << "\n" << a.out;
    }
    unlink(scriptPath);
}

// A game folder of links to the built one, with a copy of the runner (which finds its data
// beside its own file) and the map files a test rewrites.
std::string linkedGameFolder(const ScratchFolder& scratch) {
    namespace fs = std::filesystem;
    const fs::path game(ZERK_GAME_DIR), to(scratch.path);
    for (const fs::directory_entry& e : fs::directory_iterator(game)) {
        std::string name = e.path().filename().string();
        if (name == "zerk-sim") {
            fs::copy_file(e.path(), to / name);
        } else if (name == "maps") {
            // The maps folder is made for real and its files linked one by one. Were the folder
            // itself a link, rewriting "which map.txt" would change the built game.
            fs::create_directory(to / name);
            for (const fs::directory_entry& m : fs::directory_iterator(e.path()))
                if (m.path().filename() != "which map.txt") fs::create_symlink(m.path(), to / name / m.path().filename());
            fs::copy_file(e.path() / "which map.txt", to / name / "which map.txt");
        } else {
            fs::create_symlink(e.path(), to / name);
        }
    }
    return scratch.path;
}

TEST_F(Simulator, PlaysTheMapTheSettingsBesideItsPreferencesName) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    ScratchFolder scratch("sim_map");
    ASSERT_FALSE(scratch.path.empty());
    std::string folder = linkedGameFolder(scratch);
    // runSimulator would start the built runner, which reads the built folder, so this starts the
    // copy instead. It gives "" if the run fails, which the checks at the end catch.
    auto digest = [&] {
        FILE* p = popen(("'" + folder + "/zerk-sim' --seed 5 --ticks 600 --players 4 2>&1").c_str(), "r");
        std::string out;
        char buffer[512];
        while (p && fgets(buffer, sizeof buffer, p)) out += buffer;
        if (p) pclose(p);
        return value(out, "digest");
    };
    const std::string asBuilt = digest();
    std::ofstream(folder + "/settings.txt") << "map = skyreach.txt\n";
    const std::string chosen = digest();
    // With the setting gone, the third run depends on "which map.txt" again, which now gets
    // skyreach's own lines.
    std::remove((folder + "/settings.txt").c_str());
    std::ifstream skyreach(folder + "/maps/skyreach.txt");
    std::string list((std::istreambuf_iterator<char>(skyreach)), std::istreambuf_iterator<char>());
    std::ofstream(folder + "/maps/which map.txt", std::ios::trunc) << list;
    const std::string edited = digest();

    ASSERT_EQ(asBuilt.size(), 16u);
    // Without this, a runner that ignored both the setting and the edited list would pass the
    // comparison below.
    EXPECT_NE(chosen, asBuilt);
    EXPECT_EQ(chosen, edited) << "the chosen list plays as the same lines in \"which map.txt\"";
}

TEST_F(Simulator, RefusesABadScriptNamingTheLine) {
    char scriptPath[] = "/tmp/zerk-keys-XXXXXX";
    int fd = mkstemp(scriptPath);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(scriptPath) << "1 1 fire down\n\n7 9 fire down\n";
    SimRun r = runSimulator("--seed 1 --ticks 10 --keys " + std::string(scriptPath));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
    unlink(scriptPath);
    EXPECT_EQ(runSimulator("--seed 1 --ticks lots").status, 2);
}

// Bad arguments end both headless tools before they play: the reason, the usage line and
// exit code 2. Asked for help, they print the usage line and end with 0.
TEST_F(Simulator, BadArgumentsGetTheUsageLine) {
    const std::string soak = std::string(ZERK_GAME_DIR) + "/zerk-soak";
    struct Case {
        std::string tool;
        std::string arguments;
        int status;
        const char* said;
    };
    // The arguments pass through the shell, so '' arrives as an empty argument and ' 5' keeps its
    // space. 4294967296 is one more than 32 unsigned bits hold, and the row of twenty nines is too
    // big for 64. The printf row hands over a real escape byte, which the message must spell out
    // as \x1b.
    const Case cases[] = {
        {simulator, "--help", 0, "usage: zerk-sim"},
        {simulator, "-h", 0, "usage: zerk-sim"},
        {simulator, "--keys /tmp --ticks 5", 2, "is a folder"},
        {simulator, "--keys '' --ticks 5", 2, "--keys takes"},
        {simulator, "--ticks 1e6", 2, "--ticks takes"},
        {simulator, "--ticks ' 5'", 2, "--ticks takes"},
        {simulator, "--seed", 2, "missing value after --seed"},
        {simulator, "--steps 5", 2, "unknown option --steps"},
        {simulator, "--maps /tmp --ticks 5", 2, "is a folder"},
        {simulator, "--maps '' --ticks 5", 2, "--maps takes"},
        {simulator, "--trace 1e3", 2, "--trace takes"},
        {soak, "--help", 0, "usage: zerk-soak"},
        {soak, "--ticks 1e6", 2, "--ticks takes"},
        {soak, "--ticks abc", 2, "--ticks takes"},
        {soak, "--ticks 99999999999999999999", 2, "--ticks takes"},
        {soak, "--ticks -5", 2, "--ticks takes"},
        {soak, "--seed 4294967296", 2, "--seed takes"},
        {soak, "--seed \"$(printf '\\033[31m')\"", 2, "\\x1b[31m"},
        {soak, "--ticks", 2, "missing value after --ticks"},
        {soak, "--tick 5", 2, "unknown option --tick"},
    };
    for (const Case& c : cases) {
        // SetUp checked zerk-sim alone, so the rows for zerk-soak are passed over when that tool
        // is not built.
        if (access(c.tool.c_str(), X_OK) != 0) continue;
        SimRun r = runTool(c.tool, c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.arguments << "\n" << r.out;
        // No raw escape byte may come back, or a bad argument could recolour the user's terminal.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.arguments;
        if (c.status == 2) {
            EXPECT_NE(r.out.find("usage: "), std::string::npos) << c.arguments << "\n" << r.out;
        }
    }
}

// The game folder again, its data linked and the runner copied (it finds its data beside
// itself), so a test can put a settings file there without touching the built game.
struct GameFolderCopy {
    ScratchFolder scratch{"sim_game"};
    GameFolderCopy() {
        namespace fs = std::filesystem;
        // A settings.txt in the built folder is left out, so run writes a file of its own and not
        // through a link.
        for (const fs::directory_entry& e : fs::directory_iterator(ZERK_GAME_DIR)) {
            fs::path to = fs::path(scratch.path) / e.path().filename();
            if (e.path().filename() == "zerk-sim")
                fs::copy_file(e.path(), to);
            else if (e.path().filename() != "settings.txt")
                fs::create_symlink(e.path(), to);
        }
    }
    // Replaces the settings on each call, so nothing carries over from the run before. An empty
    // text leaves an empty file.
    SimRun run(const std::string& settingsText, const std::string& arguments) {
        std::ofstream(scratch.file("settings.txt")) << settingsText;
        return runTool(scratch.file("zerk-sim"), arguments);
    }
};

TEST_F(Simulator, MatchOptionsOffPlayTheMatchAsWithoutThem) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    GameFolderCopy game;
    const std::string args = "--seed 5 --ticks 3000 --players 8";
    // An empty settings file gives the baseline that the other runs are measured against.
    SimRun plain = game.run("", args);
    ASSERT_EQ(plain.status, 0) << plain.out;
    SimRun off = game.run("safe_spawns = 0\ncomputer_players = 0\nname_tags = 0\n", args);
    EXPECT_EQ(value(off.out, "digest"), value(plain.out, "digest"));

    // Each option turned on reaches the match the runner plays.
    for (const char* on : {"safe_spawns = 1\n", "computer_players = 1\n", "computer_players = 2\n"}) {
        SimRun r = game.run(on, args);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(value(r.out, "digest"), value(plain.out, "digest")) << on;
    }
}

// Settings no menu makes, read from the preferences beside the runner, play a match to
// its end (a blood level of -100 divided by zero in the blood drip).
TEST_F(Simulator, SettingsBeyondTheMenusStillPlay) {
    if (!dataLoadsHeadless()) GTEST_SKIP() << "the game data cannot be loaded without a window yet";
    GameFolderCopy game;
    // Each line holds the same thirteen numbers in the same order. The values go far out of range,
    // down to -2147483648, the lowest 32-bit integer.
    const char* settingsLines[] = {
        "10 -100 75 5 12 3 800 1 1 0 2 30 500",
        "10 -2147483648 75 5 12 3 800 1 1 0 2 30 500",
        "-5 -250 -10000 100 100000 -1000 0 1 1 9 -5 -5 0",
    };
    for (const char* line : settingsLines) {
        // The text must follow the order of the preferences file: two players' records, the
        // settings line, then eight slots. For slot 2 the loop adds " 1 2 2147483647 100", with
        // the largest 32-bit integer in it.
        std::string prefs = "WSADFREZQX 3 0 0 0 0";
        prefs += std::string("\x26\x28\x25\x27\x23\x22\x2E\x24\x2D\x10", 10) + " 3 0 0 1 0 " + line;
        for (int slot = 0; slot < 8; ++slot) prefs += " 1 " + std::to_string(slot) + " 2147483647 100";
        std::remove(game.scratch.file("Zerk prefs").c_str());  // a link into the built game
        std::ofstream(game.scratch.file("Zerk prefs"), std::ios::binary) << prefs;
        SimRun r = game.run("", "--seed 3 --ticks 600 --players 8");
        EXPECT_EQ(r.status, 0) << line << "\n" << r.out;
        // The digest shows that the match gave its result, which the exit code alone would not.
        EXPECT_EQ(value(r.out, "digest").size(), 16u) << line << "\n" << r.out;
    }
}

}  // namespace
}  // namespace zerk
