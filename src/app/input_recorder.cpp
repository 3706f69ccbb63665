#include "app/input_recorder.h"

#include <cstdio>
#include <cstdlib>

#include "app/key_names.h"
#include "engine/core/world.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/write_failures.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_widgets.h"

namespace app {

namespace {

// The shortest decimal that reads back as the same float: "1.0166667" rather than the
// seventeen digits of the double it widens to. A replay reads every number back to the very
// float the game had, or its events would land on other frames and push the stick elsewhere.
nlohmann::json exact(float f) {
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        const double read = std::strtod(text, nullptr);
        if (static_cast<float>(read) == f) return read;
    }
    return static_cast<double>(f);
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

void InputRecorder::observe() {
    observeStick();
    observeKeys();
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
    stickEvent_ = add("stick", {exact(value.x), exact(value.y)});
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
    std::string out = "{\"events\": [";
    const char* separator = "\n  ";
    for (const Recorded& e : events_) {
        if (e.kind.empty()) continue;
        nlohmann::ordered_json line;
        line["at"] = exact(e.at);
        if (e.until >= 0.f) line["until"] = exact(e.until);
        line[e.kind] = e.body;
        out += separator + line.dump();
        separator = ",\n  ";
    }
    return out + "\n]}\n";
}

bool InputRecorder::save() const {
    std::string why;
    if (engine::FileWriter::replace(file_, text(), why)) return true;
    engine::WriteFailures::report(file_, why);
    return false;
}

}  // namespace app
