#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"

namespace zerk {

void centredText(float x, float y, const std::string& text) {
    setPen(x - textWidth(text) / 2.0f, y);
    drawText(text);
}

void framedPanel(float left, float bottom, float right, float top) {
    glEnable(GL_BLEND);
    colour(0.05f, 0.05f, 0.08f, 0.92f);
    filledQuad(left, bottom, right, top);
    colour(0.75f, 0.75f, 0.8f, 1.0f);
    filledQuad(left, bottom, right, bottom + 2);
    filledQuad(left, top - 2, right, top);
    filledQuad(left, bottom, left + 2, top);
    filledQuad(right - 2, bottom, right, top);
    white();
}

// A strip across the foot of the screen, so the hint reads over the HUD beneath the veil.
void drawKeyHint(const std::string& hint) {
    glEnable(GL_BLEND);
    colour(0.0f, 0.0f, 0.0f, 0.85f);
    filledQuad(0, 0, 1024, 26);
    colour(0.45f, 0.45f, 0.5f, 1.0f);
    filledQuad(0, 26, 1024, 27);
    colour(1.0f, 0.92f, 0.6f, 1.0f);
    centredText(512, 6, hint);
    white();
}

}  // namespace zerk
