#include "weapons/player.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/printable.h"
#include "shell/textures.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"

namespace zerk {

// `settings` is constant-initialised, so its maxPlayers is in place before this runs.
BoundedArray<Character> characters;

// The loader keeps picture paths in a 255-byte buffer; a longer path is cut there.
static std::string pathInBuffer(const std::string& path) {
    return path.size() > 255 ? path.substr(0, 255) : path;
}

// The game cannot start without the characters' pictures.
static void loadCharacterPicture(uint32_t& texture, const std::string& path) {
    std::string fileName = gamePath(pathInBuffer(path));
    if (loadBmpTexture(texture, fileName)) return;
    std::fprintf(stderr, "%s could not be opened.\n", printable(fileName).c_str());
    std::exit(1);
}

void loadCharacters() {
    characters.resize(0);
    std::ifstream file("characters.txt");
    std::string wormName, meleeName;
    while (file >> wormName) {
        // A trailing single word makes no character: it has no melee weapon to load.
        if (!(file >> meleeName)) break;
        // The names become paths of pictures: one that could leave their folders is no
        // character.
        if (!isPlainName(wormName) || !isPlainName(meleeName)) {
            std::fprintf(stderr, "Zerk: characters.txt names \"%s\" with \"%s\", which is not a pair of plain names; that character is skipped\n",
                         printable(wormName).c_str(), printable(meleeName).c_str());
            continue;
        }
        Character c;
        c.name = wormName;
        c.meleeName = meleeName;
        loadCharacterPicture(c.wormTexture, "pictures\\worms\\worm" + wormName + ".bmp");
        loadCharacterPicture(c.meleeTexture, "pictures\\weapons\\melee\\" + meleeName + ".bmp");
        characters.append(c);
    }
}

void resetForMatch(World& world, Player& p) {
    p.deathFrame = 0;
    p.lives = world.settings.livesOrScoreLimit;
    p.deaths = 0;
    p.kills = 0;
    p.damageDealt = 0.0f;
    p.damageTaken = 0.0f;
    p.worm.weaponSlot = 0;
    p.worm.health = awaitingSpawnHealth;
    p.worm.stamped = false;
    chooseSpawnPlace(world, p.worm);
    p.killList.resize(0);
}

}  // namespace zerk
