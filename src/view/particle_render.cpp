#include "shell/random.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

void drawParticle(const Particle& p, float originX, float originY) {
    bool chunk = (p.flags & Chunk) != 0;
    // Dust and drops show as small specks whatever size they were made with (the picture
    // once wrote that size back into the particle while it was young, so specks they stayed;
    // the size plays no part in the match).
    float s = chunk ? p.size : 1.5f;
    float life = float(p.life);
    float h = (p.flags & Splash) ? 1.0f : 0.0f;
    float cx = p.x - originX, cy = p.y - originY;

    colour(p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, (life / 350.0f - 0.3f * h) * 0.8f);
    squareVertices(cx, cy, s);
    if (chunk)
        for (int32_t k = 1; k <= 2; ++k)
            squareVertices(cx + float(k) * s * cosDeg(p.angle), cy + float(k) * s * sinDeg(p.angle), s);

    if ((cellAt(int32_t(p.x - 6), int32_t(p.y - 6)) <= 2 && s > 1.2f) || chunk) {
        colour(0, 0, 0, life / 750.0f);
        squareVertices(cx - 6, cy - 6, s);
    }
}

static void explosionQuad(float cx, float cy, float h) {
    pictureQuad(cx - h, cy - h, cx + h, cy + h);
}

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
    float cx = e.x - originX + j, cy = e.y - originY + j, h = e.size / 2.0f;

    float a = 0.97f + float(rand(r) % 40) / 1000.0f - 0.035f * float(n);
    colour(0, 0, 0, 0.4f * a);
    bindTexture(explosionFrames.at(n - 1));
    explosionQuad(cx - 6, cy - 6, h);

    a = 0.97f + float(rand(r) % 40) / 1000.0f - 0.035f * float(n);
    colour(1, 1, 1, a);
    glEnable(GL_BLEND);
    explosionQuad(cx, cy, h);
}

}  // namespace zerk
