#include "engine/ui/ui_widgets.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_input.h"

namespace engine {

void UIButton::click() {
    if (interactable && isActiveAndEnabled()) onClick.raise();
}

float UISlider::normalizedValue() const {
    return maxValue == minValue ? 0.f : (value - minValue) / (maxValue - minValue);
}

void UISlider::setValue(float v) {
    value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void VirtualJoystick::setInput(const glm::vec2& v) {
    const float len = glm::length(v);
    value_ = len > 1.f ? v / len : v;
}

void VirtualJoystick::setDragOffset(const glm::vec2& offset) {
    setInput(radius > 0.f ? offset / radius : glm::vec2(0.f));
}

void VirtualJoystick::onEnable() { UiInput::instance().addJoystick(this); }
void VirtualJoystick::onDisable() {
    UiInput::instance().removeJoystick(this);
    value_ = {0.f, 0.f};
}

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

const TypeRegistration<Sprite> spriteType("Sprite", [](TypeBuilder<Sprite>& t) {
    t.field("color", &Sprite::color).field("shape", &Sprite::shape).field("image", &Sprite::image);
});
const TypeRegistration<Canvas> canvasType("Canvas", [](TypeBuilder<Canvas>& t) {
    t.base<Component>()
        .field("renderMode", &Canvas::renderMode)
        .field("sortOrder", &Canvas::sortOrder);
});
const TypeRegistration<UIRect> rectType("UIRect", [](TypeBuilder<UIRect>& t) {
    t.base<Component>()
        .field("anchorMin", &UIRect::anchorMin)
        .field("anchorMax", &UIRect::anchorMax)
        .field("pivot", &UIRect::pivot)
        .field("position", &UIRect::position)
        .field("size", &UIRect::size);
});
const TypeRegistration<UIImage> imageType("UIImage", [](TypeBuilder<UIImage>& t) {
    t.base<Component>()
        .field("color", &UIImage::color)
        .field("sprite", &UIImage::sprite)
        .field("fillAmount", &UIImage::fillAmount);
});
const TypeRegistration<UIText> textType("UIText", [](TypeBuilder<UIText>& t) {
    t.base<Component>()
        .field("text", &UIText::text)
        .field("fontSize", &UIText::fontSize)
        .field("color", &UIText::color)
        .field("alignment", &UIText::alignment);
});
const TypeRegistration<UIButton> buttonType("UIButton", [](TypeBuilder<UIButton>& t) {
    t.base<Component>()
        .field("onClick", &UIButton::onClick)
        .field("interactable", &UIButton::interactable);
    t.method<&UIButton::Click>("Click");
});
const TypeRegistration<UISlider> sliderType("UISlider", [](TypeBuilder<UISlider>& t) {
    t.base<Component>()
        .field("minValue", &UISlider::minValue)
        .field("maxValue", &UISlider::maxValue)
        .field("value", &UISlider::value);
});
const TypeRegistration<VirtualJoystick> joystickType("VirtualJoystick",
                                                     [](TypeBuilder<VirtualJoystick>& t) {
                                                         t.base<Component>().field(
                                                             "radius", &VirtualJoystick::radius);
                                                     });
const TypeRegistration<SpriteRenderer> spriteRendererType(
    "SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
        t.base<Component>()
            .field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color);
    });
}  // namespace

}  // namespace engine
