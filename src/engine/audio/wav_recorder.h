#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/audio_output.h"

namespace engine {

// Keeps everything written to it and saves it as a 16-bit PCM mono WAV file at the mixer's rate.
class WavRecorder : public AudioOutput {
  public:
    void write(const std::vector<float>& samples) override;
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Whole or not at all (see FileWriter); false with the reason.
    bool save(const std::filesystem::path& file, std::string& error) const;

  private:
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
