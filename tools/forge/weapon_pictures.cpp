// The pictures of the weapons as they are held, 64 x 64. The game shows a weapon picture
// turned half a turn from the file when the worm faces left (and upside down when it faces
// right): the hand holds the file's point 19 pixels from its left edge and 11 from its top.
// So the painters below draw the weapon as a worm facing left holds it, muzzle on the
// left, upright, held at (45, 52): the worm's body covers x 26 to 44, y 34 to 52 and its
// shots leave along the row y = 46. The finished picture is turned half a turn on writing.
#include <map>

#include "weapon_art.h"

namespace forge {

namespace {

using namespace arms;

// One drawing unit covers 0.62 of a picture pixel, so pixel centres lie about 1.6 units apart. A
// detail narrower than that shows only where a centre happens to fall inside it.
constexpr float heldScale = 0.62f;

const Colour steel{150, 156, 166}, darkSteel{70, 74, 84}, gunmetal{98, 104, 116}, black{42, 42, 48};
const Colour wood{146, 94, 52}, darkWood{104, 64, 36}, brass{206, 164, 72}, olive{104, 118, 62};
const Colour orange{236, 132, 40}, yellow{238, 204, 62}, white{236, 236, 240}, rose{214, 70, 96};
const Colour teal{46, 150, 150}, purple{132, 70, 190}, leather{122, 76, 44}, cyan{120, 230, 240};

// The default paint, 1.25 at the top to 0.7 at the bottom with a shine band. The gradient spans
// each shape's own height, so a body built from two stacked shapes shows two gradients.
Paint lit(Colour c) {
    Paint p;
    p.base = c;
    return p;
}

// x is the upper left corner. The grip is 6 wide, leans 2 to the right on its way down and starts
// at y = 46, where the weapon's body has to meet it.
void grip(Canvas& c, float x, Colour colour) {
    c.polygon({{x, 46}, {x + 6, 46}, {x + 8, 56}, {x + 2, 56}}, lit(colour));
}

// x is the top of the trigger; the bar beneath it, the bottom of the guard, runs from x - 3 to x +
// 3.
void trigger(Canvas& c, float x) {
    c.line(x, 47, x - 1, 51, 1.5f, flat(black));
    c.line(x - 3, 52, x + 3, 52, 1, flat(darkSteel));
}

void pistol(Canvas& c) {
    c.rect(22, 40, 44, 46, lit(gunmetal));
    c.rect(19, 41, 23, 45, lit(darkSteel));
    // scaled brightens steel from 150, 156, 166 to 180, 187, 199.
    c.rect(24, 40, 40, 41, flat(scaled(steel, 1.2f)));
    c.rect(23, 38.5f, 25, 40, flat(darkSteel));
    c.rect(41, 38.5f, 44, 40, flat(darkSteel));
    for (float x : {36.0f, 38.0f, 40.0f}) c.line(x, 41.5f, x, 44.5f, 0.8f, flat(darkSteel));
    c.polygon({{44, 40}, {47, 38}, {47, 41}, {44, 42}}, lit(darkSteel));
    grip(c, 37, darkWood);
    c.line(39, 48, 41, 54, 0.8f, flat(scaled(darkWood, 0.7f)));
    trigger(c, 34);
    // Closes the front of the guard: trigger(c, 34) laid its bar from x = 31 to 37.
    c.line(31, 47, 31, 50, 1, flat(darkSteel));
}

void needle(Canvas& c) {
    c.rect(3, 43, 30, 46, lit(darkSteel));
    c.rect(1, 42, 5, 47, lit(black));
    c.rect(28, 41, 50, 48, lit(olive));
    c.polygon({{50, 42}, {62, 44}, {62, 53}, {55, 52}, {50, 48}}, lit(wood));
    c.rect(27, 35, 45, 39, lit(black));
    c.rect(25, 34, 28, 40, lit(black));
    c.rect(42, 34, 45, 40, lit(black));
    // A short post that fills the space between the tube, ending at y = 39, and the body, starting
    // at y = 41.
    c.rect(33, 39, 36, 41, flat(darkSteel));
    c.rect(25, 35, 26, 39, flat(Colour{120, 200, 255}));
    c.rect(14, 47, 22, 49, lit(darkSteel));
    // pixel paints exactly one picture pixel whatever the scale, so the dot cannot slip between
    // pixel centres as a tiny ellipse could. Here (14.5, 48.5) lands in pixel (25, 47).
    c.pixel(14, 48, Colour{250, 40, 40});
    grip(c, 42, darkWood);
    trigger(c, 39);
}

void hailstorm(Canvas& c) {
    // Three barrels, 2.5 high with 1 between them. The bands come next to lie across them, and the
    // housing after that covers their last 2 units.
    for (float y : {39.5f, 43.0f, 46.5f}) c.rect(4, y, 32, y + 2.5f, lit(darkSteel));
    for (float x : {7.0f, 19.0f}) c.rect(x, 38, x + 3, 50, lit(gunmetal));
    c.rect(30, 36, 50, 51, lit(gunmetal));
    c.rect(30, 42, 50, 44, flat(yellow));
    // The top bar and two posts form a handle; the space between the posts, x 36 to 44, is left
    // transparent.
    c.rect(34, 32, 46, 34, lit(black));
    c.rect(34, 32, 36, 37, lit(black));
    c.rect(44, 32, 46, 37, lit(black));
    c.rect(31, 51, 40, 57, lit(olive));
    grip(c, 43, black);
}

void boomstick(Canvas& c) {
    // Each barrel is lit over its own 2.5 units, so the pair reads as two tubes and not as one
    // slab.
    c.rect(5, 41, 38, 43.5f, lit(steel));
    c.rect(5, 44, 38, 46.5f, lit(gunmetal));
    c.rect(18, 46.5f, 33, 49, lit(wood));
    c.rect(36, 40, 45, 49, lit(darkSteel));
    c.polygon({{45, 41}, {62, 44}, {62, 53}, {53, 51}, {45, 49}}, lit(wood));
    c.line(50, 47, 60, 49, 1, flat(darkWood));
    trigger(c, 42);
}

void torch(Canvas& c) {
    // The flame reaches from x = 0 to 8 and is painted first, so that the nozzle, starting at x =
    // 6, covers its rear.
    c.glow(4, 44, 4, Colour{255, 240, 150}, orange);
    c.polygon({{6, 42}, {14, 41}, {14, 47}, {6, 46}}, lit(brass));
    c.rect(14, 42.5f, 34, 45.5f, lit(darkSteel));
    c.rect(22, 46, 24, 50, lit(darkSteel));
    c.ellipse(44, 43, 11, 8, lit(Colour{200, 64, 40}));
    c.rect(40, 33, 48, 36, lit(darkSteel));
    c.ellipse(44, 33, 4, 2, lit(brass));
    c.rect(34, 43, 54, 44, flat(scaled(Colour{200, 64, 40}, 0.7f)));
    grip(c, 24, black);
}

void mudslinger(Canvas& c) {
    // The mouth is 20 high and the neck 8; the neck runs 1 unit into the barrel so that no seam
    // opens between them.
    c.polygon({{3, 35}, {16, 41}, {16, 49}, {3, 55}}, lit(darkWood));
    c.rect(15, 40, 42, 48, lit(wood));
    c.polygon({{24, 40}, {28, 29}, {40, 29}, {38, 40}}, lit(darkSteel));
    // Centred near the hopper's rim at y = 29, the two lumps stand about half out of it.
    c.ellipse(30, 29, 4, 3, lit(Colour{110, 74, 40}));
    c.ellipse(36, 28, 3.5f, 3, lit(Colour{96, 64, 34}));
    c.ellipse(7, 45, 3, 4, lit(Colour{96, 64, 34}));
    for (float x : {20.0f, 30.0f}) c.rect(x, 40, x + 2, 48, lit(darkSteel));
    grip(c, 40, darkWood);
}

void ricochet(Canvas& c) {
    c.rect(12, 39, 40, 49, lit(purple));
    c.rect(8, 37, 13, 51, lit(yellow));
    c.rect(20, 39, 23, 49, lit(yellow));
    c.ellipse(6, 44, 5, 5, lit(teal));
    c.rect(40, 41, 47, 47, lit(scaled(purple, 0.7f)));
    // Brightening can overflow a channel: purple's blue of 190 times 1.5 is 285 and is held at
    // 255, giving 198, 105, 255.
    c.line(26, 39, 36, 39, 2, flat(scaled(purple, 1.5f)));
    grip(c, 40, scaled(purple, 0.6f));
}

void harpoon(Canvas& c) {
    c.rect(6, 43.5f, 40, 45, lit(steel));
    // The third point, (6, 44), is a notch that turns the triangle into a barbed head; the shaft
    // starts at the same x and fills it.
    c.polygon({{0, 44}, {8, 40}, {6, 44}, {8, 48}}, lit(steel));
    c.line(10, 44, 13, 41, 1, flat(steel));
    c.rect(28, 41, 58, 48, lit(yellow));
    c.rect(28, 41, 31, 48, lit(black));
    c.line(22, 43, 32, 39, 1.5f, flat(black));
    c.line(22, 45, 32, 49, 1.5f, flat(black));
    c.polygon({{56, 41}, {62, 40}, {62, 51}, {56, 49}}, lit(black));
    grip(c, 42, black);
    trigger(c, 40);
}

void starblade(Canvas& c) {
    // The rear star goes first, smaller and turned by 20 degrees, because the front one reaches to
    // x = 25 and overlaps it.
    c.polygon(starPoints(27, 41, 9, 3, 4, 20), lit(steel));
    c.ellipse(27, 41, 1.5f, 1.5f, flat(darkSteel));
    c.polygon(starPoints(15, 46, 10, 3.5f, 4, 0), lit(scaled(steel, 1.1f)));
    c.ellipse(15, 46, 1.8f, 1.8f, flat(darkSteel));
    c.rect(34, 42, 50, 52, lit(leather));
    c.rect(34, 45, 50, 47, flat(scaled(leather, 0.6f)));
    c.ellipse(46, 46, 1.5f, 1.5f, flat(brass));
}

void wraith(Canvas& c) {
    c.line(14, 45, 52, 47, 3, lit(Colour{60, 50, 80}));
    c.line(40, 46, 52, 47, 4, lit(Colour{90, 70, 120}));
    // The wide glow covers the end of the staff and the small one then repaints its middle. The
    // other way round, the wide one would wipe out the cyan edge.
    c.glow(10, 44, 9, white, Colour{60, 160, 150});
    c.glow(10, 44, 5, white, cyan);
    c.polygon({{14, 40}, {18, 44}, {14, 49}, {16, 44}}, lit(Colour{90, 70, 120}));
    c.line(3, 36, 7, 39, 1, flat(Colour{150, 240, 230}));
    c.line(2, 52, 6, 49, 1, flat(Colour{150, 240, 230}));
}

void longbow(Canvas& c) {
    // The bow is a row of 41 overlapping dots on a parabola. k = 0 gives (24, 25), k = 20 gives
    // (14, 44) and k = 40 gives (24, 63). Centres are 0.95 apart in height against a radius of
    // 1.6, so no gaps show, and k 17 to 23 make the leather hold.
    for (int k = 0; k <= 40; ++k) {
        float t = (k - 20) / 20.0f;  // along the bow, -1 top to +1 bottom
        float x = 24 - 10 * (1 - t * t);
        c.ellipse(x, 44 + 19 * t, 1.8f, 1.6f, lit(k > 16 && k < 24 ? leather : wood));
    }
    // The string joins the bow's two ends, so it has to move with the curve above.
    c.line(24, 25, 24, 63, 1, flat(white));
    c.line(4, 44, 46, 44, 1.2f, flat(darkWood));
    c.polygon({{0, 44}, {5, 41}, {4, 44}, {5, 47}}, lit(steel));
    c.polygon({{38, 44}, {46, 40}, {48, 40}, {42, 44}}, flat(rose));
    c.polygon({{38, 44}, {46, 48}, {48, 48}, {42, 44}}, flat(rose));
}

void ember(Canvas& c) {
    c.rect(6, 42, 34, 45, lit(brass));
    c.rect(4, 41, 7, 46, lit(darkSteel));
    // Painted after the muzzle so that the glow, reaching to x = 6, lies over its front.
    c.glow(3, 43.5f, 3, Colour{255, 240, 160}, orange);
    c.rect(30, 40, 46, 48, lit(Colour{120, 60, 40}));
    c.rect(12, 46, 22, 48, lit(black));
    c.pixel(12, 47, Colour{250, 40, 40});
    c.ellipse(38, 38, 3, 2, lit(orange));
    grip(c, 40, darkWood);
    trigger(c, 37);
}

void balloon(Canvas& c) {
    c.rect(16, 42, 44, 47, lit(Colour{70, 120, 200}));
    c.rect(12, 41, 17, 48, lit(white));
    c.line(13, 41, 10, 30, 1, flat(white));
    // The balloon's lower edge is at y = 31 and the string ends at y = 30, so painting the balloon
    // second hides the string's end.
    c.ellipse(10, 21, 8, 10, lit(rose));
    c.polygon({{8, 31}, {12, 31}, {10, 29}}, flat(scaled(rose, 0.8f)));
    c.ellipse(7, 17, 2, 3, flat(scaled(rose, 1.4f)));
    c.rect(30, 47, 34, 51, lit(Colour{70, 120, 200}));
    grip(c, 38, black);
}

void comet(Canvas& c) {
    c.rect(8, 38, 58, 48, lit(olive));
    c.rect(8, 38, 12, 48, lit(scaled(olive, 0.7f)));
    // One unit taller than the tube on either side, which makes it stand out as a rim.
    c.rect(54, 37, 60, 49, lit(scaled(olive, 0.6f)));
    c.polygon({{1, 43}, {8, 39}, {8, 47}}, lit(orange));
    c.rect(24, 33, 34, 37, lit(black));
    c.rect(26, 37, 28, 38, lit(black));
    c.rect(20, 48, 24, 54, lit(black));
    grip(c, 38, black);
    trigger(c, 36);
}

void seeker(Canvas& c) {
    c.rect(8, 39, 54, 48, lit(Colour{120, 136, 150}));
    c.rect(54, 38, 59, 49, lit(darkSteel));
    c.polygon({{0, 43.5f}, {8, 40}, {8, 47}}, lit(white));
    // Starts at x = 4 inside the white cone and is narrower throughout, so the tip and the edges
    // stay white.
    c.polygon({{4, 43.5f}, {8, 41.5f}, {8, 45.5f}}, flat(Colour{220, 60, 60}));
    c.rect(26, 29, 40, 38, lit(black));
    // Leaves a frame of 2 units all round, wider than the 1.6 between pixel centres, so each side
    // keeps at least one pixel.
    c.rect(28, 31, 38, 36, flat(Colour{60, 210, 90}));
    c.line(30, 34, 36, 32, 1, flat(Colour{200, 255, 200}));
    c.line(40, 30, 44, 24, 1, flat(darkSteel));
    c.ellipse(44, 24, 1.5f, 1.5f, flat(Colour{250, 60, 60}));
    grip(c, 40, black);
    trigger(c, 37);
}

void wasp(Canvas& c) {
    c.rect(4, 41, 14, 47, lit(black));
    c.polygon({{14, 35}, {26, 33}, {38, 35}, {38, 53}, {26, 55}, {14, 53}}, lit(yellow));
    // Flat paint keeps the stripes evenly black while the yellow beneath them is shaded.
    for (float x : {19.0f, 27.0f, 34.0f}) c.rect(x, 34, x + 2.5f, 54, flat(black));
    c.rect(38, 40, 50, 48, lit(darkSteel));
    c.ellipse(10, 38, 2, 1.5f, flat(Colour{220, 230, 255}));
    grip(c, 42, black);
}

void pineapple(Canvas& c) {
    c.ellipse(20, 44, 9, 11, lit(Colour{80, 110, 50}));
    for (float y : {37.0f, 41.5f, 46.0f, 50.5f}) c.line(12, y, 28, y, 1, flat(Colour{50, 70, 32}));
    for (float x : {16.0f, 20.0f, 24.0f}) c.line(x, 34, x, 54, 1, flat(Colour{50, 70, 32}));
    c.rect(17, 30, 24, 34, lit(gunmetal));
    c.polygon({{24, 31}, {34, 33}, {34, 36}, {24, 34}}, lit(steel));
    c.ellipse(13, 30, 3, 3, flat(brass));
    // Must follow the ring, since hole erases whatever is already there. The final outline then
    // darkens the ring's inner edge as well as its outer one.
    c.hole(13, 30, 1.5f, 1.5f);
}

void hydra(Canvas& c) {
    // A colour; it has nothing to do with the canvas's scale factor.
    const Colour scale{56, 112, 84};
    c.line(36, 44, 10, 32, 6, lit(scale));
    c.line(36, 44, 5, 44, 6, lit(scale));
    c.line(36, 44, 10, 56, 6, lit(scale));
    for (Point p : {Point{9, 32}, Point{4, 44}, Point{9, 56}}) {
        c.ellipse(p.x, p.y, 3.5f, 3.5f, lit(darkSteel));
        c.ellipse(p.x, p.y, 1.5f, 1.5f, flat(black));
    }
    // Painted after the three necks to cover the point (36, 44) where they all start.
    c.ellipse(40, 44, 9, 7, lit(scaled(scale, 0.8f)));
    c.ellipse(38, 41, 1.2f, 1.2f, flat(yellow));
    grip(c, 42, black);
}

void flare(Canvas& c) {
    c.rect(12, 38, 32, 48, lit(orange));
    c.rect(10, 37, 14, 49, lit(scaled(orange, 0.75f)));
    c.ellipse(11, 43, 2.5f, 4, flat(Colour{255, 250, 230}));
    c.rect(32, 39, 44, 47, lit(scaled(orange, 0.8f)));
    c.polygon({{40, 39}, {44, 33}, {46, 34}, {44, 39}}, lit(darkSteel));
    grip(c, 38, black);
    trigger(c, 35);
}

void napalm(Canvas& c) {
    c.rect(6, 36, 26, 52, lit(yellow));
    // Each stripe shifts 3 to the right on its way down. The last one ends at 20 + 6 = 26, exactly
    // the drum's right edge, so a larger start or width would spill over it.
    for (float x : {8.0f, 14.0f, 20.0f}) c.polygon({{x, 36}, {x + 3, 36}, {x + 6, 52}, {x + 3, 52}}, flat(black));
    // The two rims follow the stripes and cover their cut ends.
    c.rect(5, 35, 27, 37, lit(darkSteel));
    c.rect(5, 51, 27, 53, lit(darkSteel));
    c.rect(26, 41, 52, 48, lit(darkSteel));
    grip(c, 40, black);
    trigger(c, 37);
}

void burrow(Canvas& c) {
    c.polygon({{1, 44}, {22, 36}, {22, 52}}, lit(steel));
    // The cone's half height grows by 8 over 21 units, about 0.38 per unit, so each line runs from
    // the upper edge to the lower one 3 units further on. For x = 7 that is from y = 41.72 to
    // 47.42. A change to the cone needs a new factor here.
    for (float x : {7.0f, 12.0f, 17.0f}) c.line(x, 44 - (x - 1) * 0.38f, x + 3, 44 + (x + 2) * 0.38f, 1, flat(darkSteel));
    c.rect(22, 37, 46, 51, lit(orange));
    c.rect(22, 42, 46, 44, flat(black));
    c.rect(30, 32, 40, 37, lit(darkSteel));
    grip(c, 40, black);
}

void limpet(Canvas& c) {
    // Painted before the body, whose ellipse hides the lower ends of the middle four.
    for (int k = 0; k < 6; ++k) {
        float x = 12 + k * 4;
        c.line(x, 38, x, 34, 1.5f, flat(darkSteel));
    }
    c.ellipse(22, 44, 12, 7, lit(Colour{88, 96, 84}));
    c.rect(10, 44, 34, 46, flat(Colour{60, 64, 56}));
    c.ellipse(22, 39, 2, 1.5f, flat(Colour{90, 250, 90}));
    c.rect(34, 44, 44, 47, lit(leather));
}

void landslide(Canvas& c) {
    const Colour burlap{168, 132, 84};
    c.ellipse(20, 47, 11, 9, lit(burlap));
    c.polygon({{16, 39}, {24, 39}, {27, 31}, {13, 31}}, lit(burlap));
    // The cord covers the place where the sack's round body, topping out at y = 38, meets its
    // gathered neck.
    c.rect(14, 37, 26, 39, flat(darkWood));
    c.line(22, 44, 26, 50, 1, flat(scaled(burlap, 0.7f)));
    c.line(14, 46, 18, 52, 1, flat(scaled(burlap, 0.7f)));
    c.ellipse(15, 30, 3, 2, lit(Colour{96, 64, 34}));
    c.ellipse(22, 29, 3, 2, lit(Colour{110, 74, 40}));
    c.rect(30, 43, 44, 46, lit(leather));
}

void popcorn(Canvas& c) {
    c.rect(10, 37, 38, 51, lit(white));
    // The stripes are 4 wide with 4 of white between them. They share the body's top and bottom,
    // so their shading lines up with it.
    for (float x : {13.0f, 21.0f, 29.0f}) c.rect(x, 37, x + 4, 51, lit(Colour{220, 70, 70}));
    c.rect(7, 35, 12, 53, lit(yellow));
    for (Point p : {Point{5, 38}, Point{3, 44}, Point{6, 49}, Point{9, 32}})
        c.ellipse(p.x, p.y, 2.5f, 2.2f, lit(Colour{250, 240, 200}));
    c.rect(38, 40, 48, 48, lit(darkSteel));
    grip(c, 41, darkWood);
}

void nova(Canvas& c) {
    c.ellipse(13, 44, 11, 11, lit(brass));
    // The order matters: the hole clears the disc into a ring, and the glow then goes inside it.
    // Cutting the hole last would erase the glow.
    c.hole(13, 44, 7, 7);
    c.glow(13, 44, 6, white, Colour{120, 180, 255});
    c.rect(23, 40, 48, 48, lit(Colour{50, 54, 70}));
    c.rect(23, 43, 48, 45, flat(Colour{120, 180, 255}));
    grip(c, 40, black);
}

void cloudburst(Canvas& c) {
    c.rect(10, 37, 46, 51, lit(Colour{70, 100, 170}));
    c.rect(6, 35, 11, 53, lit(scaled(Colour{70, 100, 170}, 0.7f)));
    for (Point p : {Point{22, 42}, Point{27, 40}, Point{32, 42}}) c.ellipse(p.x, p.y, 4, 3, flat(white));
    // Gives the cloud a level base at y = 45. Everything in it is the same flat white, so the
    // overlaps leave no seams.
    c.rect(20, 42, 34, 45, flat(white));
    for (float x : {22.0f, 27.0f, 32.0f}) c.line(x, 47, x - 1, 49, 1, flat(Colour{160, 210, 255}));
    grip(c, 42, black);
}

void jetPack(Canvas& c) {
    // Worn on the back: the nozzles point away from the aim, where the exhaust goes.
    c.rect(28, 40, 42, 43, lit(leather));
    c.rect(28, 47, 42, 50, lit(leather));
    c.rect(38, 36, 56, 42.5f, lit(steel));
    c.rect(38, 44.5f, 56, 51, lit(steel));
    c.ellipse(38, 39.3f, 2, 3.2f, lit(steel));
    c.ellipse(38, 47.8f, 2, 3.2f, lit(steel));
    // Bridges the 2 units left open between the tanks.
    c.rect(42, 42.5f, 52, 44.5f, lit(darkSteel));
    // Each nozzle widens from 4 where it meets the tank to 7 at its open end.
    c.polygon({{56, 37.5f}, {62, 36}, {62, 43}, {56, 41.5f}}, lit(darkSteel));
    c.polygon({{56, 46}, {62, 44.5f}, {62, 51.5f}, {56, 50}}, lit(darkSteel));
    c.rect(44, 33, 50, 36, lit(Colour{200, 64, 40}));
}

}  // namespace

Image weaponPicture(const std::string& name) {
    // Built once, on the first call. A name without an entry is no error: it yields a fully
    // transparent picture, so a new weapon needs its painter listed here.
    static const std::map<std::string, void (*)(Canvas&)> painters = {
        {"pistol", pistol},       {"needle", needle},       {"hailstorm", hailstorm}, {"boomstick", boomstick},
        {"torch", torch},         {"mudslinger", mudslinger}, {"ricochet", ricochet}, {"harpoon", harpoon},
        {"starblade", starblade}, {"wraith", wraith},       {"longbow", longbow},     {"ember", ember},
        {"balloon", balloon},     {"comet", comet},         {"seeker", seeker},       {"wasp", wasp},
        {"pineapple", pineapple}, {"hydra", hydra},         {"flare", flare},         {"napalm", napalm},
        {"burrow", burrow},       {"limpet", limpet},       {"landslide", landslide}, {"popcorn", popcorn},
        {"nova", nova},           {"cloudburst", cloudburst}, {"jet_pack", jetPack},
    };
    // Drawn at full size, shown at the worm's scale: a held weapon reaches about as far as
    // the worm is long. It shrinks towards the hand, so the shots' row stays near y = 46.
    arms::Canvas canvas(64);
    // Scale and pivot must be set before the painter runs, because each shape is converted as it
    // is painted. A muzzle at x = 1 ends up at 44 - 43 * 0.62, about 17.3.
    canvas.scale = heldScale;
    canvas.pivotX = 44;
    canvas.pivotY = 47;
    auto it = painters.find(name);
    if (it != painters.end()) it->second(canvas);
    // Runs on the finished, already shrunk picture, so the dark edge is one picture pixel wide at
    // any scale.
    canvas.outline();
    Image turned(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) turned.at(x, y) = canvas.image.at(63 - x, 63 - y);
    return turned;
}

}  // namespace forge
