#pragma once

#include <vector>

#include "engine/platform/audio_output.h"

namespace engine {

// A sound made ready to play: mono samples in -1..1 at the mixer's rate.
struct SoundClip {
    static constexpr int kSampleRate = AudioOutput::kSampleRate;
    std::vector<float> samples;
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

}  // namespace engine
