// The entry point: the start question, the window, the first frame, the start-up
// sequence and the loop that runs one frame whenever no window event is waiting.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "match/match.h"
#include "match/world.h"
#include "platform/platform.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "app/frame_loop.h"
#include "shell/program_folder.h"
#include "sound/sound.h"

namespace {

// Every path the game uses is relative to its data folder: the program's own folder, as
// the build lays it out, or share/zerk beside bin/ when installed. Gives that folder.
std::string enterDataFolder() {
    std::string folder = zerk::programFolder();
    if (folder.empty()) return ".";
    if (folder != "/") folder += "/";
    std::string installed = folder + "../share/zerk/";
    if (access((folder + "characters.txt").c_str(), F_OK) != 0 &&
        access((installed + "characters.txt").c_str(), F_OK) == 0)
        folder = installed;
    if (chdir(folder.c_str()) != 0) return ".";
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

int run() {
    using namespace zerk;
    // The match the program's screens play; until each of them is handed it, it is also
    // the one the menus reach by name.
    World& world = programWorld;
    lastFrameTime = int32_t(processClockMs());
    if (!askYesNo("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", MessageIcon::Question))
        world.settings.fullscreen = false;
    if (!openGameWindow("Zerk!", 1024, 768, 16, world.settings.fullscreen)) return 0;

    drawWholeFrame(world);  // GameState 2: loads the font and shows "Loading..."
    runStartup(world);
    startSound();

    for (;;) {
        Pumped p;
        while ((p = pumpMessage()) != Pumped::Nothing)
            if (p == Pumped::Quit) {
                closeGameWindow();
                return quitCode;
            }
        if (!runFrame(world)) return 0;
        soundFrame(world);
    }
}

}  // namespace

int main() {
    zerk::choosePreferencesFolder(enterDataFolder());
    // Every normal end (the window closed, Escape in the setup menu) keeps what the player
    // changed in the menus; nothing is written before the preferences have been read.
    std::atexit(zerk::saveChangedPreferences);
    if (!zerk::startPlatform()) return 0;
    zerk::startAudio();  // without a device the game runs silent
    int code = run();
    zerk::stopAudio();
    zerk::stopPlatform();
    return code;
}
