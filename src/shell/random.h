// The game's random generator and the small numeric helpers built on it. Every random
// decision of the match draws from the match's state, in the order the game's rules state.
#pragma once
#include <cstdint>

namespace zerk {

// Every draw comes from a generator state of the caller's: the match's own (its Level's),
// or the view's, so that what only a picture needs (flicker, jitter, shaking) never moves
// the match's generator.
void seedRandom(uint32_t& state, uint32_t seed);
int32_t rand(uint32_t& state);  // 0 .. 32767

float randomUnit(uint32_t& state);  // 0 .. 1.0000305, two draws
float randomBetween(uint32_t& state, float a, float b);
float logisticQuantile(float p);
float randomNormal(uint32_t& state);
float randomTruncatedLogistic(uint32_t& state, float mean, float deviation, float low, float high);

// Degrees to radians and back, with the single-precision constant the rules use.
constexpr float degreesToRadians = 0.017453293005625408f;
float angleDeg(float dx, float dy);  // direction of (dx, dy) in [0, 360); (0, 0) gives 0
float cosDeg(float degrees);
float sinDeg(float degrees);
int32_t signOf(float v);
float distance(float x1, float y1, float x2, float y2);

}  // namespace zerk
