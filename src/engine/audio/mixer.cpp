/*
 * Sums the effects and then the loop into one block, each from its own read position, so one
 * render carries on where the last ended. Empty clips are refused on entry, because the loop takes
 * its position modulo the clip's length.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mixer::play(std::shared_ptr<const SoundClip> clip, float volume, std::size_t delay) {
    if (clip && !clip->samples.empty()) voices_.push_back({std::move(clip), volume, 0, delay});
}

void Mixer::setLoop(std::shared_ptr<const SoundClip> clip, float volume) {
    loop_ = clip && !clip->samples.empty() ? Voice{std::move(clip), volume, 0} : Voice{};
}

void Mixer::render(std::vector<float>& out) {
    std::fill(out.begin(), out.end(), 0.f);
    for (Voice& v : voices_) {
        // A delay longer than the block is carried over: 700 samples in a block of 512 adds
        // nothing and leaves 188 for the next render.
        const std::size_t from = std::min(v.delay, out.size());
        v.delay -= from;
        const std::size_t n = std::min(out.size() - from, v.clip->samples.size() - v.at);
        for (std::size_t i = 0; i < n; ++i) out[from + i] += v.volume * v.clip->samples[v.at + i];
        v.at += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->samples.size(); });
    if (loop_.clip) {
        const std::vector<float>& s = loop_.clip->samples;
        for (float& o : out) {
            o += loop_.volume * s[loop_.at];
            loop_.at = (loop_.at + 1) % s.size();
        }
    }
    if (muted_) {
        std::fill(out.begin(), out.end(), 0.f);
        return;
    }
    // Many effects at once must not wrap around: tanh keeps quiet sounds as they are.
    for (float& o : out) o = std::tanh(o);
}

}  // namespace engine
