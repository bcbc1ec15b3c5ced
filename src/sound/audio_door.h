// The one door to the mixer: the platform fills it when an audio device opened, and the
// sound system plays through it. Closed (every entry empty), the game is silent, as it is
// in the headless runner, the soak and the tests that do not ask for sound.
#pragma once
#include <cstdint>
#include <string>

namespace zerk {

constexpr int32_t mixerChannels = 32;

struct AudioDoor {
    // A sound file read into the mixer's own format; -1 when it cannot be (why in error).
    int32_t (*load)(const std::string& path, std::string& error) = nullptr;
    // A copy of a loaded sound played rate times as fast (1.06 a little higher and shorter);
    // -1 when there is no memory for it.
    int32_t (*variant)(int32_t sound, float rate) = nullptr;
    // Starts sound on the channel (0 .. mixerChannels - 1), cutting what played there, at
    // a volume of 0 .. 1 in the left and right ears.
    void (*play)(int32_t channel, int32_t sound, float left, float right) = nullptr;
    bool (*playing)(int32_t channel) = nullptr;
    void (*stopAll)() = nullptr;
};

extern AudioDoor audioDoor;

inline bool audioOpen() { return audioDoor.play != nullptr; }

}  // namespace zerk
