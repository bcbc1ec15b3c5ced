// Reading the two picture file forms the game accepts, for textures and for maps alike:
// 24-bit BMP (any header size, padded rows, bottom-up or top-down) and 24-bit TGA
// (identification field, either origin, plain or run-length encoded).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zerk {

struct PictureFile {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;  // height rows of width x 3 bytes, bottom row first, no padding
};

// Pictures larger than this on either side are refused rather than allocated.
constexpr int32_t maxPictureSide = 4096;

// Both return false when the file cannot be opened, a dimension is below 1 or above
// maxPictureSide, or the form is not 24-bit uncompressed (BMP) / true colour (TGA); for a
// file that exists but cannot be used they print one line on standard error naming it.
// A file that ends early yields its last byte again for every missing byte, as the map
// readers always did.
bool readBmpFile(const std::string& path, PictureFile& out);
bool readTgaFile(const std::string& path, PictureFile& out);

}  // namespace zerk
