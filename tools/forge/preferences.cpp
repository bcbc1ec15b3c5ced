// The first-run "Zerk prefs": both humans can play at once on one keyboard, player 1 on the
// letters of the left half, player 2 on the arrows and the six keys above them. An existing
// file is the player's own and is never touched.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "forge.h"

namespace forge {

namespace {

// Virtual-key codes, in the order the game stores a player's ten controls: aim up, aim down,
// move left, move right, fire, change, jump, put away, shoot rope, quick change to melee.
const unsigned char playerOneKeys[10] = {'W', 'S', 'A', 'D', 'F', 'R', 'E', 'Z', 'Q', 'X'};
const unsigned char playerTwoKeys[10] = {
    0x26, 0x28, 0x25, 0x27,  // Up, Down, Left and Right Arrow
    0x23,                    // End: fire
    0x22,                    // Page Down ("Next"): change
    0x2E,                    // Delete: jump
    0x24,                    // Home: put away
    0x2D,                    // Insert: shoot rope
    0x10,                    // Shift: quick change to melee
};

void number(std::string& out, int value) {
    out += ' ';
    out += std::to_string(value);
}

void human(std::string& out, const unsigned char* keys, int character) {
    out.append(reinterpret_cast<const char*>(keys), 10);
    number(out, 3);  // aiming speed "Medium"
    number(out, 0);  // auto change from melee and pistol
    number(out, 0);  // auto change from empty
    number(out, character);
    number(out, 0);  // not computer-controlled
}

}  // namespace

bool forgePreferences(const std::string& gameDir) {
    std::string path = gameDir + "/Zerk prefs";
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) return true;

    std::string out;
    human(out, playerOneKeys, 0);
    human(out, playerTwoKeys, 1);
    // The settings' own defaults: regrowth, blood, gravity, speed, weapons carried, dirt
    // recycling, crate rarity, team attack, map reload, game type, lives or score, time, damage.
    for (int v : {10, 100, 75, 5, 12, 3, 800, 1, 1, 1, 2, 30, 500}) number(out, v);
    // Every slot on a team of its own, so that each kill counts; slots 3 to 8 closed.
    for (int slot = 0; slot < 8; ++slot) {
        number(out, slot < 2 ? 1 : 0);
        number(out, slot);
        number(out, 100);
        number(out, 100);
    }

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace forge
