// A private virtual display for the tests that need one, and the means to drive a real
// window on it as a player would: start the game, find its windows, press keys, read
// window sizes and screen pixels, ask a window to close, wait for the program to end.
//
// Typical use (an end-to-end test):
//
//   zerk_test::VirtualDisplay display;              // own Xvfb, DISPLAY points at it
//   ASSERT_TRUE(display.ok()) << display.error;
//   std::string folder = zerk_test::copyGameFolder(ZERK_GAME_DIR);   // scratch copy
//   zerk_test::Program game = zerk_test::startProgram(folder + "/zerk", folder);
//   unsigned long question = display.waitForWindow("Start FullScreen?", 10000);
//   display.pressKey(question, "Escape");           // answer No
//   unsigned long window = display.waitForWindow("Zerk!", 10000);
//   zerk_test::WindowGeometry g = display.geometry(window);   // client size and place
//   zerk_test::Screenshot shot = display.screenshot();
//   int white = shot.count(g.x, g.y, g.width, g.height, zerk_test::isWhite);
//   int hud = zerk_test::countInGameRect(shot, g, 0, 0, 1024, 100, zerk_test::isNotBlack);
//   display.requestClose(window);                   // as the close button does
//   int code = zerk_test::waitForExit(game, 10000); // exit code, or -1 on time-out
//
// Screen coordinates here count from the top-left corner of the screen, y downwards (the
// X convention), unlike the game's own coordinates, whose y grows upwards.
// Every wait polls with a time-out; nothing here waits for ever.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace zerk_test {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row after row from the top
    Rgb at(int x, int y) const;  // black outside the picture
    // Pixels of the region (clipped to the picture) for which test holds.
    int count(int x, int y, int w, int h, bool (*test)(Rgb)) const;
    bool writePpm(const std::string& path) const;  // for looking at a failure
};

inline bool isBlack(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }
inline bool isWhite(Rgb c) { return c.r > 247 && c.g > 247 && c.b > 247; }
inline bool isNotBlack(Rgb c) { return !isBlack(c); }

struct WindowGeometry {
    bool found = false;
    int x = 0, y = 0;           // the client area's top-left corner on the screen
    int width = 0, height = 0;  // the client area's size
    bool mapped = false;
};

// From the game's 1024 x 768 units (y upwards) to screen pixels of a window showing them,
// whatever the window's size (the picture is centred in it with its 4:3 shape kept).
struct ScreenPoint {
    int x = 0, y = 0;
};
ScreenPoint toScreen(const WindowGeometry& window, float gameX, float gameY);
// Pixels for which test holds inside a rectangle given in game units (left < right,
// bottom < top).
int countInGameRect(const Screenshot& shot, const WindowGeometry& window, float left, float bottom, float right,
                    float top, bool (*test)(Rgb));

struct WindowInfo {
    unsigned long id = 0;
    std::string name;
};

// Starts Xvfb on a free display number (its own, so tests can run beside each other),
// waits until it accepts connections and points DISPLAY at it; stops it on destruction
// and puts DISPLAY back. Extra server arguments shape the display, for example
// {"-extension", "GLX"} for one on which no GL context can be made.
struct VirtualDisplay {
    explicit VirtualDisplay(int width = 1280, int height = 1024, const std::vector<std::string>& serverArguments = {});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return pid > 0 && connection != nullptr; }

    // Every window on the screen that has a name, top-level or nested (message boxes too).
    std::vector<WindowInfo> windows();
    // The first window whose name is exactly name, polling until it exists and is shown;
    // 0 on time-out.
    unsigned long waitForWindow(const std::string& name, int timeoutMs);
    // Polls until no window of that name is left; false on time-out.
    bool waitForWindowGone(const std::string& name, int timeoutMs);
    WindowGeometry geometry(unsigned long window);
    // Polls until the window's client area has the given size; its last geometry either way.
    WindowGeometry waitForSize(unsigned long window, int width, int height, int timeoutMs);

    // Keys by X key name ("Escape", "Return", "F8", "a", "Left", "shift+Tab"), sent as real
    // key events through the XTEST extension after focusing the window (0: keep the focus).
    bool focus(unsigned long window);
    unsigned long rootWindow() const;  // focusing it takes the focus from every window
    bool pressKey(unsigned long window, const std::string& key);  // down and up
    bool keyDown(unsigned long window, const std::string& key);
    bool keyUp(unsigned long window, const std::string& key);

    // The close request of a window manager's close button (WM_DELETE_WINDOW).
    bool requestClose(unsigned long window);

    // The whole screen as it is shown now.
    Screenshot screenshot();
    // Polls screenshots until test holds for at least minimum pixels of the region; the
    // last screenshot either way.
    Screenshot waitForPixels(int x, int y, int w, int h, bool (*test)(Rgb), int minimum, int timeoutMs);

    pid_t pid = -1;
    int number = -1;
    std::string display;  // ":N"
    std::string error;    // why ok() is false
    _XDisplay* connection = nullptr;

private:
    std::string previousDisplay;
    bool hadPreviousDisplay = false;
};

// A started program; its standard output and error go to files beside it.
struct Program {
    pid_t pid = -1;
    std::string stdoutPath, stderrPath;
    bool exited = false;
    int exitCode = -1;
    std::string configHome;  // the program's XDG_CONFIG_HOME: its preferences are in configHome/zerk
};

// Starts program (with arguments) in folder, with the current environment (and DISPLAY);
// without an SDL_AUDIODRIVER of the test's own it gets the silent "dummy" one.
// XDG_CONFIG_HOME is configHome, or a fresh scratch folder when that is empty, so no
// test reads or writes the user's own preferences.
// The program is killed if the test process dies first.
Program startProgram(const std::string& program, const std::string& folder,
                     const std::vector<std::string>& arguments = {}, const std::string& configHome = "");
// The exit code once the program has ended (a signal gives 128 + its number), or -1 when it
// is still running after timeoutMs.
int waitForExit(Program& program, int timeoutMs);
// Kills a program that is still running and reaps it.
void stopProgram(Program& program);
std::string readFile(const std::string& path);

// A fresh scratch folder under the test temp folder; it and everything the harness writes
// (program logs, game copies) are removed when the test process ends.
std::string makeTempFolder(const std::string& stem);
// A scratch copy of the game folder (binary and data), so a test can change or add data
// files and the program's own writes ("replay", "Zerk prefs") stay out of the build.
std::string copyGameFolder(const std::string& gameFolder);

// Runs a shell command and gives its standard output; status gets the exit status.
std::string runCommand(const std::string& command, int* status = nullptr);

}  // namespace zerk_test
