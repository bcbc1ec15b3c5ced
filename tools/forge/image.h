// Pictures the forge draws, and the two file forms the game reads: 24-bit BMP with the
// plain 54-byte header (bottom row first, blue-green-red) and uncompressed 24-bit TGA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace forge {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

// Pixel (x, y) with y = 0 at the top of the picture, as one draws.
struct Image {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    Image() = default;
    Image(int w, int h, Colour fill = {}) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    Colour& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Colour& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Pure red: transparent in every picture the game loads as a texture.
constexpr Colour transparentRed{255, 0, 0};

bool writeBmp(const std::string& path, const Image& image);
bool writeTga(const std::string& path, const Image& image);
bool writeText(const std::string& path, const std::string& text);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void makeFolders(const std::string& path);  // every folder on the way to path's parent

// A small deterministic generator so that every build writes the same bytes.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return float(next() & 0xFFFFFF) / float(0x1000000); }
    int range(int n) { return n > 0 ? int(next() % uint32_t(n)) : 0; }
};

}  // namespace forge
