// Small drawing kit for the arsenal's pictures: filled shapes with simple lighting on a
// pure-red (transparent) canvas. Coordinates are pixels, y down, as one draws.
#pragma once
#include <string>
#include <vector>

#include "image.h"

namespace forge {

// Kept apart from the forge's other drawing kit, whose names it shares.
namespace arms {

struct Point {
    float x, y;
};

// How a shape is coloured: lit from above, darker below, with an optional shine band.
struct Paint {
    Colour base;
    float top = 1.25f, bottom = 0.7f;  // brightness at the shape's top and bottom edge
    bool shine = true;
};

Paint flat(Colour c);  // one colour, no lighting

// Shapes are given in drawing units; the canvas shrinks them by `scale` towards the point
// (pivotX, pivotY) as it paints, so a picture can be drawn at one size and shown smaller.
struct Canvas {
    Image image;
    float scale = 1, pivotX = 0, pivotY = 0;
    explicit Canvas(int size) : image(size, size, transparentRed) {}
    Point toPicture(Point p) const { return {pivotX + (p.x - pivotX) * scale, pivotY + (p.y - pivotY) * scale}; }
    Point toDrawing(Point p) const { return {pivotX + (p.x - pivotX) / scale, pivotY + (p.y - pivotY) / scale}; }

    void polygon(const std::vector<Point>& points, const Paint& paint);
    void rect(float x0, float y0, float x1, float y1, const Paint& paint);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void line(float x0, float y0, float x1, float y1, float width, const Paint& paint);
    // A round glow: inner colour at the centre fading to outer at radius r.
    void glow(float cx, float cy, float r, Colour inner, Colour outer);
    void pixel(int x, int y, Colour c);  // the picture pixel under drawing point (x + 0.5, y + 0.5)
    void hole(float cx, float cy, float rx, float ry);  // back to transparent
    // Darkens every opaque pixel that touches the transparent background, so the
    // silhouette reads against any terrain.
    void outline(float darkness = 0.45f);
};

// A pointed star of n points centred on (cx, cy).
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int n, float turnDeg);

Colour mix(Colour a, Colour b, float t);
Colour scaled(Colour c, float f);

}  // namespace arms

// The pictures themselves.
Image weaponPicture(const std::string& name);                     // 64 x 64, held at the pivot
Image projectilePicture(const std::string& name, int stage);      // 32 x 32, pointing left

}  // namespace forge
