/*
 * Tests the debug overlay from gizmo collection to on-screen panels, and the editor function that
 * writes component fields. Gizmos keeps its shapes, colour and collecting state in static storage,
 * so they are shared between tests and each pass must be ended. The overlay tests put a Probe
 * component in a world, step that world once so the component starts, then run overlay frames that
 * count its callbacks and record where its text field landed.
 */
#include "engine/editor/debug_overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/editor/hierarchy_editor.h"
#include "engine/render/debug_box.h"
#include "engine/render/gizmos.h"
#include "engine/render/render_target.h"
#include "engine/ui/ui_widgets.h"
#include "support/gl_test_context.h"
#include "support/offscreen_ui.h"

namespace engine {
namespace {

constexpr glm::vec2 kWindow = testing::kUiWindow;

InputEvent keyDown(const std::string& name) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = name;
    return e;
}

TEST(GizmosTest, ShapesAreKeptOnlyDuringACollectionPassWithTheColourSetBeforeThem) {
    Gizmos::drawSphere({1, 2, 3}, 1.0f);  // nobody collecting: dropped
    Gizmos::beginCollect();
    Gizmos::drawSphere({1, 2, 3}, 0.5f);
    Gizmos::setColor({0, 1, 0, 1});
    Gizmos::drawCube({0, 0, 0}, {1, 2, 3});
    Gizmos::drawWireCube({4, 0, 0}, {1, 1, 1});
    Gizmos::drawWireSphere({0, 4, 0}, 2.0f);
    Gizmos::endCollect();
    Gizmos::drawCube({9, 9, 9}, {1, 1, 1});  // after the pass: dropped

    const auto& shapes = Gizmos::shapes();
    // Six shapes were drawn but only the four inside the pass count. The check is fatal because
    // the lines below index into the list.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].kind, GizmoShape::Kind::Sphere);
    EXPECT_EQ(shapes[0].size, glm::vec3(1.0f));  // the diameter
    EXPECT_EQ(shapes[0].color, Color{});         // a pass starts in white
    EXPECT_EQ(shapes[1].kind, GizmoShape::Kind::Cube);
    EXPECT_EQ(shapes[1].size, glm::vec3(1, 2, 3));
    EXPECT_EQ(shapes[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(shapes[2].kind, GizmoShape::Kind::WireCube);
    EXPECT_EQ(shapes[3].kind, GizmoShape::Kind::WireSphere);
    // Sphere sizes are stored as a diameter on each axis, so radius 2 becomes 4.
    EXPECT_EQ(shapes[3].size, glm::vec3(4.0f));

    // Shapes stay readable after endCollect until the next pass begins, which also puts the colour
    // back from green to the default.
    Gizmos::beginCollect();
    EXPECT_TRUE(Gizmos::shapes().empty()) << "a new pass forgets the last one";
    EXPECT_EQ(Gizmos::color(), Color{});
    Gizmos::endCollect();
}

// Counts the overlay's calls and draws a red box in front of the camera.
class Probe : public Component {
  public:
    int guiCalls = 0;
    int gizmoCalls = 0;
    void onGUI() override {
        ++guiCalls;
        DebugBox box("State Screen", {20, 30}, {200, 50});
        if (box.visible()) debugTextField("state", "State: GameStart");
        // ImGui reports the rectangle of the last item submitted, so these reads must directly
        // follow the text field, before anything else is drawn.
        fieldMin = ImGui::GetItemRectMin();
        fieldMax = ImGui::GetItemRectMax();
    }
    void onDrawGizmos() override {
        ++gizmoCalls;
        Gizmos::setColor({1, 0, 0, 1});
        Gizmos::drawCube({0, 0, 5}, {1, 1, 1});
    }
    ImVec2 fieldMin, fieldMax;
};

class DebugOverlayTest : public testing::OffscreenUiTest {
  protected:
    void SetUp() override {
        OffscreenUiTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on. GoogleTest then skips the test body, and the null probe_
        // is never used.
        if (HasFatalFailure()) return;
        probe_ = &world_.scene().createObject("Probe").addComponent<Probe>();
        world_.frame(1.0f / 60.0f);  // panels and gizmos are asked of started components only
    }

    // One frame as the game runs it: gizmos collected before the scene is drawn, then the
    // overlay inside the UI pass. Returns whether the view would draw gizmos.
    bool frame() {
        const bool gizmos = overlay_.collectGizmos(world_.scene());
        target_->bind();
        // The probe's onGUI makes ImGui calls, which are valid only between the start and end of a
        // frame, so the overlay is drawn inside this pair.
        imgui_->beginFrame(kWindow);
        overlay_.draw(world_.scene(), FrameStats{}, kWindow);
        imgui_->endFrame();
        return gizmos;
    }

    World world_;
    // Points into world_, which owns the component.
    Probe* probe_ = nullptr;
    DebugOverlay overlay_;
};

TEST_F(DebugOverlayTest, F1TurnsGizmosOnAndOffPanelsDrawEitherWayAndF2TheInspector) {
    // The overlay starts switched off, yet the panel callback still runs; only gizmos depend on
    // the switch.
    EXPECT_FALSE(frame());
    EXPECT_EQ(probe_->guiCalls, 1);
    EXPECT_EQ(probe_->gizmoCalls, 0);

    EXPECT_TRUE(overlay_.handle(keyDown("F1")));
    EXPECT_TRUE(frame());
    EXPECT_EQ(probe_->guiCalls, 2);
    EXPECT_EQ(probe_->gizmoCalls, 1);
    ASSERT_EQ(Gizmos::shapes().size(), 1u);
    EXPECT_EQ(Gizmos::shapes()[0].color, (Color{1, 0, 0, 1}));

    EXPECT_TRUE(overlay_.handle(keyDown("F1")));
    EXPECT_FALSE(frame());
    // The counters add up over the whole test: three frames give three panel calls, but only the
    // middle one collected gizmos.
    EXPECT_EQ(probe_->guiCalls, 3);
    EXPECT_EQ(probe_->gizmoCalls, 1);
    // The frame before left one red cube in the shared list, so collecting while switched off has
    // to empty it.
    EXPECT_TRUE(Gizmos::shapes().empty()) << "no stale shapes while the overlay is off";

    EXPECT_FALSE(overlay_.inspectorOpen());
    EXPECT_TRUE(overlay_.handle(keyDown("F2")));
    EXPECT_TRUE(overlay_.inspectorOpen());
    // A key the overlay has no use for is reported as not handled.
    EXPECT_FALSE(overlay_.handle(keyDown("F3")));
}

TEST_F(DebugOverlayTest, TheStateFieldSitsTenInAndTwentyDownInsideItsBox) {
    overlay_.setEnabled(true);
    frame();
    // If the panel was never drawn, the rectangles below would still be zero.
    ASSERT_EQ(probe_->guiCalls, 1);
    // The box is at (20, 30), 200 x 50.
    EXPECT_FLOAT_EQ(probe_->fieldMin.x, 30.0f);
    // The box starts at (20, 30), so ten in and twenty down puts the field's corner at (30, 50).
    EXPECT_FLOAT_EQ(probe_->fieldMin.y, 50.0f);
    // A width of 180 ends the field at x 210, ten short of the box's right edge at 220; a height
    // of 20 ends it at y 70, ten above the bottom at 80.
    EXPECT_FLOAT_EQ(probe_->fieldMax.x - probe_->fieldMin.x, 180.0f);
    EXPECT_FLOAT_EQ(probe_->fieldMax.y - probe_->fieldMin.y, 20.0f);
}

TEST(HierarchyEditorTest, EditedValuesGoBackThroughTheRegistryAndBadOnesAreRefused) {
    World world;
    UIText& text = world.scene().createObject("Label").addComponent<UIText>();
    struct Case {
        const char* field;
        nlohmann::json value;
        bool accepted;
    };
    // Order matters: the refused values for alignment and fontSize come after accepted ones, so
    // the final checks also show that a refused write leaves the earlier value in place.
    const Case cases[] = {
        {"text", "Hello", true},          {"fontSize", 72.5, true},
        {"alignment", "Left", true},      {"color", {0.25, 0.5, 0.75, 1.0}, true},
        {"alignment", "Sideways", false}, {"fontSize", "big", false},
        {"noSuchField", 1, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(HierarchyEditor::writeField(text, c.field, c.value, &error), c.accepted)
            << c.field << " " << c.value;
        // An error text must be present exactly when the write is refused. The string is new on
        // each pass, so no message carries over.
        EXPECT_EQ(error.empty(), c.accepted) << c.field << ": " << error;
    }
    EXPECT_EQ(text.text, "Hello");
    EXPECT_FLOAT_EQ(text.fontSize, 72.5f);
    EXPECT_EQ(text.alignment, TextAlignment::Left);
    // The colour parts are exact in binary floating point, so plain equality works after the trip
    // through JSON.
    EXPECT_EQ(text.color, (Color{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace engine
