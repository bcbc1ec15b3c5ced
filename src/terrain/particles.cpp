/*
 * Makes and frees particles on top of a free list of fixed-size slots. When the list is empty a
 * block of 4096 slots is added; freed slots return to the list and not to the system. The two
 * constructors link the new particle in front of next and return it, or return next itself when
 * none can be made, so the result can serve as the list's head either way. Each success raises
 * liveParticleCount, and the removal functions bring it down again.
 */
#include "terrain/particles.h"

#include <cstdlib>
#include <new>

#include "shell/game_settings.h"
#include "shell/random.h"
#include "terrain/terrain.h"

namespace zerk {


namespace {

// A slot holds either a free-list link or a particle, in the same bytes, so a freed particle's
// fields can no longer be read.
union ParticleSlot {
    ParticleSlot* nextFree;
    alignas(Particle) unsigned char bytes[sizeof(Particle)];
};

ParticleSlot* freeSlots = nullptr;  // every block stays reachable through the slots
constexpr size_t slotsPerBlock = 4096;

void addBlock() {
    auto* block = static_cast<ParticleSlot*>(std::malloc(sizeof(ParticleSlot) * slotsPerBlock));
    if (!block) return;
    // Filling from the back leaves block[0] on top, so a fresh block is handed out in rising
    // address order.
    for (size_t i = slotsPerBlock; i-- > 0;) {
        block[i].nextFree = freeSlots;
        freeSlots = &block[i];
    }
}

}  // namespace

void* Particle::operator new(size_t size, const std::nothrow_t&) noexcept {
    if (size > sizeof(ParticleSlot)) return nullptr;
    if (!freeSlots) addBlock();
    if (!freeSlots) return nullptr;
    ParticleSlot* slot = freeSlots;
    freeSlots = slot->nextFree;
    return slot;
}

void* Particle::operator new(size_t size) {
    void* p = operator new(size, std::nothrow);
    if (!p) std::abort();
    return p;
}

void Particle::operator delete(void* p) noexcept {
    if (!p) return;
    auto* slot = static_cast<ParticleSlot*>(p);
    slot->nextFree = freeSlots;
    freeSlots = slot;
}

bool isBloodColour(int32_t r, int32_t g, int32_t b) {
    // The bounds are exclusive: red 131 to 219, green 12 to 32, blue 8 to 18.
    return r > 130 && r < 220 && g > 11 && g < 33 && b > 7 && b < 19;
}

// Undoes placeDirt's blend of blood over the background: v = (T - 0.3 B) / 0.7.
static uint8_t unblend(uint8_t texel, uint8_t background) {
    float t = float(texel);
    float b = 0.3f * float(background);
    float v = (t - b) / 0.7f;
    // Texel 152 over background 100 gives 174.28, cut to 174. A dark texel over a bright
    // background goes negative, and the step through int32_t makes that wrap in a defined way: -71
    // becomes 185.
    return uint8_t(int32_t(v));  // modulo 256
}

Particle* newDirtClod(Level& level, int16_t x, int16_t y, float size, Particle* next) {
    if (!particleRoomLeft(level)) return next;
    Particle* p = new (std::nothrow) Particle;
    if (!p) return next;
    level.liveParticleCount += 1;
    p->x = float(x);
    p->y = float(y);
    p->velX = 0.8f * randomNormal(level.random);
    p->velY = 0.8f * randomNormal(level.random);
    p->next = next;
    p->life = 350;
    p->age = 0;
    p->size = size;
    p->flags = Alive | Settles;
    p->angle = 0;
    p->spin = 0;

    // A texel that is a blood stain gives back the blood it was made from.
    Rgb t = levelTexel(level, x, y), b = backgroundTexel(x, y);
    Rgb v{unblend(t.red, b.red), unblend(t.green, b.green), unblend(t.blue, b.blue)};
    Rgb c = isBloodColour(v.red, v.green, v.blue) ? v : t;
    p->red = c.red;
    p->green = c.green;
    p->blue = c.blue;

    int32_t rg = int32_t(p->red) - p->green, gb = int32_t(p->green) - p->blue;
    // Near-grey texels make chunks: (60, 58, 55) differs by 2 and 3 and qualifies, while a
    // difference of 4 does not. The size passed in is then overridden.
    if (rg > -4 && rg < 4 && gb > -4 && gb < 4) {
        p->flags |= Chunk;
        p->size = 1.0f;
    }
    return p;
}

Particle* newBloodDrop(Level& level, float x, float y, float velX, float velY, float size, Particle* next) {
    if (!particleRoomLeft(level)) return next;
    Particle* p = new (std::nothrow) Particle;
    if (!p) return next;
    level.liveParticleCount += 1;
    p->x = x;
    p->y = y;
    p->velX = 0.25f * randomTruncatedLogistic(level.random, 0.0f, 1.0f, -1.6f, 1.2f) + velX;
    p->velY = 0.5f * randomTruncatedLogistic(level.random, 0.0f, 1.0f, -1.2f, 1.5f) + velY + 0.1f;
    p->life = 350;
    p->age = 0;
    p->next = next;
    p->size = size;
    p->angle = 0;
    p->spin = 0;

    const int32_t m = settings.bloodLevel >= 2000 ? 1 : 2;
    // With m at 2, two even chances let three drops in four settle; with m at 1 the first test
    // succeeds every time. The second draw happens only if the first fails.
    bool settles = rand(level.random) % m == 0 || rand(level.random) % m == 0 || size >= 3.0f;
    p->flags = uint8_t(Alive | (settles ? Settles : 0));

    p->red = uint8_t(130 + rand(level.random) % 90);
    p->green = uint8_t(11 + rand(level.random) % 22);
    p->blue = uint8_t(7 + rand(level.random) % 12);
    return p;
}

void removeDeadParticles(Level& level) {
    for (Particle* p = level.particles; p; p = p->next) {
        // Each node drops the whole run of dead ones behind it. The head has no node before it, so
        // it is tested last, when its follower is known to be alive and one test is enough. The
        // link is read before delete overwrites it.
        while (p->next && !(p->next->flags & Alive)) {
            Particle* dead = p->next;
            p->next = dead->next;
            delete dead;
            level.liveParticleCount -= 1;
        }
    }
    if (level.particles && !(level.particles->flags & Alive)) {
        Particle* dead = level.particles;
        level.particles = dead->next;
        delete dead;
        level.liveParticleCount -= 1;
    }
}

void freeAllParticles(Level& level) {
    while (level.particles) {
        Particle* p = level.particles;
        level.particles = p->next;
        delete p;
    }
    level.liveParticleCount = 0;
}

}  // namespace zerk
