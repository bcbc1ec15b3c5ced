/*
 * Checks how stackBox finds room for a text: it moves the box in place, into the area and off the
 * boxes already taken, and returns whether it found a place. It does not record the box, so the
 * caller appends an accepted one for later texts to avoid.
 */
#include <gtest/gtest.h>

#include "view/view.h"

namespace zerk {
namespace {

// A view of 100 x 100 from (0, 0) and text boxes of 40 x 10.
TEST(FloatingTexts, EachTextGoesToTheNearestFreePlaceInsideTheView) {
    const ScreenBox area{0, 0, 100, 100};
    const ScreenBox a{30, 50, 70, 60};  // one text already written
    struct Case {
        const char* what;
        ScreenBox box;
        bool placed;
        float left, bottom;
    };
    // A gap of 1 is kept, so the places next to the written text have their bottoms at 61 and 39.
    // From 52 the way up is 9 and down 13; from 48 it is the reverse; from 50 both are 11. A box
    // too wide for the view starts at its left edge.
    const Case cases[] = {
        {"free: stays", {30, 20, 70, 30}, true, 30, 20},
        {"beside the other: stays", {71, 50, 99, 60}, true, 71, 50},
        {"on the other, a little high: just above", {30, 52, 70, 62}, true, 30, 61},
        {"on the other, a little low: just below", {40, 48, 80, 58}, true, 40, 39},
        {"same place: the tie goes up", {30, 50, 70, 60}, true, 30, 61},
        {"past the right edge: moved in", {80, 10, 120, 20}, true, 60, 10},
        {"past the left and the bottom edges", {-15, -5, 25, 5}, true, 0, 0},
        {"past the top edge", {0, 95, 40, 105}, true, 0, 90},
        {"wider than the view", {-10, 10, 130, 20}, true, 0, 10},
    };
    BoundedArray<ScreenBox> taken;
    taken.append(a);
    for (const Case& c : cases) {
        ScreenBox b = c.box;
        EXPECT_EQ(stackBox(b, taken, area), c.placed) << c.what;
        EXPECT_FLOAT_EQ(b.left, c.left) << c.what;
        EXPECT_FLOAT_EQ(b.bottom, c.bottom) << c.what;
        EXPECT_FLOAT_EQ(b.right - b.left, c.box.right - c.box.left) << c.what;
        EXPECT_FLOAT_EQ(b.top - b.bottom, 10) << c.what;
    }
}

TEST(FloatingTexts, ManyTextsAtOnePlaceStackWithoutOverlapUntilTheViewIsFull) {
    const ScreenBox area{0, 0, 100, 100};
    BoundedArray<ScreenBox> taken;
    int32_t placed = 0;
    for (int32_t k = 0; k < 12; ++k) {
        ScreenBox b{30, 45, 70, 55};
        if (!stackBox(b, taken, area)) {
            EXPECT_EQ(b.bottom, 45);  // refused: left as it was
            continue;
        }
        for (int32_t i = 0; i < taken.size(); ++i) {
            const ScreenBox& t = taken.at(i);
            // Comparing heights is enough, because these boxes share the same left and right.
            EXPECT_TRUE(b.bottom >= t.top || b.top <= t.bottom) << "text " << k << " on text " << i;
        }
        EXPECT_GE(b.bottom, 0);
        EXPECT_LE(b.top, 100);
        taken.append(b);
        ++placed;
    }
    // From 45 the bottoms go up to 56, 67, 78 and 89 and down to 34, 23, 12 and 1.
    EXPECT_EQ(placed, 9);  // nine lines of 10 with a gap of 1 fit in 100
}

}  // namespace
}  // namespace zerk
