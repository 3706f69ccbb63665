#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/audio_output.h"

namespace engine {

// The sound card, through SDL: mono float samples are queued as the game mixes them. Opened only
// by the windowed game; headless runs never touch it.
class AudioDevice : public AudioOutput {
  public:
    // Null with the reason when there is no device to be had (the game then plays silent).
    static std::unique_ptr<AudioDevice> open(std::string& error);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void write(const std::vector<float>& samples) override;

  private:
    explicit AudioDevice(std::uint32_t id) : id_(id) {}
    std::uint32_t id_;
};

}  // namespace engine
