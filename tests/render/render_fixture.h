// Real frames drawn by Mesa into the game's own window on a private X display, read back
// pixel by pixel. Positions are the game's screen units: x to the right, y upwards from
// the bottom edge, which is also how the window's framebuffer counts.
#pragma once
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/xvfb.h"

namespace zerk {

struct Pixel {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The level texture in one colour, with the first `stripe` columns in another.
    static void paintLevel(uint8_t r, uint8_t g, uint8_t b, int stripe = 0, uint8_t sr = 0, uint8_t sg = 0,
                           uint8_t sb = 0);
    static void clearScreen();
    static Pixel pixel(int x, int y);  // from the frame just drawn, before it is shown
    static std::vector<uint8_t> region(int x, int y, int w, int h);  // RGB, rows from the bottom
    // Pixels of a region whose colour is within 24 of (r, g, b) in every channel.
    static int countNear(int x, int y, int w, int h, Pixel colour);
    static int countBrighterThan(int x, int y, int w, int h, int level);
    // The frame just drawn as a picture file, for looking at a failure.
    static bool saveFrame(const std::string& path);

    static bool ready;
};

inline bool near(Pixel p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace zerk
