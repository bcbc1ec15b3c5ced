// The desktop icon: a green worm curled over a dark round badge, with an eye and a rope
// in its mouth, at the sizes desktops ask for. PNG, the form icon themes read: written
// with stored (uncompressed) deflate blocks, so no compression library is needed and the
// bytes are the same on every run.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "forge.h"
#include "image.h"

namespace forge {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

uint32_t crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    putBig32(out, uint32_t(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32 check.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);
    return z;
}

std::vector<uint8_t> pngBytes(int size, const std::vector<Rgba>& pixels) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, uint32_t(size));
    putBig32(header, uint32_t(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    chunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    auto byte = [](float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            const Rgba& p = pixels[size_t(y * size + x)];
            float a = p.a > 0 ? p.a : 1;
            raw.insert(raw.end(), {byte(p.r / a), byte(p.g / a), byte(p.b / a), byte(p.a)});
        }
    }
    chunk(out, "IDAT", storedZlib(raw));
    chunk(out, "IEND", {});
    return out;
}

// The drawing in units of the icon's width (0 to 1, y down), premultiplied colour.
Rgba shade(float x, float y) {
    Rgba c;
    auto over = [&c](float r, float g, float b, float a) {
        c.r = r * a + c.r * (1 - a);
        c.g = g * a + c.g * (1 - a);
        c.b = b * a + c.b * (1 - a);
        c.a = a + c.a * (1 - a);
    };
    float dx = x - 0.5f, dy = y - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    if (r < 0.47f) over(0.12f + 0.1f * (0.5f - y), 0.09f, 0.07f, 1);  // the earth
    if (r >= 0.44f && r < 0.47f) over(0.55f, 0.42f, 0.25f, 1);           // its rim
    // The worm: a thick wave from left to right, rising to a head at the right.
    for (int i = 0; i <= 60; ++i) {
        float t = float(i) / 60.0f;
        float wx = 0.18f + 0.58f * t;
        float wy = 0.62f - 0.1f * std::sin(t * 6.2832f * 1.2f) - 0.12f * t * t;
        float thick = 0.075f + 0.025f * t;
        float ex = x - wx, ey = y - wy;
        float d = std::sqrt(ex * ex + ey * ey);
        if (d < thick) {
            float light = 0.75f + 0.25f * (wy - y) / thick;  // lit from above
            over(0.25f * light, 0.78f * light, 0.2f * light, 1);
        }
    }
    // Eye and pupil on the head.
    float hx = x - 0.77f, hy = y - 0.43f;
    if (hx * hx + hy * hy < 0.04f * 0.04f) over(1, 1, 1, 1);
    float px = x - 0.785f, py = y - 0.43f;
    if (px * px + py * py < 0.018f * 0.018f) over(0, 0, 0, 1);
    // The rope shot up to the top right.
    float along = (x - 0.8f) * 0.6f + (0.38f - y) * 0.8f;
    float across = std::fabs((x - 0.8f) * 0.8f - (0.38f - y) * 0.6f);
    if (along > 0 && along < 0.3f && across < 0.012f) over(0.85f, 0.75f, 0.5f, 1);
    return c;
}

std::vector<Rgba> drawIcon(int size) {
    constexpr int grid = 4;  // samples per pixel and axis, for smooth edges
    std::vector<Rgba> pixels(size_t(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    Rgba s = shade((float(x) + (float(sx) + 0.5f) / grid) / float(size),
                                   (float(y) + (float(sy) + 0.5f) / grid) / float(size));
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
                }
            float n = float(grid * grid);
            pixels[size_t(y * size + x)] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return pixels;
}

}  // namespace

// The window's own icon, in the picture form the game reads, transparent where red.
Image windowIcon(int size) {
    std::vector<Rgba> pixels = drawIcon(size);
    Image image(size, size, transparentRed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba& p = pixels[size_t(y * size + x)];
            if (p.a < 0.5f) continue;
            auto byte = [&](float v) { return uint8_t(std::lround(std::fmin(v / p.a, 1.0f) * 254.0f)); };
            image.at(x, y) = {byte(p.r), byte(p.g), byte(p.b)};  // 254: never the transparent red
        }
    return image;
}

bool forgeIcon(const std::string& gameDir) {
    for (int size : {32, 48, 64, 128, 256}) {
        std::string path = gameDir + "/icons/" + std::to_string(size) + "/zerk.png";
        if (!writeBytes(path, pngBytes(size, drawIcon(size)))) return false;
    }
    return writeBmp(gameDir + "/icons/window.bmp", windowIcon(64));
}

}  // namespace forge
