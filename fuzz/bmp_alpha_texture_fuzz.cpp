// A BMP texture with an alpha map: the colour picture and the alpha picture are the two
// parts of the input, and they need not agree in size.
#include "fuzz_folder.h"
#include "shell/textures.h"

using namespace zerk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("bmp-alpha");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = splitParts(data, size);
    const char* colour = "pictures\\exp\\1.bmp";
    const char* alpha = "pictures\\expshadow\\1.bmp";
    writeScratchFile(colour, parts[0]);
    if (parts.size() > 1)
        writeScratchFile(alpha, parts[1]);
    else
        removeScratchFile(alpha);
    uint32_t texture = 0;
    loadBmpTextureWithAlphaMap(texture, colour, alpha);
    return 0;
}
