// The characters: characters.txt, a worm picture per character and its melee weapon.
//
// Worm pictures are 32 x 32 and face left (the game mirrors them for worms facing
// right). The worm's 18 x 18 body box is the middle of the picture, columns and rows
// 7 to 24; the worm stands on row 25.
//
// Melee pictures are 64 x 64, in the layout the game holds every weapon: the picture is
// turned about the point 19 pixels from its left edge and 11 from its top edge, and is
// shown upside down when the worm faces right. So the weapon is drawn here with its
// blade pointing down and forward (right): in the game it stands up in front of the
// worm at rest and chops forward and down when swung.
#include <cmath>
#include <functional>
#include <string>

#include "draw.h"
#include "forge.h"

namespace forge {

namespace {

// Each pixel gets 6 x 6 = 36 sub-samples. keyed keeps a pixel whose average alpha reaches a half,
// so with opaque paints 18 covered sub-samples are enough.
constexpr int fine = 6;
const Rgba ink = rgb(22, 16, 20);
// Default outline width in drawing units. It shrinks along with a held weapon: 1.3 x 0.66 is about
// 0.86 of a picture pixel.
const float edgeWidth = 1.3f;
constexpr float heldScale = 0.66f;  // held weapons reach about as far as the worm is long

// Draws shapes(grow, true) in the edge colour, then shapes(0, false) in their own paints.
void layered(Canvas& c, const std::function<void(Canvas&, float, bool)>& shapes, float grow = edgeWidth) {
    // The edge pass must finish for the whole group before the colour pass starts. Outlining and
    // colouring part by part would let the ink of a later part cut across the colour of an earlier
    // one; this way overlapping parts merge inside one common outline. A part that the callback
    // skips in the edge pass gets no outline.
    shapes(c, grow, true);
    shapes(c, 0, false);
}

// Skin lit from a fixed point at the upper left of the head. The distance from (8.5, 7.5) is
// divided by 20: light at 0, the base colour at 10, dark from 20 on, where mix clamps. A distance
// of 5 gives t = 0.25, which is halfway from light to base.
Paint body(Rgba base) {
    Rgba light = shade(base, 1.35f), dark = shade(base, 0.62f);
    return [=](float x, float y) {
        float t = std::hypot(x - 8.5f, y - 7.5f) / 20;
        return t < 0.5f ? mix(light, base, t * 2) : mix(base, dark, (t - 0.5f) * 2);
    };
}

// ---- Worm bodies ------------------------------------------------------------------

struct Look {
    Rgba skin;
    float eyeDrop;  // the eyes sit lower under a brim
    // Either may stay empty, as wormBody tests them before calling. What behind paints is partly
    // hidden by the body; front is painted last, over the face.
    std::function<void(Canvas&)> behind, front;
    // cyclops wins over sunglasses. eyePatch and mask matter only when neither of those is set,
    // since wormBody reads them in the branch for ordinary eyes.
    bool cyclops = false, sunglasses = false, eyePatch = false, mask = false;
};

// The head circle in drawing units, before the canvas shift. bandana and ninjaMaskFront cut their
// cloth from this circle and follow a change here, while the other hats have fixed coordinates of
// their own.
const float headX = 11.5f, headY = 11.2f, headR = 5.7f;
// x, y pairs from the neck down, along the ground and up to the tail tip on the right. The body
// radius tapers along this line from 4.9 to 1.8.
const std::vector<float> spine = {12.5f, 15, 13.2f, 19, 16, 22, 20, 23.2f, 24, 22.6f, 27.4f, 20.4f};

// Paints from back to front: things behind, ink silhouettes, skin and rings, face, things in
// front. The canvas stores colours and no shapes, so the order of the calls alone decides what
// hides what.
void wormBody(Canvas& c, const Look& look) {
    if (look.behind) look.behind(c);
    // One paint serves both body and head. Its colour depends on the point alone, so no seam shows
    // where the two shapes overlap.
    Paint skin = body(look.skin);
    // Both silhouettes go down before the skin. If the head's ink came after the body's skin, a
    // dark arc would cross the neck.
    c.tube(spine, 4.9f + edgeWidth, 1.8f + edgeWidth, flat(ink));
    c.circle(headX, headY, headR + edgeWidth, flat(ink));
    c.tube(spine, 4.9f, 1.8f, skin);
    // Rings along the body, darker than the skin.
    Rgba ring = shade(look.skin, 0.72f);
    const float rings[] = {15.2f, 21.6f, 19.6f, 22.9f, 23.4f, 21.8f};
    const float across[] = {-0.8f, 1, 0.1f, 1, 0.6f, 1};
    for (int i = 0; i < 6; i += 2) {
        float x = rings[i], y = rings[i + 1], dx = across[i], dy = across[i + 1];
        // The stroke runs 2.6 times the across pair to either side of the centre; the first goes
        // from (17.28, 19) to (13.12, 24.2). The pairs are not of unit length, so the more slanted
        // rings are a little longer.
        c.capsule(x - dx * 2.6f, y - dy * 2.6f, x + dx * 2.6f, y + dy * 2.6f, 0.45f, flat(ring));
    }
    c.circle(headX, headY, headR, skin);
    c.ellipse(headX - 2, headY - 2.6f, 2.2f, 1.2f, -25, flat(shade(look.skin, 1.7f)));  // shine

    // Common height for the eye variants: 11.2 - 1.2 = 10, plus the drop. With a drop of 0.8 that
    // is 10.8. The grin is placed from headY and stays where it is.
    float ey = headY - 1.2f + look.eyeDrop;
    if (look.cyclops) {
        c.circle(8.4f, ey, 3.6f, flat(ink));
        c.circle(8.4f, ey, 2.8f, flat(rgb(255, 255, 250)));
        c.circle(7.3f, ey + 0.4f, 1.5f, flat(rgb(60, 20, 90)));
        c.circle(6.9f, ey - 0.1f, 0.5f, flat(rgb(255, 255, 255)));
    } else if (look.sunglasses) {
        c.roundRect(4.4f, ey - 2, 9.4f, ey + 1.8f, 1.4f, flat(ink));
        c.roundRect(10.2f, ey - 2.3f, 15, ey + 1.5f, 1.4f, flat(ink));
        c.capsule(8, ey - 1.4f, 12, ey - 1.6f, 0.7f, flat(ink));
        c.capsule(14, ey - 1.5f, 17.5f, ey - 2.5f, 0.6f, flat(ink));
        c.ellipse(6.3f, ey - 0.9f, 1.2f, 0.5f, -20, flat(rgb(150, 190, 255)));
        c.ellipse(12.1f, ey - 1.2f, 1.2f, 0.5f, -20, flat(rgb(150, 190, 255)));
    } else {
        const float eyes[] = {7.6f, ey + 0.2f, 11.8f, ey - 0.3f};
        // Both rims come before the first white. The right rim starts at 11.8 - 3.2 = 8.6 but the
        // left white ends at 7.6 + 2.3 = 9.9, so in a single loop the second rim would cover part
        // of the first eye.
        for (int i = 0; i < 4; i += 2) c.ellipse(eyes[i], eyes[i + 1], 2.3f + 0.9f, 2.8f + 0.9f, 0, flat(ink));
        for (int i = 0; i < 4; i += 2) {
            // Only the left, leading eye can be patched. Its white and pupil are skipped, its rim
            // is already there, and the patch goes on top below.
            bool patched = look.eyePatch && i == 0;
            if (patched) continue;
            // Half the height of the white. Behind a mask it is 1.2, so the pupil with its radius
            // of 1.25 fills the slit from top to bottom.
            float squint = look.mask ? 1.2f : 2.8f;
            c.ellipse(eyes[i], eyes[i + 1], 2.3f, squint, 0, flat(rgb(255, 255, 252)));
            c.circle(eyes[i] - 0.8f, eyes[i + 1] + (look.mask ? 0 : 0.2f), 1.25f, flat(ink));
            c.circle(eyes[i] - 1.2f, eyes[i + 1] - (look.mask ? 0.3f : 0.1f), 0.38f, flat(rgb(255, 255, 255)));
        }
        if (look.eyePatch) {
            c.capsule(4.8f, ey - 3.6f, 15.5f, ey - 4.8f, 0.55f, flat(ink));
            c.ellipse(7.6f, ey + 0.4f, 2.5f, 2.6f, 0, flat(ink));
        }
    }
    // A grin.
    c.capsule(6.2f, headY + 3.3f, 9.2f, headY + 3.9f, 0.6f, flat(ink));
    c.circle(6.0f, headY + 2.9f, 0.6f, flat(ink));
    // Comes last so that a brim can cover the top of the eyes.
    if (look.front) look.front(c);
}

// ---- Hats and the like -------------------------------------------------------------

void bandana(Canvas& c, Rgba cloth, bool tails) {
    // The shapes get g = 1 in the edge pass and 0 in the colour pass. A polygon has no radius to
    // enlarge, so its corners are moved outwards by hand, here and in the other hats.
    layered(c, [=](Canvas& c, float g, bool edge) {
        Paint p = edge ? flat(ink) : linear(shade(cloth, 1.3f), shade(cloth, 0.7f), 0, 5, 0, 9);
        if (tails) {
            c.polygon({16, 6.8f - g, 23.5f + g, 3.5f - g, 22 + g, 7.5f + g, 16.5f, 8.7f + g}, p);
            c.polygon({16, 7.5f - g, 22.5f + g, 9.5f - g, 21 + g, 12.5f + g, 15.5f, 9.5f + g}, p);
        }
        // The band is a slice of a circle 0.6 wider than the head, with y from 5.3 to 8.6; the
        // edge pass uses radius 7.3 and y from 4.3 to 9.6. The last four numbers are the search
        // box. It must contain the grown shape, because fill tests nothing outside it.
        c.fill([=](float x, float y) {
            float d = std::hypot(x - headX, y - headY);
            return d <= headR + 0.6f + g && y >= 5.3f - g && y <= 8.6f + g;
        }, p, 0, 0, 32, 12);
    }, 1.0f);
}

void armyHelmet(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint p = edge ? flat(ink) : radial(rgb(130, 150, 80), rgb(60, 76, 36), 9, 4, 9);
        // Upper half of an ellipse, cut flat at y = 8.6. The brim drawn next spans y from 7.75 to
        // 10.05 and hides the cut.
        c.fill([=](float x, float y) {
            float dx = (x - 12) / (7.2f + g), dy = (y - 8.6f) / (5.6f + g);
            return dx * dx + dy * dy <= 1 && y <= 8.6f + g;
        }, p, 0, 0, 32, 12);
        c.capsule(3.6f, 8.9f, 20.5f, 8.9f, 1.15f + g, edge ? flat(ink) : flat(rgb(70, 86, 40)));
    }, 1.1f);
    c.circle(14.5f, 5.4f, 0.9f, flat(rgb(60, 70, 30)));
}

void woollyHat(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint wool = edge ? flat(ink) : flat(rgb(214, 40, 52));
        c.fill([=](float x, float y) {
            float dx = (x - 11.8f) / (6.3f + g), dy = (y - 7.8f) / (5.6f + g);
            return dx * dx + dy * dy <= 1 && y <= 7.8f + g;
        }, wool, 0, 0, 32, 12);
        c.capsule(5.2f, 7.9f, 18.4f, 7.9f, 1.4f + g, edge ? flat(ink) : flat(rgb(250, 250, 246)));
        c.circle(13.3f, 2.9f, 1.7f + g, edge ? flat(ink) : flat(rgb(250, 250, 246)));
    }, 1.0f);
    c.capsule(7.5f, 5, 16, 5, 0.45f, flat(rgb(250, 240, 240)));
    // The scarf round the neck, one end blowing back.
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint scarf = edge ? flat(ink) : flat(rgb(230, 60, 60));
        c.capsule(8.6f, 16.6f, 16.6f, 17.4f, 1.5f + g, scarf);
        c.polygon({15.5f, 16 - g, 21.5f + g, 18.5f, 20.5f + g, 21 + g, 15, 18.8f + g}, scarf);
    }, 1.0f);
    c.capsule(11, 16.4f, 11, 18.3f, 0.5f, flat(rgb(250, 250, 246)));
}

void mohawk(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint hair = edge ? flat(ink) : linear(rgb(255, 230, 80), rgb(230, 40, 20), 0, 0, 0, 7);
        const float spikes[] = {7, 2.6f, 10.5f, 1.9f, 14.2f, 2.5f, 17.3f, 4.4f};
        for (int i = 0; i < 8; i += 2) {
            float bx = spikes[i] + 1.2f, by = 6.8f;
            // Each spike's base is centred 1.2 to the right of its tip, so the crest leans
            // forward. The first has its tip at (7, 2.6) and its base from 5.8 to 10.6; the next
            // base starts at 9.3, and this overlap joins the spikes into one crest. The tip grows
            // by 1.4 g because a border round a sharp point needs more reach to look equally wide.
            c.polygon({bx - 2.4f - g, by + g, spikes[i], spikes[i + 1] - g * 1.4f, bx + 2.4f + g, by + g}, hair);
        }
    }, 1.0f);
}

void pirateHat(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint felt = edge ? flat(ink) : flat(rgb(44, 40, 52));
        c.fill([=](float x, float y) {
            float dx = (x - 12) / (5.6f + g), dy = (y - 6.4f) / (4.0f + g);
            return dx * dx + dy * dy <= 1 && y <= 6.6f + g;
        }, felt, 0, 0, 32, 12);
        c.polygon({2.4f - g, 5.2f - g, 12, 8.2f + g, 21.6f + g, 4.4f - g, 19.5f, 7.4f + g, 12, 9.4f + g, 4.5f, 7.8f + g}, felt);
    }, 1.0f);
    // Trim and skull are painted after both passes, so they get no ink edge.
    c.capsule(6.8f, 6.2f, 17.4f, 5.8f, 0.5f, flat(rgb(230, 190, 60)));  // gold trim
    c.circle(12, 4.2f, 1.0f, flat(rgb(240, 240, 230)));                  // a tiny skull
}

void antennae(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint stalk = edge ? flat(ink) : flat(rgb(110, 190, 50));
        c.tube({9.5f, 7, 8.5f, 4.5f, 6.5f, 3.0f}, 0.55f + g, 0.55f + g, stalk);
        c.tube({13.5f, 6.8f, 15.5f, 4.5f, 17.8f, 3.3f}, 0.55f + g, 0.55f + g, stalk);
        Paint ball = edge ? flat(ink) : radial(rgb(255, 255, 200), rgb(250, 80, 200), 5.8f, 2.3f, 2.2f);
        c.circle(6.2f, 3.0f, 1.5f + g, ball);
        // Needs a gradient of its own, since a radial paint is tied to a place in the picture. The
        // left ball's paint is centred 12 units away with a radius of 2.2 and would give this ball
        // nothing but its outer colour.
        c.circle(18.2f, 3.4f, 1.5f + g, edge ? flat(ink) : radial(rgb(255, 255, 200), rgb(250, 80, 200), 17.8f, 2.7f, 2.2f));
    }, 1.0f);
}

void minerHelmet(Canvas& c) {
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint shell = edge ? flat(ink) : radial(rgb(255, 236, 110), rgb(214, 150, 20), 9, 3.5f, 9);
        c.fill([=](float x, float y) {
            float dx = (x - 11.8f) / (6.6f + g), dy = (y - 8.2f) / (5.8f + g);
            return dx * dx + dy * dy <= 1 && y <= 8.2f + g;
        }, shell, 0, 0, 32, 12);
        c.capsule(4.2f, 8.5f, 19.8f, 8.5f, 1.0f + g, edge ? flat(ink) : flat(rgb(200, 140, 20)));
        c.roundRect(3.6f - g, 3.6f - g, 7.6f + g, 7.6f + g, 1.2f, edge ? flat(ink) : flat(rgb(120, 120, 130)));
    }, 1.0f);
    // The lens follows the group, because the housing of the colour pass would otherwise be
    // painted over it.
    c.circle(5.2f, 5.6f, 1.45f, radial(rgb(255, 255, 240), rgb(255, 220, 90), 4.8f, 5.2f, 1.6f));
}

void ninjaMask(Canvas& c) {
    // A hood band across the eyes with a knot whose tails fly back.
    layered(c, [](Canvas& c, float g, bool edge) {
        Paint cloth = edge ? flat(ink) : flat(rgb(40, 34, 56));
        // The roots near x = 16.5 lie inside the head's ink circle, which has radius 7 round x =
        // 11.5. The head is painted over them later, so the tails seem to come from behind it.
        c.polygon({16.5f, 7.8f - g, 24 + g, 6.0f - g, 23 + g, 9 + g, 16.5f, 9.6f + g}, cloth);
        c.polygon({16.5f, 8.6f - g, 23.5f + g, 11.5f - g, 21.5f + g, 13.8f + g, 16, 10.4f + g}, cloth);
    }, 1.0f);
}

void ninjaMaskFront(Canvas& c) {
    // Cloth over the head except for a slit from y = 8.2 to 12.6; it also hides most of the grin.
    // The search box goes down to 20 here, as the circle reaches 11.2 + 6.2 = 17.4 and the 12 used
    // for hats would cut off the chin.
    c.fill([](float x, float y) {
        return std::hypot(x - headX, y - headY) <= headR + 0.5f && (y < 8.2f || y > 12.6f);
    }, flat(rgb(40, 34, 56)), 0, 0, 32, 20);
    // Painted over the eyes of wormBody at the same x. The heights are fixed to fit the slit: 10.4
    // with a half height of 1.7 spans 8.7 to 12.1.
    const float eyes[] = {7.6f, 10.4f, 11.8f, 9.9f};
    for (int i = 0; i < 4; i += 2) {
        c.ellipse(eyes[i], eyes[i + 1], 2.6f, 1.7f, 0, flat(ink));
        c.ellipse(eyes[i], eyes[i + 1], 2.1f, 1.0f, 0, flat(rgb(255, 255, 240)));
        c.circle(eyes[i] - 0.9f, eyes[i + 1] + 0.1f, 0.85f, flat(ink));
    }
    // Stern brows.
    c.capsule(5.4f, 8.6f, 9.4f, 9.2f, 0.45f, flat(rgb(150, 110, 220)));
}

// ---- Melee weapons ------------------------------------------------------------------

// The weapon's own frame: u along the weapon from the grip (0) towards the tip, v across
// it, positive on the forward (cutting) side.
struct Frame {
    // The grip is at (22, 15) and the weapon points to (29, 56). That makes (dx, dy) about (0.168,
    // 0.986) and (nx, ny) about (0.986, -0.168), so u grows mostly downwards and v mostly to the
    // right. The point u = 10, v = 5 lands at x = 22 + 1.7 + 4.9 = 28.6 and y = 15 + 9.9 - 0.8,
    // about 24.
    float gx = 22, gy = 15, dx, dy, nx, ny;
    Frame() {
        float tx = 29, ty = 56, len = std::hypot(tx - gx, ty - gy);
        dx = (tx - gx) / len, dy = (ty - gy) / len;
        // A quarter turn of the first axis. Both axes have length 1 and are square to each other,
        // which lets u() and v() undo x() and y() with plain dot products.
        nx = dy, ny = -dx;
    }
    float x(float u, float v) const { return gx + u * dx + v * nx; }
    float y(float u, float v) const { return gy + u * dy + v * ny; }
    // Turns u, v pairs into the flat x, y list that polygon and tube take. A last value without a
    // partner is dropped.
    std::vector<float> poly(std::initializer_list<float> uv) const {
        std::vector<float> out;
        const float* p = uv.begin();
        for (size_t i = 0; i + 1 < uv.size(); i += 2) out.push_back(x(p[i], p[i + 1])), out.push_back(y(p[i], p[i + 1]));
        return out;
    }
    // The u, v of a picture point, for paints laid along the weapon.
    float u(float px, float py) const { return (px - gx) * dx + (py - gy) * dy; }
    float v(float px, float py) const { return (px - gx) * nx + (py - gy) * ny; }
};
// Shared by the paints and weapons below. The paints can rely on it because fill hands them
// drawing coordinates, with the canvas shift and scale already undone.
const Frame frame;

const Rgba wood = rgb(156, 100, 52), darkWood = rgb(104, 62, 30);

// Shades across the blade: halfway at v = 0, palest from about v = -4.2 and darkest from about v =
// 4.2, where mix clamps.
Paint steel() {
    return [](float px, float py) {
        float v = frame.v(px, py);
        return mix(rgb(246, 248, 255), rgb(130, 138, 156), 0.5f + 0.12f * v);
    };
}
// The phase changes faster with v than with u, so the streaks run lengthwise. At its darkest a
// streak goes 0.6 of the way to a 0.8 shade, which leaves 0.88 of the base colour.
Paint grain(Rgba base) {
    return [=](float px, float py) {
        float stripe = 0.5f + 0.5f * std::sin(frame.u(px, py) * 0.9f + frame.v(px, py) * 2.3f);
        return mix(base, shade(base, 0.8f), stripe * 0.6f);
    };
}
// Repeats along u with period 3, the first third dark: u = -2 gives 18 mod 3 = 0 and is dark, u =
// -1 gives 1 and is plain. Adding 20 keeps the sum positive on the grips, which start at negative
// u; otherwise fabs would mirror the pattern at 0.
Paint wrapped(Rgba base) {
    return [=](float px, float py) {
        float band = std::fmod(std::fabs(frame.u(px, py) + 20), 3.0f);
        return band < 1 ? shade(base, 0.6f) : base;
    };
}

// A capsule on the centre line, so its round ends reach r past from and to. A negative from puts
// the butt behind the grip point.
void handle(Canvas& c, float from, float to, float r, float g, bool edge, const Paint& p) {
    c.capsule(frame.x(from, 0), frame.y(from, 0), frame.x(to, 0), frame.y(to, 0), r + g, edge ? flat(ink) : p);
}

void shovel(Canvas& c, float g, bool edge) {
    handle(c, -3, 28, 1.4f, g, edge, grain(wood));
    // The edge pass grows the ring both ways: with g = 1.3 the hole shrinks to 0.2 and the outside
    // reaches 4.5.
    c.ring(frame.x(-6, 0), frame.y(-6, 0), 1.5f - g, 3.2f + g, edge ? flat(ink) : flat(darkWood));  // D grip
    Paint blade = edge ? flat(ink) : steel();
    // The sides move by g in v and the tip by g in u, so the ink blade ends at u = 45.3 and is 7.5
    // wide on either side. A new corner needs its own g, or the outline thins out there.
    c.polygon(frame.poly({25, -2 - g, 25, 2 + g, 29, 6.2f + g, 39, 6.2f + g, 44 + g, 0, 39, -6.2f - g, 29, -6.2f - g}), blade);
}

void machete(Canvas& c, float g, bool edge) {
    handle(c, -6, 7, 1.7f, g, edge, wrapped(rgb(60, 50, 44)));
    c.capsule(frame.x(7.5f, -3.5f), frame.y(7.5f, -3.5f), frame.x(7.5f, 4.5f), frame.y(7.5f, 4.5f), 1.0f + g,
              edge ? flat(ink) : flat(rgb(90, 90, 100)));
    c.polygon(frame.poly({8.5f, -2.4f - g, 8.5f, 3.2f + g, 30, 5.2f + g, 38, 5.5f + g, 42 + g, 2.5f, 43 + g, -1.5f - g, 36, -2.6f - g}),
              edge ? flat(ink) : steel());
}

void katana(Canvas& c, float g, bool edge) {
    handle(c, -7, 8, 1.5f, g, edge, wrapped(rgb(70, 40, 90)));
    // ellipse wants degrees, hence the factor. The angle is that of the v axis, about -9.7, so the
    // long radius of 3.6 lies across the blade.
    c.ellipse(frame.x(8.5f, 0), frame.y(8.5f, 0), 3.6f + g, 1.2f + g, std::atan2(frame.ny, frame.nx) * 57.29578f,
              edge ? flat(ink) : flat(rgb(220, 180, 60)));
    // A gentle curve towards the back.
    std::vector<float> back = frame.poly({9.5f, -1.6f, 20, -1.9f, 32, -2.6f, 44, -4.0f});
    // Ends in the same tip point as the back line, which closes the blade to a sharp point.
    std::vector<float> edgeLine = frame.poly({9.5f, 1.6f, 20, 1.3f, 32, 0.4f, 44, -4.0f});
    std::vector<float> blade;
    for (size_t i = 0; i < back.size(); i += 2) blade.push_back(back[i]), blade.push_back(back[i + 1]);
    // The cutting side is added from tip to guard, so the outline runs once round the blade. Added
    // in its own order it would cross itself, and the even-odd rule would leave gaps.
    for (size_t i = edgeLine.size(); i >= 2; i -= 2) blade.push_back(edgeLine[i - 2]), blade.push_back(edgeLine[i - 1]);
    if (edge) {
        // The ink is a tapering tube along the middle of the blade, which spares moving the
        // corners of a curved outline.
        c.tube(frame.poly({9.5f, 0, 20, -0.3f, 32, -1.1f, 43.5f, -3.8f}), 1.6f + g, 0.6f + g, flat(ink));
    } else {
        c.polygon(blade, steel());
    }
}

void icicle(Canvas& c, float g, bool edge) {
    handle(c, -6, 2, 1.8f, g, edge, wrapped(rgb(180, 60, 60)));
    Paint ice = [](float px, float py) {
        float v = frame.v(px, py), u = frame.u(px, py);
        // Two blends: the first shades across the icicle by v, the second adds pale bands about 9
        // units long by u, with a weight between 0 and 0.6.
        Rgba c0 = mix(rgb(250, 255, 255), rgb(120, 190, 240), 0.5f + 0.15f * v);
        return mix(c0, rgb(200, 236, 255), 0.3f + 0.3f * std::sin(u * 0.7f));
    };
    c.polygon(frame.poly({1.5f, -4.4f - g, 1.5f, 4.4f + g, 14, 3.6f + g, 17, 4.4f + g, 30, 1.8f + g, 45 + g * 1.5f, 0, 28, -2.0f - g,
                          16, -4.0f - g, 11, -3.2f - g}),
              edge ? flat(ink) : ice);
}

void axe(Canvas& c, float g, bool edge) {
    handle(c, -6, 38, 1.6f, g, edge, grain(wood));
    Paint head = edge ? flat(ink) : steel();
    // The side next to the handle moves by -g, towards the handle, so that the inked head overlaps
    // it.
    c.polygon(frame.poly({27, 1 - g, 39, 1 - g, 43 + g, 8, 44 + g, 13 + g, 36, 11.5f, 29, 13 + g, 25 - g, 8}), head);
    c.polygon(frame.poly({30, -1 + g, 36, -1 + g, 34, -6 - g, 32, -6 - g}), head);  // back spike
    // The collar is as thick as the handle, 1.6, so the handle's ink already borders it and the
    // edge pass can leave it out.
    if (!edge) c.capsule(frame.x(28.5f, 0), frame.y(28.5f, 0), frame.x(37.5f, 0), frame.y(37.5f, 0), 1.6f, flat(rgb(90, 90, 104)));
}

void cutlass(Canvas& c, float g, bool edge) {
    handle(c, -6, 4, 1.6f, g, edge, wrapped(rgb(90, 50, 30)));
    Paint gold = edge ? flat(ink) : linear(rgb(255, 230, 120), rgb(180, 120, 20), 30, 10, 50, 30);
    // Runs from the back end of the guard round the front of the grip to its butt, leaving room
    // for the hand.
    c.tube(frame.poly({5, -3.5f, 2, 3.5f, -3, 5, -7, 3.5f}), 1.0f + g, 0.9f + g, gold);  // knuckle bow
    c.capsule(frame.x(5, -3.5f), frame.y(5, -3.5f), frame.x(5, 4), frame.y(5, 4), 1.3f + g, gold);
    c.polygon(frame.poly({5.5f, -1.8f - g, 5.5f, 2.0f + g, 24, 3.6f + g, 36, 5.2f + g, 43 + g, 3.0f, 41, -0.6f - g, 30, -1.8f - g}),
              edge ? flat(ink) : steel());
}

void prod(Canvas& c, float g, bool edge) {
    handle(c, -6, 3, 2.0f, g, edge, flat(rgb(50, 50, 56)));
    Paint hazard = [](float px, float py) {
        // Stripes with period 5, half yellow and half dark; the v term slants them. At v = 0, u =
        // 10 gives 0 and is yellow, u = 13 gives 3 and is dark. Adding 40 keeps fmod away from
        // negative results.
        float band = std::fmod(frame.u(px, py) + frame.v(px, py) * 0.8f + 40, 5.0f);
        return band < 2.5f ? rgb(250, 210, 30) : rgb(40, 36, 40);
    };
    handle(c, 3, 30, 1.5f, g, edge, hazard);
    Paint metal = edge ? flat(ink) : steel();
    c.capsule(frame.x(30, -2.8f), frame.y(30, -2.8f), frame.x(30, 2.8f), frame.y(30, 2.8f), 1.1f + g, metal);
    c.capsule(frame.x(30, -2.8f), frame.y(30, -2.8f), frame.x(38, -2.8f), frame.y(38, -2.8f), 0.9f + g, metal);
    c.capsule(frame.x(30, 2.8f), frame.y(30, 2.8f), frame.x(38, 2.8f), frame.y(38, 2.8f), 0.9f + g, metal);
    // Drawn in the colour pass only, so the spark has no dark rim. Its colours are opaque because
    // a keyed picture cannot hold a half-transparent glow.
    if (!edge) {
        // The spark between the prongs.
        c.circle(frame.x(40, 0), frame.y(40, 0), 3.4f, radial(rgb(255, 255, 255, 1), rgb(90, 160, 255, 1), frame.x(40, 0), frame.y(40, 0), 3.4f));
        c.tube(frame.poly({38, -2.8f, 39.5f, -0.5f, 38.5f, 0.8f, 40.5f, 2.8f}), 0.5f, 0.5f, flat(rgb(255, 255, 255)));
    }
}

void pickaxe(Canvas& c, float g, bool edge) {
    handle(c, -6, 37, 1.6f, g, edge, grain(wood));
    Paint head = edge ? flat(ink) : steel();
    std::vector<float> curve = frame.poly({30, -13, 34, -6, 36, 0, 34, 6, 30, 13});
    // Gives the arc a least radius of 1.1. The two tubes that follow thicken it to 2.6 at the
    // handle and taper to 0.4, so they stand out for roughly the first two thirds of each arm.
    c.tube(curve, 1.1f + g, 1.1f + g, head);
    c.tube(frame.poly({36, 0, 34, -6, 30, -13}), 2.6f + g, 0.4f + g, head);
    c.tube(frame.poly({36, 0, 34, 6, 30, 13}), 2.6f + g, 0.4f + g, head);
}

struct Character {
    // Both names become part of a file name and of a line in characters.txt, where a single space
    // separates them, so keep spaces out of them.
    const char* name;
    const char* melee;
    std::function<void(Look&)> dress;
    void (*weapon)(Canvas&, float, bool);
};

// The order here is the order of the lines in characters.txt.
const Character cast[] = {
    {"Wiggles", "Shovel",
     [](Look& l) {
         l.skin = rgb(246, 140, 170);
         l.behind = [](Canvas&) {};
         l.front = [](Canvas& c) { bandana(c, rgb(220, 40, 50), true); };
         l.eyeDrop = 0.8f;
     },
     shovel},
    {"Sarge", "Machete",
     [](Look& l) {
         l.skin = rgb(150, 176, 88);
         l.front = armyHelmet;
         l.eyeDrop = 1.3f;
     },
     machete},
    {"Shade", "Katana",
     [](Look& l) {
         l.skin = rgb(156, 100, 214);
         l.behind = ninjaMask;
         l.front = ninjaMaskFront;
         l.mask = true;
     },
     katana},
    {"Frosty", "Icicle",
     [](Look& l) {
         l.skin = rgb(130, 196, 246);
         l.front = woollyHat;
         l.eyeDrop = 1.2f;
     },
     icicle},
    {"Blaze", "Axe",
     [](Look& l) {
         l.skin = rgb(252, 160, 48);
         l.front = mohawk;
         l.sunglasses = true;
         l.eyeDrop = 0.6f;
     },
     axe},
    {"Bones", "Cutlass",
     [](Look& l) {
         l.skin = rgb(232, 226, 204);
         l.front = pirateHat;
         l.eyePatch = true;
         l.eyeDrop = 1.2f;
     },
     cutlass},
    {"Blip", "Prod",
     [](Look& l) {
         l.skin = rgb(150, 232, 70);
         l.front = antennae;
         l.cyclops = true;
         l.eyeDrop = 0.5f;
     },
     prod},
    {"Digger", "Pickaxe",
     [](Look& l) {
         l.skin = rgb(204, 150, 104);
         l.front = minerHelmet;
         l.eyeDrop = 1.3f;
     },
     pickaxe},
};

}  // namespace

// Draws and writes two pictures per character and then the list. The first failed write ends the
// run with false; pictures written before it stay, and characters.txt is left untouched because it
// comes last.
bool forgeCharacters(const std::string& gameDir) {
    std::string list;
    for (const Character& ch : cast) {
        Look look;
        ch.dress(look);
        Canvas worm(32, 32, fine);
        // The outline's lowest point is near y = 27.5 in drawing units; the shift brings it to
        // 25.5, inside row 25.
        worm.shiftY = -2;  // stand on the row below the body box
        wormBody(worm, look);
        // Drawn at full length, shown at the worm's scale: shrunk towards the hand.
        Canvas melee(64, 64, fine);
        // Scale and pivot must be set before drawing, as fill applies them while it paints. The
        // grip point (22, 15) lands at about (21.3, 14), and a tip at u = 45 at about (26.3,
        // 43.3).
        melee.scale = heldScale;
        melee.pivotX = 20;
        melee.pivotY = 12;
        layered(melee, [&](Canvas& c, float g, bool edge) { ch.weapon(c, g, edge); });
        if (!writeBmp(gameDir + "/pictures/worms/worm" + ch.name + ".bmp", keyed(worm)) ||
            !writeBmp(gameDir + "/pictures/weapons/melee/" + ch.melee + ".bmp", keyed(melee)))
            return false;
        list += std::string(ch.name) + " " + ch.melee + "\n";
    }
    return writeText(gameDir + "/characters.txt", list);
}

}  // namespace forge
