#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/input_event.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_widgets.h"

namespace engine {

class GameObject;
class Scene;
class UiPainter;

// Draws the scene's UI and routes pointer and key input to its buttons and joysticks.
//
// Screen canvases: rects are laid out in the 1080 x 1920 reference units and scaled by
// min(window width / 1080, window height / 1920). The canvas itself always covers the whole
// window, so on a window wider or taller than 9:16 the canvas gains reference units on that axis:
// everything designed for the reference area stays visible, and stretched panels still fill the
// screen. Rect positions follow the usual anchor model with y up: anchors are fractions of the
// parent rect, `position` moves the pivot away from the anchors' reference point, `size` is added
// to the span between the anchors. An object without a UIRect passes its parent's rect on.
//
// World canvases and sprite renderers are billboards: each element is drawn facing the screen at
// the projection of its place, sized by its distance. An element whose parent has a UIRect is
// laid out inside it as on screen; otherwise its object's transform places its pivot. Rect units
// are the object's local units (a canvas scaled by 0.01 measures its labels in centimetres); a
// sprite renderer is one unit square. Elements behind the main camera are not drawn.
//
// The joystick floats: a press anywhere inside its rect (make it cover the part of the screen
// the thumb should use) puts the stick's background there, and the handle follows the pointer up
// to `radius` reference units away. At rest the background stays where its rect puts it.
class ScreenUi {
  public:
    // Lays out every active screen-space canvas (by sortOrder) for a window of `windowSize`
    // pixels and paints panels, images, texts, sliders, buttons (pressed feedback while held)
    // and the joystick where the stick is; world-space canvases and sprite renderers are painted
    // first, underneath, projected through the main camera.
    void paint(const Scene& scene, UiPainter& painter, glm::vec2 windowSize);

    // Routes one input event. A tap (down then up inside the same button's rectangle) on an
    // interactable, active button raises its click; a press inside a joystick's rect drags it:
    // value = offset / radius, clamped to length 1; release gives zero. Arrow keys and WASD drive
    // the first active joystick while no pointer drags it. Returns true when the UI used the event.
    bool handle(const InputEvent& event, const Scene& scene, glm::vec2 windowSize);

    // Screen rectangle (window pixels) of a UIRect, for tests and hit testing.
    static Rect rectOf(const UIRect& rect, glm::vec2 windowSize);
    // Window pixels per reference unit.
    static float scaleFor(glm::vec2 windowSize);

    // The window rectangle that the world canvases and sprite renderers at `root` and below
    // cover through the main camera, without its shake: what a layout of world labels must keep
    // on screen, measured as they are painted. False when none of them would draw anything.
    // Not const: it lays out into the list `paint` uses, so it stops allocating once grown.
    bool worldRectOf(const GameObject& root, glm::vec2 windowSize, Rect& out);

    // Drops every press, drag and held key (a new scene was loaded, the window lost focus).
    void reset();

    // The button a pointer holds down while still over it (drawn pressed).
    bool isPressed(const UIButton& button) const;

    // One thing to draw, in window pixels. Public for the painter helpers only.
    struct DrawCommand {
        enum class Kind : unsigned char { Image, Text };
        Kind kind = Kind::Image;
        Rect rect;
        glm::vec4 color{1.0f};
        SpriteShape shape = SpriteShape::Rect;
        float fill = 1.0f;
        std::string_view text;
        float fontPixels = 0.0f;
        TextAlignment alignment = TextAlignment::Center;
        // World elements only: distance in front of the camera, for back-to-front order.
        float depth = 0.0f;
    };

  private:
    struct Press {
        int pointerId = 0;
        Ref<UIButton> button;
        bool inside = true;
    };
    struct Drag {
        int pointerId = -1;
        Ref<VirtualJoystick> stick;
        glm::vec2 origin{0.0f};
    };

    bool handlePointerDown(const InputEvent& event, const Scene& scene, glm::vec2 windowSize);
    bool handleKey(const InputEvent& event, const Scene& scene);
    void collectWorld(const Scene& scene, glm::vec2 windowSize);
    void collectScreen(const Scene& scene, glm::vec2 windowSize);

    std::vector<Press> presses_;
    Drag drag_;
    std::set<std::string> heldKeys_;
    Ref<VirtualJoystick> keyStick_;
    // Reused every frame.
    std::vector<DrawCommand> world_;
    std::vector<DrawCommand> screen_;

    friend struct ScreenUiWalker;
};

}  // namespace engine
