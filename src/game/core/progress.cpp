/*
 * Converts progress to and from one JSON object and stores it as a user file. Both record
 * functions load, change and save the whole of it, so the fields they leave alone keep their
 * stored values.
 */
#include "game/core/progress.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/user_file.h"

namespace game {

namespace {

// A build index as written: a whole number from 0 up.
bool readIndex(const nlohmann::json& j, const char* key, int& out, std::string& error) {
    const auto it = j.find(key);
    // A missing key is no error: `out` keeps the default it came with.
    if (it == j.end()) return true;
    // The type is tested first, since get would throw on a string, and the range is tested before
    // narrowing, so 3000000000 is refused instead of wrapping.
    if (!it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > std::numeric_limits<int>::max()) {
        error = std::string("\"") + key + "\" is not a level number";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

std::string Progress::toJson() const {
    return nlohmann::json{{"level", level}, {"reached", reached}, {"sound", sound}}.dump() + "\n";
}

bool Progress::fromJson(const std::string& text, Progress& out, std::string& error) {
    // With exceptions turned off, bad text gives a discarded value, which the next test catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled apart from `out`, which therefore stays untouched when a field is refused.
    Progress p;
    if (!readIndex(j, "level", p.level, error) || !readIndex(j, "reached", p.reached, error))
        return false;
    if (const auto s = j.find("sound"); s != j.end()) {
        if (!s->is_boolean()) {
            error = "\"sound\" is not true or false";
            return false;
        }
        p.sound = s->get<bool>();
    }
    // Keeps `reached` from lying below `level`: level 4 with reached 2 loads as reached 4.
    p.reached = std::max(p.reached, p.level);
    out = p;
    return true;
}

Progress Progress::load(bool quiet) {
    std::string error;
    const auto text = engine::UserFile::load(kFileName, error);
    Progress p;
    if (text && fromJson(*text, p, error)) return p;
    if (!quiet) {
        const std::string file = engine::UserFile::pathOf(kFileName).string();
        // An empty error is taken to mean there was no file, any other that its content was
        // refused or could not be read.
        engine::Log::info(error.empty()
                              ? "No saved progress in " + file + ": starting at level 0"
                              : file + " is damaged (" + error + "): starting at level 0");
    }
    return Progress{};
}

bool Progress::save() const {
    std::string error;
    if (engine::UserFile::save(kFileName, toJson(), error)) return true;
    engine::Log::error("Cannot save progress to " + engine::UserFile::pathOf(kFileName).string() +
                       ": " + error);
    return false;
}

void Progress::recordWin(int buildIndex, int nextIndex) {
    // A scene from outside the build list has no place in the game's course.
    if (buildIndex < 0 || nextIndex < 0) return;
    Progress p = load(true);
    p.level = nextIndex;
    // Replaying an early level never lowers the mark: winning 2 with reached at 6 sets level to 3
    // and leaves reached at 6.
    p.reached = std::max({p.reached, buildIndex, nextIndex});
    p.save();
}

void Progress::recordSound(bool on) {
    Progress p = load(true);
    p.sound = on;
    p.save();
}

}  // namespace game
