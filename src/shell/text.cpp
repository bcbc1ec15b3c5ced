#include "shell/text.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/textures.h"

namespace zerk {

TextRenderer textRenderer;
const std::string gameCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "+-*/\\.,'[]\xD0!^`<>% :$";

// The bytes whose pictures are numbered rather than named after themselves.
static const std::string punctuation = "+-*/\\.,'[]\xD0!^`<>% :$";

std::string glyphFileName(char c, int32_t& punctuationSeen) {
    if (c >= 'a' && c <= 'z') return std::string("l") + c;
    if (c != '\0' && punctuation.find(c) != std::string::npos) return "s" + std::to_string(++punctuationSeen);
    return std::string(1, c);
}

void loadFont(const std::string& charset) {
    TextRenderer& t = textRenderer;
    int32_t n = int32_t(charset.size());
    t.glyphTextures.resize(n);
    t.glyphWidths.resize(n);
    t.charset = charset;

    t.textScale = 1.0f;
    t.fontLoaded = true;
    if (renderContextReady()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    t.cellWidth = 13;
    t.cellHeight = 15;

    std::ifstream sizes(gamePath("pictures\\fonts\\sizes.txt"));
    int32_t punctuationSeen = 0;
    for (int32_t i = 0; i < n; ++i) {
        std::string path = gamePath("pictures\\fonts\\" + glyphFileName(charset[size_t(i)], punctuationSeen) + ".bmp");
        if (!loadBmpTexture(t.glyphTextures.at(i), path)) {
            std::fprintf(stderr, "Zerk: the glyph picture %s could not be loaded.\n", path.c_str());
            std::exit(1);
        }
        // A width sizes.txt does not give: one less than the cell, so the pen moves on by
        // exactly one cell and no two glyphs overlap.
        int32_t width = missingGlyphWidth;
        if (!(sizes >> width)) width = missingGlyphWidth;
        t.glyphWidths.at(i) = width;
    }
}

void drawGlyph(uint8_t c) {
    TextRenderer& t = textRenderer;
    if (c == '_') c = ' ';
    const float s = t.textScale;
    for (int32_t i = 0; i < int32_t(t.charset.size()); ++i) {
        if (uint8_t(t.charset[size_t(i)]) != c) continue;
        if (renderContextReady()) {
            const float w = float(t.cellWidth), h = float(t.cellHeight);
            const float right = t.penX + w * s, top = t.penY + h * s;
            bindForDrawing(t.glyphTextures.at(i));
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(t.penX, t.penY);
            glTexCoord2f(w / 16.0f, 0.0f);
            glVertex2f(right, t.penY);
            glTexCoord2f(w / 16.0f, h / 16.0f);
            glVertex2f(right, top);
            glTexCoord2f(0.0f, h / 16.0f);
            glVertex2f(t.penX, top);
            glEnd();
        }
        t.penX += float(t.glyphWidths.at(i) + 1) * s;
    }
}

void drawText(const std::string& text) {
    for (char c : text) drawGlyph(uint8_t(c));
}

std::string intToText(int32_t value) { return std::to_string(value); }

std::string formatSeconds(int32_t t) {
    std::string hours = t >= 3600 ? intToText(t / 3600) + ":" : "";
    std::string minutes;
    if (t >= 60) {
        int32_t m = (t / 60) % 60;
        minutes = (m < 10 && t >= 3600 ? "0" : "") + intToText(m);
    }
    int32_t s = t % 60;
    std::string seconds = (s < 10 ? "0" : "") + intToText(s);
    return hours + minutes + ":" + seconds;
}

}  // namespace zerk
