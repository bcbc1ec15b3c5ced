// Pictures and textures: the BMP loaders, the record pairing pixels with a texture,
// and the texture names of the fixed pictures and animation frames.
#pragma once
#include <cstdint>
#include <string>

#include "shell/bounded_array.h"

namespace zerk {

struct TextureImage {
    uint8_t* pixels = nullptr;  // width x height x channels, first row = bottom row
    int32_t channels = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t textureId = 0;  // 0 until a rendering context gives it a name

    TextureImage() = default;
    TextureImage(int32_t width, int32_t height, int32_t channels);
    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;
    ~TextureImage();
    void allocate(int32_t width, int32_t height, int32_t channels);
    void release();  // frees the pixels, keeps the texture name
};

extern uint32_t parachuteTexture, boxTexture, targetTexture;
extern uint32_t healthTextureA, healthTextureB, healthTextureC;
extern uint32_t ropeTexture, ropeTipTexture, whiteTexture;

extern BoundedArray<uint32_t> explosionFrames;  // 16 entries
extern BoundedArray<uint32_t> flameFrames;      // 16 entries

bool loadBmpTexture(uint32_t& texture, const std::string& path);
bool loadBmpTextureWithAlphaMap(uint32_t& texture, const std::string& colourPath, const std::string& alphaPath);
void drawTexturedQuad(int32_t top, int32_t bottom, int32_t left, int32_t right, uint32_t texture);
void bindWhiteTexture();
void loadMiscTextures();
void loadEffectFrames();

// A game path written with backslashes, as the data files name them, in this system's form.
std::string gamePath(const std::string& path);

}  // namespace zerk
