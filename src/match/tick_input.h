// What the humans press in one tick: the record a replay stores for every tick.
#pragma once
#include <cstdint>

#include "match/world.h"

namespace zerk {

// The record of one tick is the World's TickInput: bit k of controls[h] is control k of
// human h. A replay keeps the controls; escape is not kept (where the recording left the
// match, the replay ends).
inline bool operator==(const TickInput& a, const TickInput& b) {
    for (int32_t h = 0; h < tickInputSlots; ++h)
        if (a.controls[h] != b.controls[h]) return false;
    return true;
}
inline bool operator!=(const TickInput& a, const TickInput& b) { return !(a == b); }

// The humans' controls as the tick is about to read them: the key state of each one's
// bound keys (two humans with the same key bound both see it).
TickInput readTickInput(World& world);
// Sets the human slots' bound keys as input says. A key two humans have bound is held when
// either one's record holds it (both were read from the same key).
void applyTickInput(World& world, const TickInput& input);

}  // namespace zerk
