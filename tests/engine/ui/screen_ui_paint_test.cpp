#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/ui/screen_ui.h"
#include "support/gl_test_context.h"
#include "support/offscreen_ui.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::near;
using testing::pixelAt;
using testing::Rgba;

constexpr int kWidth = testing::kUiWidth;
constexpr glm::vec2 kWindow = testing::kUiWindow;
// Opaque black like the clear colour in `paint()`, so a match means that nothing visible was drawn
// on that pixel.
const Rgba kBlack{0, 0, 0, 255};

// Paints the UI of a scene into an offscreen target over black and reads it back.
class ScreenUiPaintTest : public testing::OffscreenUiTest {
  protected:
    void SetUp() override {
        OffscreenUiTest::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function, so without this check
        // the setup would carry on after a failure.
        if (HasFatalFailure()) return;
        Camera::setScreenSize(kWindow);
    }

    std::vector<std::uint8_t> paint(const Scene& scene) {
        // Binding comes first because glClear works on whichever framebuffer is bound. Clearing on
        // each call keeps the earlier picture out when a test paints twice.
        target_->bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        imgui_->beginFrame(kWindow);
        UiPainter painter = imgui_->painter();
        ui.paint(scene, painter, kWindow);
        imgui_->endFrame();
        return target_->readPixels();
    }

    Rgba at(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        return pixelAt(pixels, kWidth, x, y);
    }

    UIImage& image(GameObject& o, Color color) {
        UIImage& img = o.addComponent<UIImage>();
        img.color = color;
        return img;
    }

    ScreenUi ui;
};

TEST_F(ScreenUiPaintTest, ImagesFillsAndSlidersLandOnTheirPixels) {
    testing::UiScene s;
    GameObject& canvas = s.canvas();
    GameObject& panel = s.stretched(canvas, "Panel");
    // Red swatch: 200 x 200 units at the bottom-left corner, (0,860)-(100,960) in pixels.
    image(s.rect(panel, "Swatch", {0, 0}, {200, 200}, {0, 0}, {0, 0}, {0, 0}), {1, 0, 0, 1});
    // Green bar across the top, half filled: (0,0)-(540,50), green up to x = 270.
    image(s.rect(panel, "Bar", {0, 0}, {0, 100}, {0, 1}, {1, 1}, {0.5f, 1}), {0, 1, 0, 1})
        .fillAmount = 0.5f;
    // Slider at a quarter over (70,455)-(470,505): blue fill up to x = 170 over a grey track.
    GameObject& slider = s.rect(panel, "Slider", {0, 0}, {800, 100});
    UISlider& sliderValue = slider.addComponent<UISlider>();
    // The minimum is not zero on purpose: (15 - 10) / (30 - 10) is 0.25, so the fill ends at 70 +
    // 0.25 * 400 = 170. Plain 15 / 30 would end it at 270 and turn the track probe at x = 180
    // blue.
    sliderValue.minValue = 10;
    sliderValue.maxValue = 30;
    sliderValue.value = 15;
    image(s.stretched(slider, "Background"), {0.5f, 0.5f, 0.5f, 1});
    // Both children are built to cover the whole slider; the quarter width seen below comes from
    // the slider's value, not from this rect.
    image(s.stretched(slider, "Fill"), {0, 0, 1, 1});
    // Neither a disabled image nor one on an inactive object shows.
    image(s.rect(panel, "Disabled", {0, 300}, {200, 200}), {1, 0, 1, 1}).setEnabled(false);
    // Offsets of 300 units are 150 px up and down from y = 480, so the disabled image would cover
    // (270,330) and this one (270,630) if they were drawn.
    GameObject& hidden = s.rect(panel, "Hidden", {0, -300}, {200, 200});
    image(hidden, {1, 1, 0, 1});
    hidden.setActive(false);

    const auto pixels = paint(s.scene());
    struct Probe {
        const char* what;
        int x, y;
        Rgba expected;
    };
    // The bar probes lie 10 px either side of x = 270 and the slider probes 10 px either side of x
    // = 170. Grey 0.5 gives 127.5, rounded to 128.
    const Probe probes[] = {
        {"swatch", 50, 910, {255, 0, 0, 255}},
        {"swatch's right edge", 99, 861, {255, 0, 0, 255}},
        {"past the swatch", 101, 910, kBlack},
        {"above the swatch", 50, 858, kBlack},
        {"filled half of the bar", 260, 25, {0, 255, 0, 255}},
        {"empty half of the bar", 280, 25, kBlack},
        {"slider fill", 160, 480, {0, 0, 255, 255}},
        {"slider track", 180, 480, {128, 128, 128, 255}},
        {"disabled image", 270, 330, kBlack},
        {"image on an inactive object", 270, 630, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(pixels, p.x, p.y), p.expected))
            << p.what << ": " << at(pixels, p.x, p.y);
}

TEST_F(ScreenUiPaintTest, SpriteShapesAndTintsShape) {
    testing::UiScene s;
    GameObject& canvas = s.canvas();
    auto circle = std::make_shared<Sprite>();
    circle->shape = SpriteShape::Circle;
    circle->color = {1, 1, 0, 1};
    // 400 x 400 units: (170,380)-(370,580). The sprite's yellow times the image's magenta: red.
    UIImage& img = image(s.rect(canvas, "Dot", {0, 0}, {400, 400}), {1, 0, 1, 1});
    img.sprite = circle;
    const auto pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 270, 480), {255, 0, 0, 255})) << at(pixels, 270, 480);
    // The circle's radius is 100 px. This pixel is 95 px above the centre and so inside, while
    // (175,385) is 95 px off on both axes, about 134 px away.
    EXPECT_TRUE(near(at(pixels, 270, 385), {255, 0, 0, 255}))
        << "top of the circle: " << at(pixels, 270, 385);
    EXPECT_TRUE(near(at(pixels, 175, 385), kBlack))
        << "the rect's corner lies outside the circle: " << at(pixels, 175, 385);
}

TEST_F(ScreenUiPaintTest, TextIsDrawnInsideItsRect) {
    testing::UiScene s;
    GameObject& canvas = s.canvas();
    UIText& text = s.rect(canvas, "Label", {0, 0}, {800, 200}).addComponent<UIText>();
    text.text = "HELLO";
    text.fontSize = 120;
    text.color = {1, 1, 1, 1};
    const auto pixels = paint(s.scene());
    // The rect is (70,430)-(470,530).
    int inside = 0, outside = 0;
    // The scan reaches 50 px beyond the rect on all sides, so glyphs that spill over are counted
    // as outside.
    for (int y = 380; y < 580; ++y) {
        for (int x = 20; x < 520; ++x) {
            const bool lit = at(pixels, x, y).r > 128;
            const bool inRect = x >= 70 && x < 470 && y >= 430 && y < 530;
            (inRect ? inside : outside) += lit ? 1 : 0;
        }
    }
    // Asks for a small part of the rect's 40,000 pixels, which proves that text is there without
    // depending on exact glyph shapes.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(ScreenUiPaintTest, AHeldButtonIsDrawnSmallerAndDarker) {
    testing::UiScene s;
    GameObject& canvas = s.canvas();
    testing::ClickCounter& counter =
        s.button(canvas, "Button", {0, 0}, {400, 200});  // (170,430)-(370,530)
    // The counter sits on the same object as the button's image, so the image can be reached from
    // it. White lets the darkening be read from the red channel alone.
    counter.getComponent<UIImage>()->color = {1, 1, 1, 1};

    auto pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 270, 480), {255, 255, 255, 255})) << at(pixels, 270, 480);
    // Just 2 px inside the top-left corner: about 98 px left of the centre on a half width of 100,
    // so a button drawn a few percent smaller no longer covers it.
    EXPECT_TRUE(near(at(pixels, 172, 432), {255, 255, 255, 255})) << at(pixels, 172, 432);

    ui.handle(testing::down(270, 480), s.scene(), kWindow);
    pixels = paint(s.scene());
    const Rgba pressed = at(pixels, 270, 480);
    EXPECT_LT(pressed.r, 230) << pressed;
    EXPECT_GT(pressed.r, 150) << pressed;
    EXPECT_TRUE(near(at(pixels, 172, 432), kBlack)) << "edge pulled in: " << at(pixels, 172, 432);

    ui.handle(testing::up(270, 480), s.scene(), kWindow);
    EXPECT_EQ(counter.clicks, 1);
    pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 270, 480), {255, 255, 255, 255})) << at(pixels, 270, 480);
}

TEST_F(ScreenUiPaintTest, TheStickIsDrawnUnderTheFingerWithTheHandleWhereTheValueSays) {
    testing::UiScene s;
    GameObject& canvas = s.canvas();
    // Anchors from (0,0) to (1,0.5) with no added size make the touch area the lower half of the
    // screen, y from 480 to 960, which holds the press at (150,600).
    GameObject& area = s.rect(canvas, "Joystick", {0, 0}, {0, 0}, {0, 0}, {1, 0.5f});
    area.addComponent<VirtualJoystick>().radius = 150.0f;  // 75 px
    // At rest the background is centred at (270,760), 150 px across; the handle 40 px across.
    GameObject& background = s.rect(area, "Background", {0, 400}, {300, 300}, {0.5f, 0}, {0.5f, 0});
    image(background, {0.3f, 0.3f, 0.3f, 1});
    image(s.rect(background, "Handle", {0, 0}, {80, 80}), {1, 1, 1, 1});

    auto pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 270, 760), {255, 255, 255, 255}))
        << "handle at rest: " << at(pixels, 270, 760);
    // 60 px from the centre is beyond the handle's half width of 20 px but within the background's
    // 75 px. Grey 0.3 gives 76.5, rounded to 77.
    EXPECT_TRUE(near(at(pixels, 330, 760), {77, 77, 77, 255}))
        << "background at rest: " << at(pixels, 330, 760);

    ui.handle(testing::down(150, 600), s.scene(), kWindow);
    // The finger moves 300 px, four times the radius, so the handle is held at 150 + 75 = 225 and
    // uncovers the background at x = 150.
    ui.handle(testing::move(150 + 300, 600), s.scene(), kWindow);  // far right: handle at the rim
    pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 150 + 75, 600), {255, 255, 255, 255}))
        << "handle at the rim: " << at(pixels, 225, 600);
    EXPECT_TRUE(near(at(pixels, 150, 600), {77, 77, 77, 255}))
        << "background under the finger: " << at(pixels, 150, 600);
    EXPECT_TRUE(near(at(pixels, 270, 760), kBlack))
        << "nothing left at rest: " << at(pixels, 270, 760);
}

TEST_F(ScreenUiPaintTest, WorldSpritesAndLabelsFaceTheScreenAndHideBehindTheCamera) {
    testing::UiScene s;
    s.scene().createObject("Camera").addComponent<Camera>();  // at the origin, looking down +Z
    auto square = std::make_shared<Sprite>();
    GameObject& ahead = s.scene().createObject("Ahead");
    ahead.transform().setPosition({0, 0, 5});
    SpriteRenderer& sprite = ahead.addComponent<SpriteRenderer>();
    sprite.sprite = square;
    sprite.color = {0, 1, 0, 1};

    // One unit five units away, with a 60 degree view 960 px high: about 166 px across.
    auto pixels = paint(s.scene());
    // Half of 960 over tan(30 degrees) is about 831 px; divided by the distance of 5, that is 166
    // px per unit, or 83 px to each side.
    EXPECT_TRUE(near(at(pixels, 270, 480), {0, 255, 0, 255})) << at(pixels, 270, 480);
    // 75 px off on both axes is 106 px from the centre, so a square covers this pixel and a circle
    // of the same width would not.
    EXPECT_TRUE(near(at(pixels, 270 + 75, 480 - 75), {0, 255, 0, 255})) << at(pixels, 345, 405);
    EXPECT_TRUE(near(at(pixels, 270 + 95, 480), kBlack)) << at(pixels, 365, 480);

    // The same sprite behind the camera would project onto the same pixels if it were drawn.
    ahead.transform().setPosition({0, 0, -5});
    pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 270, 480), kBlack)) << at(pixels, 270, 480);

    // A label on a world canvas at 0.01 scale: a 100 x 40 unit image is 1 x 0.4 m.
    ahead.setActive(false);
    GameObject& label = s.canvas("Label");
    label.getComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    // One unit to the right at the same distance shifts the centre by 166 px, to x = 436.
    label.transform().setPosition({1, 0, 5});
    label.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    GameObject& plate = s.rect(label, "Plate", {0, 0}, {100, 40});
    image(plate, {1, 0, 0, 1});
    // The anchors span the left half of the plate, about x = 353 to 436 on screen, so blue on that
    // side also shows that the label is not mirrored.
    GameObject& fill = s.rect(plate, "Bar", {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    image(fill, {0, 0, 1, 1});
    pixels = paint(s.scene());
    // Centred 166 px right of the middle, 166 x 66 px; the left half carries the blue bar.
    EXPECT_TRUE(near(at(pixels, 436 + 40, 480), {255, 0, 0, 255})) << at(pixels, 476, 480);
    EXPECT_TRUE(near(at(pixels, 436 - 40, 480), {0, 0, 255, 255})) << at(pixels, 396, 480);
    // 40 px above the centre is past the plate's half height of about 33 px.
    EXPECT_TRUE(near(at(pixels, 436, 480 - 40), kBlack)) << at(pixels, 436, 440);
}

// A shake moves the drawn view, and what is painted over the level must move with it, or labels
// slide over their stations.
TEST_F(ScreenUiPaintTest, WorldElementsShakeWithTheView) {
    testing::UiScene s;
    Camera& camera = s.scene().createObject("Camera").addComponent<Camera>();
    GameObject& ahead = s.scene().createObject("Ahead");
    ahead.transform().setPosition({0, 0, 5});
    SpriteRenderer& sprite = ahead.addComponent<SpriteRenderer>();
    sprite.sprite = std::make_shared<Sprite>();
    sprite.color = {0, 1, 0, 1};

    // Half a unit of shake to the right at five units: the 166 px square moves 83 px left.
    camera.shakeOffset = {0.5f, 0.f, 0.f};
    const auto pixels = paint(s.scene());
    EXPECT_TRUE(near(at(pixels, 187, 480), {0, 255, 0, 255})) << at(pixels, 187, 480);
    EXPECT_TRUE(near(at(pixels, 300, 480), kBlack)) << at(pixels, 300, 480);
    EXPECT_EQ(camera.transform().position(), glm::vec3(0.f)) << "the camera itself stays put";
}

// A layout keeps world labels on the screen by the rect they are measured to take: it must be
// where they are painted, whatever the shake, and leave out what paints nothing.
TEST_F(ScreenUiPaintTest, WhatWorldLabelsAreMeasuredToCoverIsWhereTheyArePainted) {
    testing::UiScene s;
    Camera& camera = s.scene().createObject("Camera").addComponent<Camera>();
    GameObject& station = s.scene().createObject("Station");
    GameObject& icon = s.scene().createObject("Icon", &station.transform());
    icon.transform().setPosition({0, 0, 5});
    SpriteRenderer& sprite = icon.addComponent<SpriteRenderer>();
    sprite.sprite = std::make_shared<Sprite>();
    sprite.color = {0, 1, 0, 1};
    GameObject& label = s.canvas("Label");
    label.transform().setParent(&station.transform(), false);
    label.getComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    label.transform().setPosition({1, 0.5f, 5});
    label.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    image(s.rect(label, "Plate", {0, 0}, {100, 40}), {1, 0, 0, 1});
    // Far out to the left, but see-through: it takes no room.
    GameObject& ghost = s.canvas("Ghost");
    ghost.transform().setParent(&station.transform(), false);
    ghost.getComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    ghost.transform().setPosition({-1.5f, 0, 5});
    ghost.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    image(s.rect(ghost, "Glass", {0, 0}, {100, 40}), {1, 1, 1, 0});

    Rect r;
    ASSERT_TRUE(ui.worldRectOf(station, kWindow, r));
    const auto pixels = paint(s.scene());
    const auto x = [](float v) { return static_cast<int>(v); };
    // Left and bottom are the sprite's, top and right the label's.
    EXPECT_TRUE(near(at(pixels, x(r.min.x) + 2, 480), {0, 255, 0, 255})) << r.min.x;
    EXPECT_TRUE(near(at(pixels, x(r.min.x) - 2, 480), kBlack)) << r.min.x;
    EXPECT_TRUE(near(at(pixels, 270, x(r.max.y) - 2), {0, 255, 0, 255})) << r.max.y;
    EXPECT_TRUE(near(at(pixels, 270, x(r.max.y) + 2), kBlack)) << r.max.y;
    EXPECT_TRUE(near(at(pixels, 436, x(r.min.y) + 2), {255, 0, 0, 255})) << r.min.y;
    EXPECT_TRUE(near(at(pixels, 436, x(r.min.y) - 2), kBlack)) << r.min.y;
    EXPECT_TRUE(near(at(pixels, x(r.max.x) - 2, 400), {255, 0, 0, 255})) << r.max.x;
    EXPECT_TRUE(near(at(pixels, x(r.max.x) + 2, 400), kBlack)) << r.max.x;

    // Measured in the steady view: a shake moves the picture, not where the labels belong.
    camera.shakeOffset = {0.5f, 0.f, 0.f};
    Rect shaken;
    ASSERT_TRUE(ui.worldRectOf(station, kWindow, shaken));
    EXPECT_EQ(shaken, r);
    station.setActive(false);
    EXPECT_FALSE(ui.worldRectOf(station, kWindow, shaken));
}

}  // namespace
}  // namespace engine
