#include <algorithm>
#include <cmath>

#include "weapons/player.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {

// A bound on the drops of one hit, so that a huge damage value in a definition cannot
// fill memory with blood.
static constexpr int32_t maxBloodDropsPerHit = 30000;


static void digCrater(Level& level, Fight& fight, const Projectile& p) {
    if (p.digRadius == 0) return;
    int64_t r = p.digRadius < 0 ? -int64_t(p.digRadius) : int64_t(p.digRadius);
    int64_t area = (2 * r + 1) * (2 * r + 1);
    if (fight.craterAreaThisTick + area > maxCraterAreaPerTick) return;
    fight.craterAreaThisTick += area;
    digCircle(level, livingWormCentres(fight), int32_t(p.x), int32_t(p.y), p.digRadius);
}

int32_t drawExplosionSize(Level& level, const ProjectileDef& p) {
    int32_t r = rand(level.random);
    int32_t span = int32_t(p.explosionSizeMax) - int32_t(p.explosionSizeMin) + 1;
    if (span < 1) return p.explosionSizeMin;
    return p.explosionSizeMin + r % span;
}

static void addBloodDrop(Level& level, const Projectile& p, const Worm& worm, float speed) {
    float size = float(rand(level.random) % 3000) / 1000.0f + 0.7f;
    Particle* oldHead = level.particles;
    Particle* drop = newBloodDrop(level, worm.x + 9.0f, worm.y + 9.0f, worm.velX, worm.velY, size, level.particles);
    level.particles = drop;
    // A shot that has come to rest sprays without a direction of its own.
    float alongX = speed > 0.0f ? 0.65f * p.vx / speed : 0.0f;
    float alongY = speed > 0.0f ? 0.65f * p.vy / speed : 0.0f;
    float pushX = randomNormal(level.random) * 0.15f + alongX;
    float pushY = randomNormal(level.random) * 0.15f + alongY;
    float atX = p.x + 2.0f * randomNormal(level.random);
    float atY = p.y + 2.0f * randomNormal(level.random);
    if (drop == nullptr || drop == oldHead) return;
    drop->velX += pushX;
    drop->velY += pushY;
    drop->x = atX;
    drop->y = atY;
}

static void bleed(Level& level, const Projectile& p, const Worm& worm) {
    float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
    float amount = float(settings.bloodLevel) * p.damage / 100.0f;
    float drops = 3.0f * std::trunc(amount);
    int32_t count = drops < float(maxBloodDropsPerHit) ? int32_t(drops) : maxBloodDropsPerHit;
    // Once the particles are at their cap no drop is made, so the draws for them end too.
    for (int32_t k = 0; k < count && particleRoomLeft(level); ++k) addBloodDrop(level, p, worm, speed);

    // Hits too weak for a whole drop still bleed now and then.
    if (settings.bloodLevel != 0 && amount < 1.0f) {
        float odds = std::trunc(1.0f / (p.damage * 1.3f * float(settings.bloodLevel) / 100.0f) + 1.0f);
        int32_t m = odds >= 1.0f ? (odds < 1073741824.0f ? int32_t(odds) : 1073741824) : 1;
        if (rand(level.random) % m == 0) addBloodDrop(level, p, worm, speed);
    }
}

static void hurt(Level& level, Projectile& p, BoundedArray<Player>& players, int32_t i) {
    Player& victim = players.at(i);
    Worm& worm = victim.worm;
    worm.velX += p.vx * p.impulse * 1.5f;
    worm.velY += p.vy * p.impulse * 1.5f;
    while (std::sqrt(p.vx * p.vx + p.vy * p.vy) > 5.0f) {
        p.vx *= 0.9f;
        p.vy *= 0.9f;
    }

    Player& owner = players.at(p.owner);
    if (settings.teamAttack == 0 && victim.team == owner.team && p.greenRockBounces < 6) return;
    if (worm.health <= 0.0f) return;

    if (p.damage > 1e-7f && worm.invincibleFrames == 0) {
        bleed(level, p, worm);
        float amount = p.damage * float(victim.damageTakenPercent) * float(owner.damageDealtPercent) / 10000.0f;
        // A killing blow counts only the health that was left.
        float counted = amount < worm.health ? amount : worm.health;
        victim.damageTaken += counted;
        if (i != p.owner) owner.damageDealt += counted;
        worm.health -= amount;
        if (worm.health <= 0.0f) victim.lastAttacker = p.owner;
    }
    worm.burn += p.burn;
    if (worm.burn < 0.0f) worm.burn = 0.0f;
}

void explodeProjectile(Level& level, Fight& fight, Projectile& p, BoundedArray<Player>& players, Projectile*& list) {
    uint8_t c = cellUnder(level, p.x, p.y);
    if (p.impactMode == 1 || (p.impactMode == -1 && c >= PlayerCell)) digCrater(level, fight, p);

    c = cellUnder(level, p.x, p.y);
    if (c >= PlayerCell && c < PlayerCell + players.size()) hurt(level, p, players, c - PlayerCell);

    if (p.subProjectile != nullptr) {
        float size = float(drawExplosionSize(level, p));
        addExplosion(fight, p.x, p.y, size);
        addSoundCue(CueKind::Explosion, p.x, p.y, p.weaponIndex, stageNumber(p), size);
        int32_t children = p.subProjectile->count;
        for (int32_t k = 0; k < children && fight.liveProjectileCount < maxLiveProjectiles; ++k) spawnChild(level, fight, p, list);
    } else {
        // After a contact crater the centre is usually open again, so a shot into soft dirt
        // shows no fireball; one into rock or a worm does.
        float size = 0.0f;
        if (cellUnder(level, p.x, p.y) >= Dirt) {
            size = float(drawExplosionSize(level, p));
            addExplosion(fight, p.x, p.y, size);
            }
        addSoundCue(CueKind::Explosion, p.x, p.y, p.weaponIndex, stageNumber(p), size);
        digCrater(level, fight, p);
    }
    markDead(p);
}

}  // namespace zerk
