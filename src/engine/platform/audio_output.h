#pragma once

#include <vector>

namespace engine {

// Where the mixed sound goes: the device, or a recording.
class AudioOutput {
  public:
    // Mono, this many samples a second, everywhere in the game.
    static constexpr int kSampleRate = 48000;
    virtual ~AudioOutput() = default;
    virtual void write(const std::vector<float>& samples) = 0;
};

}  // namespace engine
