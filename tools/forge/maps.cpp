// The levels: three colour-coded maps and the raw map, each with its backdrop and its
// ground picture, and the list file that names the one the game starts with.
#include <cmath>
#include <cstdio>
#include <string>

#include "draw.h"
#include "forge.h"
#include "map_level.h"

namespace forge {

namespace {

constexpr uint32_t diggable = only(Dirt) | only(HardDirt) | only(WetDirt);

// Rootcaves: a deep earth of winding caves around one great hall, held up by rock
// pillars, with a flooded grotto, a pond of liquid and a lava pit in the depths.
Level rootcaves() {
    Level level;
    level.cells.assign(level.cells.size(), Dirt);
    const uint32_t seed = 1101;
    for (int y = 0; y < Level::side; ++y)
        for (int x = 0; x < Level::side; ++x) {
            // caves thin out with depth, so the pools below sit in solid ground
            float threshold = 0.6f + (y > 620 ? float(y - 620) / 384.0f * 0.25f : 0.0f);
            float cave = fractal2(x / 120.0f, y / 85.0f, 5, seed);
            float vein = std::fabs(fractal2(x / 160.0f, y / 130.0f, 4, seed + 1) - 0.5f);
            if (cave > threshold) level.set(x, y, Open);
            else if (vein < 0.028f) level.set(x, y, HardDirt);
        }
    fillEllipse(level, 512, 420, 280, 120, Open);
    fillEllipse(level, 240, 230, 120, 60, Open);
    fillEllipse(level, 790, 240, 110, 58, Open);
    wanderTunnel(level, seed + 2, 250, 420, 0.3f, 90, 15);
    wanderTunnel(level, seed + 3, 790, 430, 2.6f, 90, 15);
    wanderTunnel(level, seed + 4, 512, 520, 1.4f, 80, 14);
    wanderTunnel(level, seed + 5, 140, 140, 0.2f, 120, 13);
    wanderTunnel(level, seed + 6, 900, 130, 3.0f, 110, 13);
    fillTube(level, 240, 230, 330, 360, 16, Open, diggable);
    fillTube(level, 790, 240, 700, 360, 16, Open, diggable);

    // pillars from floor to ceiling, and ledges to stand on
    fillTube(level, 370, 300, 380, 540, 15, Rock);
    fillTube(level, 655, 305, 645, 540, 16, Rock);
    fillTube(level, 512, 290, 512, 330, 24, Rock);
    fillTube(level, 410, 455, 480, 452, 5, Rock);
    fillTube(level, 550, 390, 610, 388, 5, Rock);
    fillTube(level, 180, 262, 250, 262, 5, Rock);
    fillTube(level, 760, 270, 830, 268, 5, Rock);
    // green rock bouncers set in the floor of the hall and under the ceiling
    fillEllipse(level, 512, 545, 36, 9, GreenRock);
    fillEllipse(level, 440, 320, 20, 7, GreenRock);
    fillEllipse(level, 590, 320, 20, 7, GreenRock);
    fillEllipse(level, 240, 292, 24, 8, GreenRock, diggable);

    // the flooded grotto, the pond of liquid and the lava pit, down below
    fillEllipse(level, 210, 760, 150, 75, Open);
    basin(level, 210, 785, 125, 55, Water, WetDirt, 0.55f);
    fillEllipse(level, 815, 750, 120, 70, Open);
    basin(level, 815, 775, 85, 38, Liquid, Rock, 0.6f);
    fillEllipse(level, 512, 860, 160, 70, Open);
    basin(level, 512, 895, 115, 42, Lava, Rock, 0.5f);
    fillTube(level, 330, 560, 240, 700, 15, Open, diggable);
    fillTube(level, 690, 560, 790, 690, 15, Open, diggable);
    fillTube(level, 512, 560, 512, 800, 14, Open, diggable);

    rockFrame(level, seed + 7, 12);
    return level;
}

// Skyreach: islands of earth adrift over a lava sea, with rock spires, bouncing pads
// of green rock, rain pools on the islands and a pond of liquid.
void island(Level& level, uint32_t seed, float cx, float cy, float w, float h) {
    for (int x = int(cx - w); x <= int(cx + w); ++x) {
        float t = (x - cx) / w;
        float edge = 1 - t * t;
        float top = cy - h * 0.2f * edge + (fractal2(x / 30.0f, 0.5f, 3, seed) - 0.5f) * 14;
        float bottom = cy + h * std::pow(1 - std::fabs(t), 1.4f) * (0.7f + 0.5f * fractal2(x / 20.0f, 4.5f, 3, seed + 1));
        for (int y = int(top); y <= int(bottom); ++y) {
            float depth = (y - top) / std::max(1.0f, bottom - top);
            uint8_t m = Dirt;
            if (depth > 0.62f && std::fabs(t) < 0.45f) m = Rock;
            else if (std::fabs(fractal2(x / 25.0f, y / 25.0f, 3, seed + 2) - 0.5f) < 0.04f) m = HardDirt;
            level.set(x, y, m);
        }
    }
}

Level skyreach() {
    Level level;
    const uint32_t seed = 2202;
    struct Isle { float x, y, w, h; };
    const Isle isles[] = {
        {170, 220, 135, 110}, {520, 160, 165, 100}, {860, 250, 130, 120}, {330, 440, 160, 130},
        {730, 470, 175, 140}, {110, 640, 105, 110}, {480, 690, 145, 110}, {880, 700, 120, 110},
        {280, 840, 100, 70},  {680, 850, 110, 70},
    };
    int k = 0;
    for (const Isle& i : isles) island(level, seed + uint32_t(10 * k++), i.x, i.y, i.w, i.h);

    // a lava sea with rock banks, and spires rising out of it
    fillRect(level, 0, 995, 1023, 1023, Rock);
    for (int x = 0; x < Level::side; ++x) {
        int surface = 962 + int(fractal2(x / 40.0f, 0.5f, 3, seed + 3) * 18);
        for (int y = surface; y < 995; ++y) level.set(x, y, Lava);
    }
    fillTube(level, 400, 1000, 405, 760, 16, Rock);
    fillTube(level, 590, 1000, 585, 900, 14, Rock);
    fillTube(level, 960, 1000, 950, 860, 15, Rock);

    // green rock pads between the islands
    fillEllipse(level, 330, 290, 26, 7, GreenRock);
    fillEllipse(level, 660, 320, 26, 7, GreenRock);
    fillEllipse(level, 560, 560, 30, 7, GreenRock);
    fillEllipse(level, 150, 900, 34, 8, GreenRock);
    fillEllipse(level, 820, 590, 24, 7, GreenRock);
    // rain pools and a pond of liquid sunk into the island tops
    // (an island's top lies about a fifth of its height above its centre)
    basin(level, 745, 450, 70, 30, Water, WetDirt, 0.8f);
    basin(level, 320, 420, 60, 26, Water, WetDirt, 0.8f);
    basin(level, 520, 145, 55, 24, Liquid, Rock, 0.8f);
    basin(level, 470, 676, 50, 22, Water, HardDirt, 0.75f);

    rockFrame(level, seed + 4, 9);
    return level;
}

// Warrens: solid ground bored through by tunnels and chambers, layered with hard
// strata and boulders, a sunken lake, a liquid cistern and lava seams at the bottom.
Level warrens() {
    Level level;
    level.cells.assign(level.cells.size(), Dirt);
    const uint32_t seed = 3303;
    Noise noise(seed);
    for (int y = 0; y < Level::side; ++y)
        for (int x = 0; x < Level::side; ++x) {
            float band = std::sin(y / 38.0f + fractal2(x / 140.0f, y / 140.0f, 4, seed) * 6);
            if (band > 0.86f) level.set(x, y, HardDirt);
        }
    for (int i = 0; i < 46; ++i) {
        float x = 40 + noise.range(944), y = 40 + noise.range(944), r = 8 + noise.range(20);
        fillEllipse(level, x, y, r * 1.3f, r, Rock);
    }
    struct Room { float x, y, rx, ry; };
    const Room rooms[] = {
        {180, 180, 80, 50}, {520, 140, 90, 45}, {850, 200, 70, 55}, {320, 420, 100, 60},
        {700, 400, 90, 55}, {150, 640, 70, 50}, {520, 600, 110, 55}, {860, 620, 80, 50},
    };
    for (const Room& r : rooms) fillEllipse(level, r.x, r.y, r.rx, r.ry, Open, diggable | only(Rock));
    for (int i = 0; i < 12; ++i) {
        const Room& from = rooms[noise.range(8)];
        // One draw per statement: the order of a call's arguments is the compiler's choice,
        // and these are the draws in the order the shipped map was first made with.
        float radius = 10 + noise.range(5);
        int steps = 50 + noise.range(70);
        float heading = noise.unit() * 6.283f;
        wanderTunnel(level, seed + 10 + uint32_t(i), from.x, from.y, heading, steps, radius);
    }
    fillTube(level, 180, 180, 520, 140, 15, Open, diggable);
    fillTube(level, 520, 140, 850, 200, 15, Open, diggable);
    fillTube(level, 320, 420, 700, 400, 17, Open, diggable);
    fillTube(level, 150, 640, 520, 600, 15, Open, diggable);
    fillTube(level, 520, 600, 860, 620, 15, Open, diggable);
    fillTube(level, 320, 420, 180, 180, 14, Open, diggable);
    fillTube(level, 700, 400, 860, 620, 14, Open, diggable);

    // green rock knots where tunnels meet
    fillEllipse(level, 520, 190, 18, 7, GreenRock);
    fillEllipse(level, 320, 485, 22, 8, GreenRock);
    fillEllipse(level, 700, 350, 16, 7, GreenRock);
    fillEllipse(level, 860, 675, 18, 7, GreenRock);
    // a sunken lake, a cistern of liquid, and lava seams in the deep
    fillEllipse(level, 300, 850, 150, 70, Open);
    basin(level, 300, 860, 130, 55, Water, WetDirt, 0.6f);
    fillEllipse(level, 760, 840, 110, 60, Open);
    basin(level, 760, 860, 80, 35, Liquid, Rock, 0.6f);
    fillTube(level, 60, 975, 980, 985, 9, Lava);
    fillEllipse(level, 540, 960, 70, 30, Open, diggable | only(Lava));
    basin(level, 540, 960, 55, 22, Lava, Rock, 0.5f);
    fillTube(level, 300, 780, 150, 640, 14, Open, diggable);
    fillTube(level, 760, 780, 860, 620, 14, Open, diggable);

    rockFrame(level, seed + 5, 11);
    return level;
}

// Quarry: the raw map; terraces cut down into rock and earth around a flooded pit.
Level quarry() {
    Level level;
    const uint32_t seed = 4404;
    for (int x = 0; x < Level::side; ++x) {
        float fromMiddle = std::fabs(x - 512.0f) / 512.0f;
        float step = std::floor(fromMiddle * 6) / 6;
        int surface = int(860 - step * 560 + (fractal2(x / 25.0f, 0.5f, 3, seed) - 0.5f) * 16);
        for (int y = surface; y < Level::side; ++y) {
            float n = fractal2(x / 50.0f, y / 40.0f, 4, seed + 1);
            uint8_t m = n > 0.62f ? HardDirt : Dirt;
            if (y - surface < 10 && std::fmod(fromMiddle * 6, 1.0f) < 0.12f && fromMiddle > 0.1f) m = Rock;  // terrace lips
            level.set(x, y, m);
        }
    }
    for (int i = 0; i < 6; ++i) {
        float x = 512 + (i % 2 ? 1 : -1) * (90 + 80 * float(i / 2));
        fillEllipse(level, x, 880 - 100 * float(i / 2), 28, 10, GreenRock);
    }
    basin(level, 512, 880, 110, 50, Water, WetDirt, 0.6f);
    fillEllipse(level, 230, 780, 90, 50, Open, diggable);
    basin(level, 230, 800, 60, 25, Lava, Rock, 0.55f);
    fillEllipse(level, 800, 760, 80, 45, Open, diggable);
    basin(level, 800, 780, 55, 22, Liquid, Rock, 0.6f);
    fillTube(level, 330, 620, 330, 900, 14, Rock);
    fillTube(level, 700, 600, 700, 900, 14, Rock);
    // the frame that every raw map gets, so that the pictures show it as rock
    fillRect(level, 0, 0, 12, 1023, Rock);
    fillRect(level, 1012, 0, 1023, 1023, Rock);
    fillRect(level, 0, 0, 1023, 11, Rock);
    fillRect(level, 0, 1011, 1023, 1023, Rock);
    return level;
}

std::vector<uint8_t> rawMap(const Level& level) {
    std::vector<uint8_t> bytes(size_t(Level::side) * Level::side);
    for (int x = 0; x < Level::side; ++x)
        for (int y = 0; y < Level::side; ++y) bytes[size_t(x) * Level::side + size_t(y)] = level.get(x, Level::side - 1 - y);
    return bytes;
}

// The palettes the levels were first painted with. The match reads which of their texels
// are grey, so each level's pictures keep those answers (keepWhatTheMatchReads).
const GroundStyle firstEarthy{
    1, {176, 124, 78}, {104, 66, 38}, {128, 118, 106}, {70, 62, 54}, {150, 150, 160}, {62, 62, 72}, {70, 150, 40}, 0};
const GroundStyle firstMeadow{
    2, {168, 120, 74}, {98, 64, 36}, {122, 112, 100}, {66, 58, 50}, {172, 168, 160}, {72, 70, 72}, {84, 168, 52}, 6};
const GroundStyle firstClay{
    3, {190, 110, 70}, {112, 56, 34}, {132, 120, 112}, {72, 64, 60}, {160, 146, 130}, {70, 60, 56}, {90, 150, 40}, 0};
const GroundStyle firstSandstone{
    4, {196, 160, 108}, {128, 96, 60}, {140, 128, 112}, {80, 72, 62}, {182, 170, 150}, {92, 84, 74}, {110, 160, 60}, 4};

// The palettes shown: warm, bright dirt; hard dirt a deep red-brown; rock a cool slate;
// cave walls dark and cool behind them, so that each material reads at a glance.
const GroundStyle earthy{
    1, {214, 146, 80}, {138, 86, 42}, {128, 82, 56}, {70, 40, 26}, {150, 160, 182}, {58, 64, 84}, {70, 150, 40}, 0};
const GroundStyle meadow{
    2, {196, 136, 76}, {120, 76, 40}, {120, 80, 58}, {66, 40, 28}, {158, 166, 186}, {62, 68, 88}, {84, 168, 52}, 6};
const GroundStyle clay{
    3, {206, 128, 72}, {128, 70, 36}, {116, 76, 58}, {62, 36, 26}, {146, 156, 176}, {56, 62, 80}, {90, 150, 40}, 0};
const GroundStyle sandstone{
    4, {218, 172, 108}, {144, 104, 60}, {134, 92, 62}, {76, 48, 32}, {160, 168, 188}, {70, 76, 96}, {110, 160, 60}, 4};

struct Look {
    Image backdrop, ground;
};

// The level's pictures in the shown palette, answering the match as the first ones did.
Look repainted(const Level& level, const Look& first, Look shown, const char* name) {
    if (!backdropKeepsBloodApart(first.backdrop) || !backdropKeepsBloodApart(shown.backdrop)) {
        std::fprintf(stderr, "zerk-forge: the backdrop of %s could make blood and grey texels meet\n", name);
        return first;
    }
    keepWhatTheMatchReads(level, first.ground, first.backdrop, shown.ground, shown.backdrop);
    return shown;
}

bool writeLook(const std::string& base, const Look& look) {
    return writeBmp(base + " background.bmp", look.backdrop) && writeBmp(base + " terrain.bmp", look.ground);
}

bool writeMap(const std::string& dir, const std::string& name, const Level& level, bool tga, const Look& look) {
    std::string base = dir + "/maps/" + name;
    bool ok = tga ? writeTga(base + ".tga", mapPicture(level)) : writeBmp(base + ".bmp", mapPicture(level));
    return ok && writeLook(base, look);
}

}  // namespace

bool forgeMaps(const std::string& dir) {
    Level caves = rootcaves(), sky = skyreach(), burrows = warrens(), pit = quarry();
    const CaveStyle quarryEarth{44, {10, 10, 14}, {54, 52, 64}, {0, 0, 0}, 5000};
    Look cavesLook = repainted(
        caves,
        {paintCaveBackdrop(caves, CaveStyle{11, {16, 12, 14}, {78, 64, 58}, {150, 50, 10}, 780}), paintGround(caves, firstEarthy)},
        {paintCaveBackdrop(caves, CaveStyle{11, {6, 7, 12}, {46, 48, 64}, {130, 48, 14}, 780}), paintGround(caves, earthy)},
        "rootcaves");
    Look skyLook = repainted(sky, {paintSkyBackdrop(sky, 22, false), paintGround(sky, firstMeadow)},
                             {paintSkyBackdrop(sky, 22, false), paintGround(sky, meadow)}, "skyreach");
    Look burrowsLook = repainted(
        burrows,
        {paintCaveBackdrop(burrows, CaveStyle{33, {14, 10, 8}, {70, 50, 36}, {140, 40, 10}, 860}), paintGround(burrows, firstClay)},
        {paintCaveBackdrop(burrows, CaveStyle{33, {6, 6, 10}, {42, 42, 58}, {130, 40, 12}, 860}), paintGround(burrows, clay)},
        "warrens");
    Look pitLook = repainted(pit, {paintSkyBackdrop(pit, 44, true), paintGround(pit, firstSandstone)},
                             {paintSkyBackdrop(pit, 44, &quarryEarth), paintGround(pit, sandstone)}, "quarry");
    bool ok = writeMap(dir, "rootcaves", caves, false, cavesLook);
    ok = ok && writeMap(dir, "skyreach", sky, true, skyLook);
    ok = ok && writeMap(dir, "warrens", burrows, false, burrowsLook);
    ok = ok && writeBytes(dir + "/maps/default map.map", rawMap(pit)) && writeLook(dir + "/maps/quarry", pitLook);
    // One list per level for the setup menu's "Map:" line; "which map.txt" is the default.
    const char* const lists[][2] = {
        {"rootcaves", "maps\\rootcaves.bmp\nmaps\\rootcaves background.bmp\nmaps\\rootcaves terrain.bmp\n"},
        {"skyreach", "maps\\skyreach.tga\nmaps\\skyreach background.bmp\nmaps\\skyreach terrain.bmp\n"},
        {"warrens", "maps\\warrens.bmp\nmaps\\warrens background.bmp\nmaps\\warrens terrain.bmp\n"},
        {"quarry", "maps\\default map.map\nmaps\\quarry background.bmp\nmaps\\quarry terrain.bmp\n"},
    };
    for (const auto& list : lists) ok = ok && writeText(dir + "/maps/" + list[0] + ".txt", list[1]);
    ok = ok && writeText(dir + "/maps/which map.txt", lists[0][1]);
    return ok;
}

}  // namespace forge
