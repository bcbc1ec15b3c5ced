// The floating texts of one view (pick-ups, fall damage, kill streaks). The match moves
// each one from where it was made; the view only decides where to write it, so that no
// two texts overlap, none covers a worm and each stays inside its own view.
#include "match/world.h"
#include "match/match.h"
#include "shell/text.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

static bool overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool stackBox(ScreenBox& box, const BoundedArray<ScreenBox>& taken, const ScreenBox& area) {
    float width = box.right - box.left, height = box.top - box.bottom;

    // Sideways only as far as the view's edges ask.
    float left = box.left;
    if (left + width > area.right) left = area.right - width;
    if (left < area.left) left = area.left;
    float highest = area.top - height;
    float own = box.bottom < area.bottom ? area.bottom : (box.bottom > highest ? highest : box.bottom);

    // The nearest free place is the text's own height or just above or below something it
    // would cover; ties go upwards, the way the texts drift.
    bool found = false;
    float best = own;
    auto consider = [&](float bottom) {
        if (bottom < area.bottom || bottom > highest) return;
        ScreenBox b{left, bottom, left + width, bottom + height};
        for (int32_t i = 0; i < taken.size(); ++i)
            if (overlap(b, taken.at(i))) return;
        float d = bottom > own ? bottom - own : own - bottom;
        float bestD = best > own ? best - own : own - best;
        if (!found || d < bestD || (d == bestD && bottom > best)) best = bottom;
        found = true;
    };
    consider(own);
    for (int32_t i = 0; i < taken.size(); ++i) {
        const ScreenBox& t = taken.at(i);
        if (!(left < t.right && t.left < left + width)) continue;
        consider(t.top + 1.0f);
        consider(t.bottom - height - 1.0f);
    }
    if (!found) return false;
    box = {left, best, left + width, best + height};
    return true;
}

void drawFloatingMessages(const World& world, const Worm& viewer, float originX, float originY, BoundedArray<ScreenBox>& taken) {
    ScreenBox area{float(viewer.viewLeft) + 2.0f, float(viewer.viewBottom) + 2.0f, float(viewer.viewRight) - 2.0f,
                   float(viewer.viewTop) - 2.0f};

    textRenderer.textScale = 1;
    float height = float(textRenderer.cellHeight);
    glEnable(GL_BLEND);
    // Oldest first: a text keeps its place and the newer ones make room around it.
    for (int32_t i = 0; i < world.floatingMessages.size(); ++i) {
        const FloatingMessage& m = world.floatingMessages.at(i);
        // A message without a life has nothing left to fade from.
        if (m.age > m.life || m.life <= 0 || m.text.empty() || !insideCamera(viewer, m.x, m.y)) continue;
        float x = m.x - originX, y = m.y - originY;
        ScreenBox box{x, y, x + textWidth(m.text), y + height};
        if (!stackBox(box, taken, area)) continue;
        taken.append(box);

        float alpha = 1.0f - float(m.age) / float(m.life);
        colour(0, 0, 0, 0.7f * alpha);
        setPen(box.left + 1, box.bottom - 1);
        drawText(m.text);
        colour(1, 1, 1, alpha);
        setPen(box.left, box.bottom);
        drawText(m.text);
    }
}

}  // namespace zerk
