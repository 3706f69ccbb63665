/*
 * Builds small UI trees and input events for tests. A `UiScene` owns the world, and its methods
 * add canvases, rects and buttons to that world's scene; the free functions make events to hand to
 * the UI. A canvas comes first, then rects are hung below it or below one another. The returned
 * references point into the world, so they must not outlive the `UiScene`.
 */
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/platform/input_event.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_widgets.h"

namespace engine::testing {

// Counts the clicks a button's bound event sends it.
class ClickCounter : public Component {
  public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// Registers the class for reflection so that an event can find `Count` by name. As an inline
// variable it is one object however many test files include this header.
inline const TypeRegistration<ClickCounter> clickCounterType(
    "ClickCounter", [](TypeBuilder<ClickCounter>& t) {
        t.base<Component>().method<&ClickCounter::Count>("Count");
    });

// Builds screen UI trees in a fresh world.
struct UiScene {
    World world;

    Scene& scene() { return world.scene(); }

    GameObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& o = scene().createObject(name);
        Canvas& c = o.addComponent<Canvas>();
        c.sortOrder = sortOrder;
        return o;
    }

    // A child with a rect; `anchorMin`/`anchorMax`/`pivot` default to the centre.
    GameObject& rect(GameObject& parent, const std::string& name, glm::vec2 position,
                     glm::vec2 size, glm::vec2 anchorMin = {0.5f, 0.5f},
                     glm::vec2 anchorMax = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = scene().createObject(name, &parent.transform());
        UIRect& r = o.addComponent<UIRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.position = position;
        r.size = size;
        return o;
    }

    GameObject& stretched(GameObject& parent, const std::string& name) {
        // With the anchors at opposite corners, the size is added to the parent's, so zero fills
        // it exactly.
        return rect(parent, name, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    }

    // A button whose clicks land on the returned counter.
    ClickCounter& button(GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size) {
        GameObject& o = rect(parent, name, position, size);
        o.addComponent<UIImage>();
        UIButton& b = o.addComponent<UIButton>();
        ClickCounter& counter = o.addComponent<ClickCounter>();
        // Binding goes by name; the check exposes a failed binding here, not later as a click
        // count stuck at zero.
        EXPECT_TRUE(b.onClick.add(counter, "Count"));
        return counter;
    }
};

// Positions are window pixels with y running downwards; `id` tells pointers apart.
inline InputEvent pointer(InputEvent::Type type, float x, float y, int id = 0) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

inline InputEvent down(float x, float y, int id = 0) {
    return pointer(InputEvent::Type::PointerDown, x, y, id);
}
inline InputEvent move(float x, float y, int id = 0) {
    return pointer(InputEvent::Type::PointerMove, x, y, id);
}
inline InputEvent up(float x, float y, int id = 0) {
    return pointer(InputEvent::Type::PointerUp, x, y, id);
}

inline InputEvent key(const std::string& name, bool pressed) {
    InputEvent e;
    e.type = pressed ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = name;
    return e;
}

}  // namespace engine::testing
