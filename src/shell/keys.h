// The keyboard as the game sees it: one bit per Windows virtual-key code, set while
// the key is held. Codes 1 to 10 are the computer players' own keys.
#pragma once
#include <cstdint>

namespace zerk {

enum VirtualKey : uint8_t {
    KeyBackspace = 0x08, KeyTab = 0x09, KeyReturn = 0x0D, KeyShift = 0x10, KeyControl = 0x11,
    KeyCapsLock = 0x14, KeyEscape = 0x1B, KeySpace = 0x20, KeyPageUp = 0x21, KeyPageDown = 0x22,
    KeyEnd = 0x23, KeyHome = 0x24, KeyLeft = 0x25, KeyUp = 0x26, KeyRight = 0x27, KeyDown = 0x28,
    KeyInsert = 0x2D, KeyDelete = 0x2E, KeyNumPad0 = 0x60, KeyF1 = 0x70, KeyF2 = 0x71, KeyF3 = 0x72,
    KeyF8 = 0x77, KeyF10 = 0x79, KeyNumLock = 0x90,
};

// Gamepads appear as key codes of their own, in blocks no keyboard key produces: first
// the buttons in the library's order, then the stick directions and the triggers.
enum GamepadInput : uint8_t {
    PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStickClick, PadRightStickClick,
    PadLeftShoulder, PadRightShoulder, PadDPadUp, PadDPadDown, PadDPadLeft, PadDPadRight,
    PadLeftStickUp, PadLeftStickDown, PadLeftStickLeft, PadLeftStickRight,
    PadRightStickUp, PadRightStickDown, PadRightStickLeft, PadRightStickRight,
    PadLeftTrigger, PadRightTrigger,
    gamepadInputCount
};
constexpr int32_t gamepadSlots = 2;
constexpr uint8_t gamepadCodeBase[gamepadSlots] = {0x92, 0xC1};
constexpr uint8_t gamepadCode(int32_t pad, GamepadInput input) { return uint8_t(gamepadCodeBase[pad] + input); }
// The pad (0 or 1) a code belongs to, or -1 for any other code; input gets which one.
int32_t gamepadOfCode(uint8_t code, GamepadInput* input = nullptr);

// The keyboard, which is the program's own match's key state (match/world.cpp).
extern uint8_t (&KeyState)[32];

bool isKeyDown(uint8_t code);
void setKey(uint8_t code, bool down);
void clearAllKeys();
// The same on a key state of the caller's (a match's own keys).
bool isKeyDown(const uint8_t keys[32], uint8_t code);
void setKey(uint8_t keys[32], uint8_t code, bool down);

// Draws the display name of a key code at the text pen (see text.h).
void drawKeyName(uint8_t code);
// The name drawKeyName shows, for tests and tools; empty when the code draws its own glyph.
const char* keyDisplayName(uint8_t code);

}  // namespace zerk
