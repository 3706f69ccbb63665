/*
 * Flies a resource item from where it is to a new holder and plays its appearance animation. Both
 * kinds of send rescale the item, parent it to the holder and pass a landing point in that
 * holder's space to `flyTo`, which builds the curve and starts the tween. The stack reference has
 * to be set, by `stackControlSet` or `start`, before `sendToPlayer` is called.
 */
#include "game/resources/resource_component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_context.h"
#include "game/core/game_sounds.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_data.h"
#include "game/resources/stack_controller.h"

namespace game {

namespace {

// Raised above the start by this much, then through (0, 2, 0) above the holder's origin: the
// short hop every flight makes.
constexpr float kLift = 4.f;
const glm::vec3 kSecondControlPoint{0.f, 2.f, 0.f};

// The fallback is static, so the returned reference stays valid. Its defaults mean no appearance
// animation, a stacked scale of 1 and no extra gap.
const GameSettingsData& settings(const engine::Scene& scene) {
    static const GameSettingsData defaults;
    const GameSettingsData* s = GameContext::settings(scene);
    return s ? *s : defaults;
}

}  // namespace

void ResourceComponent::start() {
    // Pickups hand their item the stack before it starts; keep that when no player is known.
    if (StackController* s = GameContext::playerStack(gameObject().scene()))
        _playerStackController = s;
}

void ResourceComponent::Initialization() {
    const GameSettingsData& s = settings(gameObject().scene());
    if (!s.useAnimation || !isAnimationControl) return;
    if (transform().childCount() == 0) return;
    // The animation runs on the child, not on the item itself, so it does not compete with a
    // flight, which moves the item's own transform.
    engine::GameObject& model = transform().getChild(0)->gameObject();
    const engine::EaseType ease = s.showAnimTween;
    if (s.scaleAnim) engine::Tween::scale(model, glm::vec3(1.f), s.showAnimSpeed).setEase(ease);
    if (s.moveAnim)
        engine::Tween::moveLocalY(model, 1.f, s.showAnimSpeed).setEase(ease).setLoopPingPong(1);
    if (s.rotateAnim)
        engine::Tween::rotateAroundLocal(model, glm::vec3(0.f, 1.f, 0.f), 360.f, s.showAnimSpeed)
            .setEase(ease)
            .setLoopPingPong(1);
}

void ResourceComponent::resizeResource() {
    transform().setLocalScale(settings(gameObject().scene()).resourceStackedScale);
}

void ResourceComponent::sendToPlayer(int posIndex) {
    StackController& stack = _playerStackController.require();
    resizeResource();
    engine::Transform* column = stack.advanceColumnFor(posIndex);
    if (!column)
        throw engine::MissingReference(gameObject().path() + ": the player's stack has no column");
    transform().setParent(column, true);
    // Level and scale are read only after the column is chosen and the item parented to it,
    // because the landing point is in the column's space and parenting can change the local scale.
    const float L = static_cast<float>(stack._activeStackOffsetter);
    const float s = transform().localScale().y;
    const float g = settings(gameObject().scene()).resourceHeightOffset;
    // With L = 3, s = 0.5 and g = 0.1 the item lands at height 1.5 + 0.3 = 1.8 and the first
    // control point is 1.5 + 4 = 5.5 above the start. At level 0 it lands on the column's origin.
    flyTo(L * s + kLift, glm::vec3(0.f, L * s + g * L, 0.f), true);
}

void ResourceComponent::sendToStation(engine::Transform& holder) {
    GameSounds::play(world(), "delivery");
    resizeResource();
    transform().setParent(&holder, true);
    // The `false` has the item destroyed on landing, so a plain pointer to it must not be kept
    // past the flight.
    flyTo(kLift, glm::vec3(0.f), false);
}

void ResourceComponent::flyTo(float lift, const glm::vec3& landing, bool staysOnArrival) {
    // Callers parent the item first, so this start is already in the new holder's space. From (1,
    // 0, 2) with a lift of 4 the curve runs through the control points (1, 4, 2) and (0, 2, 0) to
    // `landing`.
    const glm::vec3 p0 = transform().localPosition();
    lastCurve_ = Curve{p0, p0 + glm::vec3(0.f, lift, 0.f), kSecondControlPoint, landing};
    // A tween completes only while its object lives, so a plain pointer is safe.
    engine::GameObject* item = &gameObject();
    engine::Tween::moveLocalBezier(
        gameObject(), {lastCurve_.p0, lastCurve_.p1, lastCurve_.p2, lastCurve_.p3}, kMoveTime)
        .setEase(engine::EaseType::easeInOutCirc)
        .setOnComplete([item, staysOnArrival] {
            // The tween moves only the position, so a stacked item is straightened to the column's
            // orientation here, on arrival.
            if (staysOnArrival)
                item->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            else
                item->scene().destroy(*item);
        });
}

void ResourceComponent::resourseSet(std::shared_ptr<ResourceData> resourceData) {
    thisResource = std::move(resourceData);
}

std::shared_ptr<ResourceData> ResourceComponent::resourceGet() const { return thisResource; }

// Holds until `start` runs, which replaces it if the scene has a player's stack.
void ResourceComponent::stackControlSet(StackController& stackController) {
    _playerStackController = &stackController;
}

void ResourceComponent::describe(engine::TypeBuilder<ResourceComponent>& t) {
    t.base<engine::Component>()
        .field<&ResourceComponent::thisResource>("Resource kind of the item")
        .field<&ResourceComponent::_playerStackController>("Set by the game: the player's stack")
        .field<&ResourceComponent::isAnimationControl>(
            "The item plays the appearance animation when made");
    t.method<&ResourceComponent::Initialization>(
         "Initialization", "Plays the appearance animation if the settings ask for it")
        .method<&ResourceComponent::sendToPlayer>("sendToPlayer",
                                                  "Flies the item onto the player's stack");
}

namespace {
const engine::TypeRegistration<ResourceComponent> reg("ResourceComponent");
}  // namespace

}  // namespace game
