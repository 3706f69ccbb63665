/*
 * Checks how ScreenUi turns anchored rects into window pixels and how it routes pointer and key
 * events to buttons and sticks. Tests build a small scene, feed events to handle along with the
 * scene and a window size, and read click counts, stick values and handle's result, which tells
 * whether the UI took the event. Most use a 540x960 window, where one canvas unit is half a pixel.
 * Canvas y runs up and window y runs down, so expected values often have their vertical sign
 * flipped. A ScreenUi remembers held pointers and keys between calls, so the order of events
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/screen_ui.h"
#include "support/expect_near.h"
#include "ui_fixture.h"

namespace engine {

// Sits in engine, not in the unnamed namespace below, so that gtest's message streaming can find
// it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
}

namespace {

using testing::down;
using testing::key;
using testing::move;
using testing::up;
using testing_support::expectNear;

constexpr glm::vec2 kPortrait{540.0f, 960.0f};

// Compares edge by edge, so a failure names the side that is off, and prints the whole rect beside
// the case name.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.min.x, expected.min.x, kTolerance) << what << " got " << actual;
    EXPECT_NEAR(actual.min.y, expected.min.y, kTolerance) << what << " got " << actual;
    EXPECT_NEAR(actual.max.x, expected.max.x, kTolerance) << what << " got " << actual;
    EXPECT_NEAR(actual.max.y, expected.max.y, kTolerance) << what << " got " << actual;
}

// Traced for the title at 540x960: the canvas is 1080x1920 units, the anchor is the middle of the
// top edge and the centre lies 420 units below it, at pixel (270, 210). The size of 1000x200 units
// is 500x100 px, which gives (20,160)-(520,260).
TEST(ScreenUiLayoutTest, AnchoredAndStretchedRectsMapToWindowPixels) {
    struct Case {
        const char* name;
        // Anchors are fractions of the parent rect and the pivot is a fraction of the rect itself,
        // with y up in both. Position and size are in canvas units.
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect at540x960;
        // A square window: the scale follows the short side (0.5625) and the canvas widens.
        Rect at1080x1080;
    };
    // Where the anchors are apart, size is added to the span between them. In the last case -40
    // takes 20 units off each side, which is 10 px at half scale and 11.25 px at 0.5625.
    const Case cases[] = {
        {"full screen",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {{0, 0}, {540, 960}},
         {{0, 0}, {1080, 1080}}},
        {"title below the top edge",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 0.5f},
         {0, -420},
         {1000, 200},
         {{20, 160}, {520, 260}},
         {{258.75f, 180}, {821.25f, 292.5f}}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {20, 30},
         {100, 50},
         {{10, 920}, {60, 945}},
         {{11.25f, 1035.0f}, {67.5f, 1063.125f}}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {{435, 5}, {535, 55}},
         {{961.875f, 5.625f}, {1074.375f, 61.875f}}},
        {"lower half with a margin",
         {0, 0},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {{10, 490}, {530, 950}},
         {{11.25f, 551.25f}, {1068.75f, 1068.75f}}},
    };
    for (const Case& c : cases) {
        testing::UiScene ui;
        GameObject& canvas = ui.canvas();
        GameObject& o =
            ui.rect(canvas, c.name, c.position, c.size, c.anchorMin, c.anchorMax, c.pivot);
        const UIRect& r = *o.getComponent<UIRect>();
        expectRect(ScreenUi::rectOf(r, kPortrait), c.at540x960,
                   std::string(c.name) + " at 540x960");
        // The window size is an argument of rectOf, so the same scene is measured again without
        // being rebuilt.
        expectRect(ScreenUi::rectOf(r, {1080, 1080}), c.at1080x1080,
                   std::string(c.name) + " at 1080x1080");
    }
}

TEST(ScreenUiLayoutTest, ChildrenLayOutInsideTheirParentRectAndPlainObjectsPassItOn) {
    testing::UiScene ui;
    GameObject& canvas = ui.canvas();
    // A 600 x 200 bar centred 300 units above the bottom edge: (120,760)-(420,860) at half scale.
    GameObject& bar = ui.rect(canvas, "Bar", {0, 300}, {600, 200}, {0.5f, 0}, {0.5f, 0});
    GameObject& group = ui.scene().createObject("Group", &bar.transform());  // no rect of its own
    // Anchored to the left half of the bar, 300 units wide, and 20 units smaller each way, so it
    // spans 10 to 290 units. From the bar's left edge at pixel 120 that is 125 to 265. The group
    // in between has no rect, so the bar's is used.
    GameObject& fill = ui.rect(group, "Fill", {0, 0}, {-20, -20}, {0, 0}, {0.5f, 1});
    expectRect(ScreenUi::rectOf(*bar.getComponent<UIRect>(), kPortrait), {{120, 760}, {420, 860}},
               "bar");
    expectRect(ScreenUi::rectOf(*fill.getComponent<UIRect>(), kPortrait), {{125, 765}, {265, 855}},
               "fill");
}

TEST(ScreenUiButtonTest, OnlyATapThatStartsAndEndsOnAnActiveInteractableButtonClicks) {
    // The button covers (170,430)-(370,530) at 540x960.
    struct Case {
        const char* name;
        glm::vec2 press, release;
        bool interactable, panelActive;
        int clicks;
        // What handle returns for the press. It is separate from the click: a button that is not
        // interactable still takes the press but does not click, while one on an inactive panel
        // lets it through.
        bool pressUsed;
    };
    // The button's minimum corner counts as inside. Both ends of the tap are tested, so a press
    // that slides off does not click, nor does one that slides on.
    const Case cases[] = {
        {"tap inside", {270, 480}, {272, 482}, true, true, 1, true},
        {"tap on the edge", {170, 430}, {170, 430}, true, true, 1, true},
        {"tap outside", {100, 480}, {100, 480}, true, true, 0, false},
        {"pressed inside, released outside", {270, 480}, {400, 480}, true, true, 0, true},
        {"pressed outside, released inside", {100, 480}, {270, 480}, true, true, 0, false},
        {"not interactable", {270, 480}, {270, 480}, false, true, 0, true},
        {"on an inactive panel", {270, 480}, {270, 480}, true, false, 0, false},
    };
    for (const Case& c : cases) {
        testing::UiScene ui;
        GameObject& canvas = ui.canvas();
        GameObject& panel = ui.stretched(canvas, "Panel");
        testing::ClickCounter& counter = ui.button(panel, "Button", {0, 0}, {400, 200});
        counter.getComponent<UIButton>()->interactable = c.interactable;
        // Deactivates the parent, not the button, so the button's state must be worked out through
        // its ancestors.
        panel.setActive(c.panelActive);

        ScreenUi screen;
        EXPECT_EQ(screen.handle(down(c.press.x, c.press.y), ui.scene(), kPortrait), c.pressUsed)
            << c.name;
        screen.handle(up(c.release.x, c.release.y), ui.scene(), kPortrait);
        EXPECT_EQ(counter.clicks, c.clicks) << c.name;
    }
}

// The higher canvas wins over the lower one, and within a canvas the button created later wins.
// Over spans pixels (220,455)-(320,505) and the other two (170,430)-(370,530), so a press at
// 270,480 lies on all three.
TEST(ScreenUiButtonTest, TheButtonDrawnOnTopTakesTheTapAndShowsPressedWhileHeld) {
    testing::UiScene ui;
    GameObject& low = ui.canvas("Low", 0);
    GameObject& high = ui.canvas("High", 5);
    testing::ClickCounter& under = ui.button(high, "Under", {0, 0}, {400, 200});
    testing::ClickCounter& over = ui.button(high, "Over", {0, 0}, {200, 100});
    // Created last but sorted below the other canvas.
    testing::ClickCounter& behind = ui.button(low, "Behind", {0, 0}, {400, 200});

    ScreenUi screen;
    screen.handle(down(270, 480), ui.scene(), kPortrait);
    EXPECT_TRUE(screen.isPressed(*over.getComponent<UIButton>()));
    screen.handle(move(400, 480), ui.scene(), kPortrait);  // slid off: no longer shown pressed
    EXPECT_FALSE(screen.isPressed(*over.getComponent<UIButton>()));
    // Sliding off does not give up the press: back on the button before the release, it still
    // clicks.
    screen.handle(move(271, 480), ui.scene(), kPortrait);
    screen.handle(up(271, 480), ui.scene(), kPortrait);
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    EXPECT_EQ(behind.clicks, 0);
    EXPECT_FALSE(screen.isPressed(*over.getComponent<UIButton>()));

    // Outside the small one, inside the big one on the same canvas.
    screen.handle(down(190, 480), ui.scene(), kPortrait);
    // At x 190 the press misses Over but hits both Under and Behind, so this tap shows the canvas
    // order deciding on its own.
    screen.handle(up(190, 480), ui.scene(), kPortrait);
    EXPECT_EQ(under.clicks, 1);
    EXPECT_EQ(behind.clicks, 0);
}

// The press was taken by the button, so its release is still reported as used even though the
// button is gone. That keeps half a tap from reaching whatever handles events the UI declines.
TEST(ScreenUiButtonTest, AButtonHiddenWhileHeldDoesNotClick) {
    testing::UiScene ui;
    GameObject& canvas = ui.canvas();
    testing::ClickCounter& counter = ui.button(canvas, "Button", {0, 0}, {400, 200});
    ScreenUi screen;
    screen.handle(down(270, 480), ui.scene(), kPortrait);
    counter.gameObject().setActive(false);
    EXPECT_TRUE(screen.handle(up(270, 480), ui.scene(), kPortrait));
    EXPECT_EQ(counter.clicks, 0);
}

// A stick whose rect is the lower half of the screen; radius 150 units is 75 px at 540x960.
struct StickScene : testing::UiScene {
    // Not owned here: the component belongs to its game object in the scene.
    VirtualJoystick* stick = nullptr;
    StickScene() {
        // The local hides the base method of the same name even within its own initializer, so the
        // call needs this->.
        GameObject& canvas = this->canvas();
        GameObject& area = rect(canvas, "Joystick", {0, 0}, {0, 0}, {0, 0}, {1, 0.5f});
        stick = &area.addComponent<VirtualJoystick>();
        stick->radius = 150.0f;
        // At 300 units across, the background is twice the stick's radius, so its edge marks full
        // deflection.
        GameObject& background =
            rect(area, "Background", {0, 400}, {300, 300}, {0.5f, 0}, {0.5f, 0});
        background.addComponent<UIImage>();
        rect(background, "Handle", {0, 0}, {120, 120}).addComponent<UIImage>();
    }
};

TEST(ScreenUiJoystickTest, DragGivesOffsetOverRadiusClampedToOneAndReleaseGivesZero) {
    StickScene ui;
    ScreenUi screen;
    // Reads zero although the background's centre is lower, at y 760. The origin of the drag is
    // the point where the finger lands.
    EXPECT_TRUE(screen.handle(down(270, 700), ui.scene(), kPortrait));
    expectNear(ui.stick->value(), {0, 0}, 1e-4f, "pressed, not moved");

    struct Step {
        glm::vec2 to;
        glm::vec2 value;
    };
    // Offsets are measured from the press at (270,700), not from the previous step. The last one
    // is (300, 400) px, length 500, so clamping leaves (0.6, 0.8), with y negated because it
    // points down the screen.
    const Step steps[] = {
        {{300, 700}, {0.4f, 0}},  // 30 px = 60 units right
        {{270, 670}, {0, 0.4f}},  // up the screen is +y
        {{240, 730}, {-0.4f, -0.4f}},
        {{270 + 75, 700}, {1, 0}},                // exactly the radius
        {{270 + 300, 700}, {1, 0}},               // beyond it: clamped
        {{270 + 300, 700 + 400}, {0.6f, -0.8f}},  // clamped to length 1, direction kept
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(screen.handle(move(s.to.x, s.to.y), ui.scene(), kPortrait));
        expectNear(ui.stick->value(), s.value, 1e-4f,
                   "moved to " + std::to_string(s.to.x) + "," + std::to_string(s.to.y));
    }
    // This release lies below the 960 px window. The stick still takes it and returns to zero,
    // since it owns the pointer wherever that goes.
    EXPECT_TRUE(screen.handle(up(570, 1100), ui.scene(), kPortrait));
    expectNear(ui.stick->value(), {0, 0}, 1e-4f, "released");
    // Moves after the release belong to nobody.
    EXPECT_FALSE(screen.handle(move(300, 700), ui.scene(), kPortrait));
    expectNear(ui.stick->value(), {0, 0}, 1e-4f, "moved after release");
}

// No input is sent, so this also shows that a resting stick raises valueChanged once per frame of
// its world. Sticks found across worlds would make both counts 3.
TEST(ScreenUiJoystickTest, EachWorldRaisesOnlyTheSticksOfItsOwnScene) {
    StickScene first;
    StickScene second;
    int firstRaised = 0, secondRaised = 0;
    first.stick->valueChanged.subscribe(&firstRaised, [&](glm::vec2) { ++firstRaised; });
    second.stick->valueChanged.subscribe(&secondRaised, [&](glm::vec2) { ++secondRaised; });
    first.world.frame(1.f / 60.f);
    first.world.frame(1.f / 60.f);
    second.world.frame(1.f / 60.f);
    EXPECT_EQ(firstRaised, 2);
    EXPECT_EQ(secondRaised, 1);
}

TEST(ScreenUiJoystickTest, AStickDisabledByAnotherStickHandlerIsNotRaisedThatFrame) {
    StickScene ui;
    GameObject& other = ui.rect(ui.canvas("Second"), "Joystick", {0, 0}, {100, 100});
    VirtualJoystick& later = other.addComponent<VirtualJoystick>();
    int laterRaised = 0;
    // Both sticks are enabled when the frame begins, so the enabled state has to be checked just
    // before each one is raised. The test depends on this stick being raised ahead of the later
    // one.
    ui.stick->valueChanged.subscribe(&ui, [&](glm::vec2) { later.setEnabled(false); });
    later.valueChanged.subscribe(&laterRaised, [&](glm::vec2) { ++laterRaised; });
    ui.world.frame(1.f / 60.f);
    EXPECT_EQ(laterRaised, 0);
}

// The stick's area starts at y 480, so a press at 300 is above it. The moves that follow must not
// begin a drag either, whether the press missed the area or the stick was hidden.
TEST(ScreenUiJoystickTest, PressesOutsideTheStickAreaOrOnAHiddenStickDoNotDrag) {
    StickScene ui;
    ScreenUi screen;
    EXPECT_FALSE(screen.handle(down(270, 300), ui.scene(), kPortrait));  // upper half
    screen.handle(move(330, 300), ui.scene(), kPortrait);
    expectNear(ui.stick->value(), {0, 0}, 1e-4f, "upper half");

    ui.stick->gameObject().setActive(false);
    EXPECT_FALSE(screen.handle(down(270, 700), ui.scene(), kPortrait));
    screen.handle(move(330, 700), ui.scene(), kPortrait);
    expectNear(ui.stick->value(), {0, 0}, 1e-4f, "hidden stick");
}

TEST(ScreenUiJoystickTest, ASecondFingerTapsAButtonWhileTheFirstHoldsTheStick) {
    StickScene ui;
    // The button's centre is 700 units, or 350 px, above the middle of the screen, at pixel
    // (270,130). That is clear of the stick's area, so the two fingers compete for nothing.
    testing::ClickCounter& counter =
        ui.button(*ui.scene().find("/Canvas"), "Pause", {0, 700}, {200, 100});
    ScreenUi screen;
    // The third argument tells the fingers apart. Each press, move and release must carry the same
    // number to be matched up.
    screen.handle(down(270, 700, 1), ui.scene(), kPortrait);
    screen.handle(move(300, 700, 1), ui.scene(), kPortrait);
    screen.handle(down(270, 130, 2), ui.scene(), kPortrait);
    screen.handle(up(270, 130, 2), ui.scene(), kPortrait);
    EXPECT_EQ(counter.clicks, 1);
    expectNear(ui.stick->value(), {0.4f, 0}, 1e-4f, "first finger still holds the stick");
    // Another press in the stick area does not steal it.
    screen.handle(down(100, 800, 3), ui.scene(), kPortrait);
    // Had finger 3 taken the stick, 100 px upwards would read (0, 1) instead of the first finger's
    // value.
    screen.handle(move(100, 700, 3), ui.scene(), kPortrait);
    expectNear(ui.stick->value(), {0.4f, 0}, 1e-4f, "third finger ignored");
}

TEST(ScreenUiJoystickTest, ArrowKeysAndWasdDriveTheStickUntilAFingerTakesIt) {
    StickScene ui;
    ScreenUi screen;
    // One over the square root of two: a diagonal from two keys is scaled to length 1, so it is no
    // faster than a single direction.
    const float d = 0.70710678f;
    struct Step {
        const char* key;
        bool pressed;
        glm::vec2 value;
    };
    // Key states add up from step to step. Up and W are held separately, so releasing Up while W
    // is down still points up, and the vertical part goes only when W is released too.
    const Step steps[] = {
        {"Right", true, {1, 0}},  {"Up", true, {d, d}},
        {"W", true, {d, d}},  // the same direction twice is not faster
        {"Right", false, {0, 1}}, {"A", true, {-d, d}},
        {"Up", false, {-d, d}},   {"W", false, {-1, 0}},
        {"D", true, {0, 0}},  // opposite keys cancel
        {"A", false, {1, 0}},     {"D", false, {0, 0}},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(screen.handle(key(s.key, s.pressed), ui.scene(), kPortrait)) << s.key;
        expectNear(ui.stick->value(), s.value, 1e-4f,
                   std::string(s.key) + (s.pressed ? " down" : " up"));
    }
    // A key that does not steer is declined, leaving it to other handlers.
    EXPECT_FALSE(screen.handle(key("Space", true), ui.scene(), kPortrait));

    screen.handle(down(270, 700), ui.scene(), kPortrait);
    screen.handle(move(270, 730), ui.scene(), kPortrait);
    // Left arrives while the finger is dragging and is ignored in the value, which stays at 30 px
    // down over 75 px, or -0.4.
    screen.handle(key("Left", true), ui.scene(), kPortrait);
    expectNear(ui.stick->value(), {0, -0.4f}, 1e-4f, "the finger wins over the keys");
}

}  // namespace
}  // namespace engine
