// The fixed pictures (crate, health packs, parachute, crosshair, rope, hook, white) and
// the explosion and flame animations with their grey alpha pictures.
//
// Crates, parachutes, the crosshair and the hook are drawn on screen at half their
// picture size on whole-unit positions, so each screen pixel averages 2 x 2 texels: the
// pictures get soft edges from the colour key for free. Outlines are therefore two
// picture pixels wide.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"
#include "forge.h"

namespace forge {

namespace {

constexpr int fine = 4;  // sub-samples per pixel side
const float pi = 3.14159265f;

const Rgba ink = rgb(28, 20, 14);  // the dark edge around everything

Image weaponCrate() {
    Canvas c(32, 32, fine);
    c.roundRect(1, 1, 31, 31, 3, flat(ink));
    c.rect(3, 3, 29, 29, linear(rgb(214, 160, 84), rgb(150, 96, 44), 3, 3, 29, 29));
    // Planks behind the frame.
    for (int i = 0; i < 3; ++i) c.rect(7, 9.5f + 6.5f * i, 25, 10.2f + 6.5f * i, flat(rgb(110, 68, 30)));
    // The frame and its diagonal brace, lighter wood with dark seams.
    Paint frame = linear(rgb(236, 190, 110), rgb(186, 128, 62), 0, 0, 32, 32);
    c.polygon({3, 3, 29, 3, 29, 7, 3, 7}, frame);
    c.polygon({3, 25, 29, 25, 29, 29, 3, 29}, frame);
    c.polygon({3, 7, 7, 7, 7, 25, 3, 25}, frame);
    c.polygon({25, 7, 29, 7, 29, 25, 25, 25}, frame);
    c.polygon({6, 22.5f, 22.5f, 6, 26, 9.5f, 9.5f, 26}, flat(ink));
    c.polygon({7, 23.2f, 23.2f, 7, 25, 8.8f, 8.8f, 25}, frame);
    c.rect(3, 7, 29, 7.8f, flat(rgb(96, 60, 26)));
    c.rect(3, 24.2f, 29, 25, flat(rgb(96, 60, 26)));
    // Nails in the corners.
    const float nails[] = {5, 5, 27, 5, 5, 27, 27, 27};
    for (int i = 0; i < 8; i += 2) c.circle(nails[i], nails[i + 1], 1.1f, flat(rgb(70, 70, 80)));
    return keyed(c);
}

// A first-aid box whose side is the given share of the picture: small, middle and big packs.
Image healthPack(float side) {
    Canvas c(32, 32, fine);
    float h = side / 2, x0 = 16 - h, y0 = 16 - h + 1, x1 = 16 + h, y1 = 16 + h;
    y0 = std::max(y0, 1.0f);
    c.roundRect(x0, y0, x1, y1, 3, flat(ink));
    c.roundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 2, linear(rgb(255, 255, 255), rgb(196, 200, 214), 0, y0, 0, y1));
    // The handle on the lid.
    c.rect(16 - h * 0.35f, y0 - 2.5f, 16 + h * 0.35f, y0 + 0.5f, flat(ink));
    c.rect(16 - h * 0.35f + 2, y0 - 0.5f, 16 + h * 0.35f - 2, y0 + 0.5f, flat(rgb(120, 120, 130)));
    float arm = side * 0.32f, bar = side * 0.12f, cx = 16, cy = (y0 + y1) / 2;
    Paint red = linear(rgb(240, 56, 48), rgb(176, 18, 24), cx - arm, cy - arm, cx + arm, cy + arm);
    c.rect(cx - arm - 1, cy - bar - 1, cx + arm + 1, cy + bar + 1, flat(rgb(120, 10, 16)));
    c.rect(cx - bar - 1, cy - arm - 1, cx + bar + 1, cy + arm + 1, flat(rgb(120, 10, 16)));
    c.rect(cx - arm, cy - bar, cx + arm, cy + bar, red);
    c.rect(cx - bar, cy - arm, cx + bar, cy + arm, red);
    return keyed(c);
}

// Drawn above the crate: the canopy at the top, the cords reaching the crate's top
// corners at row 27 (the crate covers the rest).
Image parachute() {
    Canvas c(32, 32, fine);
    const float cords[] = {2.5f, 13, 9.5f, 15, 22.5f, 15, 29.5f, 13};
    const float anchors[] = {5, 28, 12, 28, 20, 28, 27, 28};
    for (int i = 0; i < 8; i += 2)
        c.capsule(cords[i], cords[i + 1], anchors[i], anchors[i + 1], 1.0f, flat(rgb(60, 50, 44)));
    auto canopy = [](float x, float y, float grow) {
        float dx = (x - 16) / (15 + grow), dy = (y - 14) / (12.5f + grow);
        if (dx * dx + dy * dy > 1 || y > 14 + grow) return false;
        // Scalloped hem: the cloth sags between the cords.
        float hem = 14 + grow - 2.2f * std::fabs(std::sin((x - 2.5f) * pi / 6.75f));
        return y <= hem;
    };
    c.fill([&](float x, float y) { return canopy(x, y, 1.4f); }, flat(ink), 0, 0, 32, 17);
    c.fill([&](float x, float y) { return canopy(x, y, 0); },
           [](float x, float y) {
               float a = std::atan2(y - 30, x - 16);  // gores fan out from below
               bool stripe = int(std::floor((a + pi) / (pi / 12))) % 2 == 0;
               Rgba cloth = stripe ? rgb(236, 52, 44) : rgb(250, 246, 236);
               return shade(cloth, 1.0f - 0.25f * smoothstep(4, 14, y) + 0.2f * smoothstep(8, 1, y));
           },
           0, 0, 32, 17);
    return keyed(c);
}

// The crosshair: a bright red ring with a light centre, all with a dark edge, so that it
// shows on sky, dirt and rock alike.
Image crosshair() {
    Canvas c(16, 16, fine);
    c.ring(8, 8, 2.6f, 7.8f, flat(ink));
    c.ring(8, 8, 3.8f, 6.6f, linear(rgb(255, 120, 90), rgb(220, 30, 20), 0, 2, 0, 14));
    c.circle(8, 8, 1.5f, flat(rgb(255, 250, 220)));
    return keyed(c);
}

// A band of twisted rope across the middle rows, repeating seamlessly left to right.
Image ropeBand() {
    Canvas c(16, 16, fine);
    const float top = 4.2f, bottom = 11.8f;
    c.rect(0, top, 16, bottom, flat(rgb(52, 34, 18)));
    c.fill([&](float, float y) { return y >= top + 1 && y <= bottom - 1; },
           [&](float x, float y) {
               float across = (y - (top + bottom) / 2) / ((bottom - top) / 2 - 1);  // -1..1
               float twist = std::sin((x + y * 1.2f) * 2 * pi / 8);                // two strands per repeat
               Rgba strand = mix(rgb(214, 168, 100), rgb(150, 104, 52), 0.5f + 0.5f * twist);
               return shade(strand, 1.05f - 0.45f * across * across);
           },
           0, top, 16, bottom);
    return keyed(c);
}

// The rope's hook, pointing right (along the rope, away from the worm).
Image ropeHook() {
    Canvas c(32, 32, fine);
    Paint steel = linear(rgb(236, 240, 248), rgb(112, 120, 138), 0, 8, 0, 26);
    auto hook = [&](float grow, const Paint& p) {
        c.ring(6, 16, 3.2f - grow, 5.2f + grow, p);            // eye for the rope
        c.capsule(10, 16, 24, 16, 2.0f + grow, p);           // shank
        c.polygon({31 + grow, 16, 20 - grow, 7 - grow, 23, 16, 20 - grow, 25 + grow}, p);  // point
        c.tube({20, 16, 17, 10, 13, 6.5f}, 2.0f + grow, 1.2f + grow, p);    // upper fluke
        c.tube({20, 16, 17, 22, 13, 25.5f}, 2.0f + grow, 1.2f + grow, p);   // lower fluke
    };
    hook(1.6f, flat(ink));
    hook(0, steel);
    return keyed(c);
}

// Fire colours from white-hot to dull red, then smoke.
Rgba fireColour(float heat) {
    const Rgba stops[] = {rgb(70, 56, 50), rgb(170, 40, 12), rgb(236, 96, 18), rgb(255, 180, 40),
                          rgb(255, 238, 150), rgb(255, 255, 240)};
    heat = std::fmax(0, std::fmin(1, heat)) * 5;
    int i = int(heat);
    if (i >= 5) return stops[5];
    return mix(stops[i], stops[i + 1], heat - i);
}

// A layer laid over what is below it ("source over"), colour premultiplied by alpha.
struct Layered {
    float r = 0, g = 0, b = 0, a = 0;
    void over(Rgba c, float alpha) {
        alpha = std::fmax(0, std::fmin(1, alpha));
        r = c.r * alpha + r * (1 - alpha);
        g = c.g * alpha + g * (1 - alpha);
        b = c.b * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
};

// Debris thrown out by the blast: where chunk k is at time t (0..1) and how big it is.
struct Chunk {
    float x, y, size;
};
static Chunk debrisChunk(int k, float t) {
    Noise n(uint32_t(7001 + 37 * k));
    float angle = (float(k) + 0.6f * n.unit()) * 2 * pi / 11;
    float speed = 12 + 7 * n.unit();
    float size = 1.1f + 1.1f * n.unit();
    float reach = 5 + speed * (1 - (1 - t) * (1 - t));
    // y grows downwards in the picture: the chunks fall as they fly
    return Chunk{reach * std::cos(angle), reach * std::sin(angle) + 8 * t * t, size};
}

// One frame of the explosion, 16 in all, shown one per drawn frame: a white flash with a
// shock ring, a fireball that swells and cools from yellow to red, dark smoke rolling out
// behind it, and chunks of debris flung out and falling. Colour everywhere (so that
// filtered edges keep the blast's hue) and the opacity as a grey picture.
void explosionFrame(int frame, Image& colour, Image& alpha) {
    const int size = 64, fineness = 3;
    const float t = frame / 15.0f;
    const float flash = std::fmax(0, 1 - frame / 2.5f);
    const float ballRadius = 9 + 15 * (1 - (1 - t) * (1 - t)) - 6 * t * t;
    const float smokeRadius = 8 + 14 * std::sqrt(t);
    const float ringRadius = 8 + 17 * std::sqrt(std::fmin(1, t * 2.5f));
    Chunk chunks[11];
    for (int k = 0; k < 11; ++k) chunks[k] = debrisChunk(k, t);

    colour = Image(size, size);
    alpha = Image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sumR = 0, sumG = 0, sumB = 0, sumA = 0;
            for (int j = 0; j < fineness; ++j)
                for (int i = 0; i < fineness; ++i) {
                    float px = x + (i + 0.5f) / fineness - 32, py = y + (j + 0.5f) / fineness - 32;
                    float d = std::hypot(px, py);
                    float billow = fractal2(px * 0.12f + 3, py * 0.12f + t * 1.5f, 4, 17);
                    float swirl = fractal2(px * 0.25f - 5, py * 0.25f + t * 3, 3, 91);
                    Layered l;

                    // Smoke: rises a little, lit from above, thins away by the last frame.
                    float smokeEdge = smokeRadius * (0.75f + 0.45f * billow);
                    float smokeBody = 1 - smoothstep(smokeEdge * 0.7f, smokeEdge, std::hypot(px, py + 5 * t));
                    float smokeAlpha = smokeBody * smoothstep(0.05f, 0.3f, t) * (1.0f - 0.93f * smoothstep(0.45f, 1.0f, t)) *
                                       (0.75f + 0.5f * swirl);
                    Rgba smoke = mix(rgb(34, 30, 30), rgb(112, 104, 98), smoothstep(14, -14, py) * 0.8f + swirl * 0.3f);
                    l.over(smoke, smokeAlpha);

                    // The fireball, hottest in the middle and early on.
                    float ballEdge = ballRadius * (0.7f + 0.5f * billow);
                    float ballBody = 1 - smoothstep(ballEdge * 0.75f, ballEdge, d);
                    float heat = (1 - d / (ballEdge + 1)) * (1.45f - 1.5f * t) + (swirl - 0.5f) * 0.6f;
                    l.over(fireColour(heat + 0.25f), ballBody * (1 - smoothstep(0.55f, 1.0f, t)));

                    // The flash and the ring of the shock wave, gone within a few frames.
                    float core = 1 - smoothstep(9 + 4.5f * frame, 15 + 4.5f * frame, d);
                    l.over(rgb(255, 255, 236), core * flash);
                    float ring = 1 - smoothstep(1.2f, 2.6f, std::fabs(d - ringRadius));
                    l.over(rgb(255, 236, 190), ring * 0.75f * std::fmax(0, 1 - t * 2.6f));

                    // Debris: glowing at first, then dark against the smoke.
                    for (const Chunk& c : chunks) {
                        float cd = std::hypot(px - c.x, py - c.y);
                        if (cd > c.size + 1) continue;
                        Rgba hot = mix(rgb(255, 214, 120), rgb(48, 34, 28), smoothstep(0.15f, 0.55f, t));
                        l.over(hot, (1 - smoothstep(c.size - 0.5f, c.size + 0.5f, cd)) * (1 - smoothstep(0.8f, 1.0f, t)));
                    }

                    l.a *= 1 - smoothstep(29, 31.5f, d);  // nothing reaches the picture's edge
                    sumR += l.r, sumG += l.g, sumB += l.b, sumA += l.a;
                }
            float n = float(fineness * fineness);
            uint8_t grey = uint8_t(std::lround(std::fmin(1, sumA / n) * 255));
            alpha.at(x, y) = {grey, grey, grey};
            // Where nothing shows, the colour of the smoke's edge, for the filter to blend towards.
            Rgba c = sumA > 0.001f ? Rgba{sumR / sumA, sumG / sumA, sumB / sumA, 1} : rgb(60, 54, 52);
            colour.at(x, y) = toColour(c);
        }
}

// One frame of the flame on a burning worm: a tongue of fire rising from the bottom
// middle. The frames loop: the flicker is two noise fields scrolled upwards and cross-faded.
void flameFrame(int frame, Image& colour, Image& alpha) {
    const int size = 32, fineness = 3;
    float phase = frame / 16.0f;
    colour = Image(size, size);
    alpha = Image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sumA = 0, sumHeat = 0;
            for (int j = 0; j < fineness; ++j)
                for (int i = 0; i < fineness; ++i) {
                    float px = x + (i + 0.5f) / fineness, py = y + (j + 0.5f) / fineness;
                    float rise = 20;  // picture pixels the noise climbs per loop
                    float n0 = fractal2(px * 0.25f, (py + rise * phase) * 0.2f, 3, 5);
                    float n1 = fractal2(px * 0.25f, (py + rise * (phase - 1)) * 0.2f, 3, 5);
                    float flicker = n0 * (1 - phase) + n1 * phase;
                    float v = (30 - py) / 26;  // 0 at the base, 1 at the top
                    float sway = (flicker - 0.5f) * 9 * v;
                    float width = 8.5f * std::pow(std::fmax(0, 1 - v), 0.7f) * std::fmin(1, 0.35f + 2.2f * v);
                    float dx = std::fabs(px - 16 - sway);
                    float inside = width > 0 ? 1 - dx / width : 0;
                    float tongue = inside + (flicker - 0.5f) * 1.1f - v * 0.3f;
                    float a = smoothstep(0.0f, 0.22f, tongue) * (v >= -0.06f ? 1 : 0);
                    a *= 1 - smoothstep(0.8f, 1.0f, v);
                    sumA += a;
                    sumHeat += std::fmax(0, tongue) * 1.1f + 0.15f - v * 0.45f;
                }
            float n = float(fineness * fineness);
            uint8_t grey = uint8_t(std::lround(std::fmin(1, sumA / n) * 255));
            alpha.at(x, y) = {grey, grey, grey};
            colour.at(x, y) = toColour(fireColour(0.22f + 0.7f * std::fmax(0, std::fmin(1, sumHeat / n))));
        }
}

}  // namespace

bool forgePictures(const std::string& gameDir) {
    const std::string other = gameDir + "/pictures/other/";
    bool ok = writeBmp(other + "box.bmp", weaponCrate()) && writeBmp(other + "parachute.bmp", parachute()) &&
              writeBmp(other + "target.bmp", crosshair()) &&
              writeBmp(other + "health/healtha.bmp", healthPack(19)) &&
              writeBmp(other + "health/healthb.bmp", healthPack(25)) &&
              writeBmp(other + "health/healthc.bmp", healthPack(30)) && writeBmp(other + "Rope.bmp", ropeBand()) &&
              writeBmp(other + "rope_tip2.bmp", ropeHook()) &&
              writeBmp(other + "whitePoint.bmp", Image(4, 4, {255, 255, 255}));
    for (int i = 0; i < 16 && ok; ++i) {
        Image colour, alpha;
        std::string name = std::to_string(i + 1) + ".bmp";
        explosionFrame(i, colour, alpha);
        ok = writeBmp(gameDir + "/pictures/exp/" + name, colour) &&
             writeBmp(gameDir + "/pictures/expshadow/" + name, alpha);
        flameFrame(i, colour, alpha);
        ok = ok && writeBmp(gameDir + "/pictures/flame/" + name, colour) &&
             writeBmp(gameDir + "/pictures/flameshadow/" + name, alpha);
    }
    return ok;
}

}  // namespace forge
