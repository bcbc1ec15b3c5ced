/*
 * Keeps one program-wide list of pending cues; a cue added to a full list is dropped, and taking
 * or exchanging cues swaps buffers instead of copying them.
 */
#include "shell/sound_cues.h"

namespace zerk {

static std::vector<SoundCue> pendingCues;

void addSoundCue(CueKind kind, float x, float y, int32_t detail, int32_t stage, float size) {
    if (int32_t(pendingCues.size()) >= maxPendingCues) return;
    pendingCues.push_back(SoundCue{kind, x, y, detail, stage, size});
}

void takeSoundCues(std::vector<SoundCue>& out) {
    out.clear();
    out.swap(pendingCues);
}

void clearSoundCues() { pendingCues.clear(); }

void swapSoundCues(std::vector<SoundCue>& other) { pendingCues.swap(other); }

}  // namespace zerk
