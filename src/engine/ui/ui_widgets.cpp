/*
 * Runs the widgets' small behaviours and registers their types, enums and editable fields with the
 * reflection layer. A click passes the button's own checks, is announced through the world's
 * UiInput module and then reaches the button's handlers. Joystick drivers only store a stick value
 * here; UiInput raises it to listeners once a frame, so setting it several times within a frame
 * reports just the last one. The registrations are namespace-scope constants whose constructors do
 * the work during static initialisation, so nothing calls them by name.
 */
#include "engine/ui/ui_widgets.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_input.h"

namespace engine {

void UIButton::click() {
    // Checked here rather than by callers, so a script or the registered Click method cannot press
    // a disabled or non-interactable button either.
    if (!interactable || !isActiveAndEnabled()) return;
    // Announced before onClick so that a recorder notes the click ahead of its effects. Without a
    // UiInput module this step is skipped and the handlers still run.
    if (auto* ui = moduleOf<UiInput>(gameObject().scene())) ui->clicked.raise(*this);
    onClick.raise();
}

float UISlider::normalizedValue() const {
    // An empty range returns 0 instead of dividing by zero. A reversed range works too: min 10,
    // max 0, value 7 gives -3 / -10 = 0.3. The result is not clamped, so a value assigned directly
    // to the field can give a fraction outside 0..1.
    return maxValue == minValue ? 0.f : (value - minValue) / (maxValue - minValue);
}

void UISlider::setValue(float v) {
    // std::clamp requires its low bound not to exceed its high one, so the bounds are sorted
    // first. With min 10 and max 0, setting 12 stores 10.
    value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void VirtualJoystick::setInput(const glm::vec2& v) {
    const float len = glm::length(v);
    // Shortens long vectors but keeps their direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    // Shorter input stays as it is, so a partial push survives and a zero vector is never divided
    // by its length.
    value_ = len > 1.f ? v / len : v;
}

void VirtualJoystick::setDragOffset(const glm::vec2& offset) {
    // With radius 150, an offset of (75, 0) gives (0.5, 0), while (300, 0) gives (2, 0), which
    // setInput cuts to (1, 0). A zero or negative radius reports rest.
    setInput(radius > 0.f ? offset / radius : glm::vec2(0.f));
}

// UiInput skips disabled sticks, so this reset raises no event itself. It makes a stick that is
// enabled again start from rest instead of its last push.
void VirtualJoystick::onDisable() { value_ = {0.f, 0.f}; }

namespace {
const EnumRegistration<CanvasRenderMode> renderModes("CanvasRenderMode",
                                                     {{"Screen", CanvasRenderMode::Screen},
                                                      {"World", CanvasRenderMode::World}});
const EnumRegistration<TextAlignment> alignments("TextAlignment",
                                                 {{"Left", TextAlignment::Left},
                                                  {"Center", TextAlignment::Center},
                                                  {"Right", TextAlignment::Right}});
const EnumRegistration<SpriteShape> shapes("SpriteShape",
                                           {{"Rect", SpriteShape::Rect},
                                            {"RoundedRect", SpriteShape::RoundedRect},
                                            {"Circle", SpriteShape::Circle},
                                            {"Diamond", SpriteShape::Diamond},
                                            {"Triangle", SpriteShape::Triangle}});

// Sprite derives from Asset, so unlike the widgets below it names no Component base.
const TypeRegistration<Sprite> spriteType("Sprite", [](TypeBuilder<Sprite>& t) {
    t.field<&Sprite::color>("Tint of the sprite's shape and picture")
        .field<&Sprite::shape>("Shape drawn in the sprite's rectangle")
        .field<&Sprite::image>(
            "PNG drawn over the shape (data-relative path); empty for the shape alone");
});
const TypeRegistration<Canvas> canvasType("Canvas", [](TypeBuilder<Canvas>& t) {
    t.base<Component>()
        .field<&Canvas::renderMode>(
            "Screen: drawn over the game at 1080 x 1920; World: a panel placed in the level")
        .field<&Canvas::sortOrder>("Canvases with a higher order are drawn on top");
});
const TypeRegistration<UIRect> rectType("UIRect", [](TypeBuilder<UIRect>& t) {
    t.base<Component>()
        .field<&UIRect::anchorMin>("Lower-left anchor as a fraction of the parent rectangle")
        .field<&UIRect::anchorMax>("Upper-right anchor as a fraction of the parent rectangle")
        .field<&UIRect::pivot>(
            "Point of the rectangle that its position places, as a fraction of its size")
        .field<&UIRect::position>("Offset of the pivot from the anchors, in canvas units")
        .field<&UIRect::size>("Width and height added to the anchors' span, in canvas units");
});
const TypeRegistration<UIImage> imageType("UIImage", [](TypeBuilder<UIImage>& t) {
    t.base<Component>()
        .field<&UIImage::color>("Tint of the image (multiplies its sprite)")
        .field<&UIImage::sprite>("Sprite asset drawn in the rectangle; plain colour when empty")
        .field<&UIImage::fillAmount>("How much of the image shows, filled from the left (0..1)");
});
const TypeRegistration<UIText> textType("UIText", [](TypeBuilder<UIText>& t) {
    t.base<Component>()
        .field<&UIText::text>("Text shown")
        .field<&UIText::fontSize>("Letter height in canvas units")
        .field<&UIText::color>("Colour of the letters")
        .field<&UIText::alignment>("Where the text sits in its rectangle");
});
const TypeRegistration<UIButton> buttonType("UIButton", [](TypeBuilder<UIButton>& t) {
    t.base<Component>()
        .field<&UIButton::onClick>("Operations called in order when the button is tapped")
        .field<&UIButton::interactable>("Taps reach the button only while this is on");
    // Registers the capitalised wrapper, which forwards to click(), so a call by name passes the
    // same checks and raises the same events.
    t.method<&UIButton::Click>("Click", "Taps the button: raises onClick when interactable");
});
const TypeRegistration<UISlider> sliderType("UISlider", [](TypeBuilder<UISlider>& t) {
    t.base<Component>()
        .field<&UISlider::minValue>("Value of an empty slider")
        .field<&UISlider::maxValue>("Value of a full slider")
        .field<&UISlider::value>("Current value, kept between minValue and maxValue");
});
const TypeRegistration<VirtualJoystick> joystickType(
    "VirtualJoystick", [](TypeBuilder<VirtualJoystick>& t) {
        // Only the radius is registered; the current value is private runtime state that drivers
        // set through the methods above.
        t.base<Component>().field<&VirtualJoystick::radius>(
            "How far the handle travels from the centre, in canvas units; "
            "the stick reports offset / radius");
    });
const TypeRegistration<SpriteRenderer> spriteRendererType(
    "SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
        t.base<Component>()
            .field<&SpriteRenderer::sprite>("Sprite asset drawn at the object, facing the camera")
            .field<&SpriteRenderer::color>("Tint of the world-space sprite");
    });
}  // namespace

}  // namespace engine
