// A level's pictures drawn in a new palette while the match stays what it was.
//
// The game reads one thing of the level's texels: whether a texel is grey (no two
// neighbouring channels 4 or more apart). Dug ground whose texel is grey flies off as a
// chip of rock instead of a clod of dirt, and the match follows from that. A texel is
// always the ground picture, the backdrop, half of one plus half of the other, half of the
// backdrop plus half of a water colour the game draws at random, any of these halved in
// the shadow of solid ground, or the colour of a particle that came to rest there. Blood
// that comes to rest, and a grey texel that the game reads back as a blood stain, are the
// only other ways a picture reaches the match; the backdrops are checked never to allow
// either. So a new picture leaves every match as it was when each of its pixels gives the
// same answer to each of those greyness questions as the old picture's pixel.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "map_level.h"

namespace forge {

namespace {

bool grey(int r, int g, int b) { return std::abs(r - g) < 4 && std::abs(g - b) < 4; }
bool grey(Colour c) { return grey(c.r, c.g, c.b); }
Colour halved(Colour c) { return Colour{uint8_t(c.r >> 1), uint8_t(c.g >> 1), uint8_t(c.b >> 1)}; }
Colour half(Colour a, Colour b) {
    return Colour{uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
}

// The water colours the game draws: red 0 to 3, green 80 to 109, blue 180 to 209.
constexpr int waterRed = 0, waterGreen = 80, waterBlue = 180, waterReds = 4, waterSpread = 30;

// Which of the game's water colours give a grey texel over this backdrop pixel (unshaded
// and shaded), as a bit per colour. Far from red the answer is none.
struct WaterGreys {
    std::vector<bool> plain, shaded;
    bool any = false;
};
WaterGreys waterGreys(Colour back) {
    WaterGreys w;
    if (int(back.r) - int(back.g) < 50) return w;  // water stays far bluer than grey
    w.plain.assign(waterReds * waterSpread * waterSpread, false);
    w.shaded = w.plain;
    size_t k = 0;
    for (int r = 0; r < waterReds; ++r)
        for (int g = 0; g < waterSpread; ++g)
            for (int b = 0; b < waterSpread; ++b, ++k) {
                Colour mixed = half(Colour{uint8_t(waterRed + r), uint8_t(waterGreen + g), uint8_t(waterBlue + b)}, back);
                w.plain[k] = grey(mixed);
                w.shaded[k] = grey(halved(mixed));
                w.any = w.any || w.plain[k] || w.shaded[k];
            }
    return w;
}
bool sameWaterGreys(Colour a, Colour b) {
    WaterGreys x = waterGreys(a), y = waterGreys(b);
    if (!x.any && !y.any) return true;
    return x.plain == y.plain && x.shaded == y.shaded;
}

bool liquidLook(uint8_t m) { return m == Liquid || m == Water || m == WetDirt; }
bool waterLook(uint8_t m) { return m == Water || m == WetDirt; }

bool backdropAnswers(Colour now, Colour before, uint8_t m) {
    return grey(now) == grey(before) && grey(halved(now)) == grey(halved(before)) &&
           (!waterLook(m) || sameWaterGreys(now, before));
}

bool groundAnswers(Colour now, Colour back, Colour before, Colour backBefore, uint8_t m) {
    if (grey(now) != grey(before)) return false;
    if (!liquidLook(m)) return true;
    Colour a = half(now, back), b = half(before, backBefore);
    return grey(a) == grey(b) && grey(halved(a)) == grey(halved(b));
}

// The nearest colour (in steps of one per channel, up to `reach`) that answers as wanted.
template <typename Answers>
bool nudge(Colour& c, int reach, Answers answers) {
    if (answers(c)) return true;
    for (int d = 1; d <= reach; ++d)
        for (int dr = -d; dr <= d; ++dr)
            for (int dg = -d; dg <= d; ++dg)
                for (int db = -d; db <= d; ++db) {
                    if (std::max({std::abs(dr), std::abs(dg), std::abs(db)}) != d) continue;
                    int r = c.r + dr, g = c.g + dg, b = c.b + db;
                    if (r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255) continue;
                    Colour t{uint8_t(r), uint8_t(g), uint8_t(b)};
                    if (answers(t)) {
                        c = t;
                        return true;
                    }
                }
    return false;
}

// The game's own arithmetic (blood is red 131 to 219, green 12 to 32, blue 8 to 18): a stain is the backdrop times 0.3 plus the blood
// times 0.7, read back as (texel - 0.3 backdrop) / 0.7 in single precision, truncated and
// taken modulo 256.
uint8_t unblend(uint8_t texel, uint8_t background) {
    float t = float(texel), b = 0.3f * float(background);
    return uint8_t(int32_t((t - b) / 0.7f));
}
uint8_t stain(uint8_t background, uint8_t blood) { return uint8_t(int32_t(0.3f * float(background) + 0.7f * float(blood))); }

// For each channel (red, green, blue), each backdrop value and each texel value: whether
// the texel reads back as that channel of some blood colour, and whether it is that channel
// of a blood stain on the backdrop.
struct BloodTables {
    std::vector<bool> readsBlood, stained;  // [channel][backdrop][texel]
    static size_t at(int k, int back, int v) { return (size_t(k) * 256 + size_t(back)) * 256 + size_t(v); }
    BloodTables() : readsBlood(3 * 256 * 256, false), stained(3 * 256 * 256, false) {
        const int low[3] = {131, 12, 8}, high[3] = {219, 32, 18};
        for (int k = 0; k < 3; ++k)
            for (int back = 0; back < 256; ++back) {
                for (int v = 0; v < 256; ++v) {
                    int u = unblend(uint8_t(v), uint8_t(back));
                    readsBlood[at(k, back, v)] = u >= low[k] && u <= high[k];
                }
                for (int v = low[k]; v <= high[k]; ++v) stained[at(k, back, stain(uint8_t(back), uint8_t(v)))] = true;
            }
    }
};

// Whether some grey texel has each of its channels in the given sets.
bool greyWithin(const std::vector<bool>& set, const int back[3]) {
    for (int g = 0; g < 256; ++g) {
        if (!set[BloodTables::at(1, back[1], g)]) continue;
        bool red = false, blue = false;
        for (int v = std::max(0, g - 3); v <= std::min(255, g + 3); ++v) {
            red = red || set[BloodTables::at(0, back[0], v)];
            blue = blue || set[BloodTables::at(2, back[2], v)];
        }
        if (red && blue) return true;
    }
    return false;
}

// Whether a grey texel laid over this backdrop pixel would read back as blood, or a blood
// stain on it would look grey. Neither may ever happen for the greyness to be all that counts.
bool backdropMixesBloodAndGrey(const BloodTables& tables, Colour back) {
    const int channel[3] = {back.r, back.g, back.b};
    return greyWithin(tables.readsBlood, channel) || greyWithin(tables.stained, channel);
}

}  // namespace

bool backdropKeepsBloodApart(const Image& backdrop) {
    static const BloodTables tables;
    std::vector<bool> seen(size_t(1) << 24, false);
    for (const Colour& c : backdrop.pixels) {
        size_t key = size_t(c.r) << 16 | size_t(c.g) << 8 | c.b;
        if (seen[key]) continue;
        seen[key] = true;
        if (backdropMixesBloodAndGrey(tables, c)) return false;
    }
    return true;
}

int keepWhatTheMatchReads(const Level& level, const Image& groundBefore, const Image& backdropBefore, Image& ground,
                          Image& backdrop) {
    const int reach = 6;
    int keptAsBefore = 0;
    for (int y = 0; y < Level::side; ++y)
        for (int x = 0; x < Level::side; ++x) {
            const uint8_t m = level.get(x, y);
            const Colour groundWas = groundBefore.at(x, y), backWas = backdropBefore.at(x, y);
            Colour back = backdrop.at(x, y), earth = ground.at(x, y);
            bool ok = nudge(back, reach, [&](Colour c) { return backdropAnswers(c, backWas, m); });
            ok = ok && nudge(earth, reach, [&](Colour c) { return groundAnswers(c, back, groundWas, backWas, m); });
            if (!ok) {
                back = backWas;
                earth = groundWas;
                keptAsBefore += 1;
            }
            backdrop.at(x, y) = back;
            ground.at(x, y) = earth;
        }
    return keptAsBefore;
}

}  // namespace forge
