#include <cmath>

#include "match/world.h"
#include "shell/random.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

// Projectile pictures are stored pointing left; the mirrored s coordinates turn them to
// point along the flight. The square is 32 units on a side around the centre, cut to the
// picture's visible area: a picture column u (0..1) lies at 16 - 32 u across the square.
static void flightQuad(float cx, float cy, float a, float shift, const VisibleArea& area) {
    const float across[4] = {16 - 32 * area.right, 16 - 32 * area.left, 16 - 32 * area.left, 16 - 32 * area.right};
    const float up[4] = {32 * area.bottom - 16, 32 * area.bottom - 16, 32 * area.top - 16, 32 * area.top - 16};
    const float c = cosDeg(a), s = sinDeg(a);
    for (int32_t k = 0; k < 4; ++k) {
        glTexCoord2f(-(across[k] + 16) / 32, (up[k] + 16) / 32);
        glVertex2f(cx + across[k] * c - up[k] * s + shift, cy + across[k] * s + up[k] * c + shift);
    }
}

// Each shot is its shadow, then itself. Shots that share a picture follow each other in one
// run of quads: the same shapes in the same order, without a draw call for each.
void drawProjectiles(const World& world, const Worm& viewer, float originX, float originY) {
    glEnable(GL_BLEND);
    bool open = false;
    uint32_t bound = 0;
    VisibleArea area;
    for (const Projectile* p = world.fight.projectiles; p; p = p->next) {
        if (!insideCamera(viewer, p->x, p->y) || p->age > p->lifetime) continue;
        if (!open || p->picture != bound) {
            if (open) glEnd();
            bound = p->picture;
            area = visibleArea(bound);
            bindTexture(bound);
            glBegin(GL_QUADS);
            open = true;
        }
        float a = p->fixedOrientation != 0 ? 0.0f : angleDeg(p->vx, p->vy);
        float cx = p->x - originX, cy = p->y - originY;
        colour(0, 0, 0, 0.4f * p->opacity);
        flightQuad(cx, cy, a, -6, area);
        colour(1, 1, 1, p->opacity);
        flightQuad(cx, cy, a, 0, area);
    }
    if (open) glEnd();
}

}  // namespace zerk
