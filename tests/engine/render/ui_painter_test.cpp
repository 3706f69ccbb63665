/*
 * Checks 2D drawing by looking at single pixels. The fixture's paint() runs one UI frame into an
 * offscreen target on a black background and returns the pixels, with rows counted from the top as
 * in the painter's coordinates. Tests draw through UiPainter or, for the debug box, through calls
 * made while that frame is open. The ImGui layer is shared between tests, while each test gets its
 * own target.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/debug_box.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/render_target.h"
#include "support/gl_test_context.h"

namespace engine::ui_painter_test {
namespace {

using testing::near;
using testing::pixelAt;
using testing::Rgba;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const Rgba kBackground{0, 0, 0, 255};

class UiPainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_GL_WINDOW(window);
        std::string error;
        // Shared and not owned here, so the fixture holds a plain pointer and never deletes it.
        ui_ = testing::sharedImGui(&error);
        ASSERT_NE(ui_, nullptr) << error;
        target_ = RenderTarget::create(kWidth, kHeight, &error);
        ASSERT_NE(target_, nullptr) << error;
    }

    // Runs one UI frame into the offscreen target over a black background and reads it back.
    template <typename Paint>
    std::vector<std::uint8_t> paint(Paint&& body) {
        // Clearing acts on the framebuffer that is bound, so the target has to be bound first.
        target_->bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_->beginFrame({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        // Drawing belongs between beginFrame and endFrame: body runs inside that span, and the
        // pixels are read only once the frame has ended.
        UiPainter painter = ui_->painter();
        body(painter);
        ui_->endFrame();
        return target_->readPixels();
    }

    ImGuiLayer* ui_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
};

TEST_F(UiPainterTest, FilledRectLandsOnTheExpectedPixelsCountedFromTheTop) {
    // Near the top of the screen, so a read-back upside down would miss it.
    const auto pixels = paint([](UiPainter& p) {
        p.fillRect({100, 40}, {300, 100}, {0.0f, 1.0f, 0.0f, 1.0f});
    });
    const Rgba green{0, 255, 0, 255};
    struct Probe {
        int x, y;
        Rgba expected;
    };
    // The lower corner belongs to the rectangle and the upper one does not: x from 100 to 300
    // fills columns 100 to 299, y from 40 to 100 fills rows 40 to 99. Each edge is tested on both
    // sides, so a shift of one pixel fails.
    const Probe probes[] = {
        {100, 40, green},
        {299, 99, green},
        {200, 70, green},  // corners and middle
        {99, 70, kBackground},
        {300, 70, kBackground},  // just left, just right
        {200, 39, kBackground},
        {200, 100, kBackground},           // just above, just below
        {200, kHeight - 70, kBackground},  // the mirrored spot
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(near(pixelAt(pixels, kWidth, probe.x, probe.y), probe.expected))
            << probe.x << "," << probe.y << " is " << pixelAt(pixels, kWidth, probe.x, probe.y);
    }
}

TEST_F(UiPainterTest, ImageFillKeepsOnlyTheLeftPart) {
    struct Case {
        float fill;
        int lastFilledX;  // -1 when nothing is drawn
    };
    // The image is 300 wide and starts at x = 100, so a fill of 0.25 covers 75 columns, 100 to
    // 174. Values outside 0 to 1 behave like the nearest limit: 1.5 fills everything and -0.5
    // draws nothing.
    const Case cases[] = {{1.0f, 399}, {0.25f, 174}, {0.0f, -1}, {1.5f, 399}, {-0.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const auto pixels = paint([&](UiPainter& p) {
            p.image({100, 500}, {400, 540}, {1.0f, 0.0f, 0.0f, 1.0f}, c.fill);
        });
        const Rgba red{255, 0, 0, 255};
        if (c.lastFilledX >= 0) {
            EXPECT_TRUE(near(pixelAt(pixels, kWidth, 100, 520), red));
            EXPECT_TRUE(near(pixelAt(pixels, kWidth, c.lastFilledX, 520), red));
        }
        EXPECT_TRUE(near(pixelAt(pixels, kWidth, c.lastFilledX + 2, 520), kBackground))
            << pixelAt(pixels, kWidth, c.lastFilledX + 2, 520);
    }
}

TEST_F(UiPainterTest, CircleAndTextDrawWhereAsked) {
    EXPECT_TRUE(ui_->hasUiFont()) << "DejaVu Sans missing (fonts-dejavu-core)";
    glm::vec2 textSize{};
    const auto pixels = paint([&](UiPainter& p) {
        p.circle({270, 800}, 60, {0, 0, 1, 1});
        p.text({500, 200}, 40, {1, 1, 1, 1}, "Level 12", TextAlign::Right, true);
        // Measured inside the frame with the same size, text and flag as the drawn text, so the
        // result describes exactly that text.
        textSize = p.measureText(40, "Level 12", true);
    });
    const Rgba blue{0, 0, 255, 255};
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, 270, 800), blue));
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, 270, 745), blue));
    // 45 across and 45 down is about 63.6 from the centre, just beyond the radius of 60 but still
    // within the circle's bounding square, so a filled square would fail here.
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, 270 + 45, 800 + 45), kBackground));  // outside

    ASSERT_GT(textSize.x, 100.0f);
    EXPECT_NEAR(textSize.y, 40.0f, 12.0f);
    // Right-aligned: its ink lies left of x = 500 and within the measured box.
    int inkInside = 0;
    // Counting stray ink catches text that is aligned wrongly or larger than measured. The box
    // gets one pixel of slack for rounding, and the scanned rows stay well above the blue circle.
    int inkOutside = 0;
    for (int y = 190; y < 260; ++y) {
        for (int x = 300; x < kWidth; ++x) {
            const bool ink = pixelAt(pixels, kWidth, x, y).r > 128;
            const bool inBox = x >= 500 - static_cast<int>(textSize.x) - 1 && x <= 501 &&
                               y >= 200 && y <= 200 + static_cast<int>(textSize.y) + 1;
            (inBox ? inkInside : inkOutside) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(inkInside, 200);
    EXPECT_EQ(inkOutside, 0);
}

TEST_F(UiPainterTest, DebugBoxShowsItsTitleAndFieldAtItsPlace) {
    const auto pixels = paint([](UiPainter&) {
        // The box lives until the lambda returns, so it is gone before endFrame runs. A failed
        // ASSERT in here leaves only the lambda, not the whole test.
        DebugBox box("Stats", {40, 600}, {200, 80});
        ASSERT_TRUE(box.visible());
        debugTextField("fps", "60 fps");
    });
    // Something is drawn inside the box and nothing right outside it.
    int inside = 0;
    for (int y = 605; y < 675; ++y) {
        for (int x = 45; x < 235; ++x)
            inside += near(pixelAt(pixels, kWidth, x, y), kBackground) ? 0 : 1;
    }
    // The scan stays 5 pixels inside the box, which makes 190 x 70 = 13300 pixels. More than half
    // must differ from black, so a few letters without a box background would not be enough.
    EXPECT_GT(inside, 190 * 70 / 2);
    // Both probes lie 20 pixels outside the box, which ends at x = 240 and y = 680.
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, 260, 640), kBackground));
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, 140, 700), kBackground));
}

}  // namespace
}  // namespace engine::ui_painter_test
