#include "shell/textures.h"

namespace zerk {

uint32_t parachuteTexture = 0, boxTexture = 0, targetTexture = 0;
uint32_t healthTextureA = 0, healthTextureB = 0, healthTextureC = 0;
uint32_t ropeTexture = 0, ropeTipTexture = 0, whiteTexture = 0;
BoundedArray<uint32_t> explosionFrames(16);
BoundedArray<uint32_t> flameFrames(16);

TextureImage::TextureImage(int32_t w, int32_t h, int32_t c) { allocate(w, h, c); }
TextureImage::~TextureImage() { release(); }
void TextureImage::allocate(int32_t w, int32_t h, int32_t c) {
    release();
    width = w;
    height = h;
    channels = c;
    pixels = new uint8_t[size_t(w) * size_t(h) * size_t(c)]();
}
void TextureImage::release() {
    delete[] pixels;
    pixels = nullptr;
}

bool loadBmpTexture(uint32_t&, const std::string&) { return false; }
bool loadBmpTextureWithAlphaMap(uint32_t&, const std::string&, const std::string&) { return false; }
void drawTexturedQuad(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void bindWhiteTexture() {}
void loadMiscTextures() {}
void loadEffectFrames() {}

std::string gamePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace zerk
