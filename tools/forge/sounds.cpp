// Every sound of the game, synthesized: shots by family, blasts by size, the rope, the
// worms' voices, the crates, the menus and the match's start and end; and the list that
// gives each shipped weapon's shot and stages their sounds (weapons/sounds.txt).
#include "forge.h"
#include "image.h"
#include "synth.h"

namespace forge {

namespace {

// A crack: a burst of bright noise, its body a falling thump, and a room behind it.
Samples gunshot(uint32_t seed, float crackHz, float thumpHz, float thumpGain, float length, float room) {
    // The filters and the oscillator keep their state from sample to sample, so they are created
    // once before the loop and stepped once for each sample, in order.
    Samples s = silence(length);
    WhiteNoise noise(seed);
    Resonant crack;
    OnePole body;
    Oscillator thump;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float n = noise.next();
        // The centre of the crack slides towards half of crackHz over the whole length, but this
        // envelope closes after 0.05 s, so the ear gets just the start of the slide. In the pistol
        // it moves from 2900 Hz to about 2380 Hz before the crack is silent.
        float c = crack.band(n, crackHz * (1.0f - 0.5f * t / length), 1.2f) * envelope(t, 0.0008f, 0.05f, 3);
        float b = body.low(n, 1800.0f) * envelope(t, 0.001f, length * 0.6f, 4);
        // The pitch of the thump drops to half within 0.08 s and then stays there: the rifle's
        // goes from 120 to 60 Hz. Its 0.12 s envelope does not stretch with length, so a longer
        // shot gains body and room, not a longer thump.
        float th = thump.sine(thumpHz * (0.5f + 0.5f * fall(t / 0.08f, 2))) * envelope(t, 0.001f, 0.12f, 3);
        s[size_t(i)] = 1.6f * c + 0.9f * b + thumpGain * th;
    }
    // The room appends its tail, so the result outlasts length: the pistol's 0.14 s become about
    // 0.24 s.
    s = addRoom(s, room, 1.0f, length * 0.7f);
    // Clipping after the room squeezes the shot and its echoes together. The layers can add up to
    // well over 1, and this brings them back within 1 without a hard edge.
    for (float& v : s) v = softClip(1.4f * v);
    return s;
}

// A click: a very short high burst that rings at one pitch.
Samples click(uint32_t seed, float ringHz, float length) {
    Samples s = silence(length);
    WhiteNoise noise(seed);
    Resonant ring;
    OnePole cut;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float n = cut.high(noise.next(), 2000.0f) * envelope(t, 0.0003f, 0.006f, 2);
        // The burst that excites the filter is over after 6 ms; what follows is the filter ringing
        // by itself at its high q, faded to nothing by the end of the buffer. An attack of 0 is
        // allowed, because envelope then skips its ramp.
        s[size_t(i)] = n + ring.band(n, ringHz, 12.0f) * envelope(t, 0.0f, length, 3) * 2.0f;
    }
    return s;
}

// A blast: a roar of noise whose brightness falls, a sub-bass thump, crackling debris.
Samples blast(uint32_t seed, float length, float brightness, float thumpHz, float crackle) {
    Samples s = silence(length);
    // The debris draws from a generator of its own, so a change to crackle leaves the noise of the
    // roar as it was.
    WhiteNoise noise(seed), grains(seed * 7 + 3);
    Resonant roar, roar2;
    Oscillator thump;
    OnePole grit, dull;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float u = t / length;
        float n = noise.next();
        // The cutoff falls along a cubic curve, so most of the brightness goes early. For
        // blastLarge it starts at 2550 Hz, is down to 450 Hz halfway through and ends at 150 Hz.
        float cutoff = 150.0f + brightness * fall(u, 3);
        float r = roar.low(n, cutoff, 0.9f) + 0.6f * roar2.low(n, cutoff * 0.4f + 60.0f, 1.4f);
        float body = r * envelope(t, 0.004f, length, 3);
        float boom = thump.sine(thumpHz * (0.45f + 0.55f * fall(t / (length * 0.3f), 2))) *
                     envelope(t, 0.002f, length * 0.55f, 2);
        float debris = 0.0f;
        // This is a chance per sample: with a crackle of 6 it is 6 in 100 at the start and 1.5 in
        // 100 halfway. A crackle of 0 gives no debris, since unit never goes below 0.
        if (grains.unit() < crackle * fall(u, 2) * 0.01f) debris = grains.next();
        debris = dull.low(grit.high(debris, 1200.0f), 5000.0f);
        s[size_t(i)] = 1.8f * body + 1.1f * boom + 0.9f * debris;
    }
    s = addRoom(s, 0.5f, 1.4f, length * 0.4f);
    // The crack is bright, the rumble after it dark: the top closes as the blast dies.
    OnePole dusk;
    float total = float(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float u = float(i) / total;
        // Here u runs over the buffer with its room tail, not over length. The cutoff goes from
        // 12700 Hz down to 700 Hz in the first 0.4 of it and then stays there.
        s[i] = dusk.low(softClip(1.8f * s[i]), 700.0f + 12000.0f * fall(u * 2.5f, 2));
    }
    return s;
}

// Noise through a band that moves from one pitch to another: whooshes and swishes.
Samples swish(uint32_t seed, float fromHz, float toHz, float attack, float length, float q) {
    Samples s = silence(length);
    WhiteNoise noise(seed);
    Resonant band;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float u = t / length;
        // The band moves fast at first and then settles: halfway through the time it has covered
        // three quarters of the way, so the launcher's 300 to 2200 Hz sweep is already at 1725 Hz.
        float hz = fromHz + (toHz - fromHz) * (1.0f - fall(u, 2));
        s[size_t(i)] = band.band(noise.next(), hz, q) * envelope(t, attack, length, 2);
    }
    return s;
}

// A tone that slides, with a little vibrato; shape 0 sine, 1 square, 2 saw, 3 triangle.
Samples tone(float fromHz, float toHz, float attack, float length, int shape, float vibrato) {
    Samples s = silence(length);
    Oscillator osc, wobble;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float u = t / length;
        // The vibrato is a fraction of the pitch, six times a second: 0.02 bends a 1000 Hz tone by
        // 20 Hz either way.
        float hz = (fromHz + (toHz - fromHz) * u) * (1.0f + vibrato * wobble.sine(6.0f));
        float v = shape == 1 ? osc.square(hz) : shape == 2 ? osc.saw(hz) : shape == 3 ? osc.triangle(hz) : osc.sine(hz);
        s[size_t(i)] = v * envelope(t, attack, length, 2);
    }
    return s;
}

// Notes one after another (each rings on under the next): chimes, fanfares.
Samples notes(const std::vector<float>& hz, float step, float ring, int shape, float bright) {
    Samples s;
    // Under each note lies a sine an octave higher that lasts half as long, with bright as its
    // gain. The buffer grows as notes are added and ends up step * (count - 1) + ring long; a step
    // of 0 stacks the notes into a chord.
    for (size_t k = 0; k < hz.size(); ++k) {
        Samples n = tone(hz[k], hz[k], 0.004f, ring, shape, 0.004f);
        Samples o = tone(hz[k] * 2.0f, hz[k] * 2.0f, 0.002f, ring * 0.5f, 0, 0.0f);
        mixInto(n, o, 0, bright);
        mixInto(s, n, sampleCount(step * float(k)), 1.0f);
    }
    return s;
}

// A worm's voice: a buzzing pulse through two vowel resonances, pitch and vowel sliding.
Samples voice(uint32_t seed, float fromHz, float toHz, float length, float f1, float f2, float rough) {
    Samples s = silence(length);
    Oscillator pulse, wobble;
    WhiteNoise noise(seed);
    Resonant first, second;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float u = t / length;
        float hz = (fromHz + (toHz - fromHz) * u) * (1.0f + 0.03f * wobble.sine(9.0f));
        float source = pulse.saw(hz) + rough * noise.next();
        // Both resonances sink as the voice goes on, the first by a quarter and the second by 15
        // percent, whatever the pitch does. When the worm dies, its first one slides from 760 to
        // 570 Hz.
        float vowel = first.band(source, f1 * (1.0f - 0.25f * u), 5.0f) + 0.7f * second.band(source, f2 * (1.0f - 0.15f * u), 7.0f);
        s[size_t(i)] = vowel * envelope(t, 0.015f, length, 2);
    }
    return s;
}

// The last step of each recipe. The order matters: the high-pass changes the peak, so it has to
// run before the level is set, and the fade comes last because it can only make samples quieter. A
// silent buffer stays silent.
Samples finished(Samples s, float peak) {
    // No offset: a lasting one would thump when the sound starts and stops in the mix.
    OnePole drift;
    for (float& v : s) v = drift.high(v, 25.0f);
    normalise(s, peak);
    // A few milliseconds of fade at the end, so nothing stops on a click.
    int fade = sampleCount(0.004f);
    int n = int(s.size());
    // This walks backwards from the last sample, which is multiplied by 0, and the gain climbs to
    // nearly 1 at the start of the fade. The check against n keeps a buffer shorter than the fade
    // in bounds.
    for (int i = 0; i < fade && i < n; ++i) s[size_t(n - 1 - i)] *= float(i) / float(fade);
    return s;
}

// --- the shots ---
Samples pistol() { return finished(gunshot(11, 2900.0f, 190.0f, 0.35f, 0.14f, 0.2f), 0.8f); }

Samples rifle() {
    Samples s = gunshot(12, 3400.0f, 120.0f, 0.8f, 0.45f, 0.6f);
    // The long barrel's ring.
    mixInto(s, tone(2900.0f, 2800.0f, 0.0005f, 0.18f, 0, 0.0f), 0, 0.12f);
    return finished(s, 0.9f);
}

Samples shotgun() {
    Samples s = gunshot(13, 1500.0f, 85.0f, 0.9f, 0.55f, 0.7f);
    // A crackle of 0 leaves the debris out, so this layer adds low weight and no grit.
    mixInto(s, blast(14, 0.3f, 2200.0f, 70.0f, 0.0f), 0, 0.5f);
    // The pump, back and forward.
    mixInto(s, click(15, 1800.0f, 0.05f), sampleCount(0.42f), 0.35f);
    // The second click is lower, longer and a little louder than the first, so the two are heard
    // as different halves of one movement. Both fall in the room tail of the shot, which runs to
    // about 0.94 s.
    mixInto(s, click(16, 1400.0f, 0.06f), sampleCount(0.52f), 0.4f);
    return finished(s, 0.95f);
}

Samples launcher() {
    Samples s = swish(21, 300.0f, 2200.0f, 0.02f, 0.6f, 3.0f);
    // A low thump marks the launch and a 0.08 s hiss sharpens its start, while the slower rising
    // sweep underneath carries on as the rocket leaves.
    mixInto(s, tone(140.0f, 60.0f, 0.002f, 0.15f, 0, 0.0f), 0, 0.9f);
    mixInto(s, swish(22, 5000.0f, 3000.0f, 0.001f, 0.08f, 1.0f), 0, 0.6f);
    return finished(addRoom(s, 0.3f, 1.0f, 0.2f), 0.8f);
}

Samples flamer() {
    // Long enough to overlap the next tongue, short enough to stop with the trigger.
    Samples s = silence(0.32f);
    WhiteNoise noise(31), pops(32);
    Resonant roar;
    OnePole hiss;
    Oscillator flutter;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float n = noise.next();
        // The flutter swings the cutoff between 400 and 1000 Hz 17 times a second, which keeps the
        // roar from sounding like steady noise.
        float body = roar.low(n, 700.0f + 300.0f * flutter.sine(17.0f), 1.1f);
        float top = hiss.high(n, 3000.0f) * 0.15f;
        // The pops have their own generator, because testing for one draws a number at every
        // sample and a hit draws a second.
        float pop = pops.unit() < 0.0015f ? pops.next() : 0.0f;
        s[size_t(i)] = (2.2f * body + top + pop) * envelope(t, 0.04f, 0.32f, 1);
    }
    return finished(s, 0.55f);
}

Samples laser() {
    Samples s = tone(2400.0f, 260.0f, 0.002f, 0.24f, 1, 0.01f);
    // A sine follows the square wave down at three quarters of its pitch, which thickens the
    // sweep.
    mixInto(s, tone(1800.0f, 180.0f, 0.002f, 0.22f, 0, 0.02f), 0, 0.6f);
    return finished(addRoom(s, 0.25f, 0.8f, 0.15f), 0.6f);
}

Samples thrown() {
    Samples s = swish(41, 500.0f, 1300.0f, 0.05f, 0.22f, 2.0f);
    mixInto(s, click(42, 900.0f, 0.03f), 0, 0.2f);
    return finished(s, 0.6f);
}

Samples swing() { return finished(swish(51, 350.0f, 1900.0f, 0.06f, 0.2f, 3.0f), 0.6f); }

Samples meleeHit() {
    Samples s = tone(130.0f, 50.0f, 0.001f, 0.14f, 0, 0.0f);
    Samples smack = swish(52, 1100.0f, 500.0f, 0.0005f, 0.07f, 1.0f);
    mixInto(s, smack, 0, 1.4f);
    // The smack goes in at a gain above 1 and the sum is then driven into the clipper, which
    // flattens the peaks and makes the hit dense rather than just loud.
    for (float& v : s) v = softClip(2.0f * v);
    return finished(s, 0.85f);
}

// --- blasts and hits ---
Samples blastSmall() { return finished(blast(61, 0.45f, 4200.0f, 110.0f, 2.0f), 0.8f); }
// From small to large a blast gets longer, darker and deeper: the thump goes from 110 through 75
// to 52 Hz. The crackle rises as well, so that a long blast still has debris in it.
Samples blastMedium() { return finished(blast(62, 0.9f, 3000.0f, 75.0f, 4.0f), 0.9f); }
Samples blastLarge() { return finished(blast(63, 1.7f, 2400.0f, 52.0f, 6.0f), 0.97f); }

Samples impact() {
    Samples s = tone(210.0f, 80.0f, 0.001f, 0.06f, 0, 0.0f);
    mixInto(s, swish(64, 900.0f, 400.0f, 0.0005f, 0.05f, 1.0f), 0, 1.0f);
    return finished(s, 0.45f);
}

Samples bounce() {
    // A rubbery tock: two partials that bend down a little.
    Samples s = tone(520.0f, 470.0f, 0.001f, 0.12f, 0, 0.0f);
    mixInto(s, tone(1230.0f, 1150.0f, 0.001f, 0.05f, 0, 0.0f), 0, 0.4f);
    mixInto(s, click(65, 2200.0f, 0.02f), 0, 0.3f);
    return finished(s, 0.5f);
}

// --- the rope ---
Samples ropeShot() {
    // The band falls here and rises in ropeRelease, so shooting and letting go can be told apart
    // by ear.
    Samples s = swish(71, 4200.0f, 1200.0f, 0.003f, 0.14f, 2.5f);
    mixInto(s, tone(1500.0f, 600.0f, 0.001f, 0.1f, 3, 0.0f), 0, 0.35f);
    return finished(s, 0.55f);
}

Samples ropeCatch() {
    // The click gives the metal, the falling sine below it the knock of the hit, and the nearly
    // steady 1240 Hz tone rings on after both.
    Samples s = click(72, 2700.0f, 0.12f);
    mixInto(s, tone(320.0f, 160.0f, 0.001f, 0.07f, 0, 0.0f), 0, 1.0f);
    mixInto(s, tone(1240.0f, 1230.0f, 0.001f, 0.15f, 0, 0.0f), 0, 0.2f);
    return finished(s, 0.6f);
}

Samples ropeRelease() {
    Samples s = tone(380.0f, 1300.0f, 0.004f, 0.09f, 3, 0.0f);
    mixInto(s, swish(73, 1500.0f, 3500.0f, 0.01f, 0.09f, 2.0f), 0, 0.5f);
    return finished(s, 0.4f);
}

// --- the ground, water, lava ---
Samples dig() {
    // Gravel: a run of short gritty grains.
    Samples s = silence(0.24f);
    WhiteNoise when(81);
    for (int k = 0; k < 9; ++k) {
        // One draw a statement: the order of arguments is the compiler's to choose.
        float pitch = 700.0f + 900.0f * when.unit();
        float length = 0.03f + 0.03f * when.unit();
        float start = 0.02f * float(k) * (0.7f + 0.6f * when.unit());
        // The seed changes with k, so that the grains differ in their noise as well as in pitch
        // and length.
        Samples grain = swish(82 + uint32_t(k), pitch, 400.0f, 0.001f, length, 1.2f);
        // A late grain can run past the 0.24 s buffer: the last may start at 0.208 s and last 0.06
        // s. mixInto then lengthens the buffer, so nothing is cut off.
        mixInto(s, grain, sampleCount(start), 1.0f - 0.08f * float(k));
    }
    mixInto(s, tone(150.0f, 90.0f, 0.002f, 0.1f, 0, 0.0f), 0, 0.5f);
    return finished(s, 0.6f);
}

// Uses seed, seed + 1 and seed + 2, so callers should keep their seeds at least three apart if two
// splashes are not to share noise. The main sweep falls from high to low.
Samples splash(uint32_t seed, float low, float high, float bubbleHz, float length, float peak) {
    Samples s = swish(seed, high, low, 0.004f, length, 1.0f);
    mixInto(s, swish(seed + 1, high * 1.8f, high, 0.002f, length * 0.4f, 0.9f), 0, 0.6f);
    // Bubbles: little rising chirps after the hit.
    WhiteNoise when(seed + 2);
    for (int k = 0; k < 7; ++k) {
        // The latest bubble starts at 0.05 s plus 0.8 of the length and lasts 0.035 s. With the
        // 0.45 s of splashWater it ends by 0.445 s, just inside the splash.
        float start = 0.05f + (length * 0.8f) * when.unit();
        float hz = bubbleHz * (0.7f + 0.6f * when.unit());
        mixInto(s, tone(hz, hz * 1.9f, 0.002f, 0.035f, 0, 0.0f), sampleCount(start), 0.3f);
    }
    return finished(s, peak);
}

Samples lavaHiss() {
    Samples s = silence(0.7f);
    WhiteNoise noise(91), pops(92);
    OnePole cut;
    Resonant sizzle;
    for (int i = 0; i < int(s.size()); ++i) {
        float t = timeOf(i);
        float n = noise.next();
        float h = cut.high(n, 3500.0f);
        float z = sizzle.band(n, 6000.0f - 2500.0f * t, 2.0f);
        // The chance of a pop shrinks in a straight line to zero at the end, so the crackling
        // thins out along with the hiss.
        float pop = pops.unit() < 0.003f * fall(t / 0.7f, 1) ? pops.next() * 2.0f : 0.0f;
        s[size_t(i)] = (h + z + pop) * envelope(t, 0.01f, 0.7f, 2);
    }
    return finished(s, 0.55f);
}

// --- the worms ---
Samples wormHurt() { return finished(voice(101, 420.0f, 300.0f, 0.2f, 800.0f, 1300.0f, 0.1f), 0.6f); }

Samples wormDies() {
    Samples s = voice(102, 460.0f, 130.0f, 0.75f, 760.0f, 1150.0f, 0.15f);
    // The splat starts before the 0.75 s cry has ended, so the two overlap and leave no gap.
    mixInto(s, blast(103, 0.25f, 1400.0f, 90.0f, 0.0f), sampleCount(0.6f), 0.6f);  // the splat
    return finished(s, 0.75f);
}

Samples wormReturns() {
    Samples s = notes({523.25f, 659.25f, 783.99f, 1046.5f}, 0.06f, 0.35f, 0, 0.3f);
    mixInto(s, swish(104, 2000.0f, 7000.0f, 0.15f, 0.35f, 3.0f), 0, 0.15f);
    return finished(addRoom(s, 0.35f, 1.0f, 0.3f), 0.5f);
}

// --- crates ---
Samples crateLands() {
    Samples s = tone(150.0f, 95.0f, 0.001f, 0.18f, 0, 0.0f);
    Resonant wood;
    WhiteNoise noise(111);
    // The knock is noise through a narrow band at 420 Hz, which gives it a wooden pitch without a
    // pure tone.
    Samples knock = silence(0.12f);
    for (int i = 0; i < int(knock.size()); ++i)
        knock[size_t(i)] = wood.band(noise.next(), 420.0f, 6.0f) * envelope(timeOf(i), 0.0005f, 0.12f, 3);
    mixInto(s, knock, 0, 1.6f);
    return finished(s, 0.65f);
}

Samples pickupHealth() { return finished(addRoom(notes({659.25f, 880.0f}, 0.09f, 0.3f, 0, 0.4f), 0.3f, 1.0f, 0.2f), 0.55f); }

Samples pickupWeapon() {
    Samples s = click(121, 2300.0f, 0.05f);
    mixInto(s, click(122, 1700.0f, 0.07f), sampleCount(0.09f), 1.2f);
    mixInto(s, tone(220.0f, 200.0f, 0.001f, 0.06f, 0, 0.0f), sampleCount(0.09f), 0.4f);
    return finished(s, 0.7f);
}

Samples pickupInvisibility() {
    Samples s = tone(1300.0f, 300.0f, 0.05f, 0.7f, 0, 0.02f);
    // The second sine lies a few hertz from the first and wobbles more, so the pair drifts in and
    // out of step and shimmers.
    Samples t = tone(1310.0f, 305.0f, 0.05f, 0.7f, 0, 0.03f);
    mixInto(s, t, 0, 0.8f);
    // A tremolo that fades the sound in and out as the worm fades from sight.
    Oscillator trem;
    // The gain swings between 0.2 and 1.0, so the sound dips but does not vanish. It runs before
    // the room, whose echoes fill the dips.
    for (float& v : s) v *= 0.6f + 0.4f * trem.sine(11.0f);
    return finished(addRoom(s, 0.5f, 1.3f, 0.4f), 0.5f);
}

Samples pickupInvincibility() {
    Samples s = notes({392.0f, 493.88f, 587.33f, 783.99f, 987.77f}, 0.055f, 0.28f, 1, 0.25f);
    return finished(addRoom(s, 0.3f, 1.0f, 0.25f), 0.55f);
}

Samples reload() {
    Samples s = click(131, 2600.0f, 0.04f);
    mixInto(s, click(132, 1900.0f, 0.06f), sampleCount(0.075f), 1.1f);
    return finished(s, 0.5f);
}

// --- menus and the match ---
Samples menuMove() { return finished(tone(880.0f, 900.0f, 0.002f, 0.045f, 3, 0.0f), 0.35f); }

Samples menuChoose() { return finished(notes({660.0f, 990.0f}, 0.05f, 0.12f, 3, 0.2f), 0.45f); }

Samples matchStart() {
    Samples s = notes({392.0f, 392.0f, 523.25f}, 0.16f, 0.2f, 2, 0.2f);
    // A step of 0 is fine for a single note, which starts at 0 anyway. The second voice of the
    // chord passes a bright of 0 to leave out its octave.
    Samples last = notes({659.25f}, 0.0f, 0.8f, 2, 0.25f);
    mixInto(last, notes({523.25f}, 0.0f, 0.8f, 2, 0.0f), 0, 0.6f);
    // Three steps of 0.16 s make 0.48 s, so the chord falls exactly where a fourth note would.
    // Change the step and this offset has to follow.
    mixInto(s, last, sampleCount(0.48f), 1.0f);
    // The low-pass takes the edge off the saw waves, and runs before the room so that the echoes
    // are soft too.
    OnePole soften;
    for (float& v : s) v = soften.low(v, 3000.0f);
    return finished(addRoom(s, 0.4f, 1.2f, 0.5f), 0.7f);
}

Samples matchEnd() {
    Samples s = notes({783.99f, 659.25f, 523.25f}, 0.18f, 0.25f, 2, 0.2f);
    Samples chord = notes({261.63f}, 0.0f, 1.3f, 2, 0.2f);
    mixInto(chord, notes({329.63f}, 0.0f, 1.3f, 2, 0.0f), 0, 0.7f);
    mixInto(chord, notes({392.0f}, 0.0f, 1.3f, 2, 0.0f), 0, 0.6f);
    // Again three steps, 3 * 0.18 s, put the closing chord on the beat after the last single note.
    mixInto(s, chord, sampleCount(0.54f), 1.0f);
    OnePole soften;
    for (float& v : s) v = soften.low(v, 2600.0f);
    return finished(addRoom(s, 0.45f, 1.3f, 0.6f), 0.7f);
}

// The name becomes the file name under sounds/, and soundList refers to sounds by the same name,
// so a rename has to be made in both places.
struct Recipe {
    const char* name;
    Samples (*make)();
};

// Recipe holds a function without arguments, so these two wrap splash with their settings. The
// liquid one is lower and longer than the water.
Samples splashWater() { return splash(141, 600.0f, 2600.0f, 700.0f, 0.45f, 0.6f); }
Samples splashLiquid() { return splash(151, 300.0f, 1300.0f, 380.0f, 0.55f, 0.6f); }

// The order is free: each function builds its own generators from fixed seeds, so no sound depends
// on what was made before it. A new sound needs a function and a line here to be written.
const Recipe recipes[] = {
    {"pistol", pistol},          {"rifle", rifle},
    {"shotgun", shotgun},        {"launcher", launcher},
    {"flamer", flamer},          {"laser", laser},
    {"thrown", thrown},          {"swing", swing},
    {"melee_hit", meleeHit},     {"blast_small", blastSmall},
    {"blast_medium", blastMedium}, {"blast_large", blastLarge},
    {"impact", impact},          {"bounce", bounce},
    {"rope_shot", ropeShot},     {"rope_catch", ropeCatch},
    {"rope_release", ropeRelease}, {"dig", dig},
    {"splash_water", splashWater}, {"splash_liquid", splashLiquid},
    {"lava_hiss", lavaHiss},     {"worm_hurt", wormHurt},
    {"worm_dies", wormDies},     {"worm_returns", wormReturns},
    {"crate_lands", crateLands}, {"pickup_health", pickupHealth},
    {"pickup_weapon", pickupWeapon}, {"pickup_invisibility", pickupInvisibility},
    {"pickup_invincibility", pickupInvincibility}, {"reload", reload},
    {"menu_move", menuMove},     {"menu_choose", menuChoose},
    {"match_start", matchStart}, {"match_end", matchEnd},
};

// Each shipped weapon's shot, and the stages whose blast the size rule would get wrong.
const char* const soundList =
    "# Which sound each weapon's shot and each stage's explosion makes: one line each,\n"
    "# \"weapon sound\" for the shot, \"weapon<stage> sound\" for a stage (comet2 is comet's\n"
    "# second stage). The sound is a WAV file in sounds/ named without \".wav\"; \"none\" is\n"
    "# silent. A weapon without a line shoots with \"thrown\" when it is charged and with\n"
    "# \"pistol\" otherwise; a stage without a line sounds by the size of its blast.\n"
    "pistol pistol\n"
    "needle rifle\n"
    "hailstorm rifle\n"
    "boomstick shotgun\n"
    "torch flamer\n"
    "mudslinger thrown\n"
    "ricochet thrown\n"
    "harpoon launcher\n"
    "starblade thrown\n"
    "wraith laser\n"
    "longbow thrown\n"
    "ember laser\n"
    "balloon thrown\n"
    "comet launcher\n"
    "seeker launcher\n"
    "wasp launcher\n"
    "pineapple thrown\n"
    "hydra launcher\n"
    "flare launcher\n"
    "napalm thrown\n"
    "burrow launcher\n"
    "limpet thrown\n"
    "landslide thrown\n"
    "popcorn thrown\n"
    "nova laser\n"
    "cloudburst launcher\n"
    "jet_pack flamer\n"
    "# Flames, exhaust and embers die by the hundred: their end is not heard.\n"
    "torch1 none\n"
    "napalm2 none\n"
    "jet_pack1 none\n"
    "flare2 none\n"
    "landslide1 dig\n"
    "landslide2 none\n"
    "mudslinger1 dig\n"
    "nova1 blast_large\n";

}  // namespace

bool forgeSounds(const std::string& gameDir) {
    bool ok = writeText(gameDir + "/weapons/sounds.txt", soundList);
    // After a failure the && keeps the remaining sounds from being made or written. Files written
    // before it stay where they are.
    for (const Recipe& r : recipes) ok = ok && writeBytes(gameDir + "/sounds/" + r.name + ".wav", wavBytes(r.make()));
    return ok;
}

}  // namespace forge
