// The mixer behind the audio door: SDL's audio device with SDL_mixer's channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "sound/audio_door.h"

namespace zerk {

// Every chunk the game loaded or made; freed when the audio stops.
static std::vector<Mix_Chunk*> chunks;
static std::vector<Uint8*> madeBuffers;  // the variants' samples, which the mixer does not own
static int mixerFrequency = 44100;
static Uint16 mixerFormat = AUDIO_S16SYS;
static int mixerChannelsOut = 2;

static int32_t keep(Mix_Chunk* chunk) {
    chunks.push_back(chunk);
    return int32_t(chunks.size()) - 1;
}

static int32_t loadSound(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        error = Mix_GetError();
        if (error.empty()) error = "not a sound file the mixer can read";
        return -1;
    }
    return keep(chunk);
}

// A linear resampling of the 16-bit frames the mixer holds: higher and shorter above 1.
static int32_t makeVariant(int32_t sound, float rate) {
    if (sound < 0 || sound >= int32_t(chunks.size()) || rate <= 0.0f) return -1;
    if (mixerFormat != AUDIO_S16SYS) return sound;  // another device format: no variants, the original
    const Mix_Chunk* from = chunks[size_t(sound)];
    int32_t channels = mixerChannelsOut;
    int64_t frames = int64_t(from->alen) / (2 * channels);
    int64_t outFrames = int64_t(float(frames) / rate);
    if (frames < 2 || outFrames < 2) return sound;
    Uint8* buffer = static_cast<Uint8*>(SDL_malloc(size_t(outFrames * 2 * channels)));
    if (buffer == nullptr) return -1;
    const Sint16* in = reinterpret_cast<const Sint16*>(from->abuf);
    Sint16* out = reinterpret_cast<Sint16*>(buffer);
    for (int64_t f = 0; f < outFrames; ++f) {
        float at = float(f) * rate;
        int64_t i = int64_t(at);
        float part = at - float(i);
        if (i >= frames - 1) {
            i = frames - 2;
            part = 1.0f;
        }
        for (int32_t c = 0; c < channels; ++c) {
            float a = float(in[i * channels + c]), b = float(in[(i + 1) * channels + c]);
            out[f * channels + c] = Sint16(a + (b - a) * part);
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, Uint32(outFrames * 2 * channels));
    if (chunk == nullptr) {
        SDL_free(buffer);
        return -1;
    }
    madeBuffers.push_back(buffer);
    return keep(chunk);
}

static void playSound(int32_t channel, int32_t sound, float left, float right) {
    if (sound < 0 || sound >= int32_t(chunks.size())) return;
    auto level = [](float v) { return Uint8(v <= 0.0f ? 0 : v >= 1.0f ? 255 : int32_t(v * 255.0f)); };
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_SetPanning(channel, level(left), level(right));
    Mix_PlayChannel(channel, chunks[size_t(sound)], 0);
}

static bool channelPlaying(int32_t channel) { return Mix_Playing(channel) != 0; }
static void stopAllSounds() { Mix_HaltChannel(-1); }

// A fight of thirty-two sounds at once would clip: past a threshold the whole mix is
// turned down at once and comes back up over a few tenths of a second.
static float limiterGain = 1.0f;

static void limit(void*, Uint8* stream, int bytes) {
    if (mixerFormat != AUDIO_S16SYS) return;
    Sint16* s = reinterpret_cast<Sint16*>(stream);
    int n = bytes / 2;
    int peak = 0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(s[i])));
    const float ceiling = 26000.0f;
    float wanted = float(peak) * limiterGain > ceiling ? ceiling / float(peak) : 1.0f;
    float from = limiterGain;
    limiterGain = wanted < limiterGain ? wanted : std::min(wanted, limiterGain + 0.02f);
    for (int i = 0; i < n; ++i) {
        float g = from + (limiterGain - from) * float(i) / float(n);
        s[i] = Sint16(float(s[i]) * g);
    }
}

bool startAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "zerk: no sound: %s\n", SDL_GetError());
        return false;
    }
    // Small buffers: a shot is heard in the frame it is fired.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "zerk: no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&mixerFrequency, &mixerFormat, &mixerChannelsOut);
    Mix_AllocateChannels(mixerChannels);
    limiterGain = 1.0f;
    Mix_SetPostMix(limit, nullptr);
    audioDoor.load = loadSound;
    audioDoor.variant = makeVariant;
    audioDoor.play = playSound;
    audioDoor.playing = channelPlaying;
    audioDoor.stopAll = stopAllSounds;
    return true;
}

void stopAudio() {
    if (!audioOpen()) return;
    audioDoor = AudioDoor();
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    for (Uint8* b : madeBuffers) SDL_free(b);
    chunks.clear();
    madeBuffers.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace zerk
