// zerk-soak [--ticks N] [--seed N]
//
// Plays a long headless match of eight computer players, changing the settings every
// 50 000 ticks (each game type in turn, blood up to 2000, gravity down to 0 and below,
// fast regrowth, frequent crates) and starting the next match whenever one ends. After
// every tick it checks the world: a worm's body is in the level exactly while it is
// stamped, and nowhere else; every list is well formed; no rope holds a crate that is gone.
// It prints name=value lines with the peaks and the resident memory, and ends with 1 on a
// broken invariant or memory that keeps growing after the warm-up.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

constexpr int64_t segmentTicks = 50000;
constexpr int64_t listLimit = 50000000;  // far beyond anything a match makes: a cycle

// A place for a debugger to stop at the tick ZERK_SOAK_STOP names.
__attribute__((noinline)) void soakStop() { asm volatile(""); }

uint32_t clockSeed = 1;
uint32_t seedClock() { return clockSeed; }

long residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Segment {
    int32_t gameType, bloodLevel, gravity;
};

Segment segmentSettings(int64_t s) {
    static const int32_t blood[] = {100, 500, 1000, 2000};
    static const int32_t gravity[] = {75, 0, -40, 150, -75, 20};
    return Segment{int32_t(s % 6), blood[s % 4], gravity[(s / 2) % 6]};
}

void applySettings(const Segment& seg) {
    settings.gameType = seg.gameType;
    settings.bloodLevel = seg.bloodLevel;
    settings.gravity = seg.gravity;
    settings.mapRegrowth = 500;
    settings.weaponRarity = 20;
    settings.timeLimit = 60;
    settings.livesOrScoreLimit = 5;
    settings.damageScoreLimit = 800;
}

void startMatch() {
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        Player& p = boundFight.players.at(i);
        p.worm.inPlay = 1;
        p.aiControlled = 1;
        p.team = i;
    }
    rebuildTeamRoster(programWorld);
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    matchStarted = true;
    if (GameState == ScreenMapLoading) openMap(programWorld, chosenMapList(), ScreenMatch);
    clearAllKeys();
}

struct Checker {
    int64_t tick = 0;
    int64_t failures = 0;

    void fail(const char* what, long a = 0, long b = 0) {
        if (failures < 20) std::fprintf(stderr, "zerk-soak: tick %lld: %s (%ld, %ld)\n", (long long)tick, what, a, b);
        ++failures;
    }

    int64_t overlapHoles = 0;  // see bodies()
    struct Box {
        int32_t left = 0, bottom = 0;
        bool stamped = false;
        bool holds(int32_t x, int32_t y) const {
            return stamped && x >= left && x < left + 18 && y >= bottom && y < bottom + 18;
        }
    };
    Box lastBoxes[8];
    bool lastDeadBody[8] = {};

    static void describe(int32_t k) {
        const Player& p = boundFight.players.at(k);
        const Worm& w = p.worm;
        std::fprintf(stderr, "  worm %d at %.2f %.2f health %.1f inPlay %d deathFrame %d tick %d state %d\n", k, w.x,
                     w.y, w.health, w.inPlay, p.deathFrame, matchTick, GameState);
        for (int32_t o = 0; o < boundFight.players.size(); ++o) {
            const Worm& q = boundFight.players.at(o).worm;
            std::fprintf(stderr, "    worm %d at %.2f %.2f vel %.3f %.3f health %.1f stamped %d rope %d\n", o, q.x, q.y,
                         q.velX, q.velY, q.health, q.stamped, q.rope.ropeTicks);
        }
        for (int32_t j = 17; j >= 0; --j) {
            std::fprintf(stderr, "  ");
            for (int32_t i = 0; i < 18; ++i) std::fprintf(stderr, "%x", cellAt(boundLevel, int32_t(w.x) + i, int32_t(w.y) + j) & 15);
            std::fprintf(stderr, "\n");
        }
    }

    static bool insideBox(const Worm& w, int32_t x, int32_t y) {
        int32_t left = int32_t(w.x), bottom = int32_t(w.y);
        return w.stamped && x >= left && x < left + 18 && y >= bottom && y < bottom + 18;
    }

    // Every body cell belongs to a stamped worm whose box holds it; a worm that is not alive
    // has none a tick after its health ran out; and each cell of a living worm's box inside
    // the level is its body, except where another worm's box lies or lay at the end of the
    // last tick. Worms may overlap, and the one stamped last holds the shared cells; one that
    // lifts itself out there (to move, or when it dies) restores what it saved under itself,
    // which for shared cells is open space, so the other worm has a hole there until its
    // own next step stamps it whole again. Such holes are counted, not failures.
    int64_t deathsSeen = 0;
    // A worm that dies lifts itself out where it stood in that tick, which is neither its
    // box before the tick nor the one it respawns in: holes of such a tick are counted.
    void bodies(bool somebodyDied) {
        bool deadBody[8] = {};
        const uint8_t* cells = boundLevel.cells.cells;
        const int32_t rows = boundLevel.cells.rows, columns = boundLevel.cells.columns;
        const size_t total = size_t(rows) * size_t(columns);
        const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull, add = 0x7777777777777777ull;
        for (size_t at = 0; at < total; at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, cells + at, total - at >= 8 ? 8 : total - at);
            // The high bit of a byte is set when the byte is 9 or more.
            if ((((word & low7) + add) | word) & high) {
                for (size_t i = at; i < at + 8 && i < total; ++i) {
                    if (cells[i] < PlayerCell) continue;
                    int32_t x = int32_t(i / size_t(columns)), y = int32_t(i % size_t(columns));
                    int32_t k = cells[i] - PlayerCell;
                    if (k >= boundFight.players.size() || k >= 8)
                        fail("a body cell of no player", x, y);
                    else if (!insideBox(boundFight.players.at(k).worm, x, y))
                        fail("a body cell outside its worm's stamped box", x, y);
                    else if (boundFight.players.at(k).worm.health <= 0.0f)
                        deadBody[k] = true;
                }
            }
        }
        // A worm whose health ran out keeps its body until its next frame runs the death.
        for (int32_t k = 0; k < 8; ++k) {
            if (deadBody[k] && lastDeadBody[k]) fail("a dead worm's body is still in the level", k);
            lastDeadBody[k] = deadBody[k];
        }

        for (int32_t k = 0; k < boundFight.players.size() && k < 8; ++k) {
            const Worm& w = boundFight.players.at(k).worm;
            if (!w.inPlay || w.health <= 0.0f) continue;  // not alive: its body must go, above
            if (!w.stamped) {
                fail("a living worm is not stamped", k);
                continue;
            }
            int32_t left = int32_t(w.x), bottom = int32_t(w.y);
            for (int32_t i = 0; i < 18; ++i) {
                for (int32_t j = 0; j < 18; ++j) {
                    int32_t x = left + i, y = bottom + j;
                    if (x < 0 || x >= rows || y < 0 || y >= columns) continue;
                    uint8_t v = cellAt(boundLevel, x, y);
                    if (v == PlayerCell + k) continue;
                    bool overlapped = false;
                    for (int32_t o = 0; o < boundFight.players.size() && o < 8 && !overlapped; ++o)
                        overlapped = o != k && (insideBox(boundFight.players.at(o).worm, x, y) || lastBoxes[o].holds(x, y));
                    if (!overlapped && !somebodyDied) {
                        fail("a living worm's box cell is not its body", k, v);
                        if (std::getenv("ZERK_SOAK_DEBUG") && failures < 3) describe(k);
                    } else if (v < PlayerCell) {
                        ++overlapHoles;
                    }
                }
            }
        }
        for (int32_t o = 0; o < boundFight.players.size() && o < 8; ++o) {
            const Worm& w = boundFight.players.at(o).worm;
            lastBoxes[o] = Box{int32_t(w.x), int32_t(w.y), w.stamped};
        }
    }

    void forget() {
        for (bool& d : lastDeadBody) d = false;
    }

    // Walks a list of things with a place, a slow pointer behind a fast one, so a circle
    // ends the walk instead of the soak.
    struct ListWords {
        const char *offTheNumberLine, *inACircle, *withoutAnEnd;
    };
    template <typename Node>
    int64_t walkList(const Node* head, const ListWords& words, int64_t limit) {
        int64_t n = 0;
        for (const Node *slow = head, *fast = head; fast; ++n) {
            if (!std::isfinite(fast->x) || !std::isfinite(fast->y)) fail(words.offTheNumberLine, long(n));
            fast = fast->next;
            if (n % 2 == 1) slow = slow->next;
            if (fast && fast == slow) return fail(words.inACircle), n;
            if (n > limit) return fail(words.withoutAnEnd), n;
        }
        return n;
    }

    int64_t particleList() {
        int64_t n = walkList(boundLevel.particles,
                             {"a particle off the number line", "the particle list runs in a circle",
                              "the particle list has no end"},
                             listLimit);
        if (n != boundLevel.liveParticleCount) fail("the particle count disagrees with the list", long(n), boundLevel.liveParticleCount);
        return n;
    }

    int64_t projectileList() {
        // The projectile cap keeps this list short; its count is checked instead.
        int64_t n = walkList(boundFight.projectiles, {"a projectile off the number line", "the projectile list runs in a circle", ""},
                             std::numeric_limits<int64_t>::max());
        if (n != boundFight.liveProjectileCount) fail("the projectile count disagrees with the list", long(n), boundFight.liveProjectileCount);
        return n;
    }

    int64_t crateList(std::unordered_set<const WeaponDef*>& crates) {
        crates.clear();
        for (const WeaponDef* c = bonusCrates; c; c = c->nextCrate)
            if (!crates.insert(c).second) return fail("the crate list runs in a circle"), int64_t(crates.size());
        if (int64_t(crates.size()) != bonusCount) fail("the crate count disagrees with the list", long(crates.size()), bonusCount);
        return int64_t(crates.size());
    }

    void ropes(const std::unordered_set<const WeaponDef*>& crates) {
        for (int32_t k = 0; k < boundFight.players.size(); ++k) {
            const Rope& r = boundFight.players.at(k).worm.rope;
            if (r.hookedBonus && !crates.count(r.hookedBonus)) fail("a rope holds a crate that is gone", k);
            int32_t n = 0;
            const RopeSegment* last = &r.hook;
            for (const RopeSegment* s = r.hook.next; s; s = s->next) {
                if (s->previous != last) fail("a rope segment does not point back", k, n);
                last = s;
                if (++n > 100000) {
                    fail("a rope without end", k);
                    break;
                }
            }
            if (r.ropeTicks != 0 && last != r.lastNode) fail("a rope's last node is not its end", k, n);
        }
    }
};

}  // namespace
}  // namespace zerk

namespace {

const char* const usageLine = "usage: zerk-soak [--ticks N] [--seed N]\n";
// About two days of running at full speed.
constexpr int64_t mostSoakTicks = 1000000000;

int refuse(const char* why, const char* what) {
    std::fprintf(stderr, "zerk-soak: %s %s\n%s", why, zerk::printable(what).c_str(), usageLine);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zerk;
    int64_t ticks = 1000000;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::printf("%s", usageLine);
            return 0;
        }
        // A mistyped flag or number would otherwise start the full million-tick run, or
        // one that never ends.
        if (option != "--ticks" && option != "--seed") return refuse("unknown option", argv[i]);
        if (i + 1 >= argc) return refuse("missing value after", argv[i]);
        int64_t n = 0;
        if (option == "--ticks") {
            if (!tools::wholeNumber(argv[i + 1], 0, mostSoakTicks, n))
                return refuse("--ticks takes 0 to 1000000000, not", argv[i + 1]);
            ticks = n;
        } else {
            if (!tools::wholeNumber(argv[i + 1], 0, UINT32_MAX, n))
                return refuse("--seed takes 0 to 4294967295, not", argv[i + 1]);
            clockSeed = uint32_t(n);
        }
    }
    if (!enterProgramFolder()) return 1;
    platformServices.clockMs = seedClock;
    runStartup(programWorld);

    Checker check;
    std::unordered_set<const WeaponDef*> crates;
    int64_t peakParticles = 0, peakProjectiles = 0, peakCrates = 0, matches = 0, segmentPeakParticles = 0;
    long warmRss = 0, peakRssFirstHalf = 0, peakRssSecondHalf = 0;
    std::vector<long> rssSeries;

    const char* stopText = std::getenv("ZERK_SOAK_STOP");
    const int64_t stopTick = stopText ? std::atoll(stopText) : -1;
    for (int64_t t = 0; t < ticks; ++t) {
        check.tick = t;
        if (t == stopTick) soakStop();
        if (t % segmentTicks == 0) {
            if (t > 0) {
                const Segment seg = segmentSettings(t / segmentTicks - 1);
                std::printf("segment=%lld game_type=%d blood=%d gravity=%d peak_particles=%lld rss_kb=%ld\n",
                            (long long)(t / segmentTicks - 1), seg.gameType, seg.bloodLevel, seg.gravity,
                            (long long)segmentPeakParticles, residentKb());
            }
            segmentPeakParticles = 0;
            applySettings(segmentSettings(t / segmentTicks));
            startMatch();
            ++matches;
        } else if (GameState != ScreenMatch) {
            startMatch();
            ++matches;
        }
        stepBound(TickInput{});

        // A tick that ends the match stops before the worms step: nothing carries over.
        int64_t deaths = 0;
        for (int32_t i = 0; i < boundFight.players.size(); ++i) deaths += boundFight.players.at(i).deaths;
        if (GameState != ScreenMatch) check.forget();
        check.bodies(GameState != ScreenMatch || deaths != check.deathsSeen);
        check.deathsSeen = deaths;
        int64_t n = check.particleList();
        if (n > peakParticles) peakParticles = n;
        if (n > segmentPeakParticles) segmentPeakParticles = n;
        n = check.projectileList();
        if (n > peakProjectiles) peakProjectiles = n;
        n = check.crateList(crates);
        if (n > peakCrates) peakCrates = n;
        check.ropes(crates);

        if (t % 10000 == 9999) {
            long rss = residentKb();
            rssSeries.push_back(rss);
            if (t < ticks / 10) warmRss = rss;
            else if (t < ticks / 2) peakRssFirstHalf = std::max(peakRssFirstHalf, rss);
            else peakRssSecondHalf = std::max(peakRssSecondHalf, rss);
        }
    }

    const Segment last = segmentSettings((ticks - 1) / segmentTicks);
    std::printf("segment=%lld game_type=%d blood=%d gravity=%d peak_particles=%lld rss_kb=%ld\n",
                (long long)((ticks - 1) / segmentTicks), last.gameType, last.bloodLevel, last.gravity,
                (long long)segmentPeakParticles, residentKb());

    // After the warm-up the resident size may wander with what the level holds, but the
    // second half must not need more than the first half's peak and a little slack.
    const long slackKb = 16 * 1024;
    bool levelsOff = peakRssSecondHalf <= std::max(peakRssFirstHalf, warmRss) + slackKb;
    if (underAddressSanitizer) levelsOff = true;  // its quarantine holds freed memory back
    std::printf("ticks=%lld\n", (long long)ticks);
    std::printf("matches=%lld\n", (long long)matches);
    std::printf("peak_particles=%lld\n", (long long)peakParticles);
    std::printf("peak_projectiles=%lld\n", (long long)peakProjectiles);
    std::printf("peak_crates=%lld\n", (long long)peakCrates);
    std::printf("rss_kb_after_warmup=%ld\n", warmRss);
    std::printf("rss_kb_peak_first_half=%ld\n", peakRssFirstHalf);
    std::printf("rss_kb_peak_second_half=%ld\n", peakRssSecondHalf);
    std::printf("rss_kb_every_10000_ticks=");
    for (size_t i = 0; i < rssSeries.size(); ++i) std::printf(i ? ",%ld" : "%ld", rssSeries[i]);
    std::printf("\nmemory_levels_off=%d\n", levelsOff ? 1 : 0);
    std::printf("transient_hole_cells=%lld\n", (long long)check.overlapHoles);
    std::printf("invariant_failures=%lld\n", (long long)check.failures);
    // Rope segments hang from the player table by plain pointers: free them before the
    // table goes, so that a leak check at exit sees nothing left over.
    for (int32_t i = 0; i < boundFight.players.size(); ++i) freeSegments(boundFight.players.at(i).worm.rope);
    return check.failures == 0 && levelsOff ? 0 : 1;
}
