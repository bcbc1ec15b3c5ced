// zerk-sim --seed N --ticks N [--players N] [--keys FILE] [--game-type N] [--maps FILE] [--trace N]
//
// Loads the game data from the program's own folder, starts a match as "New Game" does
// (game type and settings from "Zerk prefs"), runs it without a window and prints what
// happened as name=value lines. The same seed and script give the same digest.
// zerk-sim --host PORT | --join ADDRESS:PORT ... plays an online match (docs/online.md).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "../common/whole_number.h"
#include "app/startup.h"
#include "shell/printable.h"
#include "shell/program_folder.h"
#include "match/match.h"
#include "match/world.h"
#include "setup/user_settings.h"
#include "match/replay_match.h"
#include "net/session.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "sim.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace {

// What the command line asked for. The seed, ticks, players, game type and record file are kept
// here for both kinds of match and are copied into online just before playOnline.
struct Options {
    uint32_t seed = 1;
    int64_t ticks = 1000;
    int32_t players = 0;  // 0: as the preferences say
    std::string keys;
    std::string record;
    std::string replay;
    bool force = false;
    int32_t gameType = -1;  // -1: as the preferences say
    std::string maps;       // empty: the game's own maps/which map.txt
    int64_t traceEvery = -1;  // -1: no trace; 0: the trace at the end; N: also every N ticks
    sim::OnlineOptions online;
};

// The upper limit for tick numbers on the command line. It fits in 32 bits, which the casts of
// --leave-at and --perturb-at and the online match's last tick rely on.
constexpr int64_t mostTicks = 10000000;

const char* const usageLine =
    "usage: zerk-sim --seed N --ticks N [--players N] [--keys FILE] [--game-type N] [--maps FILE] [--trace N]\n"
    "                [--record FILE]\n"
    "       zerk-sim --replay FILE [--force] [--trace N]\n"
    "       online: --host PORT [--machines N] | --join ADDRESS:PORT, with [--tick-ms N] [--delay N]\n"
    "               [--lossy LOSS,REPEATS,REORDER] [--latency MS,JITTER] [--leave-at TICK] [--leavers leave|computer]\n"
    "               [--write-keys FILE]\n"
    "               [--wait SECONDS] [--hostile N] [--humans 1|2] [--record FILE] [--replays FOLDER]\n"
    "               [--perturb-at TICK]\n";

// Returns 2, the exit code for a command line that can't be used, so callers can write return
// usage(...). The message may hold text the user typed, so it goes through printable first.
int usage(const std::string& message) {
    std::fprintf(stderr, "zerk-sim: %s\n%s", zerk::printable(message).c_str(), usageLine);
    return 2;
}

// The clock function takes no argument, so the seed reaches it through this variable. It has to be
// set before runStartup, and from then on the clock stands still at the seed.
uint32_t clockSeed = 1;
uint32_t seedClock() { return clockSeed; }

// Takes a copy because nth_element reorders it, and finds one place without sorting the rest. The
// place is rounded to the nearest: for 1000 values and 0.99 it is 999 * 0.99 + 0.5 = 989.51, so
// place 989. An empty list gives 0.
double percentile(std::vector<float> values, double q) {
    if (values.empty()) return 0.0;
    size_t k = size_t(q * double(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

}  // namespace

namespace sim {

// Builds the match in the program's global state and hands it out as a value at the end. The order
// is fixed: start-up, game type, who plays and who is human, roster, capture for a replay, new
// game, map. main repeats these steps for an offline match, so a change here most likely belongs
// there too. Online, each machine must call it with the same arguments to begin with the same
// world.
zerk::World startMatch(uint32_t seed, int32_t playerCount, int32_t gameType, uint8_t humanSlots, int64_t& takingPart,
                       zerk::ReplayStart* start) {
    using namespace zerk;
    // The start-up seeds the generator from the clock: here the clock reads the seed.
    clockSeed = seed;
    platformServices.clockMs = seedClock;
    runStartup(programWorld);
    // After the start-up, so that the caller's choice has the last word.
    if (gameType >= 0) settings.gameType = gameType;

    bool humansAtKeys = (humanSlots & localHumanSlots) != 0;
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Player& p = boundFight.players.at(i);
        // With playerCount 3 the players at 0, 1 and 2 are in play and the rest are not; with 0
        // the flags stay as the start-up left them.
        if (playerCount > 0) p.worm.inPlay = i < playerCount;
        // The first two are human together or not at all, by whether humanSlots holds one of the
        // local slots. The rest are first made computer players, and giveHumanSlotsBound then sees
        // to the human slots.
        p.aiControlled = !(i < 2 && humansAtKeys);
    }
    if (humanSlots) giveHumanSlotsBound(humanSlots);

    // The setup menu's "New Game", handing over to the match.
    rebuildTeamRoster(programWorld);
    // Taken after the roster and before newGame, the same point at which main captures the start
    // of a recording.
    if (start) captureReplayStart(programWorld, *start, chosenMapList());
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    matchStarted = true;
    // newGame may leave the game in another state; the map is opened when it asks for one.
    if (GameState == ScreenMapLoading) openMap(programWorld, chosenMapList(), ScreenMatch);
    clearAllKeys();
    takingPart = 0;
    // The first two count whatever their inPlay flag says.
    for (int32_t i = 0; i < boundFight.players.size(); ++i) takingPart += i < 2 || boundFight.players.at(i).worm.inPlay;

    // The match from here on is a value of its own, stepped tick by tick.
    World world;
    // From here on the match is in world, so whatever goes through boundFight or programWorld has
    // to be done above this line.
    swapWorld(world);
    return world;
}

}  // namespace sim

// Reads the options, settles the file names while still in the user's folder, then moves to the
// program's folder and either hands over to playOnline or runs an offline match or a replay here.
// The offline loop steps the world as fast as it can, measuring and counting as it goes, and the
// totals are printed afterwards. Returns 0 when things went well, 1 for a failure or a replay that
// does not match, 2 for bad usage or a replay that can't be used, and playOnline's own code
// online.
int main(int argc, char** argv) {
    using namespace zerk;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", usageLine);
            return 0;
        }
        if (a == "--force") {
            o.force = true;
            continue;
        }
        // Names are checked before the value is fetched, so a mistyped last option is called
        // unknown and not short of a value. The list also lets the final else below stand for
        // --keys: a new option must be added in both places.
        if (a != "--seed" && a != "--ticks" && a != "--players" && a != "--keys" && a != "--game-type" &&
            a != "--maps" && a != "--trace" && a != "--host" && a != "--join" && a != "--machines" &&
            a != "--tick-ms" && a != "--delay" && a != "--lossy" && a != "--latency" && a != "--leave-at" &&
            a != "--leavers" &&
            a != "--write-keys" && a != "--humans" && a != "--wait" && a != "--hostile" && a != "--record" && a != "--replay" &&
            a != "--replays" && a != "--perturb-at")
            return usage("unknown option " + a);
        // From here each option takes the next argument as its value, even one that begins with
        // dashes.
        if (i + 1 >= argc) return usage("missing value after " + a);
        const char* v = argv[++i];
        int64_t n = 0;
        if (a == "--seed") {
            if (!tools::wholeNumber(v, 0, UINT32_MAX, n)) return usage("--seed takes 0 to 4294967295");
            o.seed = uint32_t(n);
        } else if (a == "--ticks") {
            if (!tools::wholeNumber(v, 0, mostTicks, n)) return usage("--ticks takes 0 to 10000000");
            o.ticks = n;
        } else if (a == "--players") {
            if (!tools::wholeNumber(v, 2, 8, n)) return usage("--players takes 2 to 8 (players 1 and 2 always play)");
            o.players = int32_t(n);
        } else if (a == "--game-type") {
            if (!tools::wholeNumber(v, 0, 5, n)) return usage("--game-type takes 0 to 5");
            o.gameType = int32_t(n);
        } else if (a == "--maps") {
            if (v[0] == '\0') return usage("--maps takes the name of a map list");
            o.maps = v;
        } else if (a == "--record" || a == "--replay") {
            if (v[0] == '\0') return usage(a + " takes the name of a replay file");
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--trace") {
            if (!tools::wholeNumber(v, 0, mostTicks, n)) return usage("--trace takes 0 to 10000000");
            o.traceEvery = n;
        } else if (a == "--host") {
            if (!tools::wholeNumber(v, 1, 65535, n)) return usage("--host takes a UDP port, 1 to 65535");
            o.online.role = "host";
            o.online.port = uint16_t(n);
        } else if (a == "--join") {
            std::string where = v;
            // The last colon splits, so an address that has colons itself keeps them: "::1:27960"
            // gives "::1" and port 27960. A colon in first place would leave the address empty and
            // is refused.
            size_t colon = where.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !tools::wholeNumber(where.c_str() + colon + 1, 1, 65535, n))
                return usage("--join takes ADDRESS:PORT, the port 1 to 65535");
            o.online.role = "join";
            o.online.address = where.substr(0, colon);
            o.online.port = uint16_t(n);
        } else if (a == "--machines") {
            if (!tools::wholeNumber(v, 2, 8, n)) return usage("--machines takes 2 to 8");
            o.online.machines = int32_t(n);
        } else if (a == "--replays") {
            if (v[0] == '\0') return usage("--replays takes the name of a folder");
            o.online.replays = v;
        } else if (a == "--perturb-at") {
            if (!tools::wholeNumber(v, 1, mostTicks, n)) return usage("--perturb-at takes a tick, 1 to 10000000");
            o.online.perturbAt = int32_t(n);
        } else if (a == "--humans") {
            if (!tools::wholeNumber(v, 1, 2, n)) return usage("--humans takes 1 or 2");
            o.online.humans = int32_t(n);
        } else if (a == "--tick-ms") {
            if (!tools::wholeNumber(v, 0, 1000, n)) return usage("--tick-ms takes 0 to 1000");
            o.online.tickMs = int32_t(n);
        } else if (a == "--delay") {
            // Without this option delay stays at -1, and playOnline works it out from the round
            // trip.
            if (!tools::wholeNumber(v, 0, 3, n)) return usage("--delay takes 0 to 3 ticks");
            o.online.delay = int32_t(n);
        } else if (a == "--lossy") {
            if (!sim::parseLossy(v, o.online)) return usage("--lossy takes LOSS,REPEATS,REORDER in percent, as 2,1,5");
        } else if (a == "--latency") {
            if (!sim::parseLatency(v, o.online)) return usage("--latency takes MS,JITTER one way, as 50,10");
        } else if (a == "--leave-at") {
            if (!tools::wholeNumber(v, 1, mostTicks, n)) return usage("--leave-at takes a tick, 1 to 10000000");
            o.online.leaveAt = int32_t(n);
        } else if (a == "--leavers") {
            std::string w = v;
            if (w != "leave" && w != "computer") return usage("--leavers takes leave or computer");
            o.online.leaversLeave = w == "leave";
        } else if (a == "--write-keys") {
            if (v[0] == '\0') return usage("--write-keys takes the name of a file");
            o.online.writeKeys = v;
        } else if (a == "--hostile") {
            if (!tools::wholeNumber(v, 0, 100, n)) return usage("--hostile takes 0 to 100 packets a frame");
            o.online.hostile = int32_t(n);
        } else if (a == "--wait") {
            if (!tools::wholeNumber(v, 1, 3600, n)) return usage("--wait takes 1 to 3600 seconds");
            o.online.waitSeconds = int32_t(n);
        } else {
            // Only --keys can arrive here, because of the list of names above.
            if (v[0] == '\0') return usage("--keys takes the name of a key script");
            o.keys = v;
        }
    }

    // The replay brings these things itself. --seed and --ticks are not refused, but the replay's
    // values replace them.
    if (!o.replay.empty() && (!o.keys.empty() || !o.record.empty() || o.players > 0 || o.gameType >= 0 || !o.maps.empty()))
        return usage("--replay plays the replay's own match: no --keys, --record, --players, --game-type or --maps with it");
    if (o.force && o.replay.empty()) return usage("--force goes with --replay");

    {
        // Must be read before enterProgramFolder. If it can't be read, startFolder stays empty.
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) o.online.startFolder = cwd;
    }
    std::vector<sim::KeyEvent> script;
    // Read before the change of folder, so a relative name is found where the user stands. A bad
    // script also stops the run before the game data is loaded.
    if (!o.keys.empty()) {
        std::string error;
        if (!sim::readKeyScript(o.keys, script, error)) return usage(error);
    }
    // The program works in its own folder; the files named on the command line are where
    // the user stands.
    char here[4096];
    if (getcwd(here, sizeof here)) {
        // The two replay files are opened after the change of folder, so their names are made
        // absolute now. "a.rep" given in /home/me becomes "/home/me/a.rep".
        for (std::string* path : {&o.record, &o.replay})
            if (!path->empty() && (*path)[0] != '/') *path = std::string(here) + "/" + *path;
    }
    if (!o.maps.empty()) {
        // Named from where the runner was started, read after it has moved to its folder.
        struct stat s;
        // A folder would pass realpath, so it is turned away here with a message of its own. A
        // name that does not exist falls through to realpath, which fails on it.
        if (::stat(o.maps.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) return usage(o.maps + " is a folder, not a map list");
        // With a null second argument realpath allocates the result, which is freed below.
        char* full = realpath(o.maps.c_str(), nullptr);
        if (!full) return usage("the map list " + o.maps + " could not be opened");
        mapListFile = full;
        std::free(full);
    }
    if (!enterProgramFolder()) {
        std::fprintf(stderr, "zerk-sim: cannot find the folder of the program\n");
        return 1;
    }

    // Comes after the change of folder, since the match needs the game data, and before the
    // start-up, which startMatch does itself once the lobby has settled the seed.
    if (!o.online.role.empty()) {
        o.online.seed = o.seed, o.online.ticks = o.ticks, o.online.players = o.players;
        o.online.gameType = o.gameType, o.online.keys = script;
        o.online.record = o.record;
        return sim::playOnline(o.online);
    }

    // The start-up seeds the generator from the clock: here the clock reads the seed.
    clockSeed = o.seed;
    platformServices.clockMs = seedClock;
    runStartup(programWorld);
    // Set after the start-up, as in startMatch.
    if (o.gameType >= 0) settings.gameType = o.gameType;

    Replay replay;
    ReplayRecorder recording;
    if (!o.replay.empty()) {
        ReplayReading reading = readReplayFile(o.replay, replay);
        // A replay that can't be used ends the run. One with a problem that is still usable is
        // played as far as it was read, with a warning.
        if (!reading.usable) {
            std::fprintf(stderr, "zerk-sim: %s\n", printable(reading.problem).c_str());
            return 2;
        }
        if (!reading.problem.empty())
            std::fprintf(stderr, "zerk-sim: %s; playing what is there\n", printable(reading.problem).c_str());
        // A replay holds controls, not positions, so with other game data the same controls can
        // lead to another match. That is why a difference stops the run unless --force is given.
        std::string mismatch = dataMismatch(replay.start);
        if (!mismatch.empty() && !o.force) {
            std::fprintf(stderr, "zerk-sim: %s: %s (--force plays it anyway)\n", printable(o.replay).c_str(), mismatch.c_str());
            return 2;
        }
        if (!mismatch.empty())
            std::fprintf(stderr, "zerk-sim: %s: %s; playing it anyway\n", printable(o.replay).c_str(), mismatch.c_str());
        startReplayMatch(programWorld, replay.start, userSettings.safeSpawns, userSettings.computerSkill);
        // The summary prints this seed, and the loop runs for as many ticks as the replay holds.
        o.seed = replay.start.randomState;
        o.ticks = int64_t(replay.ticks.size());
    } else {
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            Player& p = boundFight.players.at(i);
            if (o.players > 0) p.worm.inPlay = i < o.players;
            // The first two are human when there is a key script; without one they are computer
            // players like the rest.
            p.aiControlled = !(i < 2 && !o.keys.empty());
        }
        // Players past 2 in the script are humans, as in the network match it came from.
        uint8_t scriptSlots = 0;
        for (const sim::KeyEvent& e : script)
            if (e.player > 2) scriptSlots = uint8_t(scriptSlots | (1u << (e.player - 1)));
        if (scriptSlots) giveHumanSlotsBound(uint8_t(scriptSlots | localHumanSlots));

        // The setup menu's "New Game", handing over to the match.
        rebuildTeamRoster(programWorld);
        // The file is begun between the roster and newGame, so it holds the state from which
        // newGame starts.
        if (!o.record.empty()) {
            ReplayStart start;
            captureReplayStart(programWorld, start, chosenMapList());
            if (!beginRecording(recording, o.record, start)) {
                std::fprintf(stderr, "zerk-sim: %s could not be written\n", printable(o.record).c_str());
                return 1;
            }
        }
        newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
        matchStarted = true;
        if (GameState == ScreenMapLoading) openMap(programWorld, chosenMapList(), ScreenMatch);
    }
    clearAllKeys();
    int64_t takingPart = 0;
    for (int32_t i = 0; i < boundFight.players.size(); ++i) takingPart += i < 2 || boundFight.players.at(i).worm.inPlay;

    // The match from here on is a value of its own, stepped tick by tick. (sim::startMatch
    // starts it the same way for online play; a recording or a replay needs the steps.)
    World world;
    swapWorld(world);

    std::vector<float> microseconds;
    // One float for each tick: 40 MB at the most ticks allowed, set aside before the loop.
    microseconds.reserve(size_t(o.ticks));
    // Shots and crates are told apart by address: one in the list now but not after the previous
    // tick is new. One that comes and goes within a single step is not counted.
    std::unordered_set<const void*> liveShots, liveCrates, seen;
    int64_t shots = 0, crates = 0, digs = 0;
    bool digging[8] = {};
    size_t next = 0;
    uint64_t trace = 0;
    // Lives outside the loop because controls stay held: a script event changes one bit, and the
    // rest carry over from tick to tick.
    TickInput input;
    // A network match's replay: where this match parts from the recording machine's.
    size_t nextCheck = 0;
    int64_t checksOk = 0;
    // 0 means the two matches have not parted, -1 that they differed before the first tick, and a
    // positive number is the first tick whose hash differed.
    int32_t partsAt = 0;
    // A check numbered 0 is the hash of the world before any step, so it is compared here, ahead
    // of the loop. The index moves on in the condition itself, whether the hash fits or not.
    if (replay.end.checks.empty() || replay.end.checks[0].first != 0) {
    } else if (checkHash(world) == replay.end.checks[nextCheck++].second) {
        ++checksOk;
    } else {
        partsAt = -1;
    }

    // Ticks stepped: a network match's replay also holds the tick in which the match ended,
    // which does not move the match's clock, and its hashes are numbered by the ticks stepped.
    int64_t stepped = 0;
    // Ends early when the match leaves its screen, so fewer ticks may be stepped than were asked
    // for.
    for (int64_t t = 1; t <= o.ticks && world.gameState == ScreenMatch; ++t) {
        for (; next < script.size() && script[next].tick <= t; ++next) {
            const sim::KeyEvent& e = script[next];
            // An event with a tick already gone by is passed over without effect; it must not stop
            // the events after it.
            if (e.tick != t) continue;
            uint16_t bit = uint16_t(1u << e.control);
            uint16_t& controls = input.controls[e.player - 1];
            controls = e.down ? uint16_t(controls | bit) : uint16_t(controls & ~bit);
        }

        if (!o.replay.empty()) {
            // Ticks count from 1 and the list from 0. The whole input is replaced, so nothing is
            // carried over in a replay.
            input = replay.ticks[size_t(t - 1)];
            // Before the step, so that a player changes hands in time for the tick named.
            applyHandOvers(world.fight.players, replay.start.handOvers, int32_t(t));
        }
        // The match's clock is compared across the step because the step that ends the match may
        // leave it still; such a step is not recorded.
        int32_t before = world.matchTick;
        // The two readings enclose the step alone, so the counting and hashing below do not show
        // in us_per_tick.
        auto start = std::chrono::steady_clock::now();
        step(world, input);
        ++stepped;
        auto end = std::chrono::steady_clock::now();
        if (world.matchTick != before) recordTick(recording, input);
        microseconds.push_back(std::chrono::duration<float, std::micro>(end - start).count());
        // Moves through the checks along with the steps. With checks at 100 and 200, nothing
        // happens until stepped is 100; then one hash is compared and the loop waits for 200. An
        // entry for a tick already passed is skipped uncounted.
        while (nextCheck < replay.end.checks.size() && replay.end.checks[nextCheck].first <= stepped) {
            const auto& [tick, hash] = replay.end.checks[nextCheck++];
            if (tick != stepped) continue;
            if (checkHash(world) == hash) ++checksOk;
            else if (partsAt == 0) partsAt = tick;
        }
        if (o.traceEvery >= 0) {
            // Folded in after each tick, whatever the printing interval, so a printed value
            // depends on the whole match up to there. With an interval of 0 the test below stops
            // before it would divide by it.
            trace = sim::traceStep(trace, world);
            if (o.traceEvery > 0 && t % o.traceEvery == 0)
                std::printf("trace@%lld=%016llx\n", (long long)t, (unsigned long long)trace);
        }

        seen.clear();
        for (const Projectile* p = world.fight.projectiles; p; p = p->next) {
            seen.insert(p);
            if (!liveShots.count(p)) ++shots;
        }
        // After the swap liveShots holds the shots of this tick and seen the old ones, which are
        // cleared before the crates use it.
        liveShots.swap(seen);
        seen.clear();
        for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate) {
            seen.insert(c);
            if (!liveCrates.count(c)) ++crates;
        }
        liveCrates.swap(seen);
        // The bound of 8 is the size of digging.
        for (int32_t i = 0; i < world.fight.players.size() && i < 8; ++i) {
            bool d = world.fight.players.at(i).digLatch;
            // Counts the moment the latch goes on; a latch that stays on for 50 ticks is one dig.
            if (d && !digging[i]) ++digs;
            digging[i] = d;
        }
    }

    int64_t kills = 0, deaths = 0;
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        kills += world.fight.players.at(i).kills;
        deaths += world.fight.players.at(i).deaths;
    }
    std::printf("seed=%u\n", o.seed);
    std::printf("ticks=%d\n", world.matchTick);
    std::printf("players=%lld\n", (long long)takingPart);
    std::printf("game_type=%d\n", world.settings.gameType);
    std::printf("match_over=%d\n", world.gameState == ScreenResults ? 1 : 0);
    std::printf("digest=%016llx\n", (unsigned long long)sim::matchDigest(world));
    std::printf("us_per_tick_median=%.2f\n", percentile(microseconds, 0.5));
    std::printf("us_per_tick_p99=%.2f\n", percentile(microseconds, 0.99));
    std::printf("kills=%lld\n", (long long)kills);
    std::printf("deaths=%lld\n", (long long)deaths);
    std::printf("shots=%lld\n", (long long)shots);
    std::printf("crates=%lld\n", (long long)crates);
    std::printf("digs=%lld\n", (long long)digs);
    std::printf("crates_left=%d\n", world.bonusCount);
    int status = 0;
    uint64_t digest = sim::matchDigest(world);
    if (!o.replay.empty()) {
        // A replay is good when its end was recorded, the same number of ticks was stepped and the
        // final digest is equal. A match that ends too early fails on the ticks.
        bool ok = replay.ended && replay.end.ticks == stepped && replay.end.digest == digest;
        std::printf("replay_ok=%d\n", ok ? 1 : 0);
        if (!replay.ended)
            std::fprintf(stderr, "zerk-sim: %s has no end record to check against\n", printable(o.replay).c_str());
        else if (!ok)
            std::fprintf(stderr, "zerk-sim: %s ends differently from its recording (digest %016llx recorded)\n",
                         printable(o.replay).c_str(), (unsigned long long)replay.end.digest);
        status = ok ? 0 : 1;
        if (!replay.end.checks.empty()) {
            // The hashes taken along the way tell where a match went wrong, while the digest above
            // only tells that it did.
            std::printf("checks=%zu\n", replay.end.checks.size());
            std::printf("checks_ok=%lld\n", (long long)checksOk);
            // Turns the marks of partsAt into output: 0 prints none, -1 prints 0 for a difference
            // before the first tick.
            if (partsAt == 0) std::printf("parts_at=none\n");
            else std::printf("parts_at=%d\n", partsAt < 0 ? 0 : partsAt);
            if (partsAt != 0)
                std::fprintf(stderr, "zerk-sim: %s: this match parts from the recording machine's at tick %d\n",
                             printable(o.replay).c_str(), partsAt < 0 ? 0 : partsAt);
            // A failed check fails the run even when the end came out right.
            if (partsAt != 0) status = 1;
        }
    }
    if (recording.active) {
        ReplayEnd e;
        e.digest = digest;
        e.matchOver = world.gameState == ScreenResults;
        e.kills = int32_t(kills);
        e.deaths = int32_t(deaths);
        // Closes the recording with the same digest, kills and deaths as the summary, for a later
        // --replay to check against.
        endRecording(recording, e);
        // Looked at after the end record, so a failure in that last part is reported as well.
        if (recording.failed) {
            std::fprintf(stderr, "zerk-sim: %s could not be written\n", printable(o.record).c_str());
            status = 1;
        }
    }
    if (o.traceEvery >= 0) std::printf("trace=%016llx\n", (unsigned long long)trace);

    return status;
}
