// The one door from the game to the graphics card for texture data. The simulation
// uploads changed texels through here; while no rendering context exists (tests, the
// headless runner, tools) every call does nothing, so a match runs without a window.
#pragma once
#include <cstdint>

namespace zerk {

void setRenderContextReady(bool ready);  // the platform layer says when GL may be called
bool renderContextReady();

// A new texture name with linear filtering, or 0 while there is no context.
uint32_t createTextureName();
// Whole-image upload (glTexImage2D); channels 3 = RGB, 4 = RGBA. A texture name of 0 is
// replaced by a fresh one first, so images made before the context existed still work.
void uploadTexture(uint32_t& textureId, int32_t width, int32_t height, int32_t channels, const uint8_t* pixels);
// Partial upload (glTexSubImage2D) of a block already packed rows-lowest-first.
void uploadTextureRegion(uint32_t textureId, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t channels, const uint8_t* pixels);

// Binds a texture for drawing. The texture registered as plain white (every texel opaque
// white) is not bound: texturing is switched off instead. Colour times white is the colour,
// so the pixels are the same, and the software renderer fills untextured shapes several
// times faster; most of a match frame (particles, bars, shades) is drawn that way.
void bindForDrawing(uint32_t texture);
void setPlainWhiteTexture(uint32_t texture);  // 0: none is plain
uint32_t plainWhiteTexture();

// Counters that tests and benchmarks read to see what would have been sent.
struct UploadStats {
    int64_t fullUploads = 0;
    int64_t regionUploads = 0;
    int64_t regionTexels = 0;
    int32_t lastX = 0, lastY = 0, lastWidth = 0, lastHeight = 0;
};
extern UploadStats uploadStats;

}  // namespace zerk
