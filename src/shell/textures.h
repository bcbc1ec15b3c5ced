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

// Both accept the BMP forms of picture_files.h. A missing or unusable picture returns false
// and leaves texture unchanged; a file cut short inside its pixels still loads, its missing
// bytes repeating the last one read.
bool loadBmpTexture(uint32_t& texture, const std::string& path);
// Alpha is the blue byte of the alpha picture's pixel at the same place; a picture needs its
// alpha picture (missing: false), and texels beyond a smaller alpha picture are transparent.
bool loadBmpTextureWithAlphaMap(uint32_t& texture, const std::string& colourPath, const std::string& alphaPath);
// The RGBA texels the two loaders upload, first row = bottom row of the picture.
bool readBmpTexels(const std::string& path, TextureImage& image);
bool readBmpTexelsWithAlphaMap(const std::string& colourPath, const std::string& alphaPath, TextureImage& image);
// The part of a loaded picture that can show, in texture coordinates (0..1, t = 0 at the
// bottom row): every texel that is not fully transparent, with a texel's margin for the
// linear filter. An axis on which a visible texel comes near the edge keeps its whole
// length, since the filter wraps round to the far side there. Shapes cut to this area
// draw the same pixels as the whole picture, and the software renderer fills far fewer.
struct VisibleArea {
    float left = 0, bottom = 0, right = 1, top = 1;
};
VisibleArea findVisibleArea(const TextureImage& image);  // RGBA images; others: the whole picture
VisibleArea visibleArea(uint32_t texture);               // as loaded; the whole picture if unknown
void setVisibleArea(uint32_t texture, const VisibleArea& area);  // the loaders call it
// Whether drawing through this picture is drawing in plain colour (no texel but 255).
bool everyTexelOpaqueWhite(const TextureImage& image);
void drawTexturedQuad(int32_t top, int32_t bottom, int32_t left, int32_t right, uint32_t texture);
void bindWhiteTexture();
void loadMiscTextures();
void loadEffectFrames();

// A game path written with backslashes, as the data files name them, in this system's form.
std::string gamePath(const std::string& path);

}  // namespace zerk
