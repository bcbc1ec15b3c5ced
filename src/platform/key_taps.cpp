// Screens read KeyState once a frame, after the frame's events have been pumped. A key
// that goes down and up within one such round (a quick tap, or a key sent by a tool)
// would leave no trace, so its release waits until the next round has been pumped: every
// press is seen by at least one frame.
#include <bitset>

#include "platform/platform.h"
#include "shell/keys.h"

namespace zerk {

static std::bitset<256> pressedThisRound;  // went down since the last round ended
static std::bitset<256> releaseNextRound;  // tapped this round: released when the next ends
static std::bitset<256> releaseThisRound;  // tapped last round: released when this one ends

void pressCode(uint8_t code) {
    setKey(code, true);
    pressedThisRound.set(code);
    releaseNextRound.reset(code);
    releaseThisRound.reset(code);
}

void releaseCode(uint8_t code) {
    if (pressedThisRound.test(code)) {
        releaseNextRound.set(code);
        return;
    }
    setKey(code, false);
    releaseThisRound.reset(code);
}

void endEventRound() {
    for (int code = 0; code < 256; ++code)
        if (releaseThisRound.test(size_t(code))) setKey(uint8_t(code), false);
    releaseThisRound = releaseNextRound;
    releaseNextRound.reset();
    pressedThisRound.reset();
}

void releaseAllCodes() {
    clearAllKeys();
    pressedThisRound.reset();
    releaseNextRound.reset();
    releaseThisRound.reset();
}

}  // namespace zerk
