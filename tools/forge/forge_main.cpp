// The data forge: writes every picture, text file and map of the game into the folder
// given on the command line. Deterministic: the same bytes on every run.
#include <cstdio>
#include <string>

#include "forge.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zerk-forge GAME_FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    struct Step { const char* name; bool (*run)(const std::string&); };
    const Step steps[] = {
        {"font", forge::forgeFont},           {"pictures", forge::forgePictures},
        {"characters", forge::forgeCharacters}, {"preferences", forge::forgePreferences},
        {"maps", forge::forgeMaps},           {"weapons", forge::forgeWeapons},
        {"icon", forge::forgeIcon},           {"sounds", forge::forgeSounds},
    };
    for (const Step& s : steps) {
        if (!s.run(dir)) {
            std::fprintf(stderr, "zerk-forge: could not write the %s into %s\n", s.name, dir.c_str());
            return 1;
        }
    }
    return 0;
}
