#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

// Lays the sounds playing now over each other: effects play once from their start, one loop
// repeats underneath until stopped. Muted, it still moves every sound on, so unmuting comes in
// mid-sound as a player expects, but gives silence.
class Mixer {
  public:
    // Starts `delay` samples into the next render.
    void play(std::shared_ptr<const SoundClip> clip, float volume = 1.f, std::size_t delay = 0);
    void setLoop(std::shared_ptr<const SoundClip> clip, float volume = 1.f);
    void stopLoop() { loop_ = {}; }
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Effects still sounding (not the loop).
    std::size_t playing() const { return voices_.size(); }
    // The next `out.size()` samples, clipped softly to -1..1.
    void render(std::vector<float>& out);

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float volume = 1.f;
        std::size_t at = 0;
        std::size_t delay = 0;
    };
    std::vector<Voice> voices_;
    Voice loop_;
    bool muted_ = false;
};

}  // namespace engine
