// Keys of the menu screens act on their press, not while held: a key counts once, the
// frame it goes down.
#pragma once
#include <cstdint>

#include "shell/keys.h"

namespace zerk {

struct Presses {
    bool was[256] = {};
    bool pressed(uint8_t code) {
        bool down = isKeyDown(code), fresh = down && !was[code];
        was[code] = down;
        return fresh;
    }
    // Keys already held count only once let go and pressed again.
    void arm() {
        for (int32_t c = 0; c < 256; ++c) was[c] = isKeyDown(uint8_t(c));
    }
};

}  // namespace zerk
