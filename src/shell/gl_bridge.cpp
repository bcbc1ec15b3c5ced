/*
 * Passes texel uploads and texture binding on to OpenGL, holding GL calls back until
 * setRenderContextReady(true) has been called. Uploads are counted in uploadStats before that
 * check, so the counters move without a context too. Uploads and textured draws both bind through
 * bindTextured, which leaves the texture bound and texturing switched on for whatever draws next.
 */
#include "shell/gl_bridge.h"

#include <GL/gl.h>

namespace zerk {

UploadStats uploadStats;
static bool contextReady = false;
static uint32_t plainWhite = 0;

void setRenderContextReady(bool ready) { contextReady = ready; }
bool renderContextReady() { return contextReady; }

// Whatever is bound draws: a texture bound here for an upload must not stay switched off by
// an earlier plain-white draw, in case a drawing relies on the binding it leaves.
static void bindTextured(uint32_t texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void setPlainWhiteTexture(uint32_t texture) { plainWhite = texture; }
uint32_t plainWhiteTexture() { return plainWhite; }

void bindForDrawing(uint32_t texture) {
    if (!contextReady) return;
    // Zero is tested first because plainWhite is 0 while none is registered; without the test,
    // binding 0 would then switch texturing off.
    if (texture != 0 && texture == plainWhite) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    bindTextured(texture);
}

uint32_t createTextureName() {
    if (!contextReady) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    bindTextured(name);
    // GL's default minifying filter needs mipmaps, and only level 0 is uploaded here, so without
    // this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

void uploadTexture(uint32_t& textureId, int32_t width, int32_t height, int32_t channels, const uint8_t* pixels) {
    uploadStats.fullUploads += 1;
    if (!contextReady || !pixels) return;
    if (textureId == 0) textureId = createTextureName();
    GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    bindTextured(textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

void uploadTextureRegion(uint32_t textureId, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t channels, const uint8_t* pixels) {
    uploadStats.regionUploads += 1;
    // Widened before multiplying, so the product of two large sides cannot overflow 32 bits.
    uploadStats.regionTexels += int64_t(width) * height;
    uploadStats.lastX = x;
    uploadStats.lastY = y;
    uploadStats.lastWidth = width;
    uploadStats.lastHeight = height;
    if (!contextReady || textureId == 0 || width <= 0 || height <= 0) return;
    GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    bindTextured(textureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace zerk
