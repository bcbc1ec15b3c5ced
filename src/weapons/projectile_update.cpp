#include <cmath>

#include "weapons/player.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"

namespace zerk {

// Far beyond what crossing the level needs (half a cell per sub-step); only absurd
// definitions reach it.
static constexpr int32_t maxSubSteps = 65536;

static float speedOf(const Projectile& p) { return std::sqrt(p.vx * p.vx + p.vy * p.vy); }

static void limitSpeed(Projectile& p, float limit) {
    if (!std::isfinite(speedOf(p))) {
        p.vx = p.vy = 0.0f;  // a rebound factor too large for a float: the shot stops dead
        return;
    }
    while (speedOf(p) > limit) {
        p.vx *= 0.9f;
        p.vy *= 0.9f;
    }
}

static bool anyoneInPlay(BoundedArray<Player>& players) {
    for (int32_t j = 0; j < 8; ++j)
        if (players.at(j).worm.inPlay) return true;
    return false;
}

static float distanceToCorner(const Projectile& p, BoundedArray<Player>& players, int32_t slot) {
    const Worm& w = players.at(slot).worm;
    return distance(p.x, p.y, w.x, w.y);
}

// Rockets gain speed and homing shots turn towards the nearest enemy. With nobody in
// play there is nobody to turn to: the shot keeps its heading but still accelerates.
static void steer(Level& level, Projectile& p, float heading, BoundedArray<Player>& players) {
    int32_t ownerTeam = players.at(p.owner).team;
    int32_t lastSlot = players.size() - 1;
    int32_t t = p.owner == 0 ? 1 : 0;
    while (t < lastSlot && players.at(t).team == ownerTeam) t += 1;
    for (int32_t j = 0; j < players.size(); ++j) {
        const Player& candidate = players.at(j);
        if (candidate.team != ownerTeam && candidate.worm.inPlay &&
            distanceToCorner(p, players, j) < distanceToCorner(p, players, t))
            t = j;
    }
    bool hasTarget = true;
    if (!players.at(t).worm.inPlay) {
        hasTarget = anyoneInPlay(players);
        if (hasTarget)
            do t = rand(level.random) % 8;
            while (!players.at(t).worm.inPlay);
    }

    float speed = speedOf(p) + p.acceleration;
    if (hasTarget) {
        const Worm& target = players.at(t).worm;
        float aim = angleDeg(target.x + 9.0f - p.x, target.y + 9.0f - p.y);
        float diff = heading - aim;
        if (p.turnRate > std::fabs(diff))
            heading = aim;
        else if (sinDeg(diff) > 0.0f)
            heading -= p.turnRate;
        else
            heading += p.turnRate;
    }
    p.vx = speed * cosDeg(heading);
    p.vy = speed * sinDeg(heading);
}

static float asinDeg(float v) { return std::asin(v) / degreesToRadians; }

// Refraction where a shot crosses a water surface, with total reflection on the way out
// beyond 38 degrees from the normal. Returns true when the shot was reflected and takes
// no further sub-step this frame.
static bool crossWaterSurface(Level& level, Projectile& p, uint8_t before, uint8_t first, float dx, float dy, int32_t n) {
    uint8_t here = cellUnder(level, p.x, p.y);
    if (here != Water && here != Empty) return false;
    float heading = angleDeg(p.vx, p.vy);
    float speed = speedOf(p);
    uint8_t ahead = cellUnder(level, p.x + 1.5f * p.vx, p.y + 1.5f * p.vy);

    if (here == Water && before == Empty && first == Empty && ahead == Water) {
        // a: the direction of the surface, found as the first angle with air just above it
        // and water just below it on a small circle around the shot.
        for (int32_t degrees = 0; degrees < 360; ++degrees) {
            float a = float(degrees);
            if (cellUnder(level, p.x + 3.0f * cosDeg(a + 3.0f), p.y + 3.0f * sinDeg(a + 3.0f)) == Empty &&
                cellUnder(level, p.x + 3.0f * cosDeg(a - 3.0f), p.y + 3.0f * sinDeg(a - 3.0f)) == Water) {
                float d = asinDeg(sinDeg(a + 90.0f - heading) / 1.5f) - 90.0f;
                p.vx = speed * cosDeg(d);
                p.vy = speed * sinDeg(d);
                return false;
            }
        }
        return false;
    }

    if (here == Empty && before == Water && first == Water && ahead == Empty) {
        float baseX = std::trunc(p.x), baseY = std::trunc(p.y);
        for (float a = 0.0f; a < 360.0f; a += 0.2f) {
            float bx = baseX + 2.5f * cosDeg(a + 2.5f) - 0.2f * dx;
            float by = baseY + 2.5f * sinDeg(a + 2.5f) - 0.2f * dy;
            float wx = baseX + 2.5f * cosDeg(a - 2.5f) - 0.2f * dx;
            float wy = baseY + 2.5f * sinDeg(a - 2.5f) - 0.2f * dy;
            if (cellUnder(level, bx, by) != Empty || cellUnder(level, wx, wy) != Water) continue;
            float incidence = a + 90.0f - heading;
            if (std::fabs(incidence) < 38.0f) {
                float d = asinDeg(sinDeg(-incidence) * 1.5f) - 90.0f;
                p.vx = -speed * cosDeg(d);
                p.vy = -speed * sinDeg(d);
                return false;
            }
            p.vy = -p.vy;
            p.y += p.vy / float(n);
            return true;
        }
    }
    return false;
}

// A shot resting on the ground rebounds a little every tick; only a real hit is heard.
static constexpr float audibleBounceSpeed = 1.5f;

static void rebound(Projectile& p, uint8_t side, uint8_t vertical, float dx, float dy) {
    float impact = speedOf(p);
    if (impact > audibleBounceSpeed) addSoundCue(CueKind::Bounce, p.x, p.y, p.weaponIndex, 0, impact);
    p.armed = 1;
    if (side > 2) p.vx = -p.bounce * p.vx;
    if (vertical > 2) {
        p.vy = -p.bounce * p.vy;
        p.x -= dx;
        float s = dy > 0.0f ? 1.0f : -1.0f;
        p.y = p.y - dy - 0.3f * s;
        // A soft shot landing on the ground does not bounce with its impact speed: it is set
        // down just above the ground and leaves with a speed that depends on gravity alone.
        if (dy < 0.0f && p.bounce < 0.9f) {
            p.vy = -float(settings.gravity) * p.gravityFactor / 50.0f;
            p.y += 1.2f;
        }
    }
    limitSpeed(p, 35.0f);
}

void updateProjectile(Level& level, Fight& fight, Projectile& p, BoundedArray<Player>& players, Projectile*& list) {
    if (isDead(p)) return;
    p.age += 1;
    float heading = angleDeg(p.vx, p.vy);

    if (p.acceleration > 1e-7f || std::fabs(p.turnRate) > 1e-6f) steer(level, p, heading, players);

    if (p.greenRockBounces >= 19 || cellUnder(level, p.x, p.y) == GreenRock) {
        markDead(p);
        return;
    }

    uint8_t here = cellUnder(level, p.x, p.y);
    if (here == Empty) {
        p.vx *= p.airFriction;
        p.vy *= p.airFriction;
    }
    p.vy += float(settings.gravity) * p.gravityFactor / 100.0f;
    if (here == Water || here == Liquid) {
        p.vx *= p.liquidFriction;
        p.vy *= p.liquidFriction;
        if (here == Liquid) p.vy -= float(rand(level.random) % 500) / 1300.0f;
    }

    if (!std::isfinite(p.vx) || !std::isfinite(p.vy)) {
        markDead(p);  // the definition's factors overflowed a float
        return;
    }
    bool refracting = std::fabs(p.surfaceRefraction - 1.0f) < 0.05f;
    float steps = std::trunc(speedOf(p) * 0.5f + 1.0f + 3.0f * float(refracting));
    int32_t n = steps < float(maxSubSteps) ? int32_t(steps) : maxSubSteps;
    if (n <= 0) return;
    float dx = p.vx / float(n), dy = p.vy / float(n);
    uint8_t first = cellUnder(level, p.x, p.y);

    int32_t ownerTeam = players.at(p.owner).team;
    for (int32_t step = 0; step < n; ++step) {
        uint8_t before = cellUnder(level, p.x, p.y);
        p.x += dx;
        p.y += dy;

        bool lastStep = false;
        if (refracting) lastStep = crossWaterSurface(level, p, before, first, dx, dy, n);

        if (cellUnder(level, p.x, p.y) == Liquid) p.y -= float(rand(level.random) % 100) / 75.0f;

        uint8_t c = cellUnder(level, p.x, p.y);
        if (before == Empty && (c == Water || c == Liquid))
            addSoundCue(CueKind::Splash, p.x, p.y, c == Water ? 0 : 1, 0, speedOf(p));
        if ((c == Water || c == Liquid) && p.liquidFriction < 0.000001f) {
            markDead(p);  // drowned: no explosion, no crater
            return;
        }
        float edge = float(level.mapSize - 2);
        if (p.x >= edge || p.x < 2.0f || p.y >= edge || p.y < 2.0f) {
            markDead(p);
            return;
        }

        uint8_t side = cellUnder(level, p.x + dx, p.y);
        uint8_t vertical = cellUnder(level, p.x, p.y + dy);
        if ((side == GreenRock || vertical == GreenRock) && p.greenRockBounce > 0.000001f) {
            float impact = speedOf(p);
            if (impact > audibleBounceSpeed) addSoundCue(CueKind::Bounce, p.x, p.y, p.weaponIndex, 0, impact);
            p.armed = 1;
            if (vertical == GreenRock) p.vy = -p.greenRockBounce * p.vy;
            if (side == GreenRock) p.vx = -p.greenRockBounce * p.vx;
            limitSpeed(p, 55.0f);
            p.greenRockBounces += 1;
            return;
        }

        bool contact = p.impactMode == 1 || (p.impactMode == -1 && c >= PlayerCell);
        if (!contact && (isSolid(side) || isSolid(vertical)) && p.bounce > 0.000001f) {
            rebound(p, side, vertical, dx, dy);
            return;
        }

        // Touch.
        const Worm& shooter = players.at(p.owner).worm;
        if (p.age > 50 && isOpen(c) && distance(p.vx, p.vy, shooter.velX, shooter.velY) > 0.75f * p.minSpeed)
            p.armed = 1;
        if (c > Liquid && !(p.armed == 0 && c == PlayerCell + p.owner)) {
            bool spared = settings.teamAttack == 0 && c >= PlayerCell &&
                          players.at(c - PlayerCell).team == ownerTeam && p.greenRockBounces < 6;
            if (!spared && contact) {
                p.age = p.lifetime;
            } else if (!spared && p.subProjectile == nullptr && c >= PlayerCell) {
                // A shot that does not explode on contact shoves the worm and may set it alight.
                Worm& touched = players.at(c - PlayerCell).worm;
                touched.velX += p.vx * p.impulse;
                touched.velY += p.vy * p.impulse;
                touched.burn += p.burn;
                if (touched.burn < 0.0f) touched.burn = 0.0f;
                lastStep = true;
            }
        }

        if (p.age == p.lifetime) {
            explodeProjectile(level, fight, p, players, list);
            return;
        }
        if (lastStep) return;
    }
}

}  // namespace zerk
