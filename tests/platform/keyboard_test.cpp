#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/keys.h"
#include "shell/main_loop.h"

namespace zerk {
namespace {

TEST(KeyMap, KeysBecomeWindowsVirtualKeyCodes) {
    struct Case { SDL_Keycode key; SDL_Scancode scancode; int32_t vk; };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},
        {SDLK_z, SDL_SCANCODE_Y, 0x5A},  // the layout decides, as virtual keys do
        {SDLK_0, SDL_SCANCODE_0, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F9, SDL_SCANCODE_F9, 0x78},
        {SDLK_F11, SDL_SCANCODE_F11, 0x7A},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_F13, SDL_SCANCODE_F13, 0x7C},
        {SDLK_F24, SDL_SCANCODE_F24, 0x87},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
        {SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
        {SDLK_END, SDL_SCANCODE_END, 0x23},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
        // A layout that types no Latin letter there: the key's place decides.
        {0x0444, SDL_SCANCODE_A, 0x41},
        {0x00DF, SDL_SCANCODE_MINUS, 0xBD},
        // System keys and keys the game has no code for.
        {SDLK_F10, SDL_SCANCODE_F10, -1},
        {SDLK_LALT, SDL_SCANCODE_LALT, -1},
        {SDLK_RALT, SDL_SCANCODE_RALT, -1},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyFor(c.key, c.scancode), c.vk) << SDL_GetKeyName(c.key) << " (" << c.key << ")";
}

// The library ends each round of polling with a marker of its own, so one poll may say
// "nothing" once before it hands out an event pushed after that round began.
Pumped nextMessage() {
    Pumped p = Pumped::Nothing;
    for (int i = 0; i < 3 && p == Pumped::Nothing; ++i) p = pumpMessage();
    return p;
}

// Window events pushed into the library's queue, as the display would deliver them; no
// display is needed for that.
class KeyEvents : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        while (nextMessage() != Pumped::Nothing) {
        }
        clearAllKeys();
    }
    static void key(bool down, SDL_Keycode k, SDL_Scancode s, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = s;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        EXPECT_EQ(nextMessage(), Pumped::Handled);
    }
    static void windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        SDL_PushEvent(&e);
        EXPECT_EQ(nextMessage(), Pumped::Handled);
    }
    static int heldKeys() {
        int n = 0;
        for (int c = 0; c < 256; ++c) n += isKeyDown(uint8_t(c));
        return n;
    }
};

TEST_F(KeyEvents, PressRepeatAndReleaseTouchOneBit) {
    key(true, SDLK_a, SDL_SCANCODE_A);
    EXPECT_TRUE(isKeyDown(0x41));
    EXPECT_EQ(heldKeys(), 1);
    key(true, SDLK_a, SDL_SCANCODE_A, 0, 1);  // auto-repeat
    EXPECT_TRUE(isKeyDown(0x41));
    key(false, SDLK_a, SDL_SCANCODE_A);
    EXPECT_EQ(heldKeys(), 0);

    key(true, SDLK_F3, SDL_SCANCODE_F3);
    EXPECT_TRUE(isKeyDown(0x72));
}

// Rounds of events as the frame loop pumps them: every event of a round is queued before
// the round is pumped to its end. 'd' a press, 'u' a release, 'r' an auto-repeat.
TEST_F(KeyEvents, APressIsSeenByAtLeastOneFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> rounds;  // events of each round
        std::vector<bool> heldAfter;      // the bit when each round has been pumped
    };
    const Case cases[] = {
        {"tap within a round", {"du", "", ""}, {true, false, false}},
        {"press and release in two rounds", {"d", "u", ""}, {true, false, false}},
        {"tap, then pressed again and held", {"du", "d", ""}, {true, true, true}},
        {"tap, then tapped again", {"du", "du", ""}, {true, true, false}},
        {"two taps in one round", {"dudu", ""}, {true, false}},
        {"held with repeats, then let go", {"d", "rr", "ru", ""}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        clearAllKeys();
        endEventRound();
        endEventRound();
        for (size_t r = 0; r < c.rounds.size(); ++r) {
            for (char e : c.rounds[r]) {
                SDL_Event ev{};
                ev.type = e == 'u' ? SDL_KEYUP : SDL_KEYDOWN;
                ev.key.repeat = e == 'r';
                ev.key.keysym.sym = SDLK_SPACE;
                ev.key.keysym.scancode = SDL_SCANCODE_SPACE;
                SDL_PushEvent(&ev);
            }
            while (pumpMessage() != Pumped::Nothing) {  // one round: up to the first "nothing"
            }
            EXPECT_EQ(isKeyDown(KeySpace), c.heldAfter[r]) << c.name << ", round " << r;
        }
    }
}

TEST_F(KeyEvents, LosingFocusDropsATapStillToBeSeen) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&ev);
    ev.type = SDL_KEYUP;
    SDL_PushEvent(&ev);
    ev = SDL_Event{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&ev);
    while (nextMessage() != Pumped::Nothing) {
    }
    EXPECT_EQ(heldKeys(), 0);
}

TEST_F(KeyEvents, SystemKeysDoNotReachTheGame) {
    key(true, SDLK_F10, SDL_SCANCODE_F10);
    key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    key(true, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
    key(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_RALT);
    EXPECT_EQ(heldKeys(), 0);

    // A key already held when Alt goes down is still released.
    key(true, SDLK_s, SDL_SCANCODE_S);
    key(false, SDLK_s, SDL_SCANCODE_S, KMOD_LALT);
    EXPECT_EQ(heldKeys(), 0);
}

TEST_F(KeyEvents, LosingFocusReleasesEveryKey) {
    key(true, SDLK_LEFT, SDL_SCANCODE_LEFT);
    key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL);
    key(true, SDLK_KP_5, SDL_SCANCODE_KP_5);
    EXPECT_EQ(heldKeys(), 3);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(heldKeys(), 0);
}

TEST_F(KeyEvents, ClosingTheWindowQuitsWithCodeZero) {
    quitCode = 7;
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(nextMessage(), Pumped::Quit);
    EXPECT_EQ(quitCode, 0);
}

// A screen waiting for a key pumps single messages; a quit seen there ends the program at
// once with code 1.
TEST_F(KeyEvents, QuitWhileAScreenWaitsEndsWithCodeOne) {
    EXPECT_EXIT(
        {
            installPlatformServices();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            for (int i = 0; i < 3; ++i) pumpOneMessage();
            std::exit(5);
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zerk
