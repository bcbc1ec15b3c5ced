// The whole gamepad layout at once: holding a pad's Start for a second in the setup menu
// gives that pad to the human whose column the cursor is in. What the other human had on
// that pad's inputs swaps over, so handing a pad from one player to the other, or
// swapping pads, never leaves one input bound twice.
#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"

namespace zerk {

const GamepadInput defaultGamepadLayout[10] = {
    PadLeftStickUp,    // Aim Up
    PadLeftStickDown,  // Aim Down
    PadLeftStickLeft,  // Move Left
    PadLeftStickRight, // Move Right
    PadRightTrigger,   // Fire
    PadY,              // Change
    PadA,              // Jump
    PadB,              // Put Away
    PadLeftTrigger,    // Shoot Rope
    PadX,              // Quick change to melee
};

void giveGamepadLayout(int32_t human, int32_t pad) {
    Player& me = player(human);
    Player& other = player(1 - human);
    uint8_t before[10];
    for (int32_t i = 0; i < 10; ++i) before[i] = me.keys[i];
    for (int32_t i = 0; i < 10; ++i) {
        uint8_t code = gamepadCode(pad, defaultGamepadLayout[i]);
        for (int32_t j = 0; j < 10; ++j)
            if (other.keys[j] == code) other.keys[j] = before[j];
        me.keys[i] = code;
    }
}

static constexpr uint32_t holdMs = 1000;
static uint32_t startHeldSince[gamepadSlots];
static bool startHeld[gamepadSlots], startUsed[gamepadSlots];

void watchGamepadStart(int32_t human) {
    uint32_t now = processClockMs();
    for (int32_t pad = 0; pad < gamepadSlots; ++pad) {
        bool down = isKeyDown(gamepadCode(pad, PadStart));
        if (!down) {
            startHeld[pad] = startUsed[pad] = false;
            continue;
        }
        if (!startHeld[pad]) {
            startHeld[pad] = true;
            startHeldSince[pad] = now;
        }
        if (human >= 0 && !startUsed[pad] && now - startHeldSince[pad] >= holdMs) {
            giveGamepadLayout(human, pad);
            startUsed[pad] = true;  // once per hold
        }
    }
}

}  // namespace zerk
