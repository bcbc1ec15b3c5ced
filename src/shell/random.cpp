#include "shell/random.h"

#include <cmath>

namespace zerk {

void seedRandom(uint32_t& state, uint32_t seed) { state = seed; }

int32_t rand(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 32767u);
}

float randomUnit(uint32_t& state) {
    float r1 = float(rand(state));
    float r2 = float(rand(state));
    float product = r1 * 32767.0f;
    float sum = product + r2;
    return sum / 1073676288.0f;
}

float randomBetween(uint32_t& state, float a, float b) {
    float u = randomUnit(state);
    float span = b - a;
    float scaled = span * u;
    return a + scaled;
}

// ln(1/p - 1) as a logarithm to the single-precision base e, then the logistic scale: the
// change of base moves the result by less than one part in ten million, but it decides
// the last bit.
static float logisticCore(float p) {
    const float e = 2.7182817459106445f;
    float inverse = 1.0f / p;
    float odds = inverse - 1.0f;
    float l = std::log(odds) / std::log(e);
    return l / 1.813865f;
}

float logisticQuantile(float p) {
    if (p < 0.0000001f) p = 0.0000001f;
    if (p > 0.999999f) p = 0.999999f;
    return logisticCore(p);
}

// The bell-shaped draw takes the natural logarithm itself, without the quantile's change of
// base.
float randomNormal(uint32_t& state) {
    float u = randomUnit(state);
    float scaled = u * 0.9998989701271057f;
    u = scaled + 0.000001f;
    float inverse = 1.0f / u;
    float odds = inverse - 1.0f;
    return std::log(odds) / 1.813865f;
}

float randomTruncatedLogistic(uint32_t& state, float mean, float deviation, float low, float high) {
    if (std::fabs(low - high) < 1e-8f) return (low + high) * 0.5f;
    const float k = 1.8138649463653564f;
    const float e = 2.7182817459106445f;
    float lowExponent = k * (low - mean) / deviation;
    float highExponent = k * (high - mean) / deviation;
    float a = 1.0f / (std::pow(e, lowExponent) + 0.99999f);
    float b = 1.0f / (std::pow(e, highExponent) + 1.0f) + 0.000001f;
    float u = randomBetween(state, b, a);
    float q = logisticQuantile(u);
    return mean + deviation * q;
}

float angleDeg(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    // A negative zero (a zero speed bounced back, a zero offset times facing -1) is still
    // dx = 0: dividing by it would flip the quotient's sign and point the result backwards.
    if (dx == 0.0f) dx = 0.0f;
    float q = std::atan(dy / dx) / degreesToRadians;
    if (dx >= 0.0f && dy >= 0.0f) return q;
    if (dx < 0.0f) return q + 180.0f;
    return q + 360.0f;
}

float cosDeg(float degrees) { return std::cos(degrees * degreesToRadians); }
float sinDeg(float degrees) { return std::sin(degrees * degreesToRadians); }

int32_t signOf(float v) { return v > 0.0f ? 1 : -1; }

float distance(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace zerk
