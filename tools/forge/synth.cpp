/*
 * Generates and shapes mono sound as float samples and packs the result as a 16-bit WAV file. The
 * noise, oscillator and filter objects give one sample per call and keep their state between
 * calls, so a sound needs its own objects, called once per sample in order. The buffer functions
 * then mix, add echoes and set the level. wavBytes comes last, since it cuts off whatever still
 * lies beyond 1.
 */
#include "synth.h"

namespace forge {

static constexpr float pi = 3.14159265f;

int sampleCount(float seconds) { return int(seconds * float(sampleRate)); }
Samples silence(float seconds) { return Samples(size_t(sampleCount(seconds)), 0.0f); }

// Folding uses the symmetry of the sine to keep the polynomial where it is accurate: 0.7 turns
// become -0.3 and then -0.2, which has the same sine, about -0.95.
float sineTurns(float turns) {
    // Into [-0.5, 0.5), then sin(2 pi x) from an odd polynomial on the quarter turn.
    float x = turns - float(int(turns));
    // The conversion to int rounds towards zero, so negative turns leave a negative remainder.
    if (x < 0.0f) x += 1.0f;
    if (x >= 0.5f) x -= 1.0f;
    if (x > 0.25f) x = 0.5f - x;
    if (x < -0.25f) x = -0.5f - x;
    float a = 2.0f * pi * x;
    float a2 = a * a;
    return a * (1.0f - a2 / 6.0f * (1.0f - a2 / 20.0f * (1.0f - a2 / 42.0f * (1.0f - a2 / 72.0f))));
}

float fall(float u, int power) {
    if (u <= 0.0f) return 1.0f;
    if (u >= 1.0f) return 0.0f;
    float v = 1.0f - u, r = 1.0f;
    for (int k = 0; k < power; ++k) r *= v;
    return r;
}

float envelope(float t, float attack, float length, int power) {
    if (t < 0.0f || t >= length) return 0.0f;
    // With an attack of 0 this line is never reached, so nothing is divided by zero.
    if (t < attack) return t / attack;
    return fall((t - attack) / (length - attack), power);
}

float softClip(float x) {
    float a = x < 0.0f ? -x : x;
    return x / (1.0f + a);
}

// A xorshift generator: a state of 0 would stay 0 for good, so the seed must not be 0. The 24 bits
// kept fit a float exactly and give values from -1 to just below 1.
float WhiteNoise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(int32_t(state >> 8) - 8388608) / 8388608.0f;
}

float WhiteNoise::unit() { return (next() + 1.0f) * 0.5f; }

static float advance(float& phase, float hz) {
    // Adding to a stored phase lets hz change at any sample without a jump in the wave.
    phase += hz / float(sampleRate);
    if (phase >= 1.0f) phase -= float(int(phase));
    return phase;
}

float Oscillator::sine(float hz) { return sineTurns(advance(phase, hz)); }

float Oscillator::saw(float hz) {
    float p = advance(phase, hz);
    // The sum of the first five harmonics: bright without aliasing whistles.
    float s = 0.0f;
    for (int k = 1; k <= 5; ++k) s += sineTurns(p * float(k)) / float(k);
    return s * 0.55f;
}

float Oscillator::square(float hz) {
    float p = advance(phase, hz);
    float s = 0.0f;
    for (int k = 1; k <= 7; k += 2) s += sineTurns(p * float(k)) / float(k);
    return s * 0.9f;
}

float Oscillator::triangle(float hz) {
    float p = advance(phase, hz);
    float v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    return v;
}

float OnePole::low(float x, float hz) {
    float w = 2.0f * pi * hz / float(sampleRate);
    float a = w / (1.0f + w);
    y += a * (x - y);
    return y;
}

// This steps the same state as low, so use one object for one of the two, not both.
float OnePole::high(float x, float hz) { return x - low(x, hz); }

float Resonant::band(float x, float hz, float q) {
    // Past an eighth of the rate, or with less resonance than 0.85, this form goes unstable.
    float limit = float(sampleRate) / 8.0f;
    float f = 2.0f * sineTurns((hz < limit ? hz : limit) / (2.0f * float(sampleRate)));
    float damping = 1.0f / (q > 0.85f ? q : 0.85f);
    // The old states go in here, and the low state below then takes the new band state. Keep this
    // order, as the stability limits depend on it.
    float high = x - lowState - damping * bandState;
    bandState += f * high;
    lowState += f * bandState;
    return bandState;
}

float Resonant::low(float x, float hz, float q) {
    band(x, hz, q);
    return lowState;
}

Samples addRoom(const Samples& dry, float mix, float roomSize, float tailSeconds) {
    Samples out(dry.size() + size_t(sampleCount(tailSeconds)), 0.0f);
    const int delays[4] = {1117, 1277, 1429, 1601};
    std::vector<float> lines[4];
    int positions[4] = {0, 0, 0, 0};
    // The extra slot keeps a line from being empty, which the index and the modulo below rely on.
    for (int k = 0; k < 4; ++k) lines[k].assign(size_t(float(delays[k]) * roomSize) + 1, 0.0f);
    OnePole damp[4];
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < dry.size() ? dry[i] : 0.0f;
        float wet = 0.0f;
        for (int k = 0; k < 4; ++k) {
            std::vector<float>& line = lines[k];
            float delayed = line[size_t(positions[k])];
            wet += delayed;
            // Feedback below 1 makes the echoes die away, and the low-pass in the loop dulls them
            // a little more on each pass.
            line[size_t(positions[k])] = x + 0.72f * damp[k].low(delayed, 3500.0f);
            positions[k] = (positions[k] + 1) % int(line.size());
        }
        out[i] = x + mix * wet * 0.25f;
    }
    return out;
}

void normalise(Samples& s, float peak) {
    float loudest = 0.0f;
    for (float v : s) {
        float a = v < 0.0f ? -v : v;
        if (a > loudest) loudest = a;
    }
    // Silence has no peak to scale, and dividing by it would fail.
    if (loudest <= 0.0f) return;
    float g = peak / loudest;
    for (float& v : s) v *= g;
}

// Lengthens a when b reaches past its end. The offset counts samples and must not be negative, as
// it is converted to size_t.
void mixInto(Samples& a, const Samples& b, int offset, float gain) {
    if (a.size() < b.size() + size_t(offset)) a.resize(b.size() + size_t(offset), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i + size_t(offset)] += b[i] * gain;
}

static void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

static void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

std::vector<uint8_t> wavBytes(const Samples& s) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = uint32_t(s.size()) * 2;
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    // The size leaves out the first 8 bytes of the 44-byte header: 100 samples give 200 data bytes
    // and 236 here.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put32(out, dataBytes);
    for (float v : s) {
        float c = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        float scaled = c * 32767.0f;
        // Adding half before the cut towards zero rounds to the nearest: 0.5 becomes 16384, and
        // -0.5 becomes -16384.
        int32_t q = int32_t(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
        put16(out, uint32_t(uint16_t(int16_t(q))));
    }
    return out;
}

}  // namespace forge
