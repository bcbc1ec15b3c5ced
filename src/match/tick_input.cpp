/*
 * Moves human players' controls between the key state and a per-tick record of one bit per
 * control.
 */
#include "match/tick_input.h"

#include "weapons/player.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "match/world.h"

namespace zerk {

TickInput readTickInput(World& world) {
    TickInput in;
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t k = 0; k < 10; ++k)
            if (isKeyDown(world.keys, player(world.fight, h).keys[k])) in.controls[h] = uint16_t(in.controls[h] | (1u << k));
    return in;
}

void applyTickInput(World& world, const TickInput& input) {
    // Both loops are needed: with one, a slot not holding a shared key would let go what an
    // earlier slot had just pressed.
    for (int32_t h = 0; h < tickInputSlots; ++h)
        for (int32_t k = 0; k < 10 && isHumanSlot(world.humanSlots, h); ++k) setKey(world.keys, player(world.fight, h).keys[k], false);
    for (int32_t h = 0; h < tickInputSlots; ++h)
        for (int32_t k = 0; k < 10 && isHumanSlot(world.humanSlots, h); ++k)
            if (input.controls[h] & (1u << k)) setKey(world.keys, player(world.fight, h).keys[k], true);
}

}  // namespace zerk
