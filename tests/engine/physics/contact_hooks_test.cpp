/*
 * Checks the mask that says which contact callbacks a component class overrides. The first test
 * reads the mask from the class alone through contactHooksOf. The second reads it from live
 * components made by addComponent, by the type registry and by attach, and then from the object
 * that holds two of them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"

namespace {

using engine::ContactHooks;

class NoHooks : public engine::Component {};
class EntersOnly : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider&) override {}
};
// Overrides one hook and inherits another, so its mask must join both levels: TriggerEnter from
// the base and CollisionExit from here.
class InheritsEnter : public EntersOnly {
  public:
    void onCollisionExit(engine::Collision&) override {}
};
class HidesItsHook : public engine::Component {
  private:
    void onTriggerStay(engine::Collider&) override {}
};

TEST(ContactHooksTest, AClassHasTheHooksItOrAnyBaseOverrides) {
    EXPECT_EQ(engine::contactHooksOf<NoHooks>(), 0);
    EXPECT_EQ(engine::contactHooksOf<engine::Transform>(), 0);
    EXPECT_EQ(engine::contactHooksOf<EntersOnly>(), ContactHooks::TriggerEnter);
    EXPECT_EQ(engine::contactHooksOf<InheritsEnter>(),
              ContactHooks::TriggerEnter | ContactHooks::CollisionExit);
    // An override that cannot be named from outside is still called.
    EXPECT_EQ(engine::contactHooksOf<HidesItsHook>() & ContactHooks::TriggerStay,
              ContactHooks::TriggerStay);
}

TEST(ContactHooksTest, EveryWayOfMakingAComponentRecordsItsHooks) {
    engine::World world;
    engine::GameObject& o = world.scene().createObject("O");
    EXPECT_EQ(o.addComponent<InheritsEnter>().contactHooks(),
              ContactHooks::TriggerEnter | ContactHooks::CollisionExit);
    const engine::TypeInfo* box = engine::TypeRegistry::instance().find("BoxCollider");
    // Stops the test here if the lookup fails, because the next line dereferences the result.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->createComponent()->contactHooks(), 0);
    // Made without its class known: every hook is called.
    EXPECT_EQ(o.attach(std::make_unique<NoHooks>()).contactHooks(), ContactHooks::All);
    // One component with the full mask is enough to give the object All, although InheritsEnter
    // brought just two hooks.
    EXPECT_EQ(o.contactHooks(), ContactHooks::All);
}

}  // namespace
