#include <vector>

#include "match/world.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

// Thousands of particles make tens of thousands of corners: one call per corner costs the
// software renderer more than filling them, so the corners and their colours are gathered
// into arrays and handed over in one draw.
struct ParticleBatch {
    std::vector<float> corners;  // x, y per corner
    std::vector<float> colours;  // r, g, b, a per corner

    void clear() {
        corners.clear();
        colours.clear();
    }
    void square(float cx, float cy, float side, const float (&c)[4]) {
        float h = side / 2.0f;
        const float xy[8] = {cx - h, cy - h, cx + h, cy - h, cx + h, cy + h, cx - h, cy + h};
        corners.insert(corners.end(), xy, xy + 8);
        for (int32_t k = 0; k < 4; ++k) colours.insert(colours.end(), c, c + 4);
    }
};

static void addParticle(const World& world, ParticleBatch& batch, const Particle& p, float originX, float originY) {
    bool chunk = (p.flags & Chunk) != 0;
    // Dust and drops show as small specks whatever size they were made with (the picture
    // once wrote that size back into the particle while it was young, so specks they stayed;
    // the size plays no part in the match).
    float s = chunk ? p.size : 1.5f;
    float life = float(p.life);
    float h = (p.flags & Splash) ? 1.0f : 0.0f;
    float cx = p.x - originX, cy = p.y - originY;

    const float body[4] = {p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, (life / 350.0f - 0.3f * h) * 0.8f};
    batch.square(cx, cy, s, body);
    if (chunk)
        for (int32_t k = 1; k <= 2; ++k)
            batch.square(cx + float(k) * s * cosDeg(p.angle), cy + float(k) * s * sinDeg(p.angle), s, body);

    if ((cellAt(world.level, int32_t(p.x - 6), int32_t(p.y - 6)) <= 2 && s > 1.2f) || chunk) {
        const float shadow[4] = {0, 0, 0, life / 750.0f};
        batch.square(cx - 6, cy - 6, s, shadow);
    }
}

void drawParticles(const World& world, const Worm& viewer, float originX, float originY) {
    static ParticleBatch batch;
    batch.clear();
    for (const Particle* p = world.level.particles; p; p = p->next)
        if (insideCamera(viewer, p->x, p->y)) addParticle(world, batch, *p, originX, originY);
    if (batch.corners.empty()) return;

    glEnable(GL_BLEND);
    bindTexture(whiteTexture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, batch.corners.data());
    glColorPointer(4, GL_FLOAT, 0, batch.colours.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(batch.corners.size() / 2));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

static void explosionQuad(float cx, float cy, float h, const VisibleArea& area) {
    visiblePictureQuad(cx - h, cy - h, cx + h, cy + h, area);
}

static const float explosionMargin = 12.0f;

void drawExplosion(const Explosion& e, float originX, float originY) {
    int32_t n = e.frame;
    if (n < 1 || n > 16) return;
    bindTexture(whiteTexture);

    // The jitter and the flicker draw from the picture's own generator, in this order.
    uint32_t& r = viewState.randomState;
    originX += float(rand(r) % 2 - 1);
    originY += float(rand(r) % 2 - 1);
    float j = float(rand(r) % 2 - 1);
    glEnable(GL_BLEND);
    // Most shots burst with a size of 6 to 8: the blast is drawn a fixed margin larger, so
    // that its flash and smoke read at all, while big blasts grow by little.
    float cx = e.x - originX + j, cy = e.y - originY + j, h = (e.size + explosionMargin) / 2.0f;

    float a = 0.97f + float(rand(r) % 40) / 1000.0f - 0.035f * float(n);
    colour(0, 0, 0, 0.4f * a);
    const uint32_t picture = explosionFrames.at(n - 1);
    const VisibleArea area = visibleArea(picture);
    bindTexture(picture);
    explosionQuad(cx - 6, cy - 6, h, area);

    a = 0.97f + float(rand(r) % 40) / 1000.0f - 0.035f * float(n);
    colour(1, 1, 1, a);
    glEnable(GL_BLEND);
    explosionQuad(cx, cy, h, area);
}

}  // namespace zerk
