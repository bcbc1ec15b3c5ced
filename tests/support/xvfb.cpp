/*
 * Gives a test a private X server, runs programs on it, and lets the test look at their windows
 * and pixels and send them keys. Constructing a VirtualDisplay starts Xvfb and points DISPLAY at
 * it, so it must come before startProgram and the key methods, whose child processes find the
 * server through that variable. The waiting functions poll until a deadline and report a timeout
 * through their result. Programs write their output to files below one scratch folder per test
 * process, and waitForExit or stopProgram reaps them.
 */
#include "support/xvfb.h"

#include <gtest/gtest.h>  // before Xlib, whose macros (None, Status) would break it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace zerk_test {

namespace {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The steady clock never jumps, so a change of the system time cannot stretch or cut a deadline.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Windows come and go while we look at them; a vanished window is not an error here.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Gives an empty string when the window has neither kind of name, which collectWindows takes as a
// reason not to list it.
std::string windowName(Display* d, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(d, w, &name) && name) {
        result = name;
        XFree(name);
        return result;
    }
    // Some toolkits set only the UTF-8 name.
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 1024 allows up to 4096 bytes of name.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success &&
        data) {
        result.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    return result;
}

// Lists a window before its children. A window without a name is left out, but its children are
// still visited, since a named window may sit inside an unnamed frame.
void collectWindows(Display* d, Window w, std::vector<WindowInfo>& out) {
    std::string name = windowName(d, w);
    if (!name.empty()) out.push_back({w, name});
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) collectWindows(d, children[i], out);
    if (children) XFree(children);
}

// Gives the position of the lowest set bit: 0xff0000 gives 16. The test for zero ends the loop on
// an empty mask, which has no set bit to find.
int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

Rgb Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{};
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

// The rectangle is clipped to the picture, so it may lie partly or wholly outside: x = -5 with w =
// 10 looks at columns 0 to 4.
int Screenshot::count(int x, int y, int w, int h, bool (*test)(Rgb)) const {
    int n = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, width); ++col)
            if (test(pixels[size_t(row) * size_t(width) + size_t(col)])) ++n;
    return n;
}

bool Screenshot::writePpm(const std::string& path) const {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels) f.put(char(p.r)).put(char(p.g)).put(char(p.b));
    return bool(f);
}

// Turns a point of the 1024 x 768 game picture, whose y grows upwards, into root window pixels,
// whose y grows downwards.
ScreenPoint toScreen(const WindowGeometry& window, float gameX, float gameY) {
    // The picture keeps its shape: centred, with black bars on the window's longer side.
    int x = window.x, y = window.y, w = window.width, h = window.height;
    // Window too wide: 1920 x 1080 gives 5760 > 4320, so the picture is 1440 wide and starts 240
    // pixels in. The 64-bit products cannot overflow.
    if (int64_t(w) * 3 > int64_t(h) * 4) {
        int fitted = int(int64_t(h) * 4 / 3);
        x += (w - fitted) / 2;
        w = fitted;
    } else {
        // Window too tall: at 1000 x 1001 the picture is 750 high and 251 rows are left over. The
        // bottom bar gets 125 of them and the top bar, which moves y, gets 126.
        int fitted = int(int64_t(w) * 3 / 4);
        y += h - fitted - (h - fitted) / 2;  // the bottom bar is the one measured from below
        h = fitted;
    }
    float sx = float(w) / 1024.0f, sy = float(h) / 768.0f;
    return {x + int(gameX * sx), y + int((768.0f - gameY) * sy)};
}

// As y is flipped, the game's top edge gives the smaller screen y, so left and top make the corner
// the rectangle starts from. The pixels at right and bottom themselves are not counted.
int countInGameRect(const Screenshot& shot, const WindowGeometry& window, float left, float bottom, float right,
                    float top, bool (*test)(Rgb)) {
    ScreenPoint a = toScreen(window, left, top), b = toScreen(window, right, bottom);
    return shot.count(a.x, a.y, b.x - a.x, b.y - a.y, test);
}

// On failure connection stays null, error says why, and DISPLAY is left as it was.
VirtualDisplay::VirtualDisplay(int width, int height, const std::vector<std::string>& serverArguments) {
    if (const char* d = std::getenv("DISPLAY")) {
        previousDisplay = d;
        hadPreviousDisplay = true;
    }
    // Xlib's default handler ends the process on an error, and this setting holds for the whole
    // process, not just for this connection.
    XSetErrorHandler(ignoreXErrors);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Test processes running side by side start at different even numbers: process 12345 gives
    // 345, so it tries 790 to 829. The ranges can overlap, hence the checks for a taken number
    // below.
    int first = 100 + int(getpid() % 400) * 2;
    for (int n = first; n < first + 40 && !connection; ++n) {
        if (fileExists("/tmp/.X" + std::to_string(n) + "-lock") ||
            fileExists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        std::string name = ":" + std::to_string(n);
        pid_t child = fork();
        if (child == 0) {
            // Ends the server when the test dies without reaching the destructor.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            std::vector<std::string> args = {"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp"};
            args.insert(args.end(), serverArguments.begin(), serverArguments.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            // Leaves without running the exit handlers copied from the test process. The code 127
            // is what the parent reads as a failed start.
            _exit(127);
        }
        if (child < 0) break;
        int64_t deadline = nowMs() + 15000;
        while (nowMs() < deadline) {
            int status;
            if (waitpid(child, &status, WNOHANG) == child) {  // display taken meanwhile, or no Xvfb
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
                    error = "Xvfb could not be started (is it installed?)";
                    return;
                }
                // The server has already been reaped here, so its id must not reach the kill
                // below. The outer loop goes on to the next number.
                child = -1;
                break;
            }
            // An accepted connection is the sign that the server is ready; until then this fails
            // and is tried again.
            if ((connection = XOpenDisplay(name.c_str()))) break;
            pause(20);
        }
        if (connection) {
            pid = child;
            number = n;
            display = name;
        } else if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    if (!connection) {
        if (error.empty()) error = "no free display number accepted connections";
        return;
    }
    setenv("DISPLAY", display.c_str(), 1);
}

// SIGTERM lets the server remove its lock and socket files; after three seconds it is killed
// instead. DISPLAY is then put back, or unset if there was none before.
VirtualDisplay::~VirtualDisplay() {
    if (connection) XCloseDisplay(connection);
    if (pid > 0) {
        kill(pid, SIGTERM);
        int64_t deadline = nowMs() + 3000;
        while (waitpid(pid, nullptr, WNOHANG) != pid) {
            if (nowMs() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            pause(10);
        }
    }
    if (hadPreviousDisplay)
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

std::vector<WindowInfo> VirtualDisplay::windows() {
    std::vector<WindowInfo> out;
    if (!connection) return out;
    XGrabServer(connection);  // a still tree while we walk it
    collectWindows(connection, DefaultRootWindow(connection), out);
    XUngrabServer(connection);
    // The release of the server is only queued until this call sends it, and other clients stand
    // still until it arrives.
    XSync(connection, False);
    return out;
}

// Looks at least once, even with a timeout of 0. A window counts only when it is mapped, and 0
// means none appeared in time.
unsigned long VirtualDisplay::waitForWindow(const std::string& name, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    do {
        for (const WindowInfo& w : windows())
            if (w.name == name && geometry(w.id).mapped) return w.id;
        pause(20);
    } while (nowMs() < deadline);
    return 0;
}

// A window that still exists but is no longer mapped counts as gone.
bool VirtualDisplay::waitForWindowGone(const std::string& name, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    do {
        bool present = false;
        for (const WindowInfo& w : windows())
            if (w.name == name && geometry(w.id).mapped) present = true;
        if (!present) return true;
        pause(20);
    } while (nowMs() < deadline);
    return false;
}

WindowGeometry VirtualDisplay::geometry(unsigned long window) {
    WindowGeometry g;
    XWindowAttributes a;
    if (!connection || !XGetWindowAttributes(connection, window, &a)) return g;
    Window child;
    int x = 0, y = 0;
    // The position in the attributes is relative to the parent window, which need not be the root,
    // so the origin is translated to root coordinates.
    XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y, &child);
    g.found = true;
    g.x = x;
    g.y = y;
    g.width = a.width;
    g.height = a.height;
    g.mapped = a.map_state == IsViewable;
    return g;
}

// Gives the last geometry seen even on a timeout, so the caller has to compare the size itself.
WindowGeometry VirtualDisplay::waitForSize(unsigned long window, int width, int height, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    WindowGeometry g;
    do {
        g = geometry(window);
        if (g.width == width && g.height == height) return g;
        pause(20);
    } while (nowMs() < deadline);
    return g;
}

unsigned long VirtualDisplay::rootWindow() const { return connection ? DefaultRootWindow(connection) : 0; }

// Window 0 leaves the focus where it is and still succeeds. The sync makes the server handle the
// change before xdotool, a separate client, sends its key.
bool VirtualDisplay::focus(unsigned long window) {
    if (!connection) return false;
    if (window) {
        XRaiseWindow(connection, window);
        XSetInputFocus(connection, window, RevertToParent, CurrentTime);
        XSync(connection, False);
    }
    return true;
}

bool VirtualDisplay::pressKey(unsigned long window, const std::string& key) {
    int status = -1;
    if (!focus(window)) return false;
    runCommand("xdotool key " + key + " 2>&1", &status);
    return status == 0;
}

// The key stays down in the server after this returns, so each call needs a matching keyUp.
bool VirtualDisplay::keyDown(unsigned long window, const std::string& key) {
    int status = -1;
    if (!focus(window)) return false;
    runCommand("xdotool keydown " + key + " 2>&1", &status);
    return status == 0;
}

bool VirtualDisplay::keyUp(unsigned long window, const std::string& key) {
    int status = -1;
    if (!focus(window)) return false;
    runCommand("xdotool keyup " + key + " 2>&1", &status);
    return status == 0;
}

// Sends the message a window manager sends for its close button. True means only that it was sent:
// the program decides what to do, and waitForExit or waitForWindowGone shows whether it closed.
bool VirtualDisplay::requestClose(unsigned long window) {
    if (!connection) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(connection, window, False, NoEventMask, &e);
    XSync(connection, False);
    return sent != 0;
}

Screenshot VirtualDisplay::screenshot() {
    Screenshot shot;
    if (!connection) return shot;
    Window root = DefaultRootWindow(connection);
    XWindowAttributes a;
    XGetWindowAttributes(connection, root, &a);
    XImage* image = XGetImage(connection, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.pixels.resize(size_t(a.width) * size_t(a.height));
    // The place of each colour in a pixel depends on the server's visual, so it is taken from the
    // image's masks.
    int rs = maskShift(image->red_mask), gs = maskShift(image->green_mask), bs = maskShift(image->blue_mask);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            shot.pixels[size_t(y) * size_t(a.width) + size_t(x)] = {uint8_t((p & image->red_mask) >> rs),
                                                                   uint8_t((p & image->green_mask) >> gs),
                                                                   uint8_t((p & image->blue_mask) >> bs)};
        }
    XDestroyImage(image);
    return shot;
}

// On a timeout this gives the last picture taken, which may hold fewer matching pixels than
// minimum, so the caller has to count again.
Screenshot VirtualDisplay::waitForPixels(int x, int y, int w, int h, bool (*test)(Rgb), int minimum, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    Screenshot shot;
    do {
        shot = screenshot();
        if (shot.count(x, y, w, h, test) >= minimum) return shot;
        pause(50);
    } while (nowMs() < deadline);
    return shot;
}

// Returns at once, without waiting for the program to show a window. Passing the configHome of an
// earlier run lets the new one find the settings that run saved. If the fork fails, pid is
// negative, which waitForExit and stopProgram both allow for.
Program startProgram(const std::string& program, const std::string& folder, const std::vector<std::string>& arguments,
                     const std::string& configHome) {
    Program p;
    std::string logs = makeTempFolder("program");
    p.configHome = configHome.empty() ? makeTempFolder("config") : configHome;
    p.stdoutPath = logs + "/stdout";
    p.stderrPath = logs + "/stderr";
    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("XDG_CONFIG_HOME", p.configHome.c_str(), 1);
        // Tests play no sound unless they ask for a driver of their own (the disk driver).
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A program that could not be started shows up as an exit code from waitForExit: 126 for a
        // bad folder, 127 for a failed exec.
        if (chdir(folder.c_str()) != 0) _exit(126);
        int out = open(p.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(p.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    p.pid = child;
    return p;
}

// Gives the exit code, or 128 plus the signal's number, so a segmentation fault (11) gives 139. It
// gives -1 when the program is still running at the deadline or was never started. A process can
// be reaped only once, so the result is kept for later calls.
int waitForExit(Program& p, int timeoutMs) {
    if (p.exited) return p.exitCode;
    if (p.pid <= 0) return -1;
    int64_t deadline = nowMs() + timeoutMs;
    do {
        int status;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
            p.exited = true;
            p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return p.exitCode;
        }
        pause(10);
    } while (nowMs() < deadline);
    return -1;
}

// Does nothing once the exit has been recorded, because the system may have given the process id
// to another process by then.
void stopProgram(Program& p) {
    if (p.pid <= 0 || p.exited) return;
    kill(p.pid, SIGKILL);
    int status;
    waitpid(p.pid, &status, 0);
    p.exited = true;
    p.exitCode = 128 + SIGKILL;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every folder the harness makes lives in one folder per test process, removed when that
// process ends (not by the children death tests fork).
namespace {
struct HarnessScratch {
    std::string path;
    pid_t owner = getpid();
    HarnessScratch() {
        // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated copy
        // of the pattern.
        std::string pattern = testing::TempDir() + "zerk_harness_XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~HarnessScratch() {
        // With an error code to fill, remove_all reports a failure there instead of throwing out
        // of a destructor.
        std::error_code ignored;
        if (getpid() == owner && !path.empty()) std::filesystem::remove_all(path, ignored);
    }
};
const std::string& harnessScratch() {
    static HarnessScratch scratch;
    return scratch.path;
}
}  // namespace

std::string makeTempFolder(const std::string& stem) {
    std::string pattern = harnessScratch() + "/" + stem + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return "";
    return buffer.data();
}

// The "/." copies what is in the folder, hidden files included, instead of the folder itself. A
// failed copy gives an empty string.
std::string copyGameFolder(const std::string& gameFolder) {
    std::string target = makeTempFolder("game");
    int status = -1;
    runCommand("cp -a '" + gameFolder + "/.' '" + target + "/' 2>&1", &status);
    return status == 0 ? target : "";
}

// Collects standard output only, so callers add 2>&1 to get the errors too. The status is -1 when
// the command could not be run or a signal ended it.
std::string runCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int s = pclose(pipe);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

}  // namespace zerk_test
