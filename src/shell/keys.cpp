#include "shell/keys.h"

#include <cstring>

namespace zerk {

uint8_t KeyState[32] = {};

bool isKeyDown(uint8_t code) { return (KeyState[code >> 3] >> (code & 7)) & 1; }

void setKey(uint8_t code, bool down) {
    if (down)
        KeyState[code >> 3] |= uint8_t(1u << (code & 7));
    else
        KeyState[code >> 3] &= uint8_t(~(1u << (code & 7)));
}

void clearAllKeys() { std::memset(KeyState, 0, sizeof KeyState); }

}  // namespace zerk
