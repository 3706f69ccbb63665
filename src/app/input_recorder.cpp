#include "app/input_recorder.h"

#include "app/exact_number.h"
#include "app/key_names.h"
#include "engine/core/world.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/write_failures.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_widgets.h"

namespace app {

namespace {

// A window's run has a frame time for every frame: a list an editor can still show, in lines of
// about a hundred characters.
std::string wrapped(const nlohmann::json& list) {
    std::string out = "[", line;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string item = list[i].dump() + (i + 1 < list.size() ? "," : "");
        if (!line.empty() && line.size() + item.size() >= 96) {
            out += line + "\n  ";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return out + line + "]";
}

}  // namespace

InputRecorder::InputRecorder(engine::World& world, std::string file)
    : world_(world), file_(std::move(file)) {
    if (auto* ui = world.module<engine::UiInput>())
        clicks_ = ui->clicked.connect([this](engine::UIButton& button) {
            if (paused_ == 0) add("click", button.gameObject().indexedPath());
        });
}

float InputRecorder::now() const { return world_.clock().realtimeSinceStartup; }

std::size_t InputRecorder::add(std::string kind, nlohmann::json body) {
    events_.push_back({now(), -1.f, std::move(kind), std::move(body)});
    return events_.size() - 1;
}

// A window's frame may take no measurable time; what was held only for such frames cannot be
// told apart from not held, and a script refuses a hold of no time.
void InputRecorder::release(std::size_t event) {
    Recorded& e = events_[event];
    if (now() > e.at)
        e.until = now();
    else
        e.kind.clear();
}

void InputRecorder::copy(const std::string& kind, const nlohmann::json& body) { add(kind, body); }

void InputRecorder::startFrom(RecordedRun start) {
    run_ = std::move(start);
    run_.frames = FrameSteps();
    hasStart_ = true;
}

void InputRecorder::observe() {
    observeFrame();
    observeStick();
    observeKeys();
}

void InputRecorder::observeFrame() {
    const engine::Clock& clock = world_.clock();
    if (clock.frameCount == lastFrame_) return;
    lastFrame_ = clock.frameCount;
    run_.frames.add(clock.unscaledDeltaTime);
    // A window learns its size as it reads each frame's events: the size the first frame ran at
    // is where a replay starts, and a resized window's next size comes at its frame's input.
    const glm::vec2 size = engine::Camera::screenSize();
    if (run_.frames.count() == 1)
        run_.screen = size;
    else if (size != screen_)
        run_.resizes.push_back({clock.frameCount, size});
    screen_ = size;
}

// A held stick event pushes its value every frame onto whichever stick is there, as the script
// plays it; so the value is written again whenever the stick shows another one, and a stick that
// is not there (between levels, on a panel) needs nothing.
void InputRecorder::observeStick() {
    auto* stick = world_.scene().findObjectOfType<engine::VirtualJoystick>();
    if (!stick) return;
    const glm::vec2 value = stick->value();
    if (stickHeld_ && value == stickValue_) return;
    if (stickHeld_) release(stickEvent_);
    stickHeld_ = value != glm::vec2(0.f);
    if (!stickHeld_) return;
    stickValue_ = value;
    stickEvent_ = add("stick", {exactNumber(value.x), exactNumber(value.y)});
}

void InputRecorder::observeKeys() {
    const std::set<std::string>& held = engine::Keyboard::of(world_).heldByDrivers();
    for (auto it = keyEvents_.begin(); it != keyEvents_.end();) {
        if (held.count(it->first)) {
            ++it;
            continue;
        }
        release(it->second);
        it = keyEvents_.erase(it);
    }
    // A script names only the keys it knows; the game asks for no other.
    for (const std::string& key : held)
        if (!keyEvents_.count(key) && isKeyName(key)) keyEvents_[key] = add("key", key);
}

std::string InputRecorder::text() const {
    std::string out = "{";
    if (hasStart_) {
        out += "\"run\": " + run_.runJson().dump() + ",\n ";
        out += "\"userData\": " + run_.userDataJson().dump() + ",\n ";
    }
    out += "\"events\": [";
    const char* separator = "\n  ";
    for (const Recorded& e : events_) {
        if (e.kind.empty()) continue;
        nlohmann::ordered_json line;
        line["at"] = exactNumber(e.at);
        if (e.until >= 0.f) line["until"] = exactNumber(e.until);
        line[e.kind] = e.body;
        out += separator + line.dump();
        separator = ",\n  ";
    }
    out += "\n ]";
    if (hasStart_ && !run_.resizes.empty()) out += ",\n \"resizes\": " + run_.resizesJson().dump();
    if (!run_.frames.empty()) out += ",\n \"frames\": " + wrapped(run_.frames.toJson());
    return out + "}\n";
}

bool InputRecorder::save() const {
    std::string why;
    if (engine::FileWriter::replace(file_, text(), why)) return true;
    engine::WriteFailures::report(file_, why);
    return false;
}

}  // namespace app
