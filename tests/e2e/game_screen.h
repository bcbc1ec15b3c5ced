// The game's window as an end-to-end test drives it: screenshots read in the game's own
// units, taps of real keys, and where the menus put their cursor.
#pragma once
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "support/xvfb.h"

namespace zerk_test {

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool isBrightText(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }

// The game's window seen through screenshots, in the game's own units: x to the right and
// y upwards from the bottom edge of the 1024 x 768 client area.
struct GameScreen {
    VirtualDisplay& display;
    unsigned long window;
    WindowGeometry g;

    int screenX(int x) const { return g.x + x; }
    int screenY(int y, int h) const { return g.y + 768 - (y + h); }

    Screenshot shot() { return display.screenshot(); }
    int count(const Screenshot& s, int x, int y, int w, int h, bool (*test)(Rgb)) const {
        return s.count(screenX(x), screenY(y, h), w, h, test);
    }
    // Waits until a line of text (15 units high from its pen) shows at least `minimum`
    // white pixels in the given width.
    bool waitText(int x, int y, int w, int minimum, int timeoutMs) {
        Screenshot s = display.waitForPixels(screenX(x), screenY(y, 15), w, 15, isBrightText, minimum, timeoutMs);
        return count(s, x, y, w, 15, isBrightText) >= minimum;
    }
    bool waitNoText(int x, int y, int w, int timeoutMs) {
        for (int waited = 0; waited <= timeoutMs; waited += 30) {
            if (count(shot(), x, y, w, 15, isBrightText) == 0) return true;
            pause(30);
        }
        return false;
    }
    // The menus' cursor ">" at a pen position.
    bool waitCursor(int x, int y, int timeoutMs = 3000) { return waitText(x, y, 12, 8, timeoutMs); }

    // A key held for about 50 ms: long enough for a step of the game to see it, too short
    // for a menu's held-key repeat. One command holds and releases it, so the time it is
    // down does not depend on how fast a tool starts.
    void tap(const char* key) {
        display.focus(window);
        runCommand(std::string("xdotool keydown ") + key + " sleep 0.05 keyup " + key);
    }
    // Taps until the screen shows what the tap should do; a tap that no step saw (a slow
    // frame) is tried again. Only for keys whose effect the check tells apart from none.
    template <typename Check>
    bool tapUntil(const char* key, Check done) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            tap(key);
            if (done()) return true;
        }
        return false;
    }
    bool tapToCursor(const char* key, int x, int y) {
        return tapUntil(key, [&] { return waitCursor(x, y, 1000); });
    }
    void hold(std::initializer_list<const char*> keys, int ms) {
        for (const char* k : keys) display.keyDown(window, k);
        pause(ms);
        for (const char* k : keys) display.keyUp(window, k);
        pause(40);
    }
};

// The setup menu's cursor positions: lines 0 to 14 in the player columns, the rest in the
// right column.
inline void setupCursorPosition(int line, int& x, int& y) {
    if (line <= 14) {
        x = 75;
        y = 610 - 20 * line;
    } else {
        x = 375;
        y = (28 - line) * 20;
    }
}

// The score board's "New Game", below the game type, limit, team attack and option rows.
constexpr int scoreBoardNewGameRow = 14;

inline void scoreBoardCursorPosition(int row, int& x, int& y) {
    if (row < 8) {
        x = 392;
        y = 600 - 30 * row;
    } else {
        x = 375;
        y = (16 - row) * 30;
    }
}

inline int differingPixels(const Screenshot& a, const Screenshot& b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            Rgb p = a.at(i, j), q = b.at(i, j);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
        }
    return n;
}

}  // namespace zerk_test
