// One physics step of a worm: lifted out of the level, moved, hurt by what it touches,
// and written back as its own cells, so the rest of the world meets it as terrain.
#include <cmath>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "shell/text.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {

namespace {

inline uint8_t maxOf(uint8_t a, uint8_t b) { return a > b ? a : b; }

Player& owner(World& world, const Worm& w) { return world.fight.players.at(w.index); }

void hurt(World& world, Worm& w, float damage) {
    w.health -= damage;
    owner(world, w).damageTaken += damage;
}

// Columns trunc(x), trunc(x) + 1, ... while the column lies left of x + 18.
uint8_t scanRow(World& world, const Worm& w, int32_t row) {
    // The largest cell code in the row wins. At x = 10.0 columns 10 to 27 are read, at x = 10.5
    // column 28 as well, as 28 is left of 28.5.
    uint8_t best = 0;
    float end = w.x + 18.0f;
    for (int32_t c = int32_t(w.x); float(c) < end; ++c) best = maxOf(best, cellAt(world.level, c, row));
    return best;
}

uint8_t scanColumn(World& world, const Worm& w, int32_t column) {
    uint8_t best = 0;
    float end = w.y + 18.0f;
    for (int32_t r = int32_t(w.y); float(r) < end; ++r) best = maxOf(best, cellAt(world.level, column, r));
    return best;
}

// The depth of open ground below the point, for the slope estimate. Another worm's body
// is ground here, the worm's own is not. Below the level everything reads as open, so the
// search ends at the level's bottom row instead of running on forever.
int32_t openDepth(World& world, const Worm& w, int32_t column) {
    uint8_t own = uint8_t(PlayerCell + w.index);
    int32_t d = -1;
    while (true) {
        // Starts one row above w.y and goes down. With w.y = 50 and ground at row 47 the rows 51
        // to 47 are read and the result is 3; ground already at row 51 gives -1.
        int32_t row = int32_t(w.y - float(d));
        uint8_t v = cellAt(world.level, column, row);
        if (isSolid(v) || (v >= PlayerCell && v != own)) break;
        if (row <= 0) break;
        ++d;
    }
    return d;
}

void bleed(World& world, Worm& w) {
    int32_t level = world.settings.bloodLevel;
    if (level == 0) return;
    int32_t b = level / 100;
    // Drawn before the cases, although a level above 100 does not use it. Draws move the match's
    // generator, so adding, dropping or reordering one changes what follows in a replay.
    int32_t r = rand(world.level.random);
    bool drip;
    if (level > 100) {
        drip = true;
    } else if (b == 0) {
        drip = r == 0;
    } else {
        float inverse = 1.0f / float(b);
        drip = r % int32_t(1.0f + inverse) == 0;
    }
    if (!drip) return;
    auto dropIfHurt = [&world, &w]() {
        // No drop from 90 health upwards; at 30 health, remainders 0 to 59 of 120 pass, about
        // half.
        if (float(rand(world.level.random) % 120) < 90.0f - w.health) {
            float size = float(rand(world.level.random) % 1000) / 1800.0f + 0.7f;
            world.level.particles = newBloodDrop(world.level, w.x + 9.0f, w.y + 9.0f, w.velX, w.velY, size, world.level.particles);
        }
    };
    // Below 100, b is 0 and the loop makes no attempt, so this is the one try. Level 250 tries
    // twice in the loop.
    if (level < 100) dropIfHurt();
    for (int32_t i = 0; i < b; ++i) dropIfHurt();
}

void heal(World& world, Worm& w) {
    if (w.health < 100.0f && rand(world.level.random) % 62 == 0) {
        float r1 = float(rand(world.level.random));
        float r2 = float(rand(world.level.random));
        float r3 = float(rand(world.level.random));
        float inner = r2 * (r1 / 32767.0f) / 32767.0f;
        w.health += r3 * inner / 65534.0f;
    }
    if (w.health > 100.0f) w.health = 100.0f;
}

void liftOut(World& world, Worm& w) {
    // Uses the position the worm was stamped at, so it must run before x or y change. The first
    // index of the backdrop is the column, the second the row.
    int32_t left = int32_t(w.x), bottom = int32_t(w.y);
    for (int32_t i = 0; i < 18; ++i) {
        BoundedArray<uint8_t>& saved = w.backdrop.row(i);
        for (int32_t j = 0; j < 18; ++j) setCell(world.level, left + i, bottom + j, saved.at(j));
    }
}

void bubble(World& world, Worm& w, int32_t k) {
    int16_t column = int16_t(int32_t(w.x + float(k)));
    float rowOffset = float(rand(world.level.random) % 3);
    // The row leans with the facing: for facing 1, k = 0 lies eight rows lower and k = 18 ten rows
    // higher than y + 18, apart from the random 0 to 2.
    int16_t row = int16_t(int32_t(w.y + 18.0f + rowOffset - float(w.facing * (8 - k))));
    float size = float(rand(world.level.random) % 1000) / 500.0f + 0.7f;
    Particle* before = world.level.particles;
    Particle* made = newDirtClod(world.level, column, row, size, before);
    float n = randomNormal(world.level.random);
    float velX = float(k - 9) / 54.0f + 0.2f * n;
    float velY = float(rand(world.level.random) % 100) / 200.0f + 0.2f;
    Rgb colour = cellColour(world.level, Liquid);
    int32_t m = rand(world.level.random) % 40;
    uint8_t red = uint8_t(colour.red + rand(world.level.random) % 80 + m + 100);
    uint8_t green = uint8_t(colour.green + rand(world.level.random) % 40 + m + 50);
    uint8_t blue = uint8_t(colour.blue + rand(world.level.random) % 20 + m % 10 + 10);
    if (made == nullptr || made == before) return;  // no particle could be made
    made->velX = velX;
    made->velY = velY;
    made->flags |= Splash | Settles;
    made->red = red;
    made->green = green;
    made->blue = blue;
    world.level.particles = made;
}

// Speeds above 0.15 count only by a third and a half of their excess.
float compressed(float v) {
    // 0.5 becomes 0.15 + 0.35 / 3.5 = 0.25.
    if (v > 0.15f) v = 0.15f + (v - 0.15f) / 3.5f;
    return v;
}

// Callers make sure the value is at least as large in size as by; a smaller one would come out
// with the other sign.
float towardsZero(float value, float by) {
    return value > 0.0f ? value - by : value + by;
}

void floorFriction(Worm& w, uint8_t ground, uint8_t ceiling) {
    // The speed against the floor sets the friction. With velY = -0.5, v is 0.25: velX 1.0 shrinks
    // to 0.936 and then loses 0.075, while velX 0.2 shrinks to 0.187, which is below t = 0.2, and
    // stops.
    float v = compressed(std::fabs(w.velY));
    if (!isSolid(ground) && !isSolid(ceiling)) return;
    w.velX = w.velX * std::pow(0.9f, 2.5f * v);
    float t = std::fabs(w.velX) > 1.5f * v ? 0.3f * v : 0.8f * v;
    if (std::fabs(w.velX) >= t) w.velX = towardsZero(w.velX, t);
    else w.velX = 0.0f;
}

void wallFriction(Worm& w, uint8_t left, uint8_t right) {
    float h = compressed(std::fabs(w.velX));
    if (!isSolid(right) && !isSolid(left)) return;
    w.velY = w.velY * std::pow(0.9f, 2.5f * h);
    if (std::fabs(w.velY) < 0.4f * h) w.velY = 0.0f;
    else w.velY = towardsZero(w.velY, 0.4f * h);
}

void liquidDrag(Worm& w, uint8_t ground, uint8_t ceiling, uint8_t left, uint8_t right) {
    // A side is known by its largest cell code. Water underfoot slows both directions, Liquid
    // underfoot velY alone; Water under and Liquid beside the worm slow velX twice, to 0.8836.
    if (ground == Water || ceiling == Water) w.velY *= 0.94f;
    if (ground == Water || right == Water || left == Water) w.velX *= 0.94f;
    if (ground == Liquid || ceiling == Liquid) w.velY *= 0.97f;
    if (right == Liquid || left == Liquid) w.velX *= 0.94f;
}

void moveInSubSteps(World& world, Worm& w) {
    float speed = std::sqrt(w.velX * w.velX + w.velY * w.velY) + 1.0f;
    // A speed that is not a number must not become an endless count of sub-steps.
    if (!(speed < 4096.0f)) speed = 4096.0f;
    // Below the cap, the 1 added to the speed makes n greater than the speed, so a sub-step is
    // shorter than one cell and no wall is jumped: speed 2.5 gives 3 steps of 0.83.
    int32_t n = int32_t(speed);
    float sx = w.velX / float(n), sy = w.velY / float(n);
    for (int32_t i = 0; i < n; ++i) {
        if (sx > 0.00001f) {
            uint8_t wall = wallRight(world, w, 0);
            if (!isSolid(wall)) {
                w.x += sx;
            } else if (wall == GreenRock) {
                // GreenRock throws the worm back: velX 1.0 becomes -1.7. Clearing sx holds it
                // still sideways for the rest of this step; the new speed counts from the next.
                w.velX = -0.5f * w.velX - 1.2f;
                sx = 0.0f;
            } else {
                // The bounce needs open rows at both the feet and the head. Otherwise velX is kept
                // and the wall just ends the sideways movement for this step.
                if (!isSolid(groundUnder(world, w, 1)) && !isSolid(ceilingOver(world, w, -1))) w.velX = -0.25f * w.velX;
                sx = 0.0f;
            }
        }
        // Rows count upwards, so a positive velY rises towards the ceiling.
        if (sy > 0.00001f) {
            uint8_t ceiling = ceilingOver(world, w, 0);
            if (!isSolid(ceiling)) {
                w.y += sy;
            } else if (ceiling == GreenRock) {
                w.velY = -0.5f * w.velY - 1.2f;
                sy = 0.0f;
            } else {
                w.velY = -0.25f * w.velY;
                sy = 0.0f;
            }
        }
        if (sx < -0.00001f) {
            uint8_t wall = wallLeft(world, w, 0);
            if (!isSolid(wall)) {
                w.x += sx;
            } else if (wall == GreenRock) {
                w.velX = 1.2f - 0.5f * w.velX;
                sx = 0.0f;
            } else {
                if (!isSolid(groundUnder(world, w, 1)) && !isSolid(ceilingOver(world, w, -1))) w.velX = -0.25f * w.velX;
                sx = 0.0f;
            }
        }
        if (sy < -0.00001f) {
            uint8_t ground = groundUnder(world, w, 0);
            if (!isSolid(ground)) {
                w.y += sy;
            } else if (ground == GreenRock) {
                w.velY = 1.2f - 0.5f * w.velY;
                sy = 0.0f;
            } else {
                w.velY = -0.25f * w.velY;
                sy = 0.0f;
            }
        }
    }
}

void drown(World& world, Worm& w) {
    int32_t column = int32_t(w.x + 9.0f);
    uint8_t above = cellAt(world.level, column, int32_t(w.y + 20.0f));
    uint8_t head = cellAt(world.level, column, int32_t(w.y + 19.0f));
    bool underWater = above == Water || (head == Water && above != Empty);
    if (underWater) {
        // The count must have run back to zero, so bobbing at the surface does not splash again
        // and again.
        if (w.underwaterFrames == 0) addSoundCue(CueKind::Splash, w.x + 9.0f, w.y + 18.0f, 0, 0, std::fabs(w.velY));
        w.underwaterFrames += 1;
        w.burn = 0.0f;
        if (w.underwaterFrames > 535 && w.invincibleFrames == 0) {
            // Starts near 0.005 a step and grows: at 1635 frames it is 0.05 + 0.005 = 0.055,
            // scaled by the handicap.
            float rate = float(w.underwaterFrames - 535) / 22000.0f + 0.005f;
            hurt(world, w, rate * float(owner(world, w).damageTakenPercent) / 100.0f);
        }
    } else {
        // Breath comes back three times as fast as it goes: 300 frames under are cleared in 100.
        w.underwaterFrames -= 3;
    }
    if (w.underwaterFrames < 0) w.underwaterFrames = 0;
}

void touchLava(World& world, Worm& w) {
    // The first Lava cell found ends the search, so a step burns and throws once however much Lava
    // touches. For the same i, Lava below or above is looked for before the sides.
    for (int32_t i = 0; i < 19; ++i) {
        float fi = float(i);
        int32_t throwX = 0, throwY = 0;
        if (cellAt(world.level, int32_t(w.x + fi), int32_t(w.y - 2.0f)) == Lava) throwY = 4;
        else if (cellAt(world.level, int32_t(w.x + fi), int32_t(w.y + 20.0f)) == Lava) throwY = -4;
        else if (cellAt(world.level, int32_t(w.x - 2.0f), int32_t(w.y + fi)) == Lava) throwX = 4;
        else if (cellAt(world.level, int32_t(w.x + 20.0f), int32_t(w.y + fi)) == Lava) throwX = -4;
        else continue;
        addSoundCue(CueKind::LavaHiss, w.x + 9.0f, w.y + 9.0f, w.index);
        if (throwY != 0) w.velY = float(throwY);
        else w.velX = float(throwX);
        w.burn += 200.0f;
        // Ten percent of the handicap, truncated as 10 * p / 100 would be, without the
        // product that overflows for a handicap above 214 748 364.
        if (w.invincibleFrames <= 0) hurt(world, w, float(owner(world, w).damageTakenPercent / 10));
        return;
    }
}

void burnDown(World& world, Worm& w) {
    if (w.burn <= 0.01f) return;
    // A small fire on a worm with almost no health is set to 1, so the next draw that succeeds
    // puts it out.
    if (w.health <= 0.1f && w.burn < 50.0f) w.burn = 1.0f;
    if (rand(world.level.random) % 3 == 0) {
        // At a handicap of 100 a burn of 200 costs 0.3 health here, and about 30 in all if it
        // burns down undisturbed.
        if (w.invincibleFrames <= 0) hurt(world, w, w.burn * 0.0015f * float(owner(world, w).damageTakenPercent) / 100.0f);
        w.burn -= 1.0f;
    }
}

void extinguish(World& world, Worm& w) {
    uint8_t body = cellAt(world.level, int32_t(w.x + 9.0f), int32_t(w.y + 6.0f));
    uint8_t top = cellAt(world.level, int32_t(w.x + 9.0f), int32_t(w.y + 18.0f));
    if (body == Water || body == Liquid || top == Liquid) w.burn = 0.0f;
}

// Saves what lies under the box, and kills a worm with rock in the inner part of its body.
void saveBackdrop(World& world, Worm& w) {
    int32_t left = int32_t(w.x), bottom = int32_t(w.y);
    for (int32_t i = 0; i < 18; ++i) {
        for (int32_t j = 0; j < 18; ++j) {
            uint8_t v = cellAt(world.level, left + i, bottom + j);
            // Rock in the rim outside 3 to 15 does no harm. Repeated hits change nothing, as crush
            // takes the health once.
            if (i >= 3 && i <= 15 && j >= 3 && j <= 15 && (v == Rock || v == GreenRock)) crush(world, w);
            // Another worm's cells are saved as Empty, or lifting this worm out later would leave
            // a piece of the other behind.
            w.backdrop.row(i).at(j) = v >= PlayerCell ? uint8_t(Empty) : v;
        }
    }
}

// Must follow saveBackdrop: the body overwrites the cells that were saved.
void stampIn(World& world, Worm& w) {
    int32_t left = int32_t(w.x), bottom = int32_t(w.y);
    uint8_t body = uint8_t(PlayerCell + w.index);
    for (int32_t i = 0; i < 18; ++i)
        for (int32_t j = 0; j < 18; ++j) setCell(world.level, left + i, bottom + j, body);
    w.stamped = true;
}

void landing(World& world, Worm& w, bool bouncy, bool rocky) {
    // q is 1 on plain ground, 2.2 with GreenRock, 0.7 with Rock and 1.9 with both, so GreenRock
    // softens a landing and Rock hardens it.
    float q = 1.0f + 1.2f * float(bouncy) - 0.3f * float(rocky);
    float dx = w.prevVelX - w.velX, dy = w.prevVelY - w.velY;
    float jolt = std::sqrt(dx * dx + dy * dy);
    // Plain ground hurts from a jolt of about 7.4, Rock from about 5.2. The negated comparison
    // also returns for a jolt that is not a number.
    if (!(jolt * 1.35f / q > 10.0f) || w.invincibleFrames != 0) return;
    float damage = (jolt * 0.7f / q - 4.0f) * float(owner(world, w).damageTakenPercent) / 100.0f;
    float velX = float(rand(world.level.random) % 100) / 500.0f - 0.1f;
    float velY = float(rand(world.level.random) % 100) / 500.0f;
    addFloatingMessage(world, fallDamageText(damage), w.x + 9.0f, w.y + 9.0f, velX, velY, 500);
    hurt(world, w, damage);
}

}  // namespace

uint8_t groundUnder(World& world, const Worm& w, int32_t k) {
    int32_t row = int32_t(w.y - 1.0f + float(k));
    uint8_t best = scanRow(world, w, row);
    int32_t footRow = int32_t(w.y + 3.0f + float(k));
    // The worm stands on the corner of a step beside it, but not on the foot of a wall.
    int32_t leftColumn = int32_t(w.x - 1.0f);
    uint8_t left = cellAt(world.level, leftColumn, row);
    if (left > best && !isSolid(cellAt(world.level, leftColumn, footRow))) best = left;
    int32_t rightColumn = int32_t(w.x + 19.0f);
    uint8_t right = cellAt(world.level, rightColumn, row);
    if (right > best && !isSolid(cellAt(world.level, rightColumn, footRow))) best = right;
    return best;
}

float slopeAngle(World& world, const Worm& w) {
    int32_t dL = openDepth(world, w, int32_t(w.x + 6.0f));
    int32_t dR = openDepth(world, w, int32_t(w.x + 12.0f));
    int32_t s = dL - dR;
    float sign = s > 0 ? 1.0f : -1.0f;
    // An angle beyond 45 degrees is then cut by tenths: 60 goes to 54, 48.6 and 43.7.
    float a = sign * angleDeg(6.0f, float(s));
    while (std::fabs(a) > 45.0f) a = a * 0.9f;
    return a;
}

// Here and in wallRight a negative k looks nearer to the worm; in groundUnder and wallLeft a
// positive one does.
uint8_t ceilingOver(World& world, const Worm& w, int32_t k) { return scanRow(world, w, int32_t(w.y + 19.0f + float(k))); }
uint8_t wallLeft(World& world, const Worm& w, int32_t k) { return scanColumn(world, w, int32_t(w.x - 1.0f + float(k))); }
uint8_t wallRight(World& world, const Worm& w, int32_t k) { return scanColumn(world, w, int32_t(w.x + 19.0f + float(k))); }

std::string fallDamageText(float damage) {
    // A huge handicap gives a damage no 32-bit whole number holds; the text says a billion.
    if (!(std::fabs(damage) < 1.0e9f)) damage = damage < 0.0f ? -1.0e9f : 1.0e9f;
    int32_t whole = int32_t(damage);
    int32_t tenth = int32_t(std::fmod(damage, 1.0f) * 10.0f);
    return "Fall Damage:" + intToText(whole) + "." + intToText(tenth);
}

// The crushed worm loses what health it had left, as a killing shot would take it, and
// the statistic keeps what the player suffered before.
void crush(World& world, Worm& w) {
    if (w.health > 0.0f) owner(world, w).damageTaken += w.health;
    w.health = -1.0f;
}

int32_t pushOut(World& world, Worm& w) {
    // A move is one cell and needs the opposite side open, so a worm wedged between two walls
    // stays. The result is the number of the pass that moved nothing, 1 when nothing had to move,
    // or the limit plus one.
    for (int32_t pass = 1; pass <= pushOutPassLimit; ++pass) {
        bool moved = false;
        if (isSolid(ceilingOver(world, w, -1)) && !isSolid(groundUnder(world, w, 0))) {
            w.y -= 1.0f;
            moved = true;
        }
        if (isSolid(groundUnder(world, w, 1)) && !isSolid(ceilingOver(world, w, 0))) {
            w.y += 1.0f;
            moved = true;
        }
        if (isSolid(wallLeft(world, w, 1)) && !isSolid(wallRight(world, w, 0))) {
            w.x += 1.0f;
            moved = true;
        }
        if (isSolid(wallRight(world, w, -1)) && !isSolid(wallLeft(world, w, 0))) {
            w.x -= 1.0f;
            moved = true;
        }
        if (!moved) return pass;
    }
    return pushOutPassLimit + 1;
}

void wormStep(World& world, Worm& w) {
    if (!w.inPlay || w.health <= 0.0f) return;

    w.invisibleFrames = w.invisibleFrames > 1 ? w.invisibleFrames - 1 : 0;
    w.invincibleFrames = w.invincibleFrames > 1 ? w.invincibleFrames - 1 : 0;

    dropRunawaySpeed(w);
    bleed(world, w);
    heal(world, w);
    // From here to stampIn the level is without this worm's body, so the scans below meet the
    // terrain and the other worms.
    liftOut(world, w);
    ropeUpdate(world, w.rope, w);

    float g = float(world.settings.gravity);
    uint8_t ground = groundUnder(world, w, 0);
    // Water leaves a fifth of the pull: gravity 50 takes 0.01 from velY instead of 0.05.
    if (ground == Water) w.velY -= g / 5000.0f;
    else w.velY -= g / 1000.0f;
    if (ground == Liquid) w.velY -= float(rand(world.level.random) % 100) / 1600.0f;

    int32_t topRow = int32_t(w.y + 18.0f);
    for (int32_t k = 0; k <= 18; ++k)
        if (cellAt(world.level, int32_t(w.x + float(k)), topRow) == Liquid && rand(world.level.random) % 36 == 0) bubble(world, w, k);

    // The slope pulls only while some cell code above 2 is found in the four rows below the worm.
    if (ground > 2 || groundUnder(world, w, -1) > 2 || groundUnder(world, w, -2) > 2 || groundUnder(world, w, -3) > 2)
        w.velX -= g * sinDeg(slopeAngle(world, w)) / 1200.0f;

    uint8_t ceiling = ceilingOver(world, w, 0);
    uint8_t left = wallLeft(world, w, 0), right = wallRight(world, w, 0);
    floorFriction(w, ground, ceiling);
    wallFriction(w, left, right);
    liquidDrag(w, ground, ceiling, left, right);

    w.velY *= 0.99922f;
    w.velX *= 0.99922f;

    moveInSubSteps(world, w);
    pushOut(world, w);

    // drown comes first and clears an old fire; touchLava may light a new one, burnDown takes its
    // toll, and extinguish puts it out last if the worm stands in water.
    drown(world, w);
    touchLava(world, w);
    burnDown(world, w);
    extinguish(world, w);

    if (isSolid(wallLeft(world, w, 0))) w.velX += 0.005f;
    if (isSolid(wallRight(world, w, 0))) w.velX -= 0.005f;

    uint8_t surfaces[4] = {ceilingOver(world, w, 0), groundUnder(world, w, 0), wallLeft(world, w, 0), wallRight(world, w, 0)};
    bool bouncy = false, rocky = false;
    for (uint8_t s : surfaces) {
        bouncy = bouncy || s == GreenRock;
        rocky = rocky || s == Rock;
    }

    saveBackdrop(world, w);
    stampIn(world, w);
    landing(world, w, bouncy, rocky);

    w.prevVelX = w.velX;
    w.prevVelY = w.velY;
}

void dropRunawaySpeed(Worm& w) {
    // Written as a negation so that a speed that is not a number is dropped too: this comparison
    // with it is false.
    if (!(std::fabs(w.velX) <= maxWormSpeed)) w.velX = 0.0f;
    if (!(std::fabs(w.velY) <= maxWormSpeed)) w.velY = 0.0f;
}

void unstampWorm(World& world, Worm& w) {
    if (!w.stamped || w.backdrop.rows == 0 || w.backdrop.columns == 0) return;
    liftOut(world, w);
}

}  // namespace zerk
