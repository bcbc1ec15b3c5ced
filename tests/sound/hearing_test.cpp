// Where the two views hear a sound, and which sound gives way when every channel plays.
#include <gtest/gtest.h>

#include "weapons/player.h"
#include "sound/sound.h"
#include "view/view.h"

namespace zerk {
namespace {

// The worm of a view, its camera where the last drawn frame would have put it.
Worm view(int32_t index, int32_t cameraLeft) {
    Worm w;
    w.index = index;
    w.viewLeft = index == 0 ? 16 : 520;
    w.viewRight = index == 0 ? 504 : 1008;
    viewState.cameras[index] = Camera{724, 100, cameraLeft, cameraLeft + 488};
    return w;
}

TEST(Hearing, LouderAndPannedInTheViewThatSeesIt) {
    Worm left = view(0, 0), right = view(1, 520);
    struct Case {
        const char* where;
        float x, y;
        bool leftLouder, rightLouder, silent;
    };
    const Case cases[] = {
        {"inside the left view", 100, 400, true, false, false},
        {"inside the right view", 900, 400, false, true, false},
        {"between the views", 504, 400, false, false, false},
        {"far below both", 500, -900, false, false, true},
    };
    for (const Case& c : cases) {
        Hearing h = hearAt(c.x, c.y, left, right);
        if (c.silent) {
            EXPECT_EQ(h.left + h.right, 0.0f) << c.where;
            continue;
        }
        EXPECT_GT(h.left + h.right, 0.5f) << c.where;
        if (c.leftLouder) {
            EXPECT_GT(h.left, 1.5f * h.right) << c.where;
        } else if (c.rightLouder) {
            EXPECT_GT(h.right, 1.5f * h.left) << c.where;
        } else {
            EXPECT_NEAR(h.left, h.right, 0.2f) << c.where << ": both views hear it";
        }
    }
}

TEST(Hearing, FainterOutsideAViewAndSilentBeyondEarshot) {
    Worm left = view(0, 0), right = view(1, 0);  // both cameras on the same place
    float inside = hearAt(200, 400, left, right).left;
    float near = hearAt(200, 724 + 50, left, right).left;
    float far = hearAt(200, 724 + earshot * 0.8f, left, right).left;
    float beyond = hearAt(200, 724 + earshot + 1, left, right).left;
    EXPECT_GT(inside, near);
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0.0f);
    EXPECT_EQ(beyond, 0.0f);
}

TEST(Channels, TheLeastImportantOldestSoundGivesWay) {
    ChannelUse uses[4] = {{0, 5, 10}, {1, 2, 30}, {2, 2, 20}, {3, 7, 5}};
    struct Case {
        bool playing[4];
        int32_t priority, chosen;
    };
    const Case cases[] = {
        {{true, true, false, true}, 1, 2},   // a free channel first, whatever the priority
        {{true, true, true, true}, 3, 2},    // the older of the two least important
        {{true, true, true, true}, 2, 2},    // an equal gives way to the new one
        {{true, true, true, true}, 1, -1},   // nothing less important: the new one is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(chooseChannel(uses, c.playing, 4, c.priority), c.chosen) << c.priority;
}

}  // namespace
}  // namespace zerk
