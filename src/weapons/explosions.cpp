#include "shell/textures.h"
#include "weapons/player.h"

namespace zerk {

void addExplosion(float x, float y, float size) {
    if (boundFight.explosions.size() >= maxExplosions) return;
    boundFight.explosions.resize(boundFight.explosions.size() + 1);
    boundFight.explosions.at(boundFight.explosions.size() - 1) = Explosion{x, y, size, 1};
}

void ageExplosions() {
    for (int32_t i = 0; i < boundFight.explosions.size(); ++i) boundFight.explosions.at(i).frame += 1;
}

void removeFinishedExplosions() {
    int32_t removed = 0;
    int32_t count = boundFight.explosions.size();
    for (int32_t i = 0; i < count; ++i) {
        if (boundFight.explosions.at(i).frame > explosionFrames.size())
            removed += 1;
        else
            boundFight.explosions.at(i - removed) = boundFight.explosions.at(i);
    }
    boundFight.explosions.resize(count - removed);
}

}  // namespace zerk
