/*
 * Turns BMP pictures into RGBA texels and OpenGL textures, and holds the names of the fixed
 * pictures and effect frames. A loader reads texels into a local TextureImage, and uploadLoaded
 * then uploads them, hands the name to the caller and records the area that can show. The pixels
 * are freed with the local image, while the texture name lives on in the caller's variable.
 * visibleAreas is shared by all textures and indexed by name, so loading a picture into a name
 * replaces the area noted for it.
 */
#include "shell/textures.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "shell/gl_bridge.h"
#include "shell/picture_files.h"

namespace zerk {

uint32_t parachuteTexture = 0, boxTexture = 0, targetTexture = 0;
uint32_t healthTextureA = 0, healthTextureB = 0, healthTextureC = 0;
uint32_t ropeTexture = 0, ropeTipTexture = 0, whiteTexture = 0;
BoundedArray<uint32_t> explosionFrames(16);
BoundedArray<uint32_t> flameFrames(16);

TextureImage::TextureImage(int32_t w, int32_t h, int32_t c) { allocate(w, h, c); }
TextureImage::~TextureImage() { release(); }

// Without a rendering context the name stays 0 and the first upload names the texture.
void TextureImage::allocate(int32_t w, int32_t h, int32_t c) {
    // Frees the old pixels first, so one image can be filled repeatedly. The texture name is kept,
    // and a later upload goes to the same texture.
    release();
    // Negative sizes become 0 before the multiplication below, where a cast to size_t would turn
    // them into huge counts.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    channels = c > 0 ? c : 0;
    // The trailing parentheses zero the buffer, so texels nobody writes, such as unused atlas
    // cells, stay transparent black.
    pixels = new uint8_t[size_t(width) * size_t(height) * size_t(channels)]();
    if (textureId == 0) textureId = createTextureName();
}

void TextureImage::release() {
    delete[] pixels;
    // Makes a second release harmless. Width, height and channels keep their old values, so only
    // pixels tells whether there is anything to read.
    pixels = nullptr;
}

bool readBmpTexels(const std::string& path, TextureImage& image) {
    PictureFile picture;
    if (!readBmpFile(gamePath(path), picture)) return false;
    image.allocate(picture.width, picture.height, 4);
    const uint8_t* from = picture.bgr.data();
    uint8_t* to = image.pixels;
    for (size_t i = 0; i < size_t(picture.width) * size_t(picture.height); ++i, from += 3, to += 4) {
        uint8_t blue = from[0], green = from[1], red = from[2];
        // Pure red marks the see-through texels. They are written as transparent black, because
        // red left in them would bleed into visible edges under linear filtering.
        bool transparent = red == 255 && green == 0 && blue == 0;
        to[0] = transparent ? 0 : red;
        to[1] = transparent ? 0 : green;
        to[2] = transparent ? 0 : blue;
        to[3] = transparent ? 0 : 255;
    }
    return true;
}

bool readBmpTexelsWithAlphaMap(const std::string& colourPath, const std::string& alphaPath, TextureImage& image) {
    PictureFile colour, alpha;
    if (!readBmpFile(gamePath(colourPath), colour)) return false;
    // Both files are read before image is touched, so a missing alpha picture leaves it as it was.
    if (!readBmpFile(gamePath(alphaPath), alpha)) return false;
    image.allocate(colour.width, colour.height, 4);
    for (int32_t y = 0; y < colour.height; ++y)
        for (int32_t x = 0; x < colour.width; ++x) {
            const uint8_t* from = colour.bgr.data() + (size_t(y) * size_t(colour.width) + size_t(x)) * 3;
            uint8_t* to = image.pixels + (size_t(y) * size_t(colour.width) + size_t(x)) * 4;
            // Swaps the file's blue, green, red order. Pure red is an ordinary colour here, since
            // the alpha picture alone decides what shows.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            bool covered = x < alpha.width && y < alpha.height;
            to[3] = covered ? alpha.bgr[(size_t(y) * size_t(alpha.width) + size_t(x)) * 3] : 0;
        }
    return true;
}

// Visible areas by texture name; names are small numbers handed out in order.
static std::vector<VisibleArea> visibleAreas;

// Adds a texel on either side, with end exclusive. In a length of 16, visible texels 3 to 10 give
// 2/16 to 12/16. A visible texel among the first two or last two leaves from and to alone, so the
// caller must have set them to the whole axis.
static void visibleSpan(int32_t low, int32_t high, int32_t length, float& from, float& to) {
    int32_t first = low - 1, end = high + 2;
    if (first <= 0 || end >= length) return;  // keeps the whole axis
    from = float(first) / float(length);
    to = float(end) / float(length);
}

VisibleArea findVisibleArea(const TextureImage& image) {
    VisibleArea area;
    if (image.channels != 4 || !image.pixels) return area;
    // The bounds start inside out, so the first visible texel sets all four, and right stays -1
    // when there is none.
    int32_t left = image.width, right = -1, bottom = image.height, top = -1;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    if (right < 0) return area;  // nothing shows; drawn whole, as any picture
    visibleSpan(left, right, image.width, area.left, area.right);
    visibleSpan(bottom, top, image.height, area.bottom, area.top);
    return area;
}

VisibleArea visibleArea(uint32_t texture) {
    return texture < visibleAreas.size() ? visibleAreas[texture] : VisibleArea{};
}

void setVisibleArea(uint32_t texture, const VisibleArea& area) {
    if (texture == 0 || texture >= 1u << 20) return;  // no context, or not a name GL hands out in a game
    // Names skipped over by the growth get a default area, which is the whole picture.
    if (visibleAreas.size() <= texture) visibleAreas.resize(texture + 1);
    visibleAreas[texture] = area;
}

static bool uploadLoaded(uint32_t& texture, TextureImage& image) {
    uploadTexture(image.textureId, image.width, image.height, 4, image.pixels);
    // Read after the upload, because an image made without a context has no name before it.
    texture = image.textureId;
    setVisibleArea(texture, findVisibleArea(image));
    return true;
}

bool loadBmpTexture(uint32_t& texture, const std::string& path) {
    TextureImage image;
    // The && stops at a failed read, so texture is written only when there are texels to upload.
    return readBmpTexels(path, image) && uploadLoaded(texture, image);
}

bool loadBmpTextureWithAlphaMap(uint32_t& texture, const std::string& colourPath, const std::string& alphaPath) {
    TextureImage image;
    return readBmpTexelsWithAlphaMap(colourPath, alphaPath, image) && uploadLoaded(texture, image);
}

void drawTexturedQuad(int32_t top, int32_t bottom, int32_t left, int32_t right, uint32_t texture) {
    if (!renderContextReady()) return;
    bindForDrawing(texture);
    glBegin(GL_QUADS);
    // Texture row 0 is the picture's bottom row, so t = 0 goes with bottom and the picture stands
    // upright when top is the larger y.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left, top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, bottom);
    glEnd();
}

void bindWhiteTexture() {
    bindForDrawing(whiteTexture);
}

bool everyTexelOpaqueWhite(const TextureImage& image) {
    size_t bytes = size_t(image.width) * size_t(image.height) * size_t(image.channels);
    for (size_t i = 0; i < bytes; ++i)
        if (image.pixels[i] != 255) return false;
    // An image without texels passes the loop untested, and this keeps it from counting as white.
    return bytes > 0;
}

// A modder's tinted white picture still tints: only a truly white one is drawn untextured.
static void loadWhiteTexture() {
    TextureImage image;
    if (!readBmpTexels("pictures\\other\\whitePoint.bmp", image)) return;
    uploadLoaded(whiteTexture, image);
    setPlainWhiteTexture(everyTexelOpaqueWhite(image) ? whiteTexture : 0);
}

// Results are ignored on purpose of the flow: a picture that cannot be read keeps its old name, 0
// at first, and the rest still load.
void loadMiscTextures() {
    loadBmpTexture(parachuteTexture, "pictures\\other\\parachute.bmp");
    loadBmpTexture(boxTexture, "pictures\\other\\box.bmp");
    loadBmpTexture(targetTexture, "pictures\\other\\target.bmp");
    loadBmpTexture(healthTextureA, "pictures\\other\\health\\healtha.bmp");
    loadBmpTexture(healthTextureB, "pictures\\other\\health\\healthb.bmp");
    loadBmpTexture(healthTextureC, "pictures\\other\\health\\healthc.bmp");
    loadBmpTexture(ropeTexture, "pictures\\other\\Rope.bmp");
    loadBmpTexture(ropeTipTexture, "pictures\\other\\rope_tip2.bmp");
    loadWhiteTexture();
}

static void loadFrame(BoundedArray<uint32_t>& frames, int32_t entry, const char* colourFolder, const char* alphaFolder) {
    // Entries count from 0 and files from 1, so entry 15 is 16.bmp in both folders.
    std::string file = std::to_string(entry + 1) + ".bmp";
    loadBmpTextureWithAlphaMap(frames.at(entry), std::string(colourFolder) + file, std::string(alphaFolder) + file);
}

void loadEffectFrames() {
    // Entry 15 loads ahead of 0 to 14, so texture names need not follow the frame order; find a
    // frame by its entry.
    loadFrame(flameFrames, 15, "pictures\\flame\\", "pictures\\flameshadow\\");
    for (int32_t i = 0; i < 15; ++i) loadFrame(flameFrames, i, "pictures\\flame\\", "pictures\\flameshadow\\");
    for (int32_t i = 0; i < 16; ++i) loadFrame(explosionFrames, i, "pictures\\exp\\", "pictures\\expshadow\\");
}

// Converting a path twice changes nothing, which matters because loadFont passes readBmpTexels a
// path that is already converted.
std::string gamePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace zerk
