#include "game/cameras/camera_shake.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace game {

// A piece lost is one of the game's moments, heard as its sound.
void CameraShake::start() {
    engine::Audio::of(world()).played.subscribe(this, [this](const std::string& name) {
        if (name == "piece" || name == "collapse") left_ = duration;
    });
}

void CameraShake::onDestroy() {
    if (engine::World* w = gameObject().scene().world())
        engine::Audio::of(*w).played.unsubscribe(this);
}

void CameraShake::lateUpdate() {
    auto* camera = getComponent<engine::Camera>();
    if (!camera) return;
    left_ = std::max(left_ - clock().deltaTime, 0.f);
    phase_ += clock().deltaTime;
    // Two unrelated fast wobbles, fading out: no random numbers, so runs stay the same.
    const float k = duration > 0.f ? amplitude * left_ / duration : 0.f;
    camera->shakeOffset = {k * std::sin(phase_ * 71.f), k * std::sin(phase_ * 53.f + 1.3f), 0.f};
}

namespace {
const engine::TypeRegistration<CameraShake> reg(
    "CameraShake", [](engine::TypeBuilder<CameraShake>& t) {
        t.base<engine::Component>()
            .field<&CameraShake::amplitude>("Largest offset of the view, in metres")
            .field<&CameraShake::duration>("Seconds a shake lasts");
    });
}  // namespace

}  // namespace game
