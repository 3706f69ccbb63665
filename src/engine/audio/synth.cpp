/*
 * Builds clips sample by sample from a wave or noise source, shaped by a shared envelope that
 * fades both ends. Lengths and offsets in seconds become sample counts through one helper, so
 * tone, noise and mix round alike.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The fall is squared: with a release of 0.1 and 0.05 seconds left it is 0.5, giving a gain of
// 0.25. An attack or release of 0 skips its ramp and the division by it.
float envelope(float t, float seconds, float attack, float release) {
    const float rise = attack > 0.f ? std::min(t / attack, 1.f) : 1.f;
    const float left = seconds - t;
    const float fall = release > 0.f && left < release ? left / release : 1.f;
    return rise * fall * fall;
}

float waveAt(Synth::Wave wave, float phase) {
    // Phase counts cycles and just the fraction matters: 3.25 is a quarter into the wave.
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::Sine:
            return std::sin(2.f * std::numbers::pi_v<float> * p);
        case Synth::Wave::Square:
            return p < 0.5f ? 1.f : -1.f;
        case Synth::Wave::Triangle:
            return 4.f * std::abs(p - 0.5f) - 1.f;
        case Synth::Wave::Saw:
            return 2.f * p - 1.f;
    }
    return 0.f;
}

std::size_t sampleCount(float seconds) {
    // Negative lengths become 0 first, since converting a negative float to an unsigned type is
    // undefined.
    return static_cast<std::size_t>(std::max(seconds, 0.f) * SoundClip::kSampleRate);
}

}  // namespace

// The glide divides by startHz, so that must not be 0. From 440 to 880 Hz the pitch half-way is
// about 622, not 660.
SoundClip Synth::tone(const Tone& tone) {
    SoundClip clip;
    clip.samples.resize(sampleCount(tone.seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / SoundClip::kSampleRate;
        // The pitch glides geometrically, as the ear hears a glide as even.
        const float hz = tone.startHz * std::pow(tone.endHz / tone.startHz, t / tone.seconds);
        // Summed step by step because the pitch changes: hz * t would apply the current pitch to
        // the whole past.
        phase += hz / SoundClip::kSampleRate;
        clip.samples[i] = tone.volume * envelope(t, tone.seconds, tone.attack, tone.release) *
                          waveAt(tone.wave, static_cast<float>(phase));
    }
    return clip;
}

SoundClip Synth::noise(float seconds, float brightness, float volume, float attack, float release,
                       std::uint32_t seed) {
    SoundClip clip;
    clip.samples.resize(sampleCount(seconds));
    // xorshift can never leave a state of 0, so a seed of 0 becomes 1.
    std::uint32_t state = seed ? seed : 1;
    float filtered = 0.f;
    const float k = std::clamp(brightness, 0.01f, 1.f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // xorshift: the same noise every run, and none of the game's own random numbers used.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 4294967295.f * 2.f - 1.f;
        // Moves by the share k towards the new sample: with k = 0.5, from 0 towards 0.8 gives 0.4.
        // At k = 1 the noise passes unfiltered.
        filtered += k * (white - filtered);
        const float t = static_cast<float>(i) / SoundClip::kSampleRate;
        clip.samples[i] = volume * envelope(t, seconds, attack, release) * filtered;
    }
    return clip;
}

void Synth::mix(SoundClip& into, const SoundClip& clip, float atSeconds) {
    const std::size_t at = sampleCount(atSeconds);
    if (into.samples.size() < at + clip.samples.size())
        into.samples.resize(at + clip.samples.size(), 0.f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) into.samples[at + i] += clip.samples[i];
}

}  // namespace engine
