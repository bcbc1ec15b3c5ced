/*
 * Creates and frees the projectiles of a fight's singly linked list, keeping liveProjectileCount
 * in step with each new and delete. launchProjectile copies a weapon's first stage and spawnChild
 * a parent's next stage; both draw spread before speed from level.random, so reordering those
 * calls changes the random sequence. The copies only borrow their successor stages, so deleting a
 * projectile leaves its chain intact.
 */
#include "weapons/projectiles.h"

#include <cmath>

#include "weapons/player.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "terrain/terrain.h"

namespace zerk {


WormCentres livingWormCentres(const Fight& fight) {
    WormCentres c;
    for (int32_t slot = 0; slot < 8; ++slot) {
        const Worm& w = fight.players.at(slot).worm;
        // A worm with health of exactly 1 is already left out; the negated test leaves out NaN
        // too.
        if (!w.inPlay || !(w.health > 1.0f)) continue;
        c.centreX[c.count] = w.x + 9.0f;
        c.centreY[c.count] = w.y + 9.0f;
        c.count += 1;
    }
    return c;
}

// NaN fails both comparisons, so it gives Empty just as infinite or huge positions do.
uint8_t cellUnder(const Level& level, float x, float y) {
    // Keeps the truncation to a cell index defined for any float the data can produce.
    if (!(std::fabs(x) < 1.0e9f) || !(std::fabs(y) < 1.0e9f)) return Empty;
    return cellAtPoint(level, x, y);
}

float drawLaunchSpeed(Level& level, const ProjectileDef& p) {
    float speed = p.minSpeed + float(rand(level.random)) * (p.maxSpeed - p.minSpeed) / 32767.0f;
    // A nearly empty range gives maxSpeed exactly, but the draw above has been made, so the random
    // sequence advances either way.
    if (std::fabs(p.maxSpeed - p.minSpeed) < 0.005f) speed = p.maxSpeed;
    return speed;
}

// Bounds the draw to three deviations around the mean: mean 0 and deviation 2 ask for -6 to 6.
static float drawSpread(Level& level, const ProjectileDef& p) {
    float mean = p.spreadMean, deviation = p.spreadDeviation;
    return randomTruncatedLogistic(level.random, mean, deviation, mean - 3.0f * deviation, mean + 3.0f * deviation);
}

// The result is the new head of the list; the caller must store it, or the counted projectile is
// lost.
Projectile* launchProjectile(Level& level, Fight& fight, Worm& worm, const WeaponDef& weapon, Projectile* next) {
    if (fight.liveProjectileCount >= maxLiveProjectiles) return next;
    Projectile* p = new Projectile(weapon.projectile);
    fight.liveProjectileCount += 1;
    p->next = next;

    float spread = drawSpread(level, *p);
    float speed = drawLaunchSpeed(level, *p);
    speed += float(weapon.charge) * weapon.chargeSpeed;
    float theta = worm.aimAngle + spread;  // counter-clockwise from the way the worm faces
    float c = cosDeg(theta), s = sinDeg(theta);
    float facing = float(worm.facing);

    p->vx = c * facing * speed + 0.2f * worm.velX;
    p->vy = s * speed + 0.2f * worm.velY;
    // Recoil comes after the shot has taken its fifth of the worm's velocity. With c 1, facing 1,
    // speed 10, impulse 0.1 and velX 5, vx is 11 and velX drops to 4.
    worm.velX -= c * facing * speed * p->impulse;
    worm.velY -= s * speed * p->impulse;

    // Facing 1 starts at worm.x, facing -1 at worm.x + 18: behind the centre as seen from the
    // shot.
    p->x = worm.x + 9.0f - 9.0f * facing;
    p->y = worm.y + 6.0f;
    p->owner = int16_t(worm.index);
    p->weaponIndex = weapon.listIndex;
    p->armed = 0;

    if (std::sqrt(worm.velX * worm.velX + worm.velY * worm.velY) < 0.001f) worm.velX = worm.velY = 0.0f;
    return p;
}

void spawnChild(Level& level, Fight& fight, Projectile& parent, Projectile*& list) {
    if (parent.subProjectile == nullptr || fight.liveProjectileCount >= maxLiveProjectiles) return;
    Projectile* child = new Projectile(*parent.subProjectile);
    fight.liveProjectileCount += 1;
    child->next = list;
    list = child;
    child->x = parent.x;
    child->y = parent.y;
    child->owner = parent.owner;

    float spread = drawSpread(level, *child);
    float h = angleDeg(parent.vx, parent.vy) + spread;
    float speed = drawLaunchSpeed(level, *child);

    // Shards of a blast against rock fly back out of the hole half the time.
    bool reversed = false;
    // When this draw fails, the rock test below can still draw again, so the number of draws
    // depends on the terrain.
    if (child->randomReverse != 0 && rand(level.random) % 2 == 1)
        reversed = true;
    else if (cellUnder(level, parent.x, parent.y) == Rock &&
             cellUnder(level, parent.x - parent.vx, parent.y - parent.vy) == Empty && rand(level.random) % 2 == 1)
        reversed = true;

    float c = cosDeg(h), s = sinDeg(h);
    if (!reversed) {
        child->vx = c * speed + 0.2f * parent.vx;
        child->vy = s * speed + 0.2f * parent.vy;
        child->x += 2.0f * c - 0.5f * parent.vx;
        child->y += 2.0f * s - 0.5f * parent.vy;
    } else {
        child->vx = -(c * speed + 0.2f * parent.vx);
        child->vy = -(s * speed + 0.2f * parent.vy);
        // Both branches step back half the parent's velocity. With c 1 and parent.vx 4, x moves by
        // -4 here but by 0 above.
        child->x -= 2.0f * c + 0.5f * parent.vx;
        child->y -= 2.0f * s + 0.5f * parent.vy;
    }

    child->armed = 1;  // children may hit anyone, their shooter too
    child->weaponIndex = parent.weaponIndex;
}

int32_t stageNumber(const Projectile& p) {
    const WeaponDef* weapon = weaponList.at(p.weaponIndex);
    if (weapon == nullptr) return 1;
    // Every copy of a stage shares its successor, and only the last stage has none.
    int32_t k = 1;
    // In a chain A, B, C, a copy of B points to C and first matches at k = 2.
    for (const ProjectileDef* s = &weapon->projectile; s != nullptr && k <= maxProjectileStages; s = s->subProjectile, ++k)
        if (s->subProjectile == p.subProjectile) return k;
    return 1;
}

void removeDeadProjectiles(Fight& fight) {
    for (Projectile* current = fight.projectiles; current != nullptr; current = current->next) {
        while (current->next != nullptr && isDead(*current->next)) {
            Projectile* dead = current->next;
            current->next = dead->next;
            delete dead;
            fight.liveProjectileCount -= 1;
        }
    }
    // The loop only removes successors, so the head is left for last. Its successor is live by
    // now, so one check is enough.
    if (fight.projectiles != nullptr && isDead(*fight.projectiles)) {
        Projectile* dead = fight.projectiles;
        fight.projectiles = dead->next;
        delete dead;
        fight.liveProjectileCount -= 1;
    }
}

void freeAllProjectiles(Fight& fight) {
    while (fight.projectiles != nullptr) {
        Projectile* p = fight.projectiles;
        fight.projectiles = p->next;
        delete p;
    }
    fight.liveProjectileCount = 0;
}

}  // namespace zerk
