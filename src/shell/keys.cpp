/*
 * Keeps held keys as one bit per code in 32-byte arrays and turns a code into the name a player
 * sees. The short forms of the key functions work on the program's own KeyState, the others on an
 * array the caller passes. For names, keyDisplayName asks gamepadOfCode first and then its own
 * tables; drawKeyName falls back to the glyph when the answer is empty.
 */
#include "shell/keys.h"

#include <cstring>
#include <string>

#include "shell/text.h"

namespace zerk {


bool isKeyDown(uint8_t code) { return isKeyDown(KeyState, code); }
// The high five bits of the code pick the byte and the low three the bit: 0x25 is bit 5 of byte 4.
// A uint8_t code reaches byte 31 at most, so no range check is needed.
bool isKeyDown(const uint8_t keys[32], uint8_t code) { return (keys[code >> 3] >> (code & 7)) & 1; }

void setKey(uint8_t keys[32], uint8_t code, bool down) {
    if (down)
        keys[code >> 3] |= uint8_t(1u << (code & 7));
    else
        keys[code >> 3] &= uint8_t(~(1u << (code & 7)));
}

void setKey(uint8_t code, bool down) {
    if (down)
        KeyState[code >> 3] |= uint8_t(1u << (code & 7));
    else
        KeyState[code >> 3] &= uint8_t(~(1u << (code & 7)));
}

// KeyState is a reference to an array, so sizeof gives its 32 bytes, not a pointer's size.
void clearAllKeys() { std::memset(KeyState, 0, sizeof KeyState); }

// With 25 inputs the blocks are 0x92 to 0xAA and 0xC1 to 0xD9. input is written only on a match,
// so a caller must test the result before using it.
int32_t gamepadOfCode(uint8_t code, GamepadInput* input) {
    for (int32_t pad = 0; pad < gamepadSlots; ++pad)
        if (code >= gamepadCodeBase[pad] && code < gamepadCodeBase[pad] + gamepadInputCount) {
            if (input) *input = GamepadInput(code - gamepadCodeBase[pad]);
            return pad;
        }
    return -1;
}

// "Pad1 A", "Pad2 Left Stick Up": made once, kept for the program's life.
static const char* gamepadName(int32_t pad, GamepadInput input) {
    // Must stay in the order of GamepadInput, which indexes it: code 0xC3 is pad 1, input 2, and
    // gives "Pad2 X".
    static const char* const inputs[gamepadInputCount] = {
        "A", "B", "X", "Y", "Back", "Guide", "Start", "Left Stick Click", "Right Stick Click",
        "Left Shoulder", "Right Shoulder", "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right",
        "Left Stick Up", "Left Stick Down", "Left Stick Left", "Left Stick Right",
        "Right Stick Up", "Right Stick Down", "Right Stick Left", "Right Stick Right",
        "Left Trigger", "Right Trigger"};
    static std::string names[gamepadSlots][gamepadInputCount];
    std::string& name = names[pad][input];
    if (name.empty()) name = "Pad" + std::to_string(pad + 1) + " " + inputs[input];
    // The pointer stays valid because a filled name is not assigned again.
    return name.c_str();
}

const char* keyDisplayName(uint8_t code) {
    GamepadInput input;
    int32_t pad = gamepadOfCode(code, &input);
    if (pad >= 0) return gamepadName(pad, input);
    static const char* const numPad[] = {"Num Pad 0", "Num Pad 1", "Num Pad 2", "Num Pad 3", "Num Pad 4",
                                         "Num Pad 5", "Num Pad 6", "Num Pad 7", "Num Pad 8", "Num Pad 9",
                                         "Num Pad *", "Num Pad +", "",          "Num Pad -", "Num Pad .",
                                         "Num Pad /"};
    static const char* const functionKeys[] = {"F1", "F2", "F3",  "F4",  "F5",  "F6",  "F7",
                                               "F8", "F9", "F10", "F11", "F12", "F13", "F14"};
    if (code >= 0x60 && code <= 0x6F) return numPad[code - 0x60];  // 0x6C, the separator, has no name
    if (code >= 0x70 && code <= 0x7D) return functionKeys[code - 0x70];
    switch (code) {
    case 0x09: return "Tab";
    case 0x0D: return "Return";
    case 0x10: return "Shift";
    case 0x11: return "Control";
    case 0x14: return "Caps";
    case 0x1B: return "Esc";
    case 0x20: return "Space Bar";
    case 0x22: return "Next";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left Arrow";
    case 0x26: return "Up Arrow";
    case 0x27: return "Right Arrow";
    case 0x28: return "Down Arrow";
    case 0x2D: return "Insert";
    case 0x2E: return "Delete";
    case 0x90: return "Num Lock";
    default: return "";
    }
}

// A code without a name is shown as the glyph of the same byte, so letters and digits
// appear as themselves and codes outside the font's characters show nothing.
void drawKeyName(uint8_t code) {
    const char* name = keyDisplayName(code);
    if (*name)
        drawText(name);
    else
        drawGlyph(code);
}

}  // namespace zerk
