// The entry point: the start question, the window, the first frame, the start-up
// sequence and the loop that runs one frame whenever no window event is waiting.
#include <unistd.h>

#include <climits>
#include <string>

#include "match/match.h"
#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/main_loop.h"

namespace {

// The data lives beside the program, and every path the game uses is relative to it.
void enterProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    std::string folder(path, size_t(n));
    folder.erase(folder.rfind('/') + 1);
    if (chdir(folder.c_str()) != 0) return;
}

int run() {
    using namespace zerk;
    lastFrameTime = int32_t(processClockMs());
    if (!askYesNo("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", MessageIcon::Question))
        settings.fullscreen = false;
    if (!openGameWindow("Zerk!", 1024, 768, 16, settings.fullscreen)) return 0;

    drawWholeFrame();  // GameState 2: loads the font and shows "Loading..."
    runStartup();

    for (;;) {
        Pumped p;
        while ((p = pumpMessage()) != Pumped::Nothing)
            if (p == Pumped::Quit) {
                closeGameWindow();
                return quitCode;
            }
        if (!runFrame()) return 0;
    }
}

}  // namespace

int main() {
    enterProgramFolder();
    if (!zerk::startPlatform()) return 0;
    int code = run();
    zerk::stopPlatform();
    return code;
}
