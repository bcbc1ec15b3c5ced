// The forge's sound synthesizer: oscillators, noise, filters, envelopes and a small room,
// all in single-precision arithmetic done in a fixed order, with no library maths, so
// that every compiler and every build writes the same bytes. Sounds are mono, 44100 Hz.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace forge {

constexpr int sampleRate = 44100;

using Samples = std::vector<float>;

Samples silence(float seconds);
int sampleCount(float seconds);
inline float timeOf(int i) { return float(i) / float(sampleRate); }

// sin(2 pi turns), from a polynomial: the same value on every machine.
float sineTurns(float turns);
// 0..1 along a span: 1 at the start falling to 0 at the end, steeper for higher powers.
float fall(float u, int power);
// Rises linearly over attack seconds, then falls with fall(, power) until length.
float envelope(float t, float attack, float length, int power);
float softClip(float x);

struct WhiteNoise {
    uint32_t state;
    explicit WhiteNoise(uint32_t seed) : state(seed ? seed : 1) {}
    float next();            // -1 .. 1
    float unit();            // 0 .. 1
};

struct Oscillator {
    float phase = 0;         // turns
    float sine(float hz);
    float saw(float hz);     // band-limited enough for the forge's purposes: softened edges
    float square(float hz);
    float triangle(float hz);
};

// One-pole low and high passes.
struct OnePole {
    float y = 0;
    float low(float x, float hz);
    float high(float x, float hz);
};

// A resonant state-variable filter; q about 0.5 (gentle) to 10 (ringing).
struct Resonant {
    float lowState = 0, bandState = 0;
    float band(float x, float hz, float q);
    float low(float x, float hz, float q);
};

// A few feedback delays and a diffuser: a small room around a dry sound. mix 0..1.
Samples addRoom(const Samples& dry, float mix, float roomSize, float tailSeconds);
// Scales so the loudest sample is peak (0..1).
void normalise(Samples& s, float peak);
// Mixes b into a from offset samples on, growing a as needed.
void mixInto(Samples& a, const Samples& b, int offset, float gain);

// 16-bit mono PCM, the plain 44-byte header.
std::vector<uint8_t> wavBytes(const Samples& s);

}  // namespace forge
