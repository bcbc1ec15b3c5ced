// Match frames drawn by Mesa's software renderer at 1024 x 768: the frames of a real match
// of eight computer players, and one staged frame heavier than a match usually gets (both
// views, eight worms, 2 000 particles, 100 projectiles and a sky full of explosions). Needs
// a display (run it under xvfb-run); without one it reports an error instead of a figure.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/startup.h"
#include "bench_match.h"
#include "match/match.h"
#include "match/world.h"
#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "app/frame_loop.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "view/view.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"

namespace zerk {
namespace {

bool openWindowOnce() {
    static int state = 0;  // 0 not tried, 1 ready, 2 failed
    if (state == 0) {
        state = 2;
        if (!std::getenv("DISPLAY") || chdir(ZERK_GAME_DIR) != 0) return false;
        if (!startPlatform() || !openGameWindow("Zerk!", 1024, 768, 16, false)) return false;
        GameState = 2;
        drawWholeFrame(programWorld);
        runStartup(programWorld);
        state = 1;
    }
    return state == 1;
}

double percentile99(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[size_t(0.99 * double(s.size() - 1))];
}

// Eight computer players fight; each repetition plays one tick and times the frame that
// shows it, as the game draws it. Runs before the staged frame, which rebuilds the world.
void BM_DrawRealMatchFrames(benchmark::State& state) {
    if (!openWindowOnce()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    static bool started = false;
    if (!started) {
        platformServices.clockMs = bench::fixedClock;
        bench::beginEightWormMatch();
        for (int32_t t = 0; t < 500; ++t) stepBound(TickInput{});  // everybody spawned and fighting
        started = true;
    }
    GameState = 6;
    for (auto _ : state) {
        stepBound(TickInput{});
        auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        drawGameView(programWorld);
        glFinish();
        frameCounter += 1;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DrawRealMatchFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2000)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", percentile99);

void buildFight() {
    seedRandom(boundLevel.random, 7);
    for (int32_t i = 0; i < 8; ++i) {
        Player& p = player(i);
        Worm& w = p.worm;
        w.inPlay = 1;
        w.viewTop = 752;
        w.viewBottom = 128;
        w.viewLeft = 504 * i + 16;
        w.viewRight = 8 * (64 * i + (i == 0 ? 1 : 0)) + 496;
        for (int32_t k = 0; k < 6 && k + 1 < weaponList.size(); ++k) w.inventory.at(k) = *weaponList.at(k + 1);
        w.health = 30.0f + 9.0f * float(i);
        p.team = i % 4;
        w.x = 380.0f + 40.0f * float(i);
        w.y = 420.0f + 15.0f * float(i % 3);
        w.facing = i % 2 ? 1 : -1;
        w.aimAngle = 20.0f * float(i);
        w.weaponSlot = i % 6;
        w.burn = i == 5 ? 400.0f : 0.0f;
        w.invincibleFrames = i == 6 ? 500 : 0;
        p.idleFrames = i == 7 ? 400 : 0;
        p.kills = i;
    }
    // Two ropes of a dozen segments each, made as the rope makes them, since a later
    // benchmark's match frees them as the rope does.
    for (int32_t r = 0; r < 2; ++r) {
        Worm& w = player(r).worm;
        freeSegments(w.rope);
        w.rope.ropeTicks = 50;
        w.rope.hook.x = w.x + 120;
        w.rope.hook.y = w.y + 200;
        RopeSegment* previous = &w.rope.hook;
        for (int32_t k = 0; k < 12; ++k) {
            RopeSegment* s = new RopeSegment();
            s->x = w.rope.hook.x - 10.0f * float(k + 1);
            s->y = w.rope.hook.y - 16.0f * float(k + 1);
            s->next = nullptr;
            previous->next = s;
            previous = s;
        }
        w.rope.segmentCount = 12;
    }

    freeAllParticles(boundLevel);
    for (int32_t i = 0; i < 2000; ++i) {
        Particle* p = new Particle();
        p->x = 300.0f + float(rand(boundLevel.random) % 420);
        p->y = 350.0f + float(rand(boundLevel.random) % 300);
        p->size = 1.0f + float(rand(boundLevel.random) % 4);
        p->life = int16_t(100 + rand(boundLevel.random) % 250);
        p->age = int16_t(rand(boundLevel.random) % 40);
        p->angle = float(rand(boundLevel.random) % 360);
        p->red = uint8_t(rand(boundLevel.random) % 256);
        p->green = uint8_t(rand(boundLevel.random) % 128);
        p->blue = 40;
        p->flags = uint8_t(Alive | Airborne | (i % 3 == 0 ? Chunk : 0));
        p->next = boundLevel.particles;
        boundLevel.particles = p;
    }

    freeAllProjectiles(boundFight);
    const WeaponDef* source = weaponList.size() > 3 ? weaponList.at(3) : nullptr;
    for (int32_t i = 0; i < 100; ++i) {
        Projectile* p = new Projectile();
        if (source) *p = source->projectile;
        p->x = 320.0f + float(rand(boundLevel.random) % 380);
        p->y = 360.0f + float(rand(boundLevel.random) % 280);
        p->vx = float(rand(boundLevel.random) % 11 - 5);
        p->vy = float(rand(boundLevel.random) % 11 - 5);
        p->age = 0;
        p->lifetime = 1000;
        p->opacity = 1;
        p->next = boundFight.projectiles;
        boundFight.projectiles = p;
    }

    boundFight.explosions.resize(0);
    for (int32_t i = 0; i < 24; ++i) boundFight.explosions.append({400.0f + 12.0f * float(i), 450.0f + 5.0f * float(i % 7), 40.0f + float(i), 1 + i % 16});
}

void BM_DrawFullMatchFrame(benchmark::State& state) {
    if (!openWindowOnce()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    static bool built = false;
    if (!built) buildFight();
    built = true;
    GameState = 6;
    matchStarted = true;
    for (auto _ : state) {
        // Keep the explosions alive and the shake going frame after frame.
        for (int32_t i = 0; i < boundFight.explosions.size(); ++i) boundFight.explosions.at(i).frame = 1 + i % 16;
        viewState.shake[0] = 8;
        viewState.shake[1] = 8;
        glClear(GL_COLOR_BUFFER_BIT);
        drawGameView(programWorld);
        glFinish();
        frameCounter += 1;
    }
}
// One frame per repetition, so the median and the 99th percentile are those of frames.
BENCHMARK(BM_DrawFullMatchFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(400)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", percentile99);

}  // namespace
}  // namespace zerk
