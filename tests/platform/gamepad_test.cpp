// Gamepads without hardware: the library's virtual joysticks, announced as game
// controllers, plugged in and out and driven through the real event path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "match/worm_fixture.h"
#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "view/view.h"
#include "match/world.h"

namespace zerk {
namespace {

// One round: events pumped up to the first "nothing", as before a frame.
void round() {
    while (pumpMessage() == Pumped::Handled) {
    }
}

// The virtual pads' changes are read as events are pumped, so a few rounds suffice.
template <typename Condition>
bool roundsUntil(Condition condition) {
    for (int i = 0; i < 10; ++i) {
        round();
        if (condition()) return true;
    }
    return false;
}

uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }

int heldCodes() {
    int n = 0;
    for (int c = 0; c < 256; ++c) n += isKeyDown(uint8_t(c));
    return n;
}

struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;

    static VirtualPad plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        d.button_mask = (1u << d.nbuttons) - 1;
        d.axis_mask = (1u << d.naxes) - 1;
        d.name = "Test pad";
        VirtualPad p;
        p.deviceIndex = SDL_JoystickAttachVirtualEx(&d);
        p.joystick = SDL_JoystickOpen(p.deviceIndex);
        p.instance = SDL_JoystickInstanceID(p.joystick);
        // Triggers rest at the low end of the joystick axis (the library turns the full
        // range into 0 to 32767).
        p.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        return p;
    }
    void unplug() {
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
        joystick = nullptr;
    }
    void button(SDL_GameControllerButton b, bool down) const { SDL_JoystickSetVirtualButton(joystick, b, down); }
    void axis(SDL_GameControllerAxis a, Sint16 v) const { SDL_JoystickSetVirtualAxis(joystick, a, v); }
};

class Gamepads : public WormWorld {
protected:
    void SetUp() override {
        WormWorld::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
        startGamepads(nullptr);
        installPlatformServices();
        round();
        clearAllKeys();
    }
    void TearDown() override {
        stopGamepads();
        platformServices = PlatformServices{};
        SDL_Quit();
        WormWorld::TearDown();
    }
    static void plugged(int expected) {
        EXPECT_TRUE(roundsUntil([&] { return connectedGamepads() == expected; })) << SDL_GetError();
    }
};

TEST_F(Gamepads, EveryInputIsACodeOfThePadsBlock) {
    VirtualPad pad = VirtualPad::plug();
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    plugged(1);

    struct Case {
        const char* name;
        int button;  // -1: an axis
        SDL_GameControllerAxis axis;
        Sint16 value;
        int expected;  // the input held, or -1 for none
    };
    const Case cases[] = {
        {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, PadA},
        {"Start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0, PadStart},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0, PadRightShoulder},
        {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0, PadDPadLeft},
        {"left stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -20000, PadLeftStickLeft},
        {"left stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, PadLeftStickRight},
        {"left stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, PadLeftStickUp},
        {"right stick down", -1, SDL_CONTROLLER_AXIS_RIGHTY, 20000, PadRightStickDown},
        {"right stick left", -1, SDL_CONTROLLER_AXIS_RIGHTX, -20000, PadRightStickLeft},
        {"left stick resting", -1, SDL_CONTROLLER_AXIS_LEFTX, 10000, -1},  // the dead zone
        {"right trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, PadRightTrigger},
        {"left trigger, lightly", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -20000, -1},  // 6384 of 32767
    };
    for (const Case& c : cases) {
        if (c.button >= 0)
            pad.button(SDL_GameControllerButton(c.button), true);
        else
            pad.axis(c.axis, c.value);
        if (c.expected >= 0) {
            uint8_t code = gamepadCode(0, GamepadInput(c.expected));
            EXPECT_TRUE(roundsUntil([&] { return isKeyDown(code); })) << c.name;
            EXPECT_EQ(heldCodes(), 1) << c.name;
        } else {
            for (int i = 0; i < 5; ++i) round();
            EXPECT_EQ(heldCodes(), 0) << c.name;
        }
        if (c.button >= 0)
            pad.button(SDL_GameControllerButton(c.button), false);
        else
            pad.axis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
        EXPECT_TRUE(roundsUntil([] { return heldCodes() == 0; })) << c.name;
    }

    // A stick pushed stays pushed a little below where it began to count.
    uint8_t right = gamepadCode(0, PadLeftStickRight);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_TRUE(roundsUntil([&] { return isKeyDown(right); }));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 13000);
    for (int i = 0; i < 5; ++i) round();
    EXPECT_TRUE(isKeyDown(right));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 11000);
    EXPECT_TRUE(roundsUntil([&] { return !isKeyDown(right); }));
    pad.unplug();
}

// Pads are numbered in the order they came; one unplugged lets go of everything at once
// and leaves its number to the next pad plugged in.
TEST_F(Gamepads, PadsAreNumberedByArrivalAndUnpluggingReleases) {
    VirtualPad first = VirtualPad::plug();
    plugged(1);
    VirtualPad second = VirtualPad::plug();
    plugged(2);

    second.button(SDL_CONTROLLER_BUTTON_B, true);
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    first.button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(roundsUntil([] {
        return isKeyDown(gamepadCode(1, PadB)) && isKeyDown(gamepadCode(1, PadLeftStickDown)) &&
               isKeyDown(gamepadCode(0, PadB));
    }));

    second.unplug();
    plugged(1);
    EXPECT_FALSE(isKeyDown(gamepadCode(1, PadB)));  // in the very round of the unplugging
    EXPECT_FALSE(isKeyDown(gamepadCode(1, PadLeftStickDown)));
    EXPECT_TRUE(isKeyDown(gamepadCode(0, PadB)));

    VirtualPad third = VirtualPad::plug();
    plugged(2);
    third.button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(roundsUntil([] { return isKeyDown(gamepadCode(1, PadX)); }));
    first.unplug();
    plugged(1);
    EXPECT_FALSE(isKeyDown(gamepadCode(0, PadB)));
    EXPECT_TRUE(isKeyDown(gamepadCode(1, PadX)));  // the other pad keeps its number

    // A third pad waits until a number is free.
    VirtualPad fourth = VirtualPad::plug();
    VirtualPad fifth = VirtualPad::plug();
    plugged(2);
    fifth.button(SDL_CONTROLLER_BUTTON_Y, true);
    for (int i = 0; i < 5; ++i) round();
    EXPECT_FALSE(isKeyDown(gamepadCode(0, PadY)) || isKeyDown(gamepadCode(1, PadY)));
    fourth.unplug();
    fifth.button(SDL_CONTROLLER_BUTTON_Y, false);
    for (int i = 0; i < 5; ++i) round();
    fifth.button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(roundsUntil([] { return isKeyDown(gamepadCode(0, PadY)); }));
    EXPECT_EQ(connectedGamepads(), 2);

    third.unplug();
    fifth.unplug();
    plugged(0);
    EXPECT_EQ(heldCodes(), 0);
}

// A player binds pad inputs in the setup menu as keys are bound, then walks and swings.
TEST_F(Gamepads, BindInTheMenuThenMoveAndFire) {
    VirtualPad pad = VirtualPad::plug();
    plugged(1);
    GameState = 4;
    setupColumn = 0;

    struct Binding {
        int32_t line;
        int button;  // -1: the right trigger
        GamepadInput input;
    };
    const Binding bindings[] = {
        {MoveRightKey, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadDPadRight},
        {FireKey, -1, PadRightTrigger},
    };
    for (const Binding& b : bindings) {
        setupCursor = b.line;
        waitingForKey = true;  // Return was pressed on the line
        if (b.button >= 0)
            pad.button(SDL_GameControllerButton(b.button), true);
        else
            pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        round();
        setupMenuStep();
        if (b.button >= 0)
            pad.button(SDL_GameControllerButton(b.button), false);
        else
            pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        EXPECT_FALSE(waitingForKey) << b.line;
        EXPECT_EQ(player(0).keys[b.line], gamepadCode(0, b.input)) << b.line;
        EXPECT_EQ(keyDisplayName(player(0).keys[b.line]), std::string("Pad1 ") + (b.button >= 0 ? "D-Pad Right" : "Right Trigger"));
        EXPECT_TRUE(roundsUntil([] { return heldCodes() == 0; }));
    }

    GameState = 6;
    fill(300, 0, 700, 99, Dirt);
    Worm& w = placeWorm(0, 500.0f, 100.0f);
    w.facing = -1;
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    ASSERT_TRUE(roundsUntil([] { return heldCodes() == 1; }));
    playerFrame(programWorld, boundFight.players.at(0));
    EXPECT_GT(w.velX, 0.0f);
    EXPECT_EQ(w.facing, 1);

    w.weaponSlot = 0;  // melee: one swing per press
    w.fireReleased = true;
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ASSERT_TRUE(roundsUntil([] { return heldCodes() == 2; }));
    playerFrame(programWorld, boundFight.players.at(0));
    EXPECT_EQ(w.swing, 1);
    pad.unplug();
}

// Start held for a second on a player's column hands that player the whole layout; what
// the other player had on that pad swaps over.
TEST_F(Gamepads, HoldingStartGivesTheWholeLayout) {
    VirtualPad pad = VirtualPad::plug();
    plugged(1);
    const uint8_t keyboard[10] = {'W', 'S', 'A', 'D', 'F', 'R', 'E', 'Z', 'Q', 'X'};
    for (int32_t i = 0; i < 10; ++i) player(1).keys[i] = keyboard[i];
    giveGamepadLayout(0, 0);
    EXPECT_EQ(player(0).keys[FireKey], gamepadCode(0, PadRightTrigger));
    EXPECT_EQ(player(0).keys[AimUpKey], gamepadCode(0, PadLeftStickUp));

    GameState = 4;
    setupCursor = 3;
    setupColumn = 1;
    waitingForKey = false;
    platformServices.clockMs = fakeClock;
    fakeNow = 4000;
    setupMenuStep();  // the menu has seen Start up
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    for (uint32_t ms : {5000u, 5500u, 5999u}) {
        fakeNow = ms;
        round();
        setupMenuStep();
    }
    EXPECT_EQ(player(1).keys[FireKey], 'F') << "too early";
    fakeNow = 6000;
    round();
    setupMenuStep();
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(player(1).keys[i], gamepadCode(0, defaultGamepadLayout[i])) << i;
        EXPECT_EQ(player(0).keys[i], keyboard[i]) << i;
    }
    pad.unplug();
}

TEST(GamepadCodes, NamedByPadAndInputAndApartFromTheKeyboard) {
    struct Case {
        uint8_t code;
        const char* name;
    };
    const Case cases[] = {
        {gamepadCode(0, PadA), "Pad1 A"},
        {gamepadCode(0, PadStart), "Pad1 Start"},
        {gamepadCode(0, PadDPadUp), "Pad1 D-Pad Up"},
        {gamepadCode(1, PadLeftStickUp), "Pad2 Left Stick Up"},
        {gamepadCode(1, PadRightTrigger), "Pad2 Right Trigger"},
        {uint8_t(gamepadCode(0, PadRightTrigger) + 1), ""},  // past the block: the glyph
        {0x90, "Num Lock"},
        {0x22, "Next"},
    };
    for (const Case& c : cases) EXPECT_STREQ(keyDisplayName(c.code), c.name) << int(c.code);

    for (int pad = 0; pad < gamepadSlots; ++pad)
        for (int i = 0; i < gamepadInputCount; ++i) {
            uint8_t code = gamepadCode(pad, GamepadInput(i));
            EXPECT_TRUE(code >= 11 && code <= 254 && code != KeyReturn) << int(code);  // bindable
        }
    // No key lands in a pad's block: neither a key named by its place nor one typing a
    // character.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        int32_t vk = virtualKeyFor(SDL_SCANCODE_TO_KEYCODE(s), s);
        EXPECT_TRUE(vk < 0 || gamepadOfCode(uint8_t(vk)) < 0) << "scancode " << s;
    }
    for (int k = 1; k < 0x3000; ++k) {
        int32_t vk = virtualKeyFor(k, SDL_SCANCODE_UNKNOWN);
        EXPECT_TRUE(vk < 0 || gamepadOfCode(uint8_t(vk)) < 0) << "keycode " << k;
    }
}

}  // namespace
}  // namespace zerk
