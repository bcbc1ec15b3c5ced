// "maps\which map.txt": the map line, the background and the terrain picture lines. The
// folder holds a raw map, a BMP and a TGA map picture and two level pictures, so that a
// list naming them loads; a list whose map picture is not there ends the program by
// design and is not tried.
#include <cstdio>
#include <string>

#include "fuzz_folder.h"
#include "terrain/terrain.h"

using namespace zerk;

static std::string tgaOf(int32_t side) {
    std::string s(18, '\0');
    s[2] = 2;
    s[12] = char(side & 255);
    s[13] = char(side >> 8);
    s[14] = char(side & 255);
    s[15] = char(side >> 8);
    s[16] = 24;
    s.append(size_t(side) * size_t(side) * 3, '\x40');
    return s;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("map-list");
    std::string raw(1024 * 1024, char(Empty));
    for (size_t i = 0; i < raw.size(); i += 3) raw[i] = char(i % 11);
    writeScratchFile("maps\\default map.map", raw);
    writeScratchFile("maps\\level.bmp", smallBmp(1024, 1024));
    writeScratchFile("maps\\level.tga", tgaOf(1024));
    writeScratchFile("maps\\back.bmp", smallBmp(1024, 1024));
    writeScratchFile("maps\\small.bmp", smallBmp(16, 16));
    return 0;
}

// The first line as the loader keeps it.
static std::string firstLine(const uint8_t* data, size_t size) {
    std::string line;
    size_t i = 0;
    while (i < size && data[i] != '\n') {
        if (line.size() < 253) line.push_back(char(data[i]));
        ++i;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

static bool loadsWithoutEnding(const std::string& mapName) {
    if (mapName.find(".map") != std::string::npos) return true;
    for (const char* present : {"maps\\level.bmp", "maps/level.bmp", "maps\\level.tga", "maps/level.tga"})
        if (mapName == present) return true;
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!loadsWithoutEnding(firstLine(data, size))) return 0;
    writeScratchFile("maps\\which map.txt", data, size);
    static Level level;  // kept from run to run, as the game keeps its own
    level.cells.resize(0, 0);
    loadMap(level, "maps\\which map.txt");
    return 0;
}
