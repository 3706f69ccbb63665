#include "engine/audio/audio.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {
const ModuleRegistration reg("audio", [](World& w) { return std::make_unique<Audio>(w); });
}  // namespace

Audio& Audio::of(World& world) { return *world.module<Audio>(); }

void Audio::addClip(const std::string& name, SoundClip clip) {
    clips_[name] = std::make_shared<const SoundClip>(std::move(clip));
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
    mixer_.play(it->second, volume, now > mixed_ ? now - mixed_ : 0);
}

void Audio::loop(const std::string& name, float volume) {
    if (const auto it = clips_.find(name); it != clips_.end()) mixer_.setLoop(it->second, volume);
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
