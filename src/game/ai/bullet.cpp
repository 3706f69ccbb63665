#include "game/ai/bullet.h"

#include "engine/bt/behavior_tree_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/world_module.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "game/ai/entity_status.h"

namespace game::AISystem {

namespace {
using engine::bt::TaskStatus;
constexpr float kHitDistance = 1.f;
constexpr float kLingerSeconds = 1.f;
}  // namespace

struct Bullet::Flight {
    Bullet* owner = nullptr;
    engine::bt::BehaviorTree tree;

    // The nodes call whichever projectile holds the tree now. Trees are kept per world, so the
    // clock their wait counts on is always the one of the projectiles that hold them.
    explicit Flight(const engine::Clock& clock) {
        tree = engine::bt::BehaviorTreeBuilder()
                   .sequence("sequence")
                   .action([this] { return owner->fly(); })
                   .condition([this] { return owner->isNearTarget(); })
                   .action([this] { return owner->hit(); })
                   .waitTime(clock, kLingerSeconds)
                   .action([this] { return owner->remove(); })
                   .end()
                   .build();
    }
};

namespace {
// The flight trees of removed projectiles, each reset, for the next ones of the same world.
struct SpareFlights final : engine::WorldModule {
    std::vector<std::unique_ptr<Bullet::Flight>> spare;
};
const engine::ModuleRegistration spareFlightsPerWorld("spareFlights", [](engine::World&) {
    return std::make_unique<SpareFlights>();
});

SpareFlights* spareFlightsOf(const engine::Component& c) {
    return engine::moduleOf<SpareFlights>(c.gameObject().scene());
}
}  // namespace

Bullet::~Bullet() = default;

void Bullet::init(const engine::Ref<engine::Transform>& newTarget, float newDamage) {
    target = newTarget;
    damage = newDamage;
}

Bullet& Bullet::instantiate(const engine::ObjectTemplate& templ, const engine::Component& shooter) {
    engine::GameObject& shot = engine::instantiate(shooter.gameObject().scene(), templ);
    Bullet* bullet = shot.getComponent<Bullet>();
    if (!bullet)
        throw engine::MissingReference(shooter.gameObject().path() +
                                       ": the projectile template carries no AISystem.Bullet");
    return *bullet;
}

void Bullet::awake() {
    SpareFlights* flights = spareFlightsOf(*this);
    if (flights && !flights->spare.empty()) {
        _flight = std::move(flights->spare.back());
        flights->spare.pop_back();
    } else {
        _flight = std::make_unique<Flight>(clock());
    }
    _flight->owner = this;
}

void Bullet::update() {
    if (!target) gameObject().scene().destroy(gameObject());
    _flight->tree.tick();
}

void Bullet::onDestroy() {
    SpareFlights* flights = spareFlightsOf(*this);
    if (!_flight || !flights) return;
    // A reset tree starts from its root exactly as a new one does.
    _flight->tree.reset();
    _flight->owner = nullptr;
    flights->spare.push_back(std::move(_flight));
}

TaskStatus Bullet::fly() {
    const engine::Transform* aim = target.get();
    if (!aim) {
        gameObject().scene().destroy(gameObject());
        return TaskStatus::Continue;
    }
    transform().setPosition(engine::Mathf::moveTowards(transform().position(), aim->position(),
                                                       speed * clock().deltaTime));
    return TaskStatus::Success;
}

bool Bullet::isNearTarget() const {
    const engine::Transform* aim = target.get();
    return aim && glm::distance(transform().position(), aim->position()) < kHitDistance;
}

TaskStatus Bullet::hit() {
    engine::Transform* aim = target.get();
    if (!aim) return TaskStatus::Success;
    // A projectile without an effect still does its damage: the effect is only for show.
    if (postEffect) {
        engine::GameObject& effect = engine::instantiate(gameObject().scene(), postEffect);
        effect.transform().setPosition(aim->position());
    }
    if (EntityStatus* status = aim->gameObject().getComponent<EntityStatus>())
        status->takeDamage(damage);
    return TaskStatus::Success;
}

TaskStatus Bullet::remove() {
    gameObject().scene().destroy(gameObject());
    return TaskStatus::Success;
}

void Bullet::describe(engine::TypeBuilder<Bullet>& t) {
    t.base<engine::Component>()
        .field<&Bullet::target>("What the projectile homes in on")
        .field<&Bullet::speed>("Flight speed, metres per second")
        .field<&Bullet::damage>("Damage dealt on impact (set by whoever shoots it)")
        .requiredField<&Bullet::postEffect>("Effect created where the projectile hits");
    t.property<std::string>(
        "_tree",
        [](const Bullet& b) { return b._flight ? b._flight->tree.activePath() : std::string(); },
        // The tree is the projectile's own; a copy or a file builds it afresh.
        [](Bullet&, const std::string&) {},
        "Set by the game: the branch of the flight tree running now");
    t.method<&Bullet::init>("init", "Sets up the flight towards the target");
}

namespace {
const engine::TypeRegistration<Bullet> reg("AISystem.Bullet");
}  // namespace

}  // namespace game::AISystem
