// Where in the two views a sound is heard, and which sound gives way when every channel
// is busy.
#include <cmath>

#include "weapons/player.h"
#include "sound/sound.h"
#include "view/view.h"

namespace zerk {

namespace {

// How far outside a view's camera a point lies, in level cells (0 inside).
float distanceOutside(float x, float y, const Worm& view) {
    const Camera& c = cameraOf(view);
    float dx = x < float(c.left) ? float(c.left) - x : (x > float(c.right) ? x - float(c.right) : 0.0f);
    float dy = y < float(c.bottom) ? float(c.bottom) - y : (y > float(c.top) ? y - float(c.top) : 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// Where across the whole screen (-1 its left edge, 1 its right) the point shows in a view,
// held to the view's edges for a point outside it.
float screenPan(float x, const Worm& view) {
    const Camera& c = cameraOf(view);
    float width = float(c.right - c.left);
    float along = width > 0.0f ? (x - float(c.left)) / width : 0.5f;
    along = along < 0.0f ? 0.0f : (along > 1.0f ? 1.0f : along);
    float screenX = float(view.viewLeft) + along * float(view.viewRight - view.viewLeft);
    float pan = screenX / 512.0f - 1.0f;
    return pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
}

void addView(Hearing& h, float x, float y, const Worm& view) {
    float d = distanceOutside(x, y, view);
    if (d >= earshot) return;
    // Right outside the picture a sound drops to two thirds, then fades out with distance.
    float fade = 1.0f - d / earshot;
    float gain = d <= 0.0f ? 1.0f : 0.65f * fade * fade;
    float pan = screenPan(x, view);
    // Centre: both ears at 0.7; at the screen's edge the near ear 1, the far one 0.
    float left = (1.0f - pan) * 0.7f, right = (1.0f + pan) * 0.7f;
    h.left += gain * (left > 1.0f ? 1.0f : left);
    h.right += gain * (right > 1.0f ? 1.0f : right);
}

}  // namespace

Hearing hearAt(float x, float y, const Worm& leftView, const Worm& rightView) {
    Hearing h;
    addView(h, x, y, leftView);
    addView(h, x, y, rightView);
    if (h.left > 1.0f) h.left = 1.0f;
    if (h.right > 1.0f) h.right = 1.0f;
    return h;
}

int32_t chooseChannel(const ChannelUse* channels, const bool* playing, int32_t count, int32_t priority) {
    int32_t victim = -1;
    for (int32_t c = 0; c < count; ++c) {
        if (!playing[c]) return c;
        if (channels[c].priority > priority) continue;
        if (victim < 0 || channels[c].priority < channels[victim].priority ||
            (channels[c].priority == channels[victim].priority && channels[c].startedFrame < channels[victim].startedFrame))
            victim = c;
    }
    return victim;
}

}  // namespace zerk
