#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorPose;

// Receives animation events on the object that owns the model.
class AnimEventProbe : public engine::Component {
  public:
    int steps = 0;
    int lands = 0;
    void Step() { ++steps; }
    void Land() { ++lands; }
};
// Animation events name their operation by string, so both methods are registered here under the
// names the controllers use. The registration is a namespace-scope constant, which puts it in
// place before a test body runs.
const engine::TypeRegistration<AnimEventProbe> probeType(
    "AnimEventProbe", [](engine::TypeBuilder<AnimEventProbe>& t) {
        t.base<engine::Component>();
        t.method<&AnimEventProbe::Step>("Step").method<&AnimEventProbe::Land>("Land");
    });

// Idle <-> Run by the "Velocity" float, "Die" from anywhere, a one-shot "Win" that hands back to
// Idle at its end.
std::shared_ptr<AnimatorController> makeController() {
    auto c = std::make_shared<AnimatorController>();
    // Grounded starts out true, so a test that only raises Velocity can already leave Idle; the
    // other three parameters start at zero or unset.
    c->parameters = {{"Velocity", AnimatorParameterType::Float, 0.f, false},
                     {"Grounded", AnimatorParameterType::Bool, 0.f, true},
                     {"Die", AnimatorParameterType::Trigger, 0.f, false},
                     {"Win", AnimatorParameterType::Trigger, 0.f, false}};
    engine::AnimatorState idle{"Idle", 1.f, true, 1.f, AnimatorPose::Idle, "", {}};
    // Run lasts 0.5 s and loops, with events at 0 and 0.25 s, so two steps fall in each cycle.
    engine::AnimatorState run{"Run",
                              0.5f,
                              true,
                              1.f,
                              AnimatorPose::Run,
                              "Velocity",
                              {{0.f, "Step", ""}, {0.25f, "Step", ""}}};
    // The event sits exactly at the end of a state that does not loop. Time is held there, so it
    // has to fire on arrival and not again while the state is held.
    engine::AnimatorState die{"Die", 1.f, false, 1.f, AnimatorPose::Die, "", {{1.f, "Land", ""}}};
    engine::AnimatorState win{"Win", 1.f, false, 1.f, AnimatorPose::Win, "", {}};
    c->states = {idle, run, die, win};
    // An exit time of -1 means the transition does not wait for a point in the state; it goes by
    // its trigger or conditions. Win to Idle has neither, so its exit time of 1, the end of the
    // state, is all that opens it.
    c->transitions = {
        {"Idle",
         "Run",
         "",
         {{"Velocity", AnimatorConditionMode::Greater, 0.1f},
          {"Grounded", AnimatorConditionMode::If, 0.f}},
         -1.f,
         false},
        {"Run", "Idle", "", {{"Velocity", AnimatorConditionMode::Less, 0.1f}}, -1.f, false},
        {"Any", "Die", "Die", {}, -1.f, false},
        {"Any", "Win", "Win", {}, -1.f, false},
        {"Win", "Idle", "", {}, 1.f, false},
    };
    c->defaultState = "Idle";
    return c;
}

// The world owns the objects, and the raw pointers stay usable for as long as the Rig lives unless
// a test destroys something. The animator sits two levels below the probe, so events must climb
// past Model to reach it.
struct Rig {
    engine::World world;
    engine::GameObject* root = nullptr;
    AnimEventProbe* probe = nullptr;
    Animator* animator = nullptr;

    explicit Rig(std::shared_ptr<AnimatorController> controller = makeController()) {
        auto& scene = world.scene();
        root = &scene.createObject("Player");
        probe = &root->addComponent<AnimEventProbe>();
        engine::GameObject& model = scene.createObject("Model", &root->transform());
        engine::GameObject& body = scene.createObject("Body", &model.transform());
        animator = &body.addComponent<Animator>();
        animator->controller = std::move(controller);
        // Adding the component outside a construction scope has already run awake, at a time when
        // no controller was set. It is called again here so that the animator binds the controller
        // it has just been given.
        animator->awake();
    }
    void frames(int n, float dt = 0.05f) { testing_support::runFrames(world, n, dt); }
};

TEST(Animator, StartsInDefaultStateAndBlendsByFloatConditions) {
    Rig rig;
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");

    rig.animator->setFloat("Velocity", 1.f);
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Run");

    // Both conditions must hold: not grounded keeps the Idle -> Run transition shut.
    rig.animator->setFloat("Velocity", 0.f);
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    rig.animator->setBool("Grounded", false);
    // Sets the parameter through its hash and reads it back by name below, so both ways must lead
    // to the same value.
    rig.animator->setFloat(Animator::stringToHash("Velocity"), 1.f);
    rig.frames(2);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(rig.animator->getFloat("Velocity"), 1.f);
    EXPECT_FALSE(rig.animator->getBool("Grounded"));
}

TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Rig rig;
    rig.frames(1);
    rig.animator->setTrigger("Die");
    // Setting a trigger only marks it. It stays set until a frame runs and a transition uses it
    // up.
    EXPECT_TRUE(rig.animator->getTrigger("Die"));
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Die");
    EXPECT_FALSE(rig.animator->getTrigger("Die"));
    // "Any" does not re-enter the state it is in, so a second Die leaves the trigger waiting.
    rig.animator->setTrigger("Die");
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Die");
    EXPECT_GT(rig.animator->stateTime(), 0.f);
    // No transition will take the second trigger while Die is held, so it has to be cleared by
    // hand.
    rig.animator->resetTrigger("Die");
    EXPECT_FALSE(rig.animator->getTrigger("Die"));
}

TEST(Animator, ExitTimeHandsAOneShotBackAndTimeIsHeldAtTheEnd) {
    Rig rig;
    rig.frames(1);
    rig.animator->setTrigger("Win");
    rig.frames(1);
    ASSERT_EQ(rig.animator->currentStateName(), "Win");
    rig.frames(10);  // 0.5 s into a 1 s one-shot
    EXPECT_EQ(rig.animator->currentStateName(), "Win");
    // The entering frame already advances the state by its 0.05 s, so 11 frames have counted: 11 *
    // 0.05 = 0.55 of a 1 s state.
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.55f, 1e-4f);
    // Twelve more frames bring the total to 1.15 s, past the exit time of 1, which leaves room for
    // the switch whatever the rounding of the summed steps.
    rig.frames(12);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
}

TEST(Animator, EventsCallOperationsOnAnAncestorOncePerPassedTime) {
    Rig rig;
    rig.animator->setFloat("Velocity", 1.f);
    rig.frames(1);  // enters Run; the event at 0 fires on entry
    ASSERT_EQ(rig.animator->currentStateName(), "Run");
    EXPECT_EQ(rig.probe->steps, 1);
    // 0.95 s more of a 0.5 s loop: 0.25, then 0 and 0.25 of the second cycle.
    rig.frames(19);
    EXPECT_EQ(rig.probe->steps, 4);

    // A non-looping state fires its end event once, however long it is held.
    rig.animator->setTrigger("Die");
    // 40 frames are 2 s, twice the length of Die, so an event that repeated while the state is
    // held would be counted again.
    rig.frames(40);
    EXPECT_EQ(rig.probe->lands, 1);
}

TEST(Animator, EventWithoutReceiverIsReportedOnce) {
    auto c = makeController();
    c->states[0].events = {{0.f, "NoSuchOperation", ""}};
    // The capture has to exist before the Rig, so that nothing logged while the controller is
    // bound or played is missed.
    testing_support::LogCapture log;
    Rig rig(c);
    // 45 frames span a little over 2 s of a 1 s loop, so the event at 0 comes due at about 0, 1
    // and 2 s, yet a single report is expected.
    rig.frames(45);  // several Idle cycles
    int reports = 0;
    for (auto& e : log.errors()) reports += e.find("NoSuchOperation") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(Animator, PlaySwitchesAtOnceAndIgnoresUnknownStates) {
    Rig rig;
    rig.frames(3);
    rig.animator->play("Win");
    EXPECT_EQ(rig.animator->currentStateName(), "Win");
    // No frame has run since play, so the new state still stands at time zero.
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.f);
    // An unknown name must leave the current state as it is, not drop the animator into an empty
    // one.
    rig.animator->play("Nowhere");
    EXPECT_EQ(rig.animator->currentStateName(), "Win");
}

TEST(Animator, PoseIsAnOffsetThatLeavesOtherMovesOfTheModelAlone) {
    Rig rig;
    engine::Transform& body = rig.animator->transform();
    // A height other than zero shows that the pose is added to where the body already stands; a
    // pose that overwrote the position would lose it.
    body.setLocalPosition({0.f, 1.f, 0.f});
    rig.animator->setTrigger("Die");
    rig.frames(30);  // fallen: leaned forward and lowered
    EXPECT_LT(body.localPosition().y, 1.f);
    // The absolute value is compared so that the test does not depend on the sign of the lean.
    EXPECT_GT(std::abs(body.localEulerAngles().x), 60.f);

    // Something else moves the model sideways; the pose keeps that move.
    body.setLocalPosition(body.localPosition() + glm::vec3(2.f, 0.f, 0.f));
    rig.frames(2);
    EXPECT_NEAR(body.localPosition().x, 2.f, 1e-5f);
    // Leaving Die must take its lean away again, even though the body was moved by other code in
    // between.
    rig.animator->play("Idle");
    rig.frames(1);
    EXPECT_NEAR(std::abs(body.localEulerAngles().x), 0.f, 1e-3f);
}

TEST(Animator, AStatePlaysAtItsSpeedParameterAndFiresNormalisedEventsOncePerPlay) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"speed", AnimatorParameterType::Float, 1.f, false},
                     {"attack", AnimatorParameterType::Trigger, 0.f, false}};
    engine::AnimatorState idle{"Idle", 1.f, true, 1.f, AnimatorPose::Idle, "", {}};
    engine::AnimatorState attack{"Attack", 1.f, false, 1.f, AnimatorPose::Attack, "", {}};
    attack.speedParameter = "speed";
    // The first number stays 0 and the last one, 0.5, places the event half-way through the state
    // whatever its playing speed. At a third of the speed that is 1.5 s after the start.
    attack.events = {{0.f, "Land", "", 0.5f}};
    c->states = {idle, attack};
    c->transitions = {{"Any", "Attack", "attack", {}, -1.f, true},
                      {"Attack", "Idle", "", {}, 1.f, false}};
    c->defaultState = "Idle";
    Rig rig(c);
    rig.animator->setFloat("speed", 1.f / 3.f);  // a 1 s state stretched over 3 s

    for (int attackIndex = 1; attackIndex <= 3; ++attackIndex) {
        // One round is 28 + 4 + 28 = 60 frames, or 3 s, the stretched length of the state. The
        // next trigger therefore comes just as the attack ends, and each play must fire its event
        // anew.
        rig.animator->setTrigger("attack");
        rig.frames(28);  // 1.4 s: not yet half-way
        EXPECT_EQ(rig.probe->lands, attackIndex - 1);
        rig.frames(4);  // 1.6 s
        EXPECT_EQ(rig.probe->lands, attackIndex);
        rig.frames(28);  // to the next attack, 3 s after this one
        EXPECT_EQ(rig.probe->lands, attackIndex);
    }
}

TEST(Animator, PoseMovesTheModelTransformWhenOneIsGiven) {
    Rig rig;
    engine::Transform& body = rig.animator->transform();
    engine::Transform& model = *body.parent();
    // With a model given, the lean goes to that transform and the body carrying the animator stays
    // upright.
    rig.animator->model = &model;
    rig.animator->setTrigger("Die");
    rig.frames(30);
    EXPECT_GT(std::abs(model.localEulerAngles().x), 60.f);
    EXPECT_NEAR(std::abs(body.localEulerAngles().x), 0.f, 1e-3f);
}

TEST(Animator, HashIsStableAndDistinguishesNames) {
    // The second name is put together at run time, so the hashes can only agree if they depend on
    // the characters and not on where the string is stored.
    EXPECT_EQ(Animator::stringToHash("Velocity"),
              Animator::stringToHash(std::string("Velo") + "city"));
    EXPECT_NE(Animator::stringToHash("Run"), Animator::stringToHash("Idle"));
}

TEST(AnimatorController, LoadsFromAnAssetFileAndReportsBadNames) {
    testing_support::TempDir dir;
    // Leaves out many fields, such as lengths and exit times, which must load without an error.
    // The transition to Jump names a state that is not in the list, and loading accepts that too.
    dir.write(
        "anim/a.json",
        nlohmann::json{
            {"type", "AnimatorController"},
            {"fields",
             {{"parameters",
               {{{"name", "Velocity"}, {"type", "Float"}}, {{"name", "Die"}, {"type", "Trigger"}}}},
              {"states",
               {{{"name", "Idle"}, {"pose", "Idle"}},
                {{"name", "Die"},
                 {"loop", false},
                 {"events", {{{"time", 0.5}, {"function", "Land"}}}}}}},
              {"transitions",
               {{{"from", "Any"}, {"to", "Die"}, {"trigger", "Die"}},
                {{"from", "Idle"}, {"to", "Jump"}}}},
              {"defaultState", "Idle"}}}});
    // Dance is not a known pose, so this asset must fail to load as a whole.
    dir.write("anim/bad.json",
              nlohmann::json{{"type", "AnimatorController"},
                             {"fields", {{"states", {{{"name", "X"}, {"pose", "Dance"}}}}}}});
    engine::AssetCache cache(dir.path());
    std::vector<std::string> errors;
    auto c = std::dynamic_pointer_cast<AnimatorController>(cache.load("anim/a.json", errors));
    // Stops the test on a null controller, since the lines below read through it.
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_FALSE(c->states[1].loop);
    EXPECT_EQ(c->states[1].events[0].function, "Land");

    errors.clear();
    EXPECT_FALSE(cache.load("anim/bad.json", errors));
    ASSERT_FALSE(errors.empty());
    // The message must carry the path of the offending field, so that an author can find it in the
    // file.
    EXPECT_NE(errors.front().find("/fields/states/0/pose"), std::string::npos) << errors.front();

    // A transition to a state the asset lacks is reported when an animator binds it.
    testing_support::LogCapture log;
    // Building the Rig binds the controller, which is when the names in transitions are checked
    // against the states.
    Rig rig(c);
    EXPECT_TRUE(log.hasError("Idle -> Jump names an unknown state"));
}

}  // namespace

// Animators of one world share each controller's compiled routes: two controllers whose states
// stand in different orders, run side by side and swapped, each reach the states named.
TEST(Animator, AnimatorsSharingAWorldEachFollowTheirOwnController) {
    auto reordered = makeController();
    std::reverse(reordered->states.begin(), reordered->states.end());
    Rig rig;
    engine::GameObject& other = rig.world.scene().createObject("Other");
    Animator& second = other.addComponent<Animator>();
    second.controller = reordered;
    second.awake();
    for (Animator* a : {rig.animator, &second}) a->setFloat("Velocity", 1.f);
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Run");
    EXPECT_EQ(second.currentStateName(), "Run");

    // Another controller rebinds at the next step: its default state, then its own routes.
    std::swap(rig.animator->controller, second.controller);
    rig.frames(1);
    for (Animator* a : {rig.animator, &second}) {
        EXPECT_EQ(a->currentStateName(), "Idle");
        a->setFloat("Velocity", 1.f);
        a->setTrigger("Win");
    }
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), "Win");
    EXPECT_EQ(second.currentStateName(), "Win");
    rig.frames(30);  // past the one-shot's end it hands back to Idle, then runs
    EXPECT_EQ(rig.animator->currentStateName(), "Run");
    EXPECT_EQ(second.currentStateName(), "Run");
}
