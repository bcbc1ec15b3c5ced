// A BMP texture: the reader that turns pure red into transparency.
#include "fuzz_folder.h"
#include "shell/textures.h"

using namespace zerk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("bmp-texture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("pictures\\other\\box.bmp", data, size);
    uint32_t texture = 0;
    loadBmpTexture(texture, "pictures\\other\\box.bmp");
    return 0;
}
