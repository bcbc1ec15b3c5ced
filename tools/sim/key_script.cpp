/*
 * Turns a text script of key presses and releases into events ordered by tick. Each line is cut at
 * the first #, split into words and checked, and the first bad line ends the reading with a
 * message. Events are added to the caller's vector, so earlier contents count towards the limit
 * and are sorted along, and a failure leaves the lines read so far in it.
 */
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "sim.h"

namespace sim {

// A name's position here is the number stored in KeyEvent::control, so reordering changes what
// scripts do.
static const char* const controlNames[10] = {"aimup", "aimdown", "left", "right", "fire",
                                             "change", "jump", "putaway", "rope", "melee"};

// More events than any match could use: a bigger file is a mistake, not a script.
static constexpr size_t mostEvents = 1000000;

static int32_t controlIndex(const std::string& word) {
    for (int32_t i = 0; i < 10; ++i)
        if (word == controlNames[i]) return i;
    return -1;
}

bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error) {
    // A folder opens as an empty stream: it would pass for a script with no events.
    struct stat s;
    if (::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) {
        error = path + " is a folder, not a key script.";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = path + " could not be opened.";
        return false;
    }
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string control, state, extra;
        KeyEvent e;
        // Without a leading number the line is either blank, perhaps after its comment was cut,
        // and skipped, or it falls through to the error below.
        if (!(words >> e.tick)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        } else if (words >> e.player >> control >> state && !(words >> extra) && e.tick >= 1 &&
                   e.player >= 1 && e.player <= 8 && controlIndex(control) >= 0 &&
                   (state == "down" || state == "up")) {
            e.control = controlIndex(control);
            e.down = state == "down";
            if (events.size() >= mostEvents) {
                error = path + ": more than a million key events";
                return false;
            }
            events.push_back(e);
            continue;
        }
        error = path + " line " + std::to_string(number) +
                ": expected \"TICK PLAYER CONTROL down|up\" (PLAYER 1 to 8, CONTROL one of aimup "
                "aimdown left right fire change jump putaway rope melee)";
        return false;
    }
    // Stable, so events of one tick keep their file order: a down followed by an up stays that
    // way.
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
    return true;
}

}  // namespace sim
