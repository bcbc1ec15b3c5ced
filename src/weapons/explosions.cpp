#include "shell/textures.h"
#include "weapons/projectiles.h"

namespace zerk {

static BoundedArray<Explosion> makeExplosionList() {
    BoundedArray<Explosion> list;
    list.growthPolicy = 4;
    return list;
}

BoundedArray<Explosion> explosions = makeExplosionList();

void addExplosion(float x, float y, float size) {
    if (explosions.size() >= maxExplosions) return;
    explosions.resize(explosions.size() + 1);
    explosions.at(explosions.size() - 1) = Explosion{x, y, size, 1};
}

void ageExplosions() {
    for (int32_t i = 0; i < explosions.size(); ++i) explosions.at(i).frame += 1;
}

void removeFinishedExplosions() {
    int32_t removed = 0;
    int32_t count = explosions.size();
    for (int32_t i = 0; i < count; ++i) {
        if (explosions.at(i).frame > explosionFrames.size())
            removed += 1;
        else
            explosions.at(i - removed) = explosions.at(i);
    }
    explosions.resize(count - removed);
}

}  // namespace zerk
