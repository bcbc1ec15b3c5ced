// A BMP map picture: the shared BMP reader and the turn into a map image.
#include "fuzz_folder.h"
#include "terrain/terrain.h"

using namespace zerk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("bmp-picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("maps\\level.bmp", data, size);
    BoundedArray2D<Rgb> image;
    if (loadMapPicture("maps\\level.bmp", image)) {
        // Touch the far corner so that a size that disagrees with the pixels shows.
        volatile uint8_t corner = image.get(image.rows - 1, image.columns - 1).red;
        (void)corner;
    }
    return 0;
}
