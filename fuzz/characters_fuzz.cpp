// "characters.txt": pairs of a worm name and a melee weapon name. Before each run the
// pictures the list names are put in place, so that reading goes on to the end. A name
// that could not be a file name in one folder (a slash, a backslash or a zero byte in it)
// ends the program by design, since its picture cannot be opened, and is not tried.
#include <sstream>
#include <string>

#include "fuzz_folder.h"
#include "weapons/player.h"

using namespace zerk;

static std::string picture;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("characters");
    picture = smallBmp(18, 18);
    return 0;
}

static bool fileNameFor(const std::string& name) {
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.size() < 200;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream words(text);
    std::vector<std::string> made;
    std::string worm, melee;
    while (words >> worm) {
        if (!(words >> melee)) break;
        if (!fileNameFor(worm) || !fileNameFor(melee)) {
            for (const std::string& f : made) removeScratchFile(f);
            return 0;
        }
        made.push_back("pictures\\worms\\worm" + worm + ".bmp");
        made.push_back("pictures\\weapons\\melee\\" + melee + ".bmp");
        writeScratchFile(made[made.size() - 2], picture);
        writeScratchFile(made.back(), picture);
    }
    writeScratchFile("characters.txt", data, size);
    loadCharacters();
    for (const std::string& f : made) removeScratchFile(f);
    return 0;
}
