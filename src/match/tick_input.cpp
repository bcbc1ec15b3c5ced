#include "match/tick_input.h"

#include "weapons/player.h"
#include "shell/game_settings.h"
#include "shell/keys.h"

namespace zerk {

TickInput readTickInput() {
    TickInput in;
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t k = 0; k < 10; ++k)
            if (isKeyDown(player(h).keys[k])) in.controls[h] = uint16_t(in.controls[h] | (1u << k));
    return in;
}

void applyTickInput(const TickInput& input) {
    for (int32_t h = 0; h < tickInputSlots; ++h)
        for (int32_t k = 0; k < 10 && isHumanSlot(h); ++k) setKey(player(h).keys[k], false);
    for (int32_t h = 0; h < tickInputSlots; ++h)
        for (int32_t k = 0; k < 10 && isHumanSlot(h); ++k)
            if (input.controls[h] & (1u << k)) setKey(player(h).keys[k], true);
}

}  // namespace zerk
