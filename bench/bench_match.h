// What the match benchmarks share: the forged game folder, a fixed clock, an eight-worm
// match that never ends by itself, and quantiles of per-tick timings.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/startup.h"
#include "match/match.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "match/world.h"
#include "setup/user_settings.h"

namespace zerk {
namespace bench {

inline uint32_t fixedClock() { return 20261218; }

inline bool enterGameFolder(benchmark::State& state) {
    if (chdir(ZERK_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return false;
    }
    platformServices.clockMs = fixedClock;
    return true;
}

// Eight computer players, each its own team, in "Unlimited": the match outlasts any run.
// The game's data must be loaded (runStartup) first.
inline void beginEightWormMatch() {
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        boundFight.players.at(i).worm.inPlay = 1;
        boundFight.players.at(i).aiControlled = 1;
        boundFight.players.at(i).team = i;
    }
    settings.gameType = 0;
    rebuildTeamRoster(programWorld);
    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
    matchStarted = true;
    if (GameState == ScreenMapLoading) openMap(programWorld, chosenMapList(), ScreenMatch);
    clearAllKeys();
}

inline void startEightWormMatch() {
    runStartup(programWorld);
    beginEightWormMatch();
}

inline float quantile(std::vector<float> v, double q) {
    if (v.empty()) return 0.0f;
    size_t k = size_t(q * double(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

}  // namespace bench
}  // namespace zerk
