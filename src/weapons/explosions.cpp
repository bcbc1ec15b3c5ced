/*
 * Keeps the fight's explosion list, where blasts enter at frame 1, age together and are compacted
 * away once past the last frame.
 */
#include "shell/textures.h"
#include "weapons/player.h"

namespace zerk {

void addExplosion(Fight& fight, float x, float y, float size) {
    // At the cap the new blast is dropped silently; running ones stay untouched.
    if (fight.explosions.size() >= maxExplosions) return;
    fight.explosions.resize(fight.explosions.size() + 1);
    fight.explosions.at(fight.explosions.size() - 1) = Explosion{x, y, size, 1};
}

void ageExplosions(Fight& fight) {
    for (int32_t i = 0; i < fight.explosions.size(); ++i) fight.explosions.at(i).frame += 1;
}

void removeFinishedExplosions(Fight& fight) {
    int32_t removed = 0;
    int32_t count = fight.explosions.size();
    for (int32_t i = 0; i < count; ++i) {
        // Frames start at 1, so one equal to the size stays. Survivors slide down in order: if
        // entry 0 is finished, entry 1 moves to 0.
        if (fight.explosions.at(i).frame > explosionFrames.size())
            removed += 1;
        else
            fight.explosions.at(i - removed) = fight.explosions.at(i);
    }
    fight.explosions.resize(count - removed);
}

}  // namespace zerk
