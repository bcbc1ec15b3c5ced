// The speed the game promises, as ratios to the frame period of the default game speed
// (15 ms): a stress tick and the whole start-up to the setup menu, the first frame's font
// included. (The plain eight-worm tick is BM_MatchTickEightWorms in match_bench.cpp.)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/startup.h"
#include "bench_match.h"
#include "match/match.h"
#include "match/world.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {
namespace {

using bench::enterGameFolder;
using bench::quantile;
using bench::startEightWormMatch;

constexpr float framePeriodUs = 15000.0f;

int32_t chainLength(const ProjectileDef& p) {
    int32_t n = 1;
    for (const ProjectileDef* s = p.subProjectile; s; s = s->subProjectile) ++n;
    return n;
}

// The loaded weapons that fly, and the one with the longest chain of stages.
struct Arsenal {
    std::vector<const WeaponDef*> flying;
    const WeaponDef* chain = nullptr;
};

Arsenal flyingWeapons() {
    Arsenal a;
    for (int32_t i = 2; i < weaponList.size(); ++i) {
        const WeaponDef* w = weaponList.at(i);
        if (!w || w->projectile.lifetime < 20) continue;
        a.flying.push_back(w);
        if (!a.chain || chainLength(w->projectile) > chainLength(a.chain->projectile)) a.chain = w;
    }
    return a;
}

float uniform(float low, float high) { return low + (high - low) * float(rand(boundLevel.random) % 10000) / 10000.0f; }

void addProjectile(const ProjectileDef& def, float x, float y, float vx, float vy, int32_t owner) {
    Projectile* p = new Projectile(def);
    p->x = x;
    p->y = y;
    p->vx = vx;
    p->vy = vy;
    p->owner = int16_t(owner);
    p->age = 0;
    p->next = boundFight.projectiles;
    boundFight.projectiles = p;
    boundFight.liveProjectileCount += 1;
}

int32_t particleCount() {
    int32_t n = 0;
    for (const Particle* p = boundLevel.particles; p; p = p->next) n += (p->flags & Alive) != 0;
    return n;
}

// Tops the level up to the stress load: what the last tick used up is made again.
void topUp(const Arsenal& arsenal) {
    for (int32_t n = particleCount(); n < 20000; ++n)
        boundLevel.particles = newDirtClod(boundLevel, int16_t(uniform(20, 1000)), int16_t(uniform(20, 1000)), uniform(1, 4), boundLevel.particles);
    for (int32_t n = boundFight.liveProjectileCount; n < 500 && !arsenal.flying.empty(); ++n) {
        const WeaponDef* w = arsenal.flying[size_t(rand(boundLevel.random)) % arsenal.flying.size()];
        addProjectile(w->projectile, uniform(20, 1000), uniform(20, 1000), uniform(-3, 3), uniform(-3, 3), n % 8);
    }
    for (int32_t n = bonusCount; n < 50 && !arsenal.flying.empty(); ++n) {
        WeaponDef crate = *arsenal.flying[size_t(n) % arsenal.flying.size()];
        crate.crateX = uniform(20, 1000);
        crate.crateY = uniform(20, 1000);
        crate.crateLife = 10000;
        crate.nextCrate = nullptr;
        addCrate(programWorld, crate);
    }
    // The chain: a first stage that bursts in this tick, its stages following it.
    if (arsenal.chain) {
        addProjectile(arsenal.chain->projectile, uniform(200, 800), uniform(200, 800), 0, 0, 0);
        boundFight.projectiles->age = boundFight.projectiles->lifetime - 1;
    }
}

void BM_StressTick(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    for (int32_t t = 0; t < 300; ++t) stepBound(TickInput{});
    Arsenal arsenal = flyingWeapons();
    if (arsenal.flying.empty()) {
        state.SkipWithError("no weapon that flies was loaded");
        return;
    }

    std::vector<float> micros;
    int64_t particlesSeen = 0, projectilesSeen = 0, cratesSeen = 0;
    for (auto _ : state) {
        topUp(arsenal);
        particlesSeen += particleCount();
        projectilesSeen += boundFight.liveProjectileCount;
        cratesSeen += bonusCount;
        auto start = std::chrono::steady_clock::now();
        stepBound(TickInput{});
        auto end = std::chrono::steady_clock::now();
        float us = std::chrono::duration<float, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(double(us) / 1e6);
    }
    float n = float(state.iterations());
    state.counters["median_ratio"] = quantile(micros, 0.5) / framePeriodUs;
    state.counters["p99_ratio"] = quantile(micros, 0.99) / framePeriodUs;
    state.counters["particles"] = float(particlesSeen) / n;
    state.counters["projectiles"] = float(projectilesSeen) / n;
    state.counters["crates"] = float(cratesSeen) / n;
    state.counters["chain_stages"] = arsenal.chain ? float(chainLength(arsenal.chain->projectile)) : 0.0f;
    state.counters["match_over"] = GameState == 6 ? 0 : 1;
}
BENCHMARK(BM_StressTick)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// A weapon at the ends of what the files hold, bounded as loading bounds it: billions of
// rounds, a rate far beyond one shot a frame, 32 767 casings, huge speeds, impulses and
// damage, and a 16-stage chain of 32 767-way bursts that goes off every frame.
WeaponDef extremeWeapon(const WeaponDef& base) {
    WeaponDef w = base;
    w.ammo = w.minAmmo = w.maxAmmo = w.ammoCap = 2000000000;
    w.clipSize = 0;
    w.rateMin = w.rateMax = w.rateAccumulator = 1.0e30f;
    w.casingCount = 32767;
    w.casingSpeed = w.casingSpeedSpread = w.casingAngleSpread = 3.0e38f;
    w.chargeSpeed = 0.0f;
    keepWeaponInBounds(w);
    ProjectileDef* stages[maxProjectileStages] = {};
    for (int32_t s = maxProjectileStages - 1; s >= 0; --s) {
        ProjectileDef p = base.projectile;
        p.minSpeed = p.maxSpeed = p.impulse = p.acceleration = p.spreadDeviation = p.damage = p.burn = 3.0e38f;
        p.gravityFactor = -3.0e38f;
        p.airFriction = 1.5f;
        p.turnRate = 3600.0f;
        p.impactMode = 1;
        p.count = 32767;
        p.lifetime = 1;
        p.digRadius = 32767;
        keepStageInBounds(p);
        p.subProjectile = s + 1 < maxProjectileStages ? stages[s + 1] : nullptr;
        stages[s] = new ProjectileDef(p);  // lives as long as the benchmark program
    }
    w.projectile = *stages[0];
    return w;
}

void BM_ExtremeDataTick(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    startEightWormMatch();
    for (int32_t t = 0; t < 300; ++t) matchUpdate(programWorld);
    std::vector<WeaponDef> arsenal;
    for (int32_t i = 0; i < boundFight.players.size(); ++i) arsenal.push_back(extremeWeapon(*weaponList.at(2)));

    std::vector<float> micros;
    int64_t particlesSeen = 0, projectilesSeen = 0;
    for (auto _ : state) {
        particlesSeen += boundLevel.liveParticleCount;
        projectilesSeen += boundFight.liveProjectileCount;
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < boundFight.players.size(); ++i) {
            Worm& w = boundFight.players.at(i).worm;
            if (!w.inPlay || w.health <= 0.0f) continue;
            arsenal[size_t(i)].rateAccumulator = 1.0e30f;
            fireWeapon(programWorld, arsenal[size_t(i)], w, boundFight.projectiles);
        }
        matchUpdate(programWorld);
        auto end = std::chrono::steady_clock::now();
        float us = std::chrono::duration<float, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(double(us) / 1e6);
    }
    float n = float(state.iterations());
    state.counters["median_ratio"] = quantile(micros, 0.5) / framePeriodUs;
    state.counters["p99_ratio"] = quantile(micros, 0.99) / framePeriodUs;
    state.counters["particles"] = float(particlesSeen) / n;
    state.counters["projectiles"] = float(projectilesSeen) / n;
}
BENCHMARK(BM_ExtremeDataTick)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the program does from its start to the setup menu, without the window: the first
// frame's font and the start-up sequence.
void BM_StartupWithFontToSetupMenu(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    std::vector<float> micros;
    for (auto _ : state) {
        boundLevel.cells = BoundedArray2D<uint8_t>();
        boundLevel.loadedCells = BoundedArray2D<uint8_t>();
        auto start = std::chrono::steady_clock::now();
        loadFont(gameCharset);
        runStartup(programWorld);
        auto end = std::chrono::steady_clock::now();
        float us = std::chrono::duration<float, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(double(us) / 1e6);
        benchmark::DoNotOptimize(GameState);
    }
    state.counters["median_frame_periods"] = quantile(micros, 0.5) / framePeriodUs;
}
BENCHMARK(BM_StartupWithFontToSetupMenu)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerk
