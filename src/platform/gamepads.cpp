// Gamepads through the library's game-controller layer, so every pad in its mapping
// database has the same buttons in the same places. Up to two are used, numbered in the
// order they were connected (a pad plugged in takes the lowest free number, and a third
// waits for one to become free); each input
// becomes a key code of that number's block, and from there on the game cannot tell a
// pad from a keyboard.
#include <SDL.h>

#include "platform/platform.h"
#include "shell/keys.h"

namespace zerk {

namespace {

struct Gamepad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    bool held[gamepadInputCount] = {};
};

Gamepad pads[gamepadSlots];
bool started = false;

// A stick counts as pushed past 16000 of 32767 and as let go below 12000, so one resting
// near the edge does not flicker.
constexpr Sint16 pushedAt = 16000;
constexpr Sint16 releasedBelow = 12000;

int32_t slotOf(SDL_JoystickID instance) {
    for (int32_t i = 0; i < gamepadSlots; ++i)
        if (pads[i].controller && pads[i].instance == instance) return i;
    return -1;
}

void setInput(int32_t slot, GamepadInput input, bool down) {
    Gamepad& pad = pads[slot];
    if (pad.held[input] == down) return;
    pad.held[input] = down;
    if (down)
        pressCode(gamepadCode(slot, input));
    else
        releaseCode(gamepadCode(slot, input));
}

// The direction pair of one stick axis, or a trigger (negative: none).
void axisMoved(int32_t slot, GamepadInput negative, GamepadInput positive, Sint16 value) {
    auto judge = [&](GamepadInput input, int32_t amount) {
        bool was = pads[slot].held[input];
        setInput(slot, input, was ? amount >= releasedBelow : amount > pushedAt);
    };
    if (negative != gamepadInputCount) judge(negative, -int32_t(value));
    judge(positive, value);
}

void connect(int32_t deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(instance) >= 0) return;  // already ours
    for (int32_t i = 0; i < gamepadSlots; ++i) {
        if (pads[i].controller) continue;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        pads[i] = Gamepad{};
        pads[i].controller = c;
        pads[i].instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        SDL_GameControllerSetPlayerIndex(c, i);  // the pad's own lights, where it has them
        return;
    }
}

void disconnect(SDL_JoystickID instance) {
    int32_t slot = slotOf(instance);
    if (slot < 0) return;
    // Unplugged: nothing it held may stay held, not even for the frame a tap would get.
    for (int32_t input = 0; input < gamepadInputCount; ++input)
        if (pads[slot].held[input]) setKey(gamepadCode(slot, GamepadInput(input)), false);
    SDL_GameControllerClose(pads[slot].controller);
    pads[slot] = Gamepad{};
    // A pad that came while both numbers were taken gets the free one now.
    for (int32_t i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && slotOf(SDL_JoystickGetDeviceInstanceID(i)) < 0 &&
            SDL_JoystickGetDeviceInstanceID(i) != instance) {
            connect(i);
            return;
        }
}

}  // namespace

void startGamepads(const char* mappingFile) {
    if (started) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // play on with the keyboard
    started = true;
    // More pads than the library knows: an optional mapping file beside the data (the
    // SDL_GAMECONTROLLERCONFIG variable is read by the library itself).
    if (mappingFile) SDL_GameControllerAddMappingsFromFile(mappingFile);
    // The pads already plugged in announce themselves as added, in their order.
}

void stopGamepads() {
    if (!started) return;
    for (int32_t i = 0; i < gamepadSlots; ++i)
        if (pads[i].controller) disconnect(pads[i].instance);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

int32_t connectedGamepads() {
    int32_t n = 0;
    for (const Gamepad& p : pads) n += p.controller != nullptr;
    return n;
}

void forgetGamepadInputs() {
    for (Gamepad& p : pads)
        for (bool& h : p.held) h = false;
}

bool gamepadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: connect(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: disconnect(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int32_t slot = slotOf(e.cbutton.which);
        if (slot >= 0 && e.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            setInput(slot, GamepadInput(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        int32_t slot = slotOf(e.caxis.which);
        if (slot < 0) return true;
        Sint16 v = e.caxis.value;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: axisMoved(slot, PadLeftStickLeft, PadLeftStickRight, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: axisMoved(slot, PadLeftStickUp, PadLeftStickDown, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: axisMoved(slot, PadRightStickLeft, PadRightStickRight, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: axisMoved(slot, PadRightStickUp, PadRightStickDown, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axisMoved(slot, gamepadInputCount, PadLeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axisMoved(slot, gamepadInputCount, PadRightTrigger, v); break;
        default: break;
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace zerk
