// The window, its GL context, message boxes and window events: the only code that knows
// the system's windowing library. The game above it sees KeyState, resizeView, the
// platform services of main_loop.h and the calls below.
#pragma once
#include <cstdint>

union SDL_Event;

namespace zerk {

enum class MessageIcon { Question, Exclamation, Stop, Information };

// Starts the windowing library and fills platformServices; false (after telling the user)
// when there is no display to open a window on.
bool startPlatform();
void stopPlatform();
// The services alone (startPlatform installs them), for tests that feed events themselves.
void installPlatformServices();

// The audio device and the mixer behind the audio door (sound/audio_door.h). Without a
// device it says so in one line on standard error, leaves the door closed and answers false.
bool startAudio();
void stopAudio();

void showMessage(const char* text, const char* caption, MessageIcon icon);
// Yes or No; Return answers Yes, Escape answers No. Anything else (no box could be shown)
// counts as Yes.
bool askYesNo(const char* text, const char* caption, MessageIcon icon);

// The game window with a double-buffered GL context that stays current until
// closeGameWindow. On failure the user has been told why.
bool openGameWindow(const char* title, int32_t width, int32_t height, int32_t bits, bool fullscreen);
void closeGameWindow();
// Full screen and back on the same window and context, so textures survive; false when
// the user chose to end the program instead.
bool setFullscreen(bool full);

// Handles one waiting window event. Quit: the close request (or the system) asked the
// program to end; quitCode says with which code.
enum class Pumped { Nothing, Handled, Quit };
Pumped pumpMessage();
// A gamepad's event (plugged, unplugged, button, stick or trigger); false for others.
bool gamepadEvent(const SDL_Event& event);
extern int32_t quitCode;

// Codes go down and up through these, never through setKey: a code pressed and released
// within one round of events (the events pumped before one frame) stays down until the
// next round ends, so the frame between sees it. An auto-repeat is no new press.
void pressCode(uint8_t code);
void releaseCode(uint8_t code);
// pumpMessage calls it when the queue is empty: the round ends.
void endEventRound();
// Focus loss: every code up at once, no release left waiting.
void releaseAllCodes();

// Gamepads: the game-controller layer with its mapping database and hot-plugging, and an
// optional mapping file of more pads (nullptr: none). Without the layer the game runs on
// the keyboard alone.
void startGamepads(const char* mappingFile);
void stopGamepads();
int32_t connectedGamepads();
// Focus loss: the pads' inputs count as let go, as the keys do.
void forgetGamepadInputs();

// The Windows virtual-key code of a key, from the key's layout meaning (keycode) and, for
// keys whose layout gives no Latin character, its position (scancode); -1 for keys the
// game does not see.
int32_t virtualKeyFor(int32_t keycode, int32_t scancode);

}  // namespace zerk
