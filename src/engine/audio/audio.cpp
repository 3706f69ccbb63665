/*
 * Keeps the mix level with real time by comparing two sample counts: the world's time since
 * start-up and mixed_, what the output already has. Playing and looping hand clips to the mixer,
 * and mixUntilNow renders the gap and writes it out. A loop asked for without an output waits as a
 * pending request until setOutput starts it.
 */
#include "engine/audio/audio.h"

#include <cmath>
#include <utility>

#include "engine/core/world.h"

namespace engine {

namespace {
const ModuleRegistration reg("audio", [](World& w) { return std::make_unique<Audio>(w); });
}  // namespace

Audio& Audio::of(World& world) { return *world.module<Audio>(); }

void Audio::addClip(const std::string& name, ClipSource source) {
    clips_[name] = Clip{std::move(source), nullptr};
}

void Audio::addClip(const std::string& name, SoundClip clip) {
    auto made = std::make_shared<const SoundClip>(std::move(clip));
    clips_[name] = Clip{[made] { return made; }, made};
}

const std::shared_ptr<const SoundClip>& Audio::samplesOf(Clip& clip) {
    // The result is kept in the clip, so the source runs once and later plays share the same
    // samples.
    if (!clip.made) clip.made = clip.source();
    return clip.made;
}

void Audio::setOutput(std::shared_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (output_ && !pendingLoop_.empty()) {
        // Emptied as it is read, so the request is spent and a later setOutput does not restart
        // the loop.
        const std::string name = std::exchange(pendingLoop_, {});
        loop(name, pendingLoopVolume_);
    }
}

std::size_t Audio::nowInSamples() const {
    return static_cast<std::size_t>(std::llround(
        static_cast<double>(world_.clock().realtimeSinceStartup) * SoundClip::kSampleRate));
}

void Audio::play(const std::string& name, float volume) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return;
    played.raise(name);
    // Nothing is mixed without an output, so nothing would ever end either.
    if (!output_) return;
    const std::size_t now = nowInSamples();
    // The delay places the effect inside the next block: with 1000 samples sent and real time at
    // 1300, it starts 300 samples in.
    mixer_.play(samplesOf(it->second), volume, now > mixed_ ? now - mixed_ : 0);
}

void Audio::loop(const std::string& name, float volume) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return;
    if (!output_) {
        pendingLoop_ = name;
        pendingLoopVolume_ = volume;
        return;
    }
    mixer_.setLoop(samplesOf(it->second), volume);
}

void Audio::stopLoop() {
    pendingLoop_.clear();
    mixer_.stopLoop();
}

void Audio::mixUntilNow() {
    if (!output_) return;
    const std::size_t now = nowInSamples();
    if (now <= mixed_) return;
    block_.resize(now - mixed_);
    mixer_.render(block_);
    mixed_ = now;
    output_->write(block_);
}

}  // namespace engine
