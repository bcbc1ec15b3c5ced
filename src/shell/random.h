// The one random generator of the game and the small numeric helpers built on it.
// Every random decision draws from here, in the order the game's rules state.
#pragma once
#include <cstdint>

namespace zerk {

extern uint32_t randomState;  // 1 until seeded

void seedRandom(uint32_t seed);
int32_t rand();  // 0 .. 32767

float randomUnit();  // 0 .. 1.0000305, two draws
float randomBetween(float a, float b);
float logisticQuantile(float p);
float randomNormal();
float randomTruncatedLogistic(float mean, float deviation, float low, float high);

// The same draws from a generator of the caller's own: what only a picture needs (flicker,
// jitter, shaking) never moves the match's generator.
int32_t rand(uint32_t& state);
float randomUnit(uint32_t& state);
float randomNormal(uint32_t& state);

// Degrees to radians and back, with the single-precision constant the rules use.
constexpr float degreesToRadians = 0.017453293005625408f;
float angleDeg(float dx, float dy);  // direction of (dx, dy) in [0, 360); (0, 0) gives 0
float cosDeg(float degrees);
float sinDeg(float degrees);
int32_t signOf(float v);
float distance(float x1, float y1, float x2, float y2);

}  // namespace zerk
