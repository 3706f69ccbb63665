#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/values.h"
#include "engine/ui/sprite.h"

namespace engine {

// The widgets' fields are described where they are registered, in ui_widgets.cpp.

enum class CanvasRenderMode { Screen, World };

// Root of a UI tree, drawn over the screen or placed in the world.
class Canvas final : public Component {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::Screen;
    int sortOrder = 0;
    // The screen canvas's reference size; rects are laid out in these units and scaled to the
    // window.
    static constexpr glm::vec2 referenceSize{1080.f, 1920.f};
};

// A rectangle anchored to its parent rectangle, in reference-canvas units.
class UIRect final : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};
};

enum class TextAlignment { Left, Center, Right };

class UIImage final : public Component {
  public:
    Color color;
    AssetRef<Sprite> sprite;
    float fillAmount = 1.f;
};

class UIText final : public Component {
  public:
    std::string text;
    float fontSize = 48.f;
    Color color{0.1f, 0.1f, 0.1f, 1.f};
    TextAlignment alignment = TextAlignment::Center;
};

class UIButton final : public Component {
  public:
    BoundEvent onClick;
    bool interactable = true;
    // A tap or click on the button (or `click` in an input script).
    void click();
    void Click() { click(); }
};

class UISlider final : public Component {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    float normalizedValue() const;
    void setValue(float v);
};

// The on-screen stick. Its first child holds the background image, that child's first child the
// handle. Once a frame it reports offset ÷ radius (length at most 1, zero at rest).
class VirtualJoystick final : public Component {
  public:
    float radius = 150.f;
    Event<glm::vec2> valueChanged;

    // Input drivers (touch, mouse, keys, scripts) set the stick; the input stage raises the event.
    void setInput(const glm::vec2& value);
    void setDragOffset(const glm::vec2& offsetInCanvasUnits);
    void release() { setInput({0.f, 0.f}); }
    // Puts the stick back at a value it reported before (a recorded play replayed). That value is
    // of length 1 at most up to rounding, and cutting it to length 1 again could move it a bit.
    void restoreValue(const glm::vec2& value) { value_ = value; }
    const glm::vec2& value() const { return value_; }
    void raiseValue() { valueChanged.raise(value_); }

    void onDisable() override;

  private:
    glm::vec2 value_{0.f, 0.f};
};

// A sprite placed in the world (markers, icons over stations).
class SpriteRenderer final : public Component {
  public:
    AssetRef<Sprite> sprite;
    Color color;
};

}  // namespace engine
