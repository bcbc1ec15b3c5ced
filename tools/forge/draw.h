// Anti-aliased drawing for the forge's pictures: a supersampled canvas with coverage,
// filled shapes painted with flat colours or gradients, and the two ways a finished
// canvas becomes game pictures (colour-keyed, or colour plus a grey alpha picture).
#pragma once
#include <functional>

#include "image.h"

namespace forge {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // components 0..1, not premultiplied
};

Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba mix(Rgba from, Rgba to, float t);  // t = 0 gives from
Rgba shade(Rgba c, float factor);       // factor < 1 darkens, > 1 lightens towards white

// A paint gives the colour of a point of the picture (picture units, y down).
using Paint = std::function<Rgba(float x, float y)>;
Paint flat(Rgba c);
Paint linear(Rgba from, Rgba to, float x0, float y0, float x1, float y1);
Paint radial(Rgba centre, Rgba edge, float cx, float cy, float radius);

// A picture of width x height pixels, sampled samples x samples times per pixel.
// Shapes cover whole sub-samples; the average of a pixel's sub-samples anti-aliases.
struct Canvas {
    int width = 0, height = 0, samples = 1;
    float shiftX = 0, shiftY = 0;  // added to every shape's coordinates
    // Then everything shrinks by `scale` towards (pivotX, pivotY), in picture pixels.
    float scale = 1, pivotX = 0, pivotY = 0;
    std::vector<Rgba> sub;  // premultiplied colour of every sub-sample
    Canvas(int w, int h, int s);

    // Paints sub-samples for which inside(x, y) holds, with "source over" compositing.
    void fill(const std::function<bool(float x, float y)>& inside, const Paint& paint,
              float minX, float minY, float maxX, float maxY);
    void circle(float cx, float cy, float r, const Paint& paint);
    void ellipse(float cx, float cy, float rx, float ry, float angleDeg, const Paint& paint);
    void capsule(float x0, float y0, float x1, float y1, float r, const Paint& paint);
    // A tube along a polyline whose radius goes linearly from r0 at the first point to r1 at the last.
    void tube(const std::vector<float>& xy, float r0, float r1, const Paint& paint);
    void polygon(const std::vector<float>& xy, const Paint& paint);  // even-odd rule
    void ring(float cx, float cy, float r0, float r1, const Paint& paint);
    void rect(float x0, float y0, float x1, float y1, const Paint& paint);
    // A rectangle with corners rounded by radius r.
    void roundRect(float x0, float y0, float x1, float y1, float r, const Paint& paint);

    Rgba pixel(int x, int y) const;  // average of the sub-samples, not premultiplied
};

// Colour-keyed picture: pixels at least half covered keep their colour (their edges are
// drawn dark by the shapes themselves, so nothing is blended towards the key); the rest
// become pure red.
Image keyed(const Canvas& canvas);

// Repeatable smooth noise in 0..1 (value noise on a lattice, several octaves).
float noise2(float x, float y, uint32_t seed);
float fractal2(float x, float y, int octaves, uint32_t seed);
float smoothstep(float edge0, float edge1, float x);

Colour toColour(Rgba c);  // clamps, rounds to bytes

}  // namespace forge
