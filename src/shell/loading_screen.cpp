/*
 * Blackens the whole 1024 x 768 picture and draws the text at double scale; without a rendering
 * context only the text calls run.
 */
#include <GL/gl.h>

#include "shell/main_loop.h"
#include "shell/gl_bridge.h"
#include "shell/text.h"
#include "shell/textures.h"

namespace zerk {

void drawLoadingScreen() {
    if (renderContextReady()) {
        bindWhiteTexture();
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(1024, 0);
        glVertex2i(1024, 768);
        glVertex2i(0, 768);
        glEnd();

        bindWhiteTexture();
        glEnable(GL_BLEND);
        // Replaces the quad's black as the current colour before the text is drawn.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    setPen(415.0f, 384.0f);
    textRenderer.textScale = 2.0f;
    drawText("Loading...");
}

}  // namespace zerk
