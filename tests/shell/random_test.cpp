#include "shell/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zerk {
namespace {

TEST(Random, ClassicGeneratorSequence) {
    uint32_t rng = 1;
    seedRandom(rng, 1);
    EXPECT_EQ(rand(rng), 41);
    EXPECT_EQ(rand(rng), 18467);
    EXPECT_EQ(rand(rng), 6334);
}

// A seed whose next two draws both give value, found by stepping the generator backwards.
static uint32_t seedGivingPair(int value) {
    uint32_t inverse = 214013u;  // Newton's iteration for the multiplier's inverse mod 2^32
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    for (uint32_t top = 0; top < 2; ++top)
        for (uint32_t low = 0; low < 65536; ++low) {
            uint32_t first = (top << 31) | (uint32_t(value) << 16) | low;
            uint32_t second = first * 214013u + 2531011u;
            if (int((second >> 16) & 32767u) == value) return (first - 2531011u) * inverse;
        }
    return 0;
}

TEST(Random, UnitExtremes) {
    uint32_t rng = 1;
    // Two draws of 0: the state must produce 0 twice.
    uint32_t zeroSeed = seedGivingPair(0);
    seedRandom(rng, zeroSeed);
    EXPECT_EQ(randomUnit(rng), 0.0f);
    uint32_t maxSeed = seedGivingPair(32767);
    seedRandom(rng, maxSeed);
    EXPECT_FLOAT_EQ(randomUnit(rng), 1.0000305f);
}

TEST(Random, AngleOfAxesAndDiagonals) {
    struct Case { float dx, dy, degrees; };
    const Case cases[] = {
        {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {-1, -1, 225}, {-1, 1, 135}, {0, 0, 0},
        {-0.0f, 1, 90}, {-0.0f, -1, 270},  // a negative zero is still straight up or down
    };
    for (const Case& c : cases) EXPECT_NEAR(angleDeg(c.dx, c.dy), c.degrees, 1e-4f) << c.dx << "," << c.dy;
}

TEST(Random, SignOfZeroIsNegative) {
    EXPECT_EQ(signOf(0.0f), -1);
    EXPECT_EQ(signOf(0.5f), 1);
    EXPECT_EQ(signOf(-2.0f), -1);
}

TEST(Random, TruncatedLogisticStaysInsideItsBounds) {
    uint32_t rng = 1;
    seedRandom(rng, 1);
    uint32_t before = rng;
    EXPECT_EQ(randomTruncatedLogistic(rng, 5, 2, 5, 5), 5.0f);
    EXPECT_EQ(rng, before);  // no draw for an empty range
    seedRandom(rng, 12345);
    for (int i = 0; i < 20000; ++i) {
        float v = randomTruncatedLogistic(rng, 0, 1, -1.2f, 1.5f);
        ASSERT_GE(v, -1.2f - 1e-4f);
        ASSERT_LE(v, 1.5f + 1e-4f);
    }
}

TEST(Random, NormalStaysInItsKnownRange) {
    uint32_t rng = 1;
    seedRandom(rng, 7);
    float low = 0, high = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = randomNormal(rng);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GT(low, -5.3f);
    EXPECT_LT(high, 7.7f);
    EXPECT_LT(low, -3.0f);
    EXPECT_GT(high, 3.0f);
}

// The first draws after seeding with 1 are 41 and 18467; both helpers worked by hand in
// single precision. Only the quantile divides by ln of the single-precision e.
TEST(Random, LogisticValuesOnTheirExactCases) {
    uint32_t rng = 1;
    const float u = (41.0f * 32767.0f + 18467.0f) / 1073676288.0f;
    const float shifted = u * 0.9998989701271057f + 0.000001f;
    seedRandom(rng, 1);
    EXPECT_EQ(randomNormal(rng), std::log(1.0f / shifted - 1.0f) / 1.813865f);
    const float lnE = std::log(2.7182817459106445f);
    EXPECT_EQ(logisticQuantile(0.25f), std::log(1.0f / 0.25f - 1.0f) / lnE / 1.813865f);
}

TEST(Random, LogisticQuantileClampsItsInput) {
    EXPECT_EQ(logisticQuantile(0.0f), logisticQuantile(0.0000001f));
    EXPECT_EQ(logisticQuantile(1.0f), logisticQuantile(0.999999f));
    EXPECT_NEAR(logisticQuantile(0.5f), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace zerk
