/*
 * Rasterises shapes by testing the centre of each sub-sample in a bounding box. The shape methods
 * build an inside test and a box and pass both to Canvas::fill, which undoes shift and scale, asks
 * the paint for a colour and blends it into sub. Shapes are not stored, so later ones cover
 * earlier ones, and shift, scale and pivot have to be set before drawing. When the drawing is
 * finished, keyed reads the averaged pixels and turns them into a game picture. The noise
 * functions at the end use no canvas and depend on their arguments alone.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace forge {

static float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Rgba rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// t is clamped, which is why the gradients keep their end colours outside their range.
Rgba mix(Rgba from, Rgba to, float t) {
    t = clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// Up to 1 the factor multiplies the components. Above 1 the excess is the way to white: 1.35 goes
// 35 percent of it, and 2 or more gives white. Alpha is kept.
Rgba shade(Rgba c, float factor) {
    if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    return mix(c, {1, 1, 1, c.a}, factor - 1);
}

Paint flat(Rgba c) {
    return [c](float, float) { return c; };
}

Paint linear(Rgba from, Rgba to, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // When both points coincide, dx and dy are 0 too, so the paint is the plain from colour
    // instead of a division by zero.
    if (len2 <= 0) len2 = 1;
    return [=](float x, float y) { return mix(from, to, ((x - x0) * dx + (y - y0) * dy) / len2); };
}

Paint radial(Rgba centre, Rgba edge, float cx, float cy, float radius) {
    return [=](float x, float y) { return mix(centre, edge, std::hypot(x - cx, y - cy) / radius); };
}

Canvas::Canvas(int w, int h, int s) : width(w), height(h), samples(s), sub(size_t(w * s) * size_t(h * s)) {}

void Canvas::fill(const std::function<bool(float, float)>& inside, const Paint& paint, float minX, float minY,
                  float maxX, float maxY) {
    int sw = width * samples, sh = height * samples;
    const bool scaled = scale != 1;
    // Shift first, then scale round the pivot; toDrawing is the exact reverse. With scale 0.66 and
    // pivot 20, drawing x = 22 becomes 21.32 and comes back as 22. Change the two together, or the
    // box and the inside test no longer agree.
    auto toPicture = [&](float v, float shift, float pivot) { return scaled ? pivot + (v + shift - pivot) * scale : v + shift; };
    auto toDrawing = [&](float v, float shift, float pivot) { return scaled ? pivot + (v - pivot) / scale - shift : v - shift; };
    // The box is rounded outwards and clipped to the canvas, so shapes may hang over the border.
    int x0 = std::max(0, int(std::floor(toPicture(minX, shiftX, pivotX) * samples)));
    int y0 = std::max(0, int(std::floor(toPicture(minY, shiftY, pivotY) * samples)));
    int x1 = std::min(sw - 1, int(std::ceil(toPicture(maxX, shiftX, pivotX) * samples)));
    int y1 = std::min(sh - 1, int(std::ceil(toPicture(maxY, shiftY, pivotY) * samples)));
    for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
            // The half puts the test at the centre of the sub-sample.
            float x = toDrawing((sx + 0.5f) / samples, shiftX, pivotX), y = toDrawing((sy + 0.5f) / samples, shiftY, pivotY);
            if (!inside(x, y)) continue;
            Rgba c = paint(x, y);
            float a = clamp01(c.a);
            Rgba& d = sub[size_t(sy) * size_t(sw) + size_t(sx)];
            // The stored colour is premultiplied and the paint's is not, hence c.r * a. An opaque
            // paint replaces what was there.
            d.r = c.r * a + d.r * (1 - a);
            d.g = c.g * a + d.g * (1 - a);
            d.b = c.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
}

void Canvas::circle(float cx, float cy, float r, const Paint& paint) {
    fill([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, paint, cx - r,
         cy - r, cx + r, cy + r);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, float angleDeg, const Paint& paint) {
    // As y points down, a positive angle turns the ellipse clockwise on the screen.
    float a = angleDeg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    float reach = std::max(rx, ry);
    fill(
        [=](float x, float y) {
            float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
            return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1;
        },
        paint, cx - reach, cy - reach, cx + reach, cy + reach);
}

static float segmentDistance(float x, float y, float x0, float y0, float x1, float y1, float& t) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // Clamping t makes the distance count to the nearer end beyond the segment, which gives
    // capsules their round ends. A segment of no length counts as a point.
    t = len2 > 0 ? clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0;
    return std::hypot(x - (x0 + dx * t), y - (y0 + dy * t));
}

void Canvas::capsule(float x0, float y0, float x1, float y1, float r, const Paint& paint) {
    fill(
        [=](float x, float y) {
            float t;
            return segmentDistance(x, y, x0, y0, x1, y1, t) <= r;
        },
        paint, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r);
}

void Canvas::tube(const std::vector<float>& xy, float r0, float r1, const Paint& paint) {
    size_t n = xy.size() / 2;
    if (n < 2) return;
    std::vector<float> along(n, 0);  // length of the polyline up to each point
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + std::hypot(xy[2 * i] - xy[2 * i - 2], xy[2 * i + 1] - xy[2 * i - 1]);
    // If the points all coincide, 1 avoids dividing 0 by 0.
    float total = along[n - 1] > 0 ? along[n - 1] : 1;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, rMax = std::max(r0, r1);
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]), maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]), maxY = std::max(maxY, xy[2 * i + 1]);
    }
    fill(
        [&](float x, float y) {
            for (size_t i = 0; i + 1 < n; ++i) {
                float t;
                float d = segmentDistance(x, y, xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3], t);
                // Share of the whole length covered at the nearest point, so the taper runs evenly
                // across the joints. Halfway along a tube from 4.9 to 1.8 the radius is 3.35.
                float s = (along[i] + (along[i + 1] - along[i]) * t) / total;
                if (d <= r0 + (r1 - r0) * s) return true;
            }
            return false;
        },
        paint, minX - rMax, minY - rMax, maxX + rMax, maxY + rMax);
}

void Canvas::polygon(const std::vector<float>& xy, const Paint& paint) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]), maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]), maxY = std::max(maxY, xy[2 * i + 1]);
    }
    fill(
        [&](float x, float y) {
            bool in = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // An edge counts only if its ends lie on different sides of y. This also skips
                // level edges, so yj - yi is never 0 in the division, and a corner shared by two
                // edges is not counted twice in a crossing.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        },
        paint, minX, minY, maxX, maxY);
}

void Canvas::ring(float cx, float cy, float r0, float r1, const Paint& paint) {
    fill(
        [=](float x, float y) {
            float d = std::hypot(x - cx, y - cy);
            return d >= r0 && d <= r1;
        },
        paint, cx - r1, cy - r1, cx + r1, cy + r1);
}

void Canvas::rect(float x0, float y0, float x1, float y1, const Paint& paint) {
    fill([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, paint, x0, y0, x1, y1);
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float r, const Paint& paint) {
    fill(
        [=](float x, float y) {
            // How far the point lies into a corner zone, 0 between them. With x0 = y0 = 3.6 and r
            // = 1.2, the point (3.9, 3.9) gives 0.9 twice; 1.62 is more than 1.44, so it is
            // outside.
            float dx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
            float dy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
            return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
        },
        paint, x0, y0, x1, y1);
}

Rgba Canvas::pixel(int x, int y) const {
    Rgba sum;
    int sw = width * samples;
    for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
            const Rgba& s = sub[size_t(y * samples + j) * size_t(sw) + size_t(x * samples + i)];
            sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
        }
    float n = float(samples * samples);
    if (sum.a <= 0) return {};
    // Dividing by the summed alpha undoes the premultiplying, so a pixel a quarter covered keeps
    // its full colour with alpha 0.25. The test above keeps an empty pixel from dividing by 0.
    return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
}

Colour toColour(Rgba c) {
    // Clamps before rounding, as a value over 255 would wrap in a byte.
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    Colour out{byte(c.r), byte(c.g), byte(c.b)};
    // Pure red is the key; an opaque pixel that happens to come out as it stays visible.
    if (out.r == 255 && out.g == 0 && out.b == 0) out.r = 254;
    return out;
}

Image keyed(const Canvas& canvas) {
    Image out(canvas.width, canvas.height, transparentRed);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            Rgba p = canvas.pixel(x, y);
            if (p.a >= 0.5f) out.at(x, y) = toColour(p);
        }
    return out;
}

float smoothstep(float edge0, float edge1, float x) {
    // The two edges must differ. If edge0 is the larger, the curve falls instead of rising.
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

static float lattice(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates work too and equal input
    // gives an equal value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float noise2(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps the fraction in 0..1 below zero: -0.3 gives cell -1 and
    // fraction 0.7.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fractal2(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amp = 1, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, so the layers differ even at the origin, where doubling
        // the frequency changes nothing.
        sum += noise2(x * freq, y * freq, seed + uint32_t(i) * 101u) * amp;
        weight += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    // Brings the sum back to 0..1; three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave
    // is needed, or this divides 0 by 0.
    return sum / weight;
}

}  // namespace forge
