/*
 * Lays out UI trees in window pixels, turns them into draw commands, and routes pointer and key
 * input to buttons and joysticks. paint() gathers world canvases and sprites through the main
 * camera, sorts them by depth, then gathers the screen canvases and draws them on top. Input uses
 * the same anchor layout and canvas order as drawing, searched backwards so the topmost target
 * wins. The presses and the stick drag recorded by handle() feed back into the next paint, where
 * they shrink buttons and shift the stick, while hit areas stay at their laid-out place.
 */
#include "engine/ui/screen_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/ui_painter.h"

namespace engine {

namespace {

// How far a held button shrinks and darkens: enough to read as pushed under a thumb.
constexpr float kPressedScale = 0.95f;
constexpr float kPressedShade = 0.8f;
// A button that cannot be used is drawn greyed out and half transparent.
constexpr float kDisabledShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A uniform scale and a translation in window pixels: what pressed buttons and the dragged
// stick do to their subtree after layout.
struct Xf {
    // The scale is applied first, then the translation.
    float k = 1.0f;
    glm::vec2 t{0.0f};

    glm::vec2 apply(glm::vec2 p) const { return p * k + t; }
    Rect apply(const Rect& r) const { return {apply(r.min), apply(r.max)}; }
    // Composes so that the new scaling happens before the existing transform, with c given in
    // untransformed pixels. From the identity, c = (100, 50) and s = 0.95 give k = 0.95 and t =
    // (5, 2.5), which maps c onto itself.
    Xf scaledAbout(glm::vec2 c, float s) const { return {k * s, c * (1.0f - s) * k + t}; }
    // d is in untransformed pixels too, hence the factor k.
    Xf translated(glm::vec2 d) const { return {k, d * k + t}; }
};

// The anchor model, in window pixels (y down) for values given with y up.
Rect layout(const UIRect& r, const Rect& parent, float scale) {
    // Example at scale 1: in a parent 1000 wide and 500 high, both anchors and the pivot at 0.5,
    // size (200, 100) and position (0, 50) give x from 400 to 600 and y from 150 to 250, so a
    // positive y moves the rect up.
    const glm::vec2 span = parent.size();
    const float ax0 = parent.min.x + r.anchorMin.x * span.x;
    const float ax1 = parent.min.x + r.anchorMax.x * span.x;
    // Anchors count from the bottom edge.
    const float ayLow = parent.max.y - r.anchorMin.y * span.y;
    const float ayHigh = parent.max.y - r.anchorMax.y * span.y;
    // size is added to the span between the anchors. With equal anchors it is the whole width;
    // with anchors 0 and 1 in a 1000 pixel parent, a size of -40 at scale 1 leaves 960.
    const float width = (ax1 - ax0) + r.size.x * scale;
    const float height = (ayLow - ayHigh) + r.size.y * scale;
    // position moves the pivot away from the point at the same fraction of the anchor span.
    const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.position.x * scale;
    const float py = ayLow - (ayLow - ayHigh) * r.pivot.y - r.position.y * scale;
    Rect out;
    out.min.x = px - r.pivot.x * width;
    out.max.x = out.min.x + width;
    // The pivot counts from the bottom, so the bottom edge is found first and the top follows from
    // the height.
    out.max.y = py + r.pivot.y * height;
    out.min.y = out.max.y - height;
    return out;
}

// A disabled UIRect counts as none.
const UIRect* rectComponent(const GameObject& o) {
    const UIRect* r = o.getComponent<UIRect>();
    return r != nullptr && r->enabled() ? r : nullptr;
}

// An object without a rect is transparent to layout: its children are placed in the rect it was
// given.
Rect nodeRect(const GameObject& o, const Rect& parent, float scale) {
    const UIRect* r = rectComponent(o);
    return r != nullptr ? layout(*r, parent, scale) : parent;
}

// Counts disabled canvases as well, so a canvas nested under one does not become a root of its
// own.
bool hasCanvasAbove(const GameObject& o) {
    for (Transform* t = o.transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().getComponent<Canvas>() != nullptr) return true;
    return false;
}

// Top-level canvases of one kind, lowest sortOrder first (drawn first, so underneath).
std::vector<const Canvas*> rootCanvases(const Scene& scene, CanvasRenderMode mode) {
    std::vector<const Canvas*> out;
    scene.enabledComponents().collect(out);
    std::erase_if(out, [mode](const Canvas* c) {
        return c->renderMode != mode || hasCanvasAbove(c->gameObject());
    });
    // Stable, so canvases with equal sortOrder keep the order in which they were collected.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Looks only at the object's own flag. The recursive walks stop at a hidden node, so the subtree
// below it goes with it.
bool visible(const GameObject& o) { return o.activeSelf() && !o.isDestroyPending(); }

const GameObject* childObject(const GameObject& o, int index) {
    const Transform* t = o.transform().getChild(index);
    return t != nullptr ? &t->gameObject() : nullptr;
}

// Colour of an image: its own tint times its sprite's.
glm::vec4 imageColor(const UIImage& image) {
    // Multiplied per channel, alpha included: a half transparent tint on a half transparent sprite
    // gives 0.25.
    glm::vec4 c = toVec(image.color);
    if (image.sprite) c *= toVec(image.sprite->color);
    return c;
}

SpriteShape imageShape(const UIImage& image) {
    return image.sprite ? image.sprite->shape : SpriteShape::Rect;
}

// Being unusable is tested first, so a button that is disabled while held turns grey rather than
// dark.
glm::vec4 buttonTint(const UIButton& button, bool pressed) {
    if (!button.interactable)
        return {kDisabledShade, kDisabledShade, kDisabledShade, kDisabledAlpha};
    if (pressed) return {kPressedShade, kPressedShade, kPressedShade, 1.0f};
    return glm::vec4(1.0f);
}

// Which stick key moves the stick which way.
bool stickDirection(const std::string& key, glm::vec2& out) {
    // Directions have y up, as the stick's own value does, opposite to window pixels. Letters are
    // listed in both cases because the comparison is exact.
    static const std::pair<const char*, glm::vec2> kKeys[] = {
        {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}},
        {"A", {-1, 0}},    {"D", {1, 0}},     {"W", {0, 1}},  {"S", {0, -1}},
        {"a", {-1, 0}},    {"d", {1, 0}},     {"w", {0, 1}},  {"s", {0, -1}},
    };
    for (const auto& [name, dir] : kKeys) {
        if (key == name) {
            out = dir;
            return true;
        }
    }
    return false;
}

// What a tap can land on, in drawing order.
struct Target {
    Rect rect;
    // Each entry has one of these two pointers set and the other null.
    UIButton* button = nullptr;
    VirtualJoystick* stick = nullptr;
};

// Visits an object before its children, the same order as screenNode(), so among the targets under
// a point the last one in the list is the one drawn on top.
void collectTargets(const GameObject& o, const Rect& parent, float scale,
                    std::vector<Target>& out) {
    if (!visible(o)) return;
    const Rect rect = nodeRect(o, parent, scale);
    if (auto* b = o.getComponent<UIButton>(); b != nullptr && b->enabled())
        out.push_back({rect, b, nullptr});
    if (auto* j = o.getComponent<VirtualJoystick>(); j != nullptr && j->enabled())
        out.push_back({rect, nullptr, j});
    for (const Transform* child : o.transform().children())
        collectTargets(child->gameObject(), rect, scale, out);
}

// Starts below the canvas objects, so a button or stick on the canvas object itself is not a
// target.
std::vector<Target> screenTargets(const Scene& scene, glm::vec2 windowSize) {
    std::vector<Target> out;
    const float scale = ScreenUi::scaleFor(windowSize);
    const Rect window{{0.0f, 0.0f}, windowSize};
    for (const Canvas* canvas : rootCanvases(scene, CanvasRenderMode::Screen)) {
        for (const Transform* child : canvas->transform().children())
            collectTargets(child->gameObject(), window, scale, out);
    }
    return out;
}

// --- drawing ------------------------------------------------------------------------------

ImU32 imColor(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

void drawShape(UiPainter& painter, const ScreenUi::DrawCommand& cmd) {
    const Rect& r = cmd.rect;
    // Fill is clamped here again because the clip width further down is taken straight from it.
    const float fill = std::clamp(cmd.fill, 0.0f, 1.0f);
    if (fill <= 0.0f || cmd.color.w <= 0.0f) return;
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    switch (cmd.shape) {
        case SpriteShape::Rect:
            painter.image(r.min, r.max, cmd.color, fill);
            return;
        case SpriteShape::RoundedRect:
            // Rounded to a fixed share of the short side, so bars and buttons of any size match.
            painter.image(r.min, r.max, cmd.color, fill, std::min(size.x, size.y) * 0.3f);
            return;
        default:
            break;
    }
    ImDrawList* list = painter.drawList();
    const bool clipped = fill < 1.0f;
    // These shapes have no partial form, so they are cut from the right by a clip: fill 0.25 on a
    // rect 200 wide shows its left 50 pixels. The matching pop at the end must be reached, so the
    // branches between must not return.
    if (clipped) painter.pushClip(r.min, {r.min.x + size.x * fill, r.max.y});
    const ImU32 col = imColor(cmd.color);
    const glm::vec2 c = r.center();
    if (cmd.shape == SpriteShape::Circle) {
        // An ellipse filling the rect; ImGui's circles cannot be squashed.
        constexpr int kSegments = 48;
        ImVec2 points[kSegments];
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            points[i] =
                ImVec2(c.x + std::cos(a) * size.x * 0.5f, c.y + std::sin(a) * size.y * 0.5f);
        }
        list->AddConvexPolyFilled(points, kSegments, col);
    } else if (cmd.shape == SpriteShape::Diamond) {
        list->AddQuadFilled(ImVec2(c.x, r.min.y), ImVec2(r.max.x, c.y), ImVec2(c.x, r.max.y),
                            ImVec2(r.min.x, c.y), col);
    } else {
        // Any shape not handled above ends up here, drawn as a triangle pointing up.
        list->AddTriangleFilled(ImVec2(r.min.x, r.max.y), ImVec2(c.x, r.min.y),
                                ImVec2(r.max.x, r.max.y), col);
    }
    if (clipped) painter.popClip();
}

TextAlign toAlign(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return TextAlign::Left;
        case TextAlignment::Right:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

void drawText(UiPainter& painter, const ScreenUi::DrawCommand& cmd) {
    if (cmd.text.empty() || cmd.fontPixels < 1.0f || cmd.color.w <= 0.0f) return;
    std::vector<std::string_view> lines;
    // Empty lines are kept and take up height: "a", two line breaks and "b" give three lines, and
    // a trailing break adds an empty one.
    for (std::size_t start = 0;;) {
        const std::size_t end = cmd.text.find('\n', start);
        lines.push_back(cmd.text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Text that would overflow its rect is set smaller rather than spilling over its neighbours.
    float size = cmd.fontPixels;
    // A box without width or height sets no limit in that direction, which lets text on objects
    // without a rect keep its full size.
    const glm::vec2 box = cmd.rect.size();
    float widest = 0.0f;
    for (auto line : lines) widest = std::max(widest, painter.measureText(size, line, true).x);
    // Assumes that width grows in step with font size: size 40 with a widest line of 300 in a 200
    // wide box becomes about 26.7.
    if (box.x > 0.0f && widest > box.x) size *= box.x / widest;
    const float height = size * static_cast<float>(lines.size());
    // Checked after the width, with the size already reduced. Text may exceed the box height by a
    // fifth: two lines at 30 need 60, a box of 40 allows 48, so the size drops to 24.
    if (box.y > 0.0f && height > box.y * 1.2f) size *= box.y * 1.2f / height;

    const TextAlign align = toAlign(cmd.alignment);
    // x is the point the alignment refers to: the left edge, the centre or the right edge.
    float x = cmd.rect.center().x;
    if (align == TextAlign::Left) x = cmd.rect.min.x;
    if (align == TextAlign::Right) x = cmd.rect.max.x;
    // The block of lines is centred vertically whatever the alignment: two lines of 24 around y =
    // 100 start at 76.
    float y = cmd.rect.center().y - size * static_cast<float>(lines.size()) * 0.5f;
    // Light text gets a soft drop shadow so it reads over a bright sky or ground.
    const float luminance = 0.3f * cmd.color.x + 0.59f * cmd.color.y + 0.11f * cmd.color.z;
    // White scores 1 and pure green 0.59, so both get a shadow; pure blue at 0.11 does not.
    const bool shadow = luminance > 0.5f;
    const glm::vec2 shadowOffset{0.0f, std::max(1.0f, size * 0.05f)};
    // The shadow's alpha follows the text's, so the two fade together.
    const glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f * cmd.color.w};
    for (auto line : lines) {
        if (shadow)
            painter.text(glm::vec2{x, y} + shadowOffset, size, shadowColor, line, align, true);
        painter.text({x, y}, size, cmd.color, line, align, true);
        y += size;
    }
}

void draw(UiPainter& painter, const ScreenUi::DrawCommand& cmd) {
    if (cmd.kind == ScreenUi::DrawCommand::Kind::Image) {
        drawShape(painter, cmd);
    } else {
        drawText(painter, cmd);
    }
}

}  // namespace

// The recursive passes over the UI trees; a friend so it can read the input state.
struct ScreenUiWalker {
    ScreenUi& ui;
    float scale = 1.0f;

    struct Context {
        // The context is passed by value, so what a node changes in it reaches its subtree but not
        // its siblings.
        Xf xf;
        // Set below a slider: the fill its "Fill" image shows. Negative elsewhere.
        float sliderFill = -1.0f;
        // placeStick() fills these at the stick object; the shift is applied when the walk arrives
        // at the object in question.
        const GameObject* stickBackground = nullptr;
        glm::vec2 backgroundShift{0.0f};
        const GameObject* stickHandle = nullptr;
        glm::vec2 handleShift{0.0f};
    };

    void addImage(const UIImage& image, const Rect& rect, glm::vec4 tint, float fillFactor,
                  std::vector<ScreenUi::DrawCommand>& out, float depth = 0.0f) {
        ScreenUi::DrawCommand cmd;
        cmd.kind = ScreenUi::DrawCommand::Kind::Image;
        cmd.rect = rect;
        cmd.color = imageColor(image) * tint;
        cmd.shape = imageShape(image);
        // The image's own fill and the slider's share multiply: 0.8 with a slider at half shows
        // 0.4.
        cmd.fill = std::clamp(image.fillAmount, 0.0f, 1.0f) * fillFactor;
        cmd.depth = depth;
        out.push_back(cmd);
    }

    void addText(const UIText& text, const Rect& rect, float pixelsPerUnit,
                 std::vector<ScreenUi::DrawCommand>& out, float depth = 0.0f) {
        if (text.text.empty()) return;
        ScreenUi::DrawCommand cmd;
        cmd.kind = ScreenUi::DrawCommand::Kind::Text;
        cmd.rect = rect;
        // Takes no tint, so the label of a disabled or pressed button keeps its colour.
        cmd.color = toVec(text.color);
        cmd.text = text.text;
        // The font size is in UI units, and the caller supplies the pixels for one of them.
        cmd.fontPixels = text.fontSize * pixelsPerUnit;
        cmd.alignment = text.alignment;
        cmd.depth = depth;
        out.push_back(cmd);
    }

    // Takes the slider fill for an image named "Fill" and stops it going further down.
    static float takeFill(const GameObject& o, Context& ctx) {
        // 1 is the neutral factor, for images outside a slider or not named "Fill".
        if (ctx.sliderFill < 0.0f || o.name != "Fill") return 1.0f;
        const float f = ctx.sliderFill;
        // Clears the caller's context, which its children then copy, so a second "Fill" nested
        // inside this one is not shortened twice.
        ctx.sliderFill = -1.0f;
        return f;
    }

    // Layout and displacement are kept apart: rect is the plain layout, and the transform gathered
    // in ctx is applied only to what is shown.
    void screenNode(const GameObject& o, const Rect& parent, Context ctx) {
        if (!visible(o)) return;
        const Rect rect = nodeRect(o, parent, scale);
        // The handle is a child of the background, so it inherits this shift and its own is added
        // on top.
        if (&o == ctx.stickBackground) ctx.xf = ctx.xf.translated(ctx.backgroundShift);
        if (&o == ctx.stickHandle) ctx.xf = ctx.xf.translated(ctx.handleShift);

        // Local to this node: the tint colours the button's own image, not images on its children.
        glm::vec4 tint(1.0f);
        if (const auto* button = o.getComponent<UIButton>();
            button != nullptr && button->enabled()) {
            const bool pressed = ui.isPressed(*button);
            tint = buttonTint(*button, pressed);
            // The shrink goes into the context, so labels and icons below the button shrink with
            // it about the same centre.
            if (pressed) ctx.xf = ctx.xf.scaledAbout(rect.center(), kPressedScale);
        }
        if (const auto* slider = o.getComponent<UISlider>(); slider != nullptr && slider->enabled())
            ctx.sliderFill = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        if (const auto* stick = o.getComponent<VirtualJoystick>();
            stick != nullptr && stick->enabled())
            placeStick(*stick, rect, ctx);

        // Must come after the slider has set its value and before the children receive the
        // context.
        const float fill = takeFill(o, ctx);
        const Rect shown = ctx.xf.apply(rect);
        if (const auto* image = o.getComponent<UIImage>(); image != nullptr && image->enabled())
            addImage(*image, shown, tint, fill, ui.screen_);
        if (const auto* text = o.getComponent<UIText>(); text != nullptr && text->enabled())
            addText(*text, shown, scale * ctx.xf.k, ui.screen_);

        // Children are laid out in the untransformed rect. Passing the shown one would apply the
        // transform twice, as ctx already carries it.
        for (const Transform* child : o.transform().children())
            screenNode(child->gameObject(), rect, ctx);
    }

    // The background sits under the pointer while dragged; the handle is as far from the
    // background's centre as the stick's value says, whatever set it (pointer, keys, script).
    void placeStick(const VirtualJoystick& stick, const Rect& rect, Context& ctx) {
        // Relies on the hierarchy: the stick's first child is the background, and the background's
        // first child is the handle. Without a background nothing is shifted.
        const GameObject* background = childObject(stick.gameObject(), 0);
        if (background == nullptr) return;
        ctx.stickBackground = background;
        ctx.stickHandle = childObject(*background, 0);
        ctx.backgroundShift = {0.0f, 0.0f};
        // origin is the point where the finger came down and does not follow it afterwards, so the
        // background stays there for the whole drag.
        if (ui.drag_.stick.get() == &stick)
            ctx.backgroundShift = ui.drag_.origin - nodeRect(*background, rect, scale).center();
        const glm::vec2 v = stick.value();
        // The value has y up and pixels have y down. A value of (0, 1) with radius 60 at scale 2
        // moves the handle by (0, -120), which is upwards.
        ctx.handleShift = glm::vec2(v.x, -v.y) * stick.radius * scale;
    }

    // --- world space --------------------------------------------------------------------

    struct Plane {
        // The rect below is measured from here along the camera's right and up directions, so
        // world UI faces the camera whatever the object's rotation.
        glm::vec3 origin{0.0f};
        // Around the origin, world units, y up; empty when the object has no UIRect.
        Rect rect;
        bool hasRect = false;
        // World units per UI unit of this object's rect values and text.
        float unit = 1.0f;
    };

    struct View {
        const Camera* camera = nullptr;
        glm::vec3 right{1, 0, 0};
        glm::vec3 up{0, 1, 0};
        glm::vec2 window{0.0f};
        float focal = 1.0f;  // window pixels per world unit at one unit of depth
        // Painted labels shake with the picture; a layout measures the steady view.
        bool shaken = true;
    };

    // The field of view is taken as the vertical one. At 60 degrees and a window height of 1080,
    // focal is about 935, so a world unit 10 away spans about 93.5 pixels.
    static View viewOf(const Camera& camera, glm::vec2 window) {
        View view;
        view.camera = &camera;
        view.right = camera.transform().right();
        view.up = camera.transform().up();
        view.window = window;
        view.focal = window.y / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
        return view;
    }

    static float unitOf(const Transform& t) {
        const glm::vec3 s = t.lossyScale();
        // Text and layout take a single factor, so of an uneven scale the larger one is used,
        // without its sign.
        return std::max(std::abs(s.x), std::abs(s.y));
    }

    // Projects a rect of the camera-facing plane through `origin`. False when behind the camera.
    static bool project(const View& view, const glm::vec3& origin, const Rect& planeRect, Rect& out,
                        float& depth, float& pixelsPerUnit) {
        // Only the centre is projected; the size follows from its depth, so the result is an
        // upright rect without perspective distortion.
        const glm::vec2 c = planeRect.center();
        const glm::vec3 world = origin + view.right * c.x + view.up * c.y;
        const glm::vec3 vp = view.shaken ? view.camera->worldToShownViewportPoint(world)
                                         : view.camera->worldToViewportPoint(world);
        // Written as a negated comparison so that a NaN depth is rejected too. The outputs are
        // left untouched in that case.
        if (!(vp.z > view.camera->nearClip)) return false;
        depth = vp.z;
        pixelsPerUnit = view.focal / vp.z;
        // Viewport y counts from the bottom, window y from the top.
        const glm::vec2 centre{vp.x * view.window.x, (1.0f - vp.y) * view.window.y};
        const glm::vec2 half = planeRect.size() * pixelsPerUnit * 0.5f;
        out = {centre - half, centre + half};
        return true;
    }

    // Works in world units with y up and projects at the end. A rect under another rect is laid
    // out within it; any other object starts a plane of its own at its transform's position.
    void worldNode(const GameObject& o, const Plane* parent, Context ctx, const View& view) {
        if (!visible(o)) return;
        Plane plane;
        const UIRect* r = rectComponent(o);
        // The object's own position in space is not used here: it shares the parent's origin, and
        // its UIRect alone decides where it sits.
        if (r != nullptr && parent != nullptr && parent->hasRect) {
            plane.origin = parent->origin;
            // The local scale affects this object's text and its children's layout, while its own
            // rect is laid out in the parent's unit.
            plane.unit = parent->unit * std::abs(o.transform().localScale().x);
            // Lay out with y down, as on screen, by mirroring the parent rect; then mirror back.
            const Rect mirrored{{parent->rect.min.x, -parent->rect.max.y},
                                {parent->rect.max.x, -parent->rect.min.y}};
            const Rect laid = layout(*r, mirrored, parent->unit);
            plane.rect = {{laid.min.x, -laid.max.y}, {laid.max.x, -laid.min.y}};
            plane.hasRect = true;
        } else {
            plane.origin = o.transform().position();
            plane.unit = unitOf(o.transform());
            if (r != nullptr) {
                const glm::vec2 size = r->size * plane.unit;
                // With unit 0.01, size (200, 100), pivot 0.5 and position zero, the rect runs from
                // (-1, -0.5) to (1, 0.5) around the origin.
                const glm::vec2 pivotAt = r->position * plane.unit;
                plane.rect.min = pivotAt - r->pivot * size;
                plane.rect.max = plane.rect.min + size;
                plane.hasRect = true;
            }
        }

        // Sliders work as on screen, but buttons and sticks get no special treatment in world
        // canvases, which are not searched for taps either.
        if (const auto* slider = o.getComponent<UISlider>(); slider != nullptr && slider->enabled())
            ctx.sliderFill = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        const float fill = takeFill(o, ctx);

        const auto* image = o.getComponent<UIImage>();
        if (image != nullptr && image->enabled()) {
            Rect planeRect = plane.rect;
            if (!plane.hasRect) {
                // Without a rect an image takes the default rect size, centred on the object.
                const float half = 50.0f * plane.unit;
                planeRect = {{-half, -half}, {half, half}};
            }
            Rect shown;
            float depth = 0.0f, ppu = 0.0f;
            if (project(view, plane.origin, planeRect, shown, depth, ppu))
                addImage(*image, shown, glm::vec4(1.0f), fill, ui.world_, depth);
        }
        const auto* text = o.getComponent<UIText>();
        // Without a rect, plane.rect is empty and the text sits on the object's position.
        if (text != nullptr && text->enabled()) {
            Rect shown;
            float depth = 0.0f, ppu = 0.0f;
            if (project(view, plane.origin, plane.rect, shown, depth, ppu))
                addText(*text, shown, plane.unit * ppu, ui.world_, depth);
        }

        // The children only borrow plane, which lives on this call's stack until they are done.
        for (const Transform* child : o.transform().children())
            worldNode(child->gameObject(), &plane, ctx, view);
    }

    void sprite(const SpriteRenderer& renderer, const View& view) {
        if (!renderer.sprite) return;
        const glm::vec3 s = renderer.transform().lossyScale();
        // A sprite is one unit square before scaling. A mirrored, negative scale would turn the
        // rect inside out, hence the absolute value.
        const glm::vec2 half{std::abs(s.x) * 0.5f, std::abs(s.y) * 0.5f};
        Rect shown;
        float depth = 0.0f, ppu = 0.0f;
        if (!project(view, renderer.transform().position(), {-half, half}, shown, depth, ppu))
            return;
        ScreenUi::DrawCommand cmd;
        cmd.rect = shown;
        cmd.color = toVec(renderer.sprite->color) * toVec(renderer.color);
        cmd.shape = renderer.sprite->shape;
        cmd.depth = depth;
        ui.world_.push_back(cmd);
    }

    // The world canvases and sprites of one subtree, as `collectWorld` finds them in the scene.
    void worldTree(const GameObject& o, bool inCanvas, const View& view) {
        if (!visible(o)) return;
        // worldNode() already covers the canvases nested inside, so the flag keeps them from being
        // added twice. A screen canvas sets it too, matching the rule of rootCanvases() that only
        // outermost canvases count.
        if (const auto* c = o.getComponent<Canvas>(); !inCanvas && c != nullptr && c->enabled()) {
            if (c->renderMode == CanvasRenderMode::World) worldNode(o, nullptr, {}, view);
            inCanvas = true;
        }
        // Sprites are taken wherever they stand, inside a canvas or not.
        if (const auto* s = o.getComponent<SpriteRenderer>(); s != nullptr && s->enabled())
            sprite(*s, view);
        for (const Transform* child : o.transform().children())
            worldTree(child->gameObject(), inCanvas, view);
    }
};

float ScreenUi::scaleFor(glm::vec2 windowSize) {
    // An empty window gives 0; handle() tests for that before dividing by the scale.
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return 0.0f;
    // The smaller ratio makes the reference layout fit both ways: were the reference 1000 by 500,
    // a window of 2000 by 800 would give min(2, 1.6) = 1.6.
    return std::min(windowSize.x / Canvas::referenceSize.x, windowSize.y / Canvas::referenceSize.y);
}

namespace {

// From the canvas (or the root) down to the object, on the stack: the HUD asks for rects every
// frame, and a list of the chain cost an allocation each time.
Rect objectRect(const GameObject& object, glm::vec2 windowSize, float scale) {
    // The climb ends at the nearest canvas, which spans the window; the rects are then worked out
    // from there inwards as the calls return.
    if (object.getComponent<Canvas>() != nullptr) return {{0.0f, 0.0f}, windowSize};
    const Transform* parent = object.transform().parent();
    const Rect outer = parent != nullptr ? objectRect(parent->gameObject(), windowSize, scale)
                                         : Rect{{0.0f, 0.0f}, windowSize};
    return nodeRect(object, outer, scale);
}

Rect objectRect(const GameObject& object, glm::vec2 windowSize) {
    return objectRect(object, windowSize, ScreenUi::scaleFor(windowSize));
}

}  // namespace

// Gives the laid-out rect, without the shrink of a press or the shift of a dragged stick, and does
// so for hidden objects as well.
Rect ScreenUi::rectOf(const UIRect& rect, glm::vec2 windowSize) {
    return objectRect(rect.gameObject(), windowSize);
}

// Held buttons are dropped without a click. The sticks are released before their references go,
// since afterwards nothing here could return them to rest.
void ScreenUi::reset() {
    presses_.clear();
    if (VirtualJoystick* s = drag_.stick.get()) s->release();
    drag_ = Drag{};
    heldKeys_.clear();
    if (VirtualJoystick* s = keyStick_.get()) s->release();
    keyStick_.reset();
}

bool ScreenUi::isPressed(const UIButton& button) const {
    // A finger that slid off keeps its entry but does not count, so the button springs back until
    // the finger returns.
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.inside && p.button.get() == &button; });
}

void ScreenUi::collectScreen(const Scene& scene, glm::vec2 windowSize) {
    ScreenUiWalker walker{*this, scaleFor(windowSize)};
    const Rect window{{0.0f, 0.0f}, windowSize};
    for (const Canvas* canvas : rootCanvases(scene, CanvasRenderMode::Screen)) {
        // The canvas object itself may carry a full-screen image.
        const GameObject& root = canvas->gameObject();
        if (const auto* image = root.getComponent<UIImage>(); image != nullptr && image->enabled())
            walker.addImage(*image, window, glm::vec4(1.0f), 1.0f, screen_);
        // Each child of the canvas starts with an empty context, so no slider or stick state
        // crosses over.
        for (const Transform* child : root.transform().children())
            walker.screenNode(child->gameObject(), window, {});
    }
}

void ScreenUi::collectWorld(const Scene& scene, glm::vec2 windowSize) {
    const Camera* camera = Camera::main(scene);
    if (camera == nullptr) return;
    ScreenUiWalker walker{*this, scaleFor(windowSize)};
    const ScreenUiWalker::View view = ScreenUiWalker::viewOf(*camera, windowSize);
    for (const Canvas* canvas : rootCanvases(scene, CanvasRenderMode::World))
        walker.worldNode(canvas->gameObject(), nullptr, {}, view);
    std::vector<const SpriteRenderer*> sprites;
    scene.enabledComponents().collect(sprites);
    // Sprites join the same list as the labels, so the two are sorted together; at equal depth a
    // sprite comes later and covers the label.
    for (const SpriteRenderer* s : sprites) walker.sprite(*s, view);
    // Far labels first, so nearer ones cover them.
    std::stable_sort(world_.begin(), world_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.depth > b.depth; });
}

// Uses world_ as scratch space and leaves it empty; paint() refills it from nothing, so measuring
// between paints does not disturb the picture. out is written only when something visible was
// found.
bool ScreenUi::worldRectOf(const GameObject& root, glm::vec2 windowSize, Rect& out) {
    world_.clear();
    const Camera* camera = Camera::main(root.scene());
    if (camera == nullptr || windowSize.x <= 0.0f || windowSize.y <= 0.0f) return false;
    // The walk checks each object's own flag from root downwards, so hidden ancestors have to be
    // ruled out here.
    if (!root.activeInHierarchy()) return false;
    ScreenUiWalker walker{*this, scaleFor(windowSize)};
    ScreenUiWalker::View view = ScreenUiWalker::viewOf(*camera, windowSize);
    view.shaken = false;
    walker.worldTree(root, false, view);
    bool any = false;
    for (const DrawCommand& cmd : world_) {
        // What paints nothing takes no room: an emptied bar, a see-through tint.
        if (cmd.color.w <= 0.0f || (cmd.kind == DrawCommand::Kind::Image && cmd.fill <= 0.0f))
            continue;
        // The first visible command sets the rect and later ones widen it, so the previous content
        // of out does not leak in.
        out =
            any ? Rect{glm::min(out.min, cmd.rect.min), glm::max(out.max, cmd.rect.max)} : cmd.rect;
        any = true;
    }
    world_.clear();
    return any;
}

void ScreenUi::paint(const Scene& scene, UiPainter& painter, glm::vec2 windowSize) {
    // Cleared before the size check, so that an empty window leaves no commands from the last
    // frame behind.
    world_.clear();
    screen_.clear();
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return;
    collectWorld(scene, windowSize);
    collectScreen(scene, windowSize);
    // World first, so the screen UI covers labels in the scene regardless of their depth.
    for (const DrawCommand& cmd : world_) draw(painter, cmd);
    for (const DrawCommand& cmd : screen_) draw(painter, cmd);
}

bool ScreenUi::handlePointerDown(const InputEvent& event, const Scene& scene,
                                 glm::vec2 windowSize) {
    const glm::vec2 p{event.x, event.y};
    const std::vector<Target> targets = screenTargets(scene, windowSize);
    // The last drawn is on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->rect.contains(p)) continue;
        if (it->button != nullptr) {
            // A button that cannot be used still covers what lies under it.
            if (it->button->interactable)
                presses_.push_back({event.pointerId, Ref<UIButton>(it->button), true});
            return true;
        }
        if (drag_.stick) {
            // Already held by another finger: that finger keeps it.
            if (drag_.stick.get() == it->stick) return true;
            // One drag is tracked at a time. With another stick held, this one lets the tap
            // through to whatever lies beneath it.
            continue;
        }
        // The touch point becomes the centre of the stick, so the drag starts from zero wherever
        // in the area the finger lands.
        drag_ = {event.pointerId, Ref<VirtualJoystick>(it->stick), p};
        it->stick->setDragOffset({0.0f, 0.0f});
        return true;
    }
    // Plain images and text are not targets, so a tap on them alone is reported as unused.
    return false;
}

bool ScreenUi::handleKey(const InputEvent& event, const Scene& scene) {
    glm::vec2 dir{0.0f};
    if (!stickDirection(event.key, dir)) return false;
    if (event.type == InputEvent::Type::KeyDown) {
        // The held keys are updated before a stick is looked for, so the set stays right even
        // while the scene has none.
        heldKeys_.insert(event.key);
    } else {
        heldKeys_.erase(event.key);
    }
    // Summed afresh from the held keys rather than adjusted per event, so Left and Right together
    // cancel out and releasing one lets the other act.
    glm::vec2 v{0.0f};
    for (const std::string& key : heldKeys_) {
        glm::vec2 d{0.0f};
        if (stickDirection(key, d)) v += d;
    }
    // A key and its WASD twin held together count once.
    v = glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f));
    VirtualJoystick* stick = keyStick_.get();
    // The stick found last is kept as long as it is usable; the scene is searched again only when
    // it has gone or been switched off.
    if (stick == nullptr || !stick->isActiveAndEnabled()) {
        stick = scene.findObjectOfType<VirtualJoystick>();
        keyStick_.reset(stick);
    }
    if (stick == nullptr) return false;
    // A finger on the stick wins over the keys.
    if (drag_.stick.get() == stick) return true;
    // Opposite keys also end up here. The zero case must not reach normalize(), which would divide
    // by a zero length.
    if (v == glm::vec2(0.0f)) {
        stick->release();
    } else {
        // Diagonals are brought to length 1: (1, 1) becomes about (0.71, 0.71), so two keys push
        // no harder than one.
        stick->setInput(glm::normalize(v));
    }
    return true;
}

// Returns whether the UI used the event. A pointer that went down on a usable button or took hold
// of a stick stays with it until released, even once it has moved off.
bool ScreenUi::handle(const InputEvent& event, const Scene& scene, glm::vec2 windowSize) {
    const float scale = scaleFor(windowSize);
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            return handlePointerDown(event, scene, windowSize);
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp: {
            const glm::vec2 p{event.x, event.y};
            const bool up = event.type == InputEvent::Type::PointerUp;
            bool used = false;
            if (drag_.pointerId == event.pointerId && drag_.stick) {
                VirtualJoystick* stick = drag_.stick.get();
                used = true;
                // A stick switched off in mid-drag is let go at the next move, without waiting for
                // the finger to lift.
                if (up || !stick->isActiveAndEnabled()) {
                    stick->release();
                    drag_ = Drag{};
                } else if (scale > 0.0f) {
                    // Converted to UI units with y up: at scale 2, a finger 60 pixels right of and
                    // 40 below the origin gives (30, -20).
                    const glm::vec2 offset = (p - drag_.origin) / scale;
                    stick->setDragOffset({offset.x, -offset.y});
                }
            } else if (drag_.pointerId == event.pointerId) {
                // The stick went away under the finger.
                drag_ = Drag{};
            }
            // An index loop, because entries are erased on the way and i must then stay where it
            // is.
            for (std::size_t i = 0; i < presses_.size();) {
                Press& press = presses_[i];
                if (press.pointerId != event.pointerId) {
                    ++i;
                    continue;
                }
                used = true;
                UIButton* button = press.button.get();
                // Tested against the current layout on each event. A button destroyed or switched
                // off while held counts as left, so lifting the finger does not click it.
                const bool inside = button != nullptr && button->isActiveAndEnabled() &&
                                    objectRect(button->gameObject(), windowSize).contains(p);
                // A move only updates the flag: sliding off and back on before lifting still
                // clicks.
                if (!up) {
                    press.inside = inside;
                    ++i;
                    continue;
                }
                // Erased before the click, because click() may run game code that calls back into
                // this object; press must not be used after this point.
                presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
                if (inside) button->click();
            }
            return used;
        }
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            return handleKey(event, scene);
        default:
            return false;
    }
}

}  // namespace engine
