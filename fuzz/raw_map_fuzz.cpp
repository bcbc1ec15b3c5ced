// The raw map "maps\default map.map": any length, any byte values.
#include "fuzz_folder.h"
#include "terrain/terrain.h"

using namespace zerk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("raw-map");
    writeScratchFile("maps\\which map.txt", "default map.map\r\n\r\n\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("maps\\default map.map", data, size);
    static Level level;  // kept from run to run, as the game keeps its own
    level.cells.resize(0, 0);  // a loaded level would only be restored, not read again
    loadMap(level, "maps\\which map.txt");
    for (int32_t x = 0; x < 1024; ++x)
        for (int32_t y = 0; y < 1024; ++y)
            if (cellAt(level, x, y) > GreenRock) __builtin_trap();  // the level holds no worms yet
    return 0;
}
