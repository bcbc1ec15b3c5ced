// The pictures of the projectiles: 32 x 32, centred on the projectile's position, the
// nose pointing left (the game mirrors and turns them into the direction of flight).
// Pictures of stages with a fixed orientation are drawn as they stand, mirrored.
#include <map>

#include "weapon_art.h"

namespace forge {

namespace {

using namespace arms;

// The painters below share this palette. The held-weapon pictures keep a palette of their own in
// which steel, brass and orange have slightly different values, so a change here does not carry
// over to them.
const Colour steel{160, 166, 176}, darkSteel{70, 74, 84}, brass{214, 172, 80}, white{240, 240, 244};
const Colour orange{240, 136, 40}, yellow{246, 214, 80}, hot{255, 250, 200}, black{42, 42, 48};
const Colour mud{112, 76, 42}, darkMud{82, 54, 30}, rose{214, 70, 96};

// Keeps the default Paint lighting, 1.25 times brightness at a shape's top edge down to 0.7 at its
// bottom, with the shine band.
Paint lit(Colour c) {
    Paint p;
    p.base = c;
    return p;
}

// Steps one pixel at a time from head to tail, blending the colour while the ellipse's height
// shrinks from the full width towards 40 percent of it. Needs x0 below x1; with equal ends the
// loop does not run, so the division by their difference is never reached.
void trail(Canvas& c, float x0, float x1, float y, float width, Colour head, Colour tail) {
    for (float x = x0; x < x1; x += 1) {
        float t = (x - x0) / (x1 - x0);
        c.ellipse(x, y, 0.6f, width * (1 - 0.6f * t) * 0.5f, flat(mix(head, tail, t)));
    }
}

void pistol1(Canvas& c) {
    c.rect(14, 15, 19, 17, lit(brass));
    // The tip's base and the case share the edge x = 14. A polygon takes pixel centres on its left
    // edge but not on its right, so the two parts meet without gap or overlap.
    c.polygon({{12, 16}, {14, 15}, {14, 17}}, lit(steel));
}

void needle1(Canvas& c) {
    trail(c, 8, 26, 16, 2, hot, Colour{180, 140, 60});
    // Rows are tested at their centres and the bottom edge is excluded, so 15.5 to 16.5 fills row
    // 15 alone. It is drawn after the trail to lie on top of the trail's head.
    c.rect(6, 15.5f, 10, 16.5f, flat(white));
}

void hailstorm1(Canvas& c) {
    trail(c, 12, 21, 16, 2, yellow, orange);
    c.rect(11, 15, 14, 17, flat(hot));
}

// Radius 1.6 takes in centres offset by (0.5, 1.5), since 2.5 is below 2.56, but not (1.5, 1.5).
// The result is a 4 x 4 block without its corners, 12 pixels.
void boomstick1(Canvas& c) { c.ellipse(16, 16, 1.6f, 1.6f, lit(steel)); }

void torch1(Canvas& c) {
    c.glow(16, 16, 7, hot, Colour{200, 60, 20});
    // The smaller glow sits one pixel further left, which moves the brightest spot towards the
    // nose.
    c.glow(15, 16, 3.5f, white, yellow);
}

void mudslinger1(Canvas& c) {
    c.ellipse(16, 16, 5, 4.5f, lit(mud));
    c.ellipse(13, 14, 2, 1.5f, lit(darkMud));
    c.ellipse(19, 18, 1.5f, 1.5f, lit(darkMud));
    // The ball ends at x = 21, so these two pixels stand apart behind it as loose specks.
    c.pixel(22, 15, darkMud);
    c.pixel(23, 17, mud);
}

void ricochet1(Canvas& c) {
    c.ellipse(16, 16, 4.5f, 4.5f, lit(Colour{40, 170, 170}));
    c.ellipse(14.5f, 14.5f, 1.3f, 1.1f, flat(white));
}

void harpoon1(Canvas& c) {
    c.rect(8, 15.3f, 29, 16.7f, lit(steel));
    // The third point, (7, 16), lies inside the outline and cuts a notch that leaves two
    // swept-back barbs. The even-odd test in polygon handles such concave shapes.
    c.polygon({{2, 16}, {9, 12}, {7, 16}, {9, 20}}, lit(steel));
    c.line(27, 15, 30, 13, 1, flat(darkSteel));
    c.line(27, 17, 30, 19, 1, flat(darkSteel));
}

void starblade1(Canvas& c) {
    c.polygon(starPoints(16, 16, 6.5f, 2.2f, 4, 10), lit(steel));
    c.ellipse(16, 16, 1, 1, flat(darkSteel));
}

void wraith1(Canvas& c) {
    trail(c, 14, 28, 16, 6, Colour{150, 240, 230}, Colour{40, 90, 110});
    // Glows are opaque and overwrite what lies beneath. This one spans x 8 to 20 and covers the
    // front of the trail, so it has to follow the trail and precede the two dark pixels.
    c.glow(14, 16, 6, white, Colour{80, 200, 190});
    c.pixel(12, 15, black);
    c.pixel(12, 17, black);
}

void longbow1(Canvas& c) {
    // A line of width 1 centred on y = 16 reaches the centres at 15.5 and 16.5, so the shaft is
    // two rows thick, 15 and 16.
    c.line(6, 16, 27, 16, 1, flat(Colour{150, 100, 60}));
    c.polygon({{2, 16}, {7, 13.5f}, {6, 16}, {7, 18.5f}}, lit(steel));
    // The two feathers mirror each other about y = 16: 12.5 and 19.5 are both 3.5 away. Move them
    // together to keep the arrow symmetrical.
    c.polygon({{22, 16}, {27, 12.5f}, {29, 12.5f}, {25, 16}}, flat(rose));
    c.polygon({{22, 16}, {27, 19.5f}, {29, 19.5f}, {25, 16}}, flat(rose));
}

void ember1(Canvas& c) {
    trail(c, 14, 24, 16, 3, orange, Colour{120, 40, 20});
    c.rect(11, 15, 16, 17, lit(brass));
    c.glow(11, 16, 2.5f, hot, orange);
}

void balloon1(Canvas& c) {
    c.ellipse(16, 13, 6, 7.5f, lit(rose));
    c.polygon({{14.5f, 21}, {17.5f, 21}, {16, 19.5f}}, flat(scaled(rose, 0.8f)));
    c.line(16, 21, 17, 28, 1, flat(white));
    // The factor 1.4 saturates red: 214 becomes 255, while green goes from 70 to 98 and blue from
    // 96 to 134, so the highlight is also a little less saturated.
    c.ellipse(14, 10, 1.5f, 2.2f, flat(scaled(rose, 1.4f)));
}

void comet1(Canvas& c) {
    // The flame comes first so that the body, which ends at x = 22, covers its front part, which
    // begins at x = 20.
    c.glow(25, 16, 5, hot, orange);
    c.rect(10, 13.5f, 22, 18.5f, lit(Colour{110, 124, 70}));
    c.polygon({{5, 16}, {10, 13.5f}, {10, 18.5f}}, lit(orange));
    c.polygon({{18, 13.5f}, {23, 10}, {23, 13.5f}}, lit(darkSteel));
    c.polygon({{18, 18.5f}, {23, 22}, {23, 18.5f}}, lit(darkSteel));
}

// One shape for the later stages of comet, seeker and hydra, which differ in their colours alone.
void spark(Canvas& c, Colour core, Colour edge) {
    c.glow(16, 16, 3.5f, core, edge);
    trail(c, 17, 22, 16, 1.5f, edge, scaled(edge, 0.5f));
}

void comet2(Canvas& c) { spark(c, hot, orange); }

void seeker1(Canvas& c) {
    c.glow(25, 16, 4, hot, orange);
    c.rect(9, 14, 22, 18, lit(white));
    c.polygon({{4, 16}, {9, 14}, {9, 18}}, lit(Colour{220, 60, 60}));
    c.polygon({{17, 14}, {22, 10}, {23, 14}}, lit(darkSteel));
    c.polygon({{17, 18}, {22, 22}, {23, 18}}, lit(darkSteel));
    c.rect(12, 14, 14, 18, flat(darkSteel));
}

void seeker2(Canvas& c) { spark(c, white, Colour{120, 170, 255}); }

void wasp1(Canvas& c) {
    c.ellipse(16, 16, 7, 5, lit(yellow));
    // Shapes are not clipped to those drawn before, so a stripe's height has to be chosen to suit
    // the body it crosses.
    for (float x : {12.0f, 16.0f, 20.0f}) c.rect(x, 11, x + 1.8f, 21, flat(black));
    c.polygon({{7, 16}, {10, 14}, {10, 18}}, flat(black));
}

void wasp2(Canvas& c) {
    // The wings reach down to y = 14 and the body starts at y = 13, so drawing the body afterwards
    // hides where they join.
    c.ellipse(15, 11, 4, 3, flat(Colour{210, 230, 250}));
    c.ellipse(18, 11, 3.5f, 2.5f, flat(Colour{190, 210, 240}));
    c.ellipse(18, 16, 5, 3, lit(yellow));
    for (float x : {17.0f, 20.0f}) c.rect(x, 13, x + 1.3f, 19, flat(black));
    c.ellipse(11.5f, 16, 2.5f, 2.2f, lit(black));
    c.line(23, 16, 25, 16, 1, flat(black));
}

void pineapple1(Canvas& c) {
    c.ellipse(16, 16, 5, 6, lit(Colour{84, 116, 52}));
    c.line(11, 14, 21, 14, 1, flat(Colour{50, 70, 32}));
    c.line(11, 18, 21, 18, 1, flat(Colour{50, 70, 32}));
    c.rect(14, 8, 18, 11, lit(darkSteel));
    c.line(18, 9, 22, 10, 1, flat(steel));
}

// Shared by the second stages of pineapple and limpet; changing it alters both.
void fragment(Canvas& c) {
    c.polygon({{13, 15}, {17, 13}, {19, 16}, {16, 19}, {14, 18}}, lit(Colour{96, 96, 100}));
}

void pineapple2(Canvas& c) { fragment(c); }

void hydra1(Canvas& c) {
    c.ellipse(14, 16, 6, 4, lit(Colour{56, 112, 84}));
    // Ellipse and rectangle both span y 12 to 20. Lighting runs over each shape's own height, so
    // equal extents make the shading match across the join.
    c.rect(14, 12, 22, 20, lit(Colour{56, 112, 84}));
    c.rect(22, 13, 24, 19, lit(darkSteel));
    c.ellipse(12, 14.5f, 1, 1, flat(yellow));
}

void hydra2(Canvas& c) {
    c.ellipse(15, 16, 3.5f, 3.5f, lit(Colour{40, 150, 130}));
    c.polygon({{17, 14}, {21, 12}, {21, 15}}, lit(darkSteel));
    c.polygon({{17, 18}, {21, 20}, {21, 17}}, lit(darkSteel));
}

void hydra3(Canvas& c) { spark(c, hot, Colour{250, 150, 60}); }

void flare1(Canvas& c) {
    c.glow(16, 16, 8, hot, Colour{250, 120, 150});
    c.glow(15, 16, 4, white, hot);
}

void flare2(Canvas& c) { c.glow(16, 16, 3.5f, hot, orange); }

void napalm1(Canvas& c) {
    c.rect(10, 12, 22, 20, lit(yellow));
    // Each stripe leans two pixels to the right on its way down. The second ends at x = 21,
    // exactly where the right cap begins.
    for (float x : {12.0f, 17.0f}) c.polygon({{x, 12}, {x + 2, 12}, {x + 4, 20}, {x + 2, 20}}, flat(black));
    c.rect(9, 11, 11, 21, lit(darkSteel));
    c.rect(21, 11, 23, 21, lit(darkSteel));
}

void napalm2(Canvas& c) {
    c.glow(16, 17, 7, Colour{255, 220, 120}, Colour{190, 50, 20});
    c.glow(16, 18, 3, hot, yellow);
}

// Heat runs from 0, plain steel, to 1, fully orange, and tints the collar behind the cone as well.
void drillBit(Canvas& c, float heat) {
    Colour body = mix(steel, orange, heat);
    c.polygon({{4, 16}, {20, 10}, {20, 22}}, lit(body));
    // The cone widens by 6 pixels over 16, about 0.38 per pixel from its tip at x = 4. At x = 8
    // the groove starts 1.52 above the axis and at x = 10 ends 2.28 below it, so it runs from edge
    // to edge.
    for (float x : {8.0f, 12.0f, 16.0f}) c.line(x, 16 - (x - 4) * 0.38f, x + 2, 16 + (x - 2) * 0.38f, 1, flat(darkSteel));
    c.rect(20, 11, 26, 21, lit(mix(darkSteel, Colour{150, 60, 20}, heat)));
}

void limpet1(Canvas& c) {
    for (float x : {10.0f, 14.0f, 18.0f, 22.0f}) c.line(x, 12, x, 9, 1.2f, flat(darkSteel));
    c.ellipse(16, 16, 8, 4.5f, lit(Colour{88, 96, 84}));
    c.rect(8, 16, 24, 17, flat(Colour{60, 64, 56}));
    c.ellipse(16, 12.5f, 1.5f, 1, flat(Colour{90, 250, 90}));
}

void limpet2(Canvas& c) { fragment(c); }

void landslide1(Canvas& c) {
    const Colour burlap{168, 132, 84};
    c.ellipse(16, 17, 6, 5, lit(burlap));
    c.polygon({{14, 12}, {18, 12}, {20, 8}, {12, 8}}, lit(burlap));
    c.rect(13, 11, 19, 12.5f, flat(Colour{104, 64, 36}));
}

void landslide2(Canvas& c) {
    c.ellipse(16, 16, 3.5f, 3, lit(mud));
    c.ellipse(18, 17, 1.5f, 1.2f, lit(darkMud));
}

// The height and the highlight scale with size, so the kernel keeps its proportions as it grows.
void kernel(Canvas& c, float size) {
    c.ellipse(16, 16, size, size * 0.85f, lit(Colour{240, 200, 90}));
    c.ellipse(15, 15, size * 0.45f, size * 0.4f, flat(Colour{255, 240, 190}));
}

void popcorn4(Canvas& c) {
    for (Point p : {Point{14, 14}, Point{18, 14}, Point{16, 18}, Point{13, 17}, Point{19, 17}})
        c.ellipse(p.x, p.y, 2.5f, 2.3f, lit(Colour{252, 246, 226}));
    c.ellipse(16, 16, 1.2f, 1, flat(Colour{230, 180, 80}));
}

void nova1(Canvas& c) {
    c.glow(16, 16, 9, white, Colour{60, 110, 240});
    c.glow(16, 16, 4.5f, white, Colour{200, 230, 255});
}

void nova2(Canvas& c) {
    trail(c, 10, 22, 16, 2, white, Colour{80, 150, 255});
}

void cloudburst1(Canvas& c) {
    c.ellipse(13, 16, 5, 4.5f, lit(Colour{80, 110, 180}));
    c.rect(13, 11.5f, 22, 20.5f, lit(Colour{80, 110, 180}));
    c.rect(22, 12, 24, 20, lit(darkSteel));
    c.ellipse(15, 16, 2.5f, 1.8f, flat(white));
}

void cloudburst2(Canvas& c) {
    c.ellipse(14, 16, 3.5f, 3.5f, lit(Colour{90, 150, 230}));
    // The tail's base spans 12.6 to 19.4, just inside the ellipse's 12.5 to 19.5, so the round
    // front runs into the point without a step.
    c.polygon({{14, 12.6f}, {22, 16}, {14, 19.4f}}, lit(Colour{90, 150, 230}));
    c.ellipse(13, 15, 1, 1, flat(white));
}

void jetPack1(Canvas& c) {
    c.glow(16, 16, 6, Colour{255, 240, 180}, Colour{230, 90, 30});
    c.glow(16, 16, 2.5f, white, Colour{255, 230, 150});
}

}  // namespace

// Looks for a painter under name and stage joined, such as "comet2", then tries the two names
// whose picture is computed from the stage. Anything else gets a small glow, so an unknown name
// yields a visible picture rather than an error.
Image projectilePicture(const std::string& name, int stage) {
    using Painter = void (*)(Canvas&);
    // Built once, on the first call. Because the table is searched first, "popcorn4" gets its own
    // painter while other popcorn stages fall through to the growing kernel.
    static const std::map<std::string, Painter> painters = {
        {"pistol1", pistol1},
        {"needle1", needle1},
        {"hailstorm1", hailstorm1},
        {"boomstick1", boomstick1},
        {"torch1", torch1},
        {"mudslinger1", mudslinger1},
        {"ricochet1", ricochet1},
        {"harpoon1", harpoon1},
        {"starblade1", starblade1},
        {"wraith1", wraith1},
        {"longbow1", longbow1},
        {"ember1", ember1},
        {"balloon1", balloon1},
        {"comet1", comet1},
        {"comet2", comet2},
        {"seeker1", seeker1},
        {"seeker2", seeker2},
        {"wasp1", wasp1},
        {"wasp2", wasp2},
        {"pineapple1", pineapple1},
        {"pineapple2", pineapple2},
        {"hydra1", hydra1},
        {"hydra2", hydra2},
        {"hydra3", hydra3},
        {"flare1", flare1},
        {"flare2", flare2},
        {"napalm1", napalm1},
        {"napalm2", napalm2},
        {"limpet1", limpet1},
        {"limpet2", limpet2},
        {"landslide1", landslide1},
        {"landslide2", landslide2},
        {"popcorn4", popcorn4},
        {"nova1", nova1},
        {"nova2", nova2},
        {"cloudburst1", cloudburst1},
        {"cloudburst2", cloudburst2},
        {"jet_pack1", jetPack1},
    };
    arms::Canvas canvas(32);
    auto it = painters.find(name + std::to_string(stage));
    // Burrow stage 1 gives heat 0, stage 3 gives 0.4 and stage 6 gives 1. Popcorn stages 1 to 3
    // give kernel sizes 3, 4 and 5.
    if (it != painters.end())
        it->second(canvas);
    else if (name == "burrow")
        drillBit(canvas, (stage - 1) / 5.0f);  // each bit runs hotter than the last
    else if (name == "popcorn")
        kernel(canvas, 2.0f + stage);
    else
        canvas.glow(16, 16, 3, white, orange);
    // Unlike the held weapons, these pictures are returned without an outline, so small shapes and
    // glows keep their bright rims.
    return canvas.image;
}

}  // namespace forge
