// What the humans press in one tick: the record a replay stores for every tick.
#pragma once
#include <cstdint>

namespace zerk {

// Bit k is control k of human 0 or 1, in the order of the key roles (aim up, aim down,
// left, right, fire, change, jump, put away, rope, melee). Computer players decide inside
// the tick and are not in it.
struct TickInput {
    uint16_t controls[2] = {0, 0};
    // The menu key. A replay does not keep it: where the recording left the match, the
    // replay ends.
    bool escape = false;
};

inline bool operator==(const TickInput& a, const TickInput& b) {
    return a.controls[0] == b.controls[0] && a.controls[1] == b.controls[1];
}
inline bool operator!=(const TickInput& a, const TickInput& b) { return !(a == b); }

// The humans' controls as the tick is about to read them: the key state of each one's
// bound keys (two humans with the same key bound both see it).
TickInput readTickInput();
// Sets the humans' bound keys as input says. A key both humans have bound is held when
// either one's record holds it (both were read from the same key).
void applyTickInput(const TickInput& input);

}  // namespace zerk
