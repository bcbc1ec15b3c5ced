/*
 * Paints filled shapes pixel by pixel onto a square image in which pure red counts as empty.
 * Callers give shapes in drawing units; polygon, rect, ellipse and line reduce to a point test,
 * and fill walks the picture pixels around the shape, maps each centre back to drawing units and
 * lights it by its height within the shape. Nothing is blended with what lies beneath, so a later
 * shape covers an earlier one. hole and outline act on the image as it stands, and so must follow
 * the shapes they are meant to change.
 */
#include "weapon_art.h"

#include <algorithm>
#include <cmath>

namespace forge {
namespace arms {

// The added half makes the cast round to nearest: 149.6 becomes 150.1 and is stored as 150.
static uint8_t clampByte(float v) { return uint8_t(std::min(255.0f, std::max(0.0f, v + 0.5f))); }

Colour scaled(Colour c, float f) { return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f)}; }

Colour mix(Colour a, Colour b, float t) {
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t)};
}

Paint flat(Colour c) {
    Paint p;
    p.base = c;
    p.top = p.bottom = 1.0f;
    p.shine = false;
    return p;
}

// Pure red is the transparent key: art never uses it by accident.
static Colour safe(Colour c) {
    // One step less red is enough for isKey to miss it, so outline treats the pixel as painted.
    if (c.r == 255 && c.g == 0 && c.b == 0) c.r = 254;
    return c;
}

static void put(Image& image, int x, int y, Colour c) {
    if (image.inside(x, y)) image.at(x, y) = safe(c);
}

void Canvas::pixel(int x, int y, Colour c) {
    Point p = toPicture({x + 0.5f, y + 0.5f});
    // floor, because a plain cast would pull -0.4 up to 0 and paint column 0 for a point left of
    // the picture.
    put(image, int(std::floor(p.x)), int(std::floor(p.y)), c);
}

static Colour litColour(const Paint& paint, float y, float y0, float y1) {
    // A shape without height takes the middle brightness, which avoids a division by zero. With
    // the default paint, t = 0.2 gives 1.25 - 0.11 = 1.14, and the shine band lifts it to 1.36.
    float t = y1 > y0 ? (y - y0) / (y1 - y0) : 0.5f;
    float f = paint.top + (paint.bottom - paint.top) * t;
    if (paint.shine && t > 0.12f && t < 0.32f) f += 0.22f;
    return scaled(paint.base, f);
}

// Fills every pixel whose centre passes the test, lit across the given vertical extent
// (drawing units: the test and the lighting see where the pixel centre lies in the drawing).
template <typename Inside>
static void fill(Canvas& canvas, float x0, float y0, float x1, float y1, const Paint& paint, Inside inside) {
    Point low = canvas.toPicture({x0, y0}), high = canvas.toPicture({x1, y1});
    // The box is rounded outwards and clipped to the image; the test below settles which pixels
    // are painted.
    int ix0 = std::max(0, int(std::floor(low.x))), ix1 = std::min(canvas.image.width - 1, int(std::ceil(high.x)));
    int iy0 = std::max(0, int(std::floor(low.y))), iy1 = std::min(canvas.image.height - 1, int(std::ceil(high.y)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            Point d = canvas.toDrawing({x + 0.5f, y + 0.5f});
            if (inside(d.x, d.y)) put(canvas.image, x, y, litColour(paint, d.y, y0, y1));
        }
}

void Canvas::polygon(const std::vector<Point>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    fill(*this, x0, y0, x1, y1, paint, [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Counts edges crossing the row to the right of the point; an odd count is inside,
            // which also handles concave outlines. Having one strict and one loose side counts a
            // shared corner once, and skips level edges, whose height would be a zero divisor.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Canvas::rect(float x0, float y0, float x1, float y1, const Paint& paint) {
    polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, paint);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    fill(*this, cx - rx, cy - ry, cx + rx, cy + ry, paint, [&](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
    float r = width * 0.5f;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    fill(*this, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, paint,
         [&](float px, float py) {
             // The nearest point on the segment, held between its ends, gives round caps. A line
             // of no length becomes a dot.
             float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0f;
             t = std::min(1.0f, std::max(0.0f, t));
             float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
             return ex * ex + ey * ey <= r * r;
         });
}

void Canvas::glow(float cx, float cy, float r, Colour inner, Colour outer) {
    Point c = toPicture({cx, cy});
    float pr = r * scale;
    int ix0 = std::max(0, int(c.x - pr)), ix1 = std::min(image.width - 1, int(c.x + pr + 1));
    int iy0 = std::max(0, int(c.y - pr)), iy1 = std::min(image.height - 1, int(c.y + pr + 1));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float d = std::sqrt((x + 0.5f - c.x) * (x + 0.5f - c.x) + (y + 0.5f - c.y) * (y + 0.5f - c.y)) / pr;
            // Squaring keeps the middle bright: halfway out only a quarter of the outer colour is
            // mixed in.
            if (d <= 1.0f) put(image, x, y, mix(inner, outer, d * d));
        }
}

void Canvas::hole(float cx, float cy, float rx, float ry) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Point d = toDrawing({x + 0.5f, y + 0.5f});
            float dx = (d.x - cx) / rx, dy = (d.y - cy) / ry;
            // Written directly, since put would turn the key colour into an opaque near-red.
            if (dx * dx + dy * dy <= 1.0f) image.at(x, y) = transparentRed;
        }
}

static bool isKey(const Colour& c) { return c.r == 255 && c.g == 0 && c.b == 0; }

void Canvas::outline(float darkness) {
    Image before = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (isKey(before.at(x, y))) continue;
            bool edge = false;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            // Only the four side neighbours count, not diagonals, and the picture's border counts
            // as background.
            for (int k = 0; k < 4; ++k)
                if (!before.inside(nx[k], ny[k]) || isKey(before.at(nx[k], ny[k]))) edge = true;
            if (edge) image.at(x, y) = safe(scaled(before.at(x, y), darkness));
        }
}

std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int n, float turnDeg) {
    std::vector<Point> points;
    for (int k = 0; k < 2 * n; ++k) {
        // Tips and notches alternate every 180 / n degrees: n = 4 and turnDeg = 0 put tips at 0,
        // 90, 180 and 270, notches at 45 and so on.
        float a = (turnDeg + 180.0f * k / n) * 3.14159265f / 180.0f;
        float r = k % 2 ? inner : outer;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

}  // namespace arms
}  // namespace forge
