/*
 * Carries one particle through a tick and turns it into dirt when it comes to rest. updateParticle
 * ages it, applies gravity and drag, rebounds it off the cell ahead and moves it, possibly into a
 * solid cell. The next tick finds it there and calls landParticle, which backs it out, slides it
 * downhill and ends in settle and placeDirt. Dying only clears a flag; removeDeadParticles frees
 * the record later. Random numbers come from the level's own generator, so adding or reordering a
 * draw changes all that follow.
 */
#include <cmath>

#include "shell/game_settings.h"
#include "shell/random.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"

namespace zerk {

// The cell under a float position after the offsets have been added. Positions far
// outside any level read as open space without a conversion that could overflow.
static uint8_t cell(const Level& level, float a, float b) {
    // The range is negated so that NaN, which fails every comparison, also reads as Empty.
    if (!(a > -1.0e9f && a < 1.0e9f && b > -1.0e9f && b < 1.0e9f)) return Empty;
    return level.cells.get(int32_t(a), int32_t(b));
}

static bool inLiquid(uint8_t c) { return c == Water || c == Liquid; }
static bool reboundsLikeDirt(uint8_t c) { return c >= Dirt && c <= Rock; }
static void dies(Particle& p) { p.flags &= uint8_t(~Alive); }
static float draw1000(Level& level) { return float(rand(level.random) % 1000); }

void updateParticle(Level& level, Particle& p) {
    if (!(p.flags & Alive)) return;

    // Rising particles age three times as fast, so sparks burn out high.
    p.age = int16_t(p.age + 1);
    if (p.velY > 0.06f) p.age = int16_t(p.age + 2);

    int32_t a = rand(level.random) % 30;
    int32_t b = rand(level.random) % 30;
    // The product runs from 0 to 841, so nothing dies here before age 510 and nothing survives
    // past 1350, which also keeps the int16_t age from overflowing.
    if (a * b + p.age > 1350) {
        dies(p);
        return;
    }

    if (p.flags & Chunk) {
        p.angle += p.spin;
        p.spin += 0.2f * randomNormal(level.random);
    }

    if (!std::isfinite(p.velX) || !std::isfinite(p.velY)) p.velX = p.velY = 0;  // would never slow down
    // Scaling both components alike keeps the direction: a speed of 25 becomes 21.25, then about
    // 18.06.
    while (std::sqrt(p.velX * p.velX + p.velY * p.velY) > 19.5f) {
        p.velX *= 0.85f;
        p.velY *= 0.85f;
    }

    if (isSolid(cell(level, p.x, p.y))) {
        // landParticle moves the particle, so the second cell is read at its new place: one that
        // may live on but is still inside something solid dies too.
        if (!(landParticle(level, p) && !isSolid(cell(level, p.x, p.y)))) dies(p);
        return;
    }

    // Blood and clods that leave the water dissolve.
    if (p.life != 350 && !inLiquid(cell(level, p.x, p.y))) {
        dies(p);
        return;
    }

    p.velY -= float(settings.gravity) * 0.0018f;
    float jitter = (float(rand(level.random) % 100) / 10000.0f - 0.005f) * 3.0f;
    p.velX = (p.velX + jitter) * 0.9972f;
    p.velY *= 0.9972f;

    if (cell(level, p.x, p.y) == Empty) p.flags |= Airborne;

    // Rebounds test the cell the particle is about to enter. Lava and worms never
    // throw it back: it passes in and meets them in the landing test next tick.
    const uint8_t v = cell(level, p.x, p.y + p.velY);
    if (v == GreenRock) {
        p.y += draw1000(level) / 1500.0f * p.velY;
        p.velY = -(draw1000(level) / 10000.0f + 1.0f) * p.velY;
        p.velX += float(rand(level.random) % 100 - 50) / 16.666f;
    } else if (reboundsLikeDirt(v) && (p.velY > 0.0f || rand(level.random) % 3 == 0)) {
        // A rising particle rebounds whenever dirt is ahead, a falling one only one time in three;
        // otherwise the sideways test below gets its turn. The rebound keeps 0.2 to about 0.37 of
        // the speed.
        p.y += draw1000(level) / 1500.0f * p.velY;
        p.velY = -(draw1000(level) / 6000.0f + 0.2f) * p.velY;
    } else {
        const uint8_t h = cell(level, p.x + p.velX, p.y);
        if (h == GreenRock) {
            p.x += draw1000(level) / 1500.0f * p.velX;
            p.velX = -(draw1000(level) / 10000.0f + 1.0f) * p.velX;
            p.velY += float(rand(level.random) % 100 - 50) / 16.666f;
        } else if (reboundsLikeDirt(h)) {
            p.x += draw1000(level) / 1500.0f * p.velX;
            p.velX = -(draw1000(level) / 6000.0f + 0.2f) * p.velX;
        }
    }

    p.x += p.velX;
    p.y += p.velY;

    const uint8_t c = cell(level, p.x, p.y);
    if (c == Water || (c == Liquid && !(p.flags & Splash))) {
        if (p.life == 350 && (p.flags & Airborne)) {
            p.velX *= 0.25f;
            p.velY *= 0.25f;
        }
        float a1 = float(rand(level.random) % 360);
        float a2 = float(rand(level.random) % 360);
        p.velX += 0.3f * cosDeg(a1);
        p.velY += 0.3f * sinDeg(a2);
        if (c == Water) p.velY += float(settings.gravity) * 0.00123f;  // buoyancy
        p.life = int16_t(p.life - 1);
        p.velX *= 0.95f;
        p.velY *= 0.95f;
        // Starting from 350, a loss of one a tick lasts 350 wet ticks, two lasts 175 and three
        // 117, ending at -1, hence the test for zero or less.
        if (settings.bloodLevel > 200) p.life = int16_t(p.life - 1);
        if (settings.bloodLevel > 450) p.life = int16_t(p.life - 1);
        if (p.life <= 0) dies(p);
    }
}

static float sideOf(const Particle& p) { return p.velY > 0.0f ? 1.0f : -1.0f; }

// True lets the particle fly on; false ends it, whether or not it left dirt behind.
static bool settle(Level& level, Particle& p) {
    if (!(p.flags & Settles)) return false;
    const uint8_t below = cell(level, p.x, p.y - 1);
    if (isOpen(below) || below == GreenRock) return true;  // nothing settles on green rock

    const bool chunk = (p.flags & Chunk) != 0;
    placeDirt(level, int32_t(p.x), int32_t(p.y), p.red, p.green, p.blue, chunk && below > Dirt);
    float side = rand(level.random) % 2 == 0 ? 1.0f : -1.0f;
    if (cell(level, p.x + side, p.y) == Empty && chunk)
        placeDirt(level, int32_t(p.x + side), int32_t(p.y), p.red, p.green, p.blue, cell(level, p.x, p.y - 1) > Dirt);
    return false;
}

bool landParticle(Level& level, Particle& p) {
    p.x -= p.velX;

    // Steps back against the direction of travel, up for a falling particle, at most five cells.
    // One buried deeper finds no Empty cell and dies below, unless Water lies one step further.
    for (int32_t step = 0; step < 5 && cell(level, p.x, p.y) != Empty; ++step) p.y -= sideOf(p);

    if (cell(level, p.x, p.y - sideOf(p)) == Water) return true;
    if (cell(level, p.x, p.y) != Empty) return false;
    if (cell(level, p.x, p.y + 4) != Empty || cell(level, p.x - 1, p.y + 4) >= Rock || cell(level, p.x + 1, p.y + 4) >= Rock)
        return false;
    if (cell(level, p.x, p.y - 1) == Lava) return false;

    // The slide: down the slope one row per round until the particle falls off an
    // edge, finds no way down, or stops at random.
    if (rand(level.random) % 30 != 0) {
        for (;;) {
            const float below = p.y - 1;
            // There is no way down when all five cells from x - 2 to x + 2 in the row below are
            // filled. Because of this test the last choice below, two to the left, needs no check
            // of its own.
            if (cell(level, p.x + 1, below) != Empty && cell(level, p.x, below) != Empty && cell(level, p.x - 1, below) != Empty &&
                cell(level, p.x + 2, below) != Empty && cell(level, p.x - 2, below) != Empty)
                break;
            const int32_t x0 = int32_t(p.x);
            if (cell(level, p.x, below) != Empty) {
                if (cell(level, p.x + 1, below) == Empty || cell(level, p.x - 1, below) == Empty)
                    p.x += cell(level, p.x + 1, below) == Empty ? 1.0f : -1.0f;
                else
                    p.x += cell(level, p.x + 2, below) == Empty ? 2.0f : -2.0f;
            }
            p.y -= 1.0f;
            const uint8_t under = cell(level, p.x, p.y - 1);
            if (under == Lava) return false;
            if (under == Empty || under == Water) {
                // x0 is the whole column, so the fraction counts as well: sliding from 10.7 to
                // 11.7 gives 0.25 * 1.7 = 0.425 before the random part.
                float sideways = 0.25f * (p.x - float(x0));
                p.velX = sideways + float(rand(level.random) % 200) / 1000.0f - 0.1f;
                p.velY = float(rand(level.random) % 100) / 1000.0f - 0.6f;
                return true;
            }
            if (rand(level.random) % 30 == 0) break;
        }
    }
    return settle(level, p);
}

void placeDirt(Level& level, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue, bool hard) {
    setCell(level, x, y, hard ? HardDirt : Dirt);
    // The cell must be set first, since this reads it. The texel written here is replaced below,
    // but the call also draws random numbers for the colour, so leaving it out would shift the
    // match's random sequence.
    refreshCellPixel(level, x, y, false);
    // The cell six to the left and six down lies in the new dirt's shadow, so it is drawn again if
    // open.
    if (isOpen(cellAt(level, x - 6, y - 6))) refreshCellPixel(level, x - 6, y - 6, false);

    // Blood soaks into the picture behind it; anything else keeps the clod's colour.
    if (isBloodColour(red, green, blue)) {
        // Background 100 under blood 175 gives 30 + 122.5, cut to 152; unblend in particles.cpp
        // must use the same weights.
        Rgb b = backgroundTexel(x, y);
        auto blend = [](uint8_t back, uint8_t blood) {
            float v = 0.3f * float(back) + 0.7f * float(blood);
            return uint8_t(int32_t(v));
        };
        setLevelTexel(level, x, y, Rgb{blend(b.red, red), blend(b.green, green), blend(b.blue, blue)});
    } else {
        setLevelTexel(level, x, y, Rgb{red, green, blue});
    }
    uploadLevelBlock(level, x - 8, y - 8, 8, 8);
}

}  // namespace zerk
