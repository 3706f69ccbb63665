#pragma once

#include <cstdint>

#include "engine/audio/sound_clip.h"

namespace engine {

// Makes sounds from numbers, so the game ships no sample files: tones that glide from one pitch
// to another, noise bursts, and clips laid over each other.
class Synth {
  public:
    enum class Wave { Sine, Square, Triangle, Saw };
    struct Tone {
        float startHz = 440.f, endHz = 440.f;
        float seconds = 0.2f;
        Wave wave = Wave::Sine;
        float volume = 0.5f;
        // Linear rise and an exponential-looking fall, in seconds.
        float attack = 0.005f, release = 0.1f;
    };
    static SoundClip tone(const Tone& tone);
    // White noise through a one-pole low-pass (0: dull, 1: bright), faded like a tone.
    static SoundClip noise(float seconds, float brightness, float volume, float attack,
                           float release, std::uint32_t seed = 1);
    // Adds `clip` into `into` from `atSeconds` on, growing it as needed.
    static void mix(SoundClip& into, const SoundClip& clip, float atSeconds = 0.f);
};

}  // namespace engine
