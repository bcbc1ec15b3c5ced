// The headless match runner: a match of the real game data with no window, driven by the
// computer players or by a script of key presses, summed up as name=value lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/replay_file.h"
#include "match/world.h"

namespace sim {

// One line of a key script: before match tick `tick` (the first tick is 1), `player` (1 to
// 8) presses or releases one of its ten controls. A player past 2 named in a script is a
// human's, as in a network match.
struct KeyEvent {
    int32_t tick = 0;
    int32_t player = 0;
    int32_t control = 0;  // the order of a player's keys: aim up ... quick change to melee
    bool down = false;
};

// Reads a key script; false with a message naming the file and line on a bad line.
bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

// A hash of the level's cells, the worms, the projectiles, the particles and the crates.
uint64_t matchDigest(const zerk::World& world);
// The trace after one more tick: the previous trace folded with the tick, the random state,
// the worms' motion and health and how many shots, particles, crates and messages there
// are. Cheap enough for every tick; a first difference names its tick.
uint64_t traceStep(uint64_t trace, const zerk::World& world);

// The match as the runner starts it: the game's start-up with the clock reading the seed,
// then "New Game". players 0 and gameType -1 leave them as the preferences say; the slots
// of humanSlots take controls (and players 1 and 2 with them when either is one), the
// others are computer players. With start, what a replay of the match starts from.
zerk::World startMatch(uint32_t seed, int32_t players, int32_t gameType, uint8_t humanSlots, int64_t& takingPart,
                       zerk::ReplayStart* start = nullptr);

// An online match of the runner (docs/online.md).
struct OnlineOptions {
    std::string role;  // "host" or "join"
    std::string address;
    uint16_t port = 27960;
    int32_t machines = 2;  // the host waits for this many machines, itself included
    int32_t humans = 1;    // this machine's humans: 1 or 2
    int32_t tickMs = 9;    // about 107 ticks a second, the game's own pace; 0: as fast as the others let it
    int32_t delay = -1;    // -1: the input delay follows the round trip
    float loss = 0, repeats = 0, reorder = 0;  // faults put on the unreliable packets sent
    int32_t latencyMs = 0, jitterMs = 0;        // and their way, one way
    int32_t hostile = 0;  // packets no honest machine sends, sent every frame besides
    int32_t leaveAt = 0;   // drop out after this tick (0: never)
    bool leaversLeave = false;  // on the host: a machine that leaves takes its players out of the match
    std::string writeKeys;    // the humans' controls as a key script at the end
    std::string record;       // this machine's replay of the match, written at the end
    std::string replays;      // where the replays of a match out of step go (the start folder unless given)
    int32_t perturbAt = 0;    // for tests: this machine's match goes wrong after that tick
    std::string startFolder;  // where the runner was started: files named in it
    int32_t waitSeconds = 30;
    // What the host starts (a client is told).
    uint32_t seed = 1;
    int64_t ticks = 1000;
    int32_t players = 0, gameType = -1;
    std::vector<KeyEvent> keys;
};
bool parseLossy(const char* text, OnlineOptions& o);
bool parseLatency(const char* text, OnlineOptions& o);
int playOnline(OnlineOptions& o);

}  // namespace sim
