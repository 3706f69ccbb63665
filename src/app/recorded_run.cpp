/*
 * Describes how a run began and carries that description both ways: startOf takes it from a live
 * session, read takes it from a script's JSON, and the ...Json methods give it back as JSON in the
 * shape the readers accept. read passes each top-level key it finds to a reader of its own. The
 * readers here send problems to the error sink with a JSON pointer and store only values that
 * passed their check, so a caller has to look at the errors to know whether the description is
 * complete.
 */
#include "app/recorded_run.h"

#include <algorithm>
#include <limits>

#include "app/exact_number.h"
#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/io/name_suggestion.h"
#include "engine/platform/user_file.h"
#include "engine/render/camera.h"

namespace app {

namespace {

// The ranges of the command line's own options, so a recording holds nothing sim would refuse.
constexpr long long kMaxLevel = std::numeric_limits<int>::max();
constexpr long long kMaxSeed = std::numeric_limits<long long>::max();
// A window is at least 64 pixels a side; no screen is wider than this.
constexpr double kMinScreen = 64, kMaxScreen = 16384;

// Takes whole and fractional JSON numbers alike; the bounds themselves are allowed.
bool isNumberIn(const nlohmann::json& v, double low, double high) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= low && d <= high;  // also false for NaN
}

// Every range asked for starts at 0 or more: a number past what a long long holds reads back
// below 0 (C++20 wraps it) and is refused with the rest.
bool isWholeIn(const nlohmann::json& v, long long low, long long high) {
    // Goes by the JSON type, not the value: 2 passes, 2.0 is refused.
    if (!v.is_number_integer()) return false;
    const long long n = v.get<long long>();
    return n >= low && n <= high;
}

std::optional<glm::vec2> readScreen(const nlohmann::json& v, const std::string& pointer,
                                    const RecordedRun::ErrorSink& err) {
    // The size is tested before the elements, because indexing a const array past its end is
    // undefined.
    if (v.is_array() && v.size() == 2 && isNumberIn(v[0], kMinScreen, kMaxScreen) &&
        isNumberIn(v[1], kMinScreen, kMaxScreen))
        return glm::vec2(v[0].get<float>(), v[1].get<float>());
    err(pointer, "expected [width, height] in pixels, each from 64 to 16384");
    return std::nullopt;
}

// Reports and carries on, so the known keys of the same object are still read. A stray "sede" in
// the run is reported at /run/sede.
void refuseUnknownKeys(const nlohmann::json& object, const std::string& pointer,
                       const std::vector<std::string>& known, const RecordedRun::ErrorSink& err) {
    for (const auto& [k, v] : object.items())
        if (std::find(known.begin(), known.end(), k) == known.end())
            err(pointer + "/" + k, "unknown key \"" + k + "\"" + engine::didYouMean(k, known));
}

}  // namespace

// The keys that read looks for; a key added to one has to be added to the other. The list is built
// once, so the reference stays valid.
const std::vector<std::string>& RecordedRun::keys() {
    static const std::vector<std::string> known = {"run", "userData", "frames", "resizes"};
    return known;
}

// Call it once the session has started, as it reads the world's scene and clock. The saved
// progress is passed in because the session may change it: callers fetch it with savedProgress
// before they start one.
RecordedRun RecordedRun::startOf(const SessionOptions& options, engine::World& world,
                                 std::optional<game::Progress> saved) {
    RecordedRun r;
    // Just one of the two is set; readRun refuses a run that gives both.
    if (options.scene)
        r.scene = *options.scene;
    else
        r.level = world.scene().buildIndex();
    r.seed = static_cast<long long>(options.seed);
    r.timeScale = world.clock().timeScale;
    r.fixedDt = world.clock().fixedDeltaTime;
    r.screen = engine::Camera::screenSize();
    // Set even when `saved` is empty: the recording then says that there was no progress, which is
    // different from saying nothing about it.
    r.hasUserData = true;
    r.progress = std::move(saved);
    return r;
}

std::optional<game::Progress> RecordedRun::savedProgress() {
    std::string error;
    const auto text = engine::UserFile::load(game::Progress::kFileName, error);
    game::Progress p;
    // A damaged file plays as none: the game starts from the defaults either way.
    if (!text || !game::Progress::fromJson(*text, p, error)) return std::nullopt;
    return p;
}

// Compares the JSON texts. Two empty values are equal, and the `!a` test keeps both from being
// dereferenced then, since the first test has shown that they are empty together.
bool RecordedRun::sameProgress(const std::optional<game::Progress>& a,
                               const std::optional<game::Progress>& b) {
    return a.has_value() == b.has_value() && (!a || a->toJson() == b->toJson());
}

// A key that is absent leaves its part of the description as it was.
void RecordedRun::read(const nlohmann::json& script, const ErrorSink& err) {
    if (const auto run = script.find("run"); run != script.end()) readRun(*run, err);
    if (const auto data = script.find("userData"); data != script.end()) readUserData(*data, err);
    if (const auto list = script.find("frames"); list != script.end())
        frames.read(*list, "/frames", err);
    if (const auto list = script.find("resizes"); list != script.end()) readResizes(*list, err);
}

void RecordedRun::readRun(const nlohmann::json& run, const ErrorSink& err) {
    if (!run.is_object()) return err("/run", "expected an object");
    refuseUnknownKeys(run, "/run", {"level", "scene", "seed", "timeScale", "fixedDt", "screen"},
                      err);
    // Reported once for the pair; the loop still checks both values, so their own errors show up
    // in the same pass.
    if (run.contains("level") && run.contains("scene"))
        err("/run", "give at most one of \"level\" and \"scene\"");
    for (const auto& [k, v] : run.items()) {
        const std::string p = "/run/" + k;
        if (k == "level") {
            // The upper bound is the largest int, so the conversion below cannot cut the number
            // short.
            if (isWholeIn(v, 0, kMaxLevel))
                level = v.get<int>();
            else
                err(p, "expected a build index, a whole number from 0 to " +
                           std::to_string(kMaxLevel));
        } else if (k == "scene") {
            if (v.is_string() && !v.get<std::string>().empty())
                scene = v.get<std::string>();
            else
                err(p, "expected the path of a scene file");
        } else if (k == "seed") {
            if (isWholeIn(v, 0, kMaxSeed))
                seed = v.get<long long>();
            else
                err(p, "expected a whole number from 0 to " + std::to_string(kMaxSeed));
        } else if (k == "timeScale") {
            if (isNumberIn(v, 0, 100))
                timeScale = v.get<float>();
            else
                err(p, "expected a time scale from 0 to 100");
        } else if (k == "fixedDt") {
            if (isNumberIn(v, 0.0001, 1))
                fixedDt = v.get<float>();
            else
                err(p, "expected a physics step in seconds from 0.0001 to 1");
        } else if (k == "screen") {
            // A refused size leaves the screen unset, as readScreen has then reported it and
            // returned nothing.
            screen = readScreen(v, p, err);
        }
    }
}

void RecordedRun::readUserData(const nlohmann::json& data, const ErrorSink& err) {
    if (!data.is_object()) return err("/userData", "expected an object");
    refuseUnknownKeys(data, "/userData", {"progress"}, err);
    // Set before the progress is looked at: an empty object is a full answer, "no saved progress",
    // while a script without the key never gets here.
    hasUserData = true;
    const auto saved = data.find("progress");
    if (saved == data.end()) return;
    game::Progress p;
    // fromJson takes text, hence the dump. For a value that is no object it is not called, so
    // `why` stays empty and the general message is used.
    if (std::string why; !saved->is_object() || !game::Progress::fromJson(saved->dump(), p, why))
        return err("/userData/progress", why.empty() ? "expected an object" : why);
    progress = p;
}

// Keeps the accepted resizes in strictly rising frame order, starting from frame 1 at the
// earliest. A bad item is reported and skipped, and the rest are still checked.
void RecordedRun::readResizes(const nlohmann::json& list, const ErrorSink& err) {
    if (!list.is_array()) return err("/resizes", "expected a list of {\"frame\", \"screen\"}");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const std::string p = "/resizes/" + std::to_string(i);
        if (!item.is_object()) {
            err(p, "expected {\"frame\": N, \"screen\": [width, height]}");
            continue;
        }
        refuseUnknownKeys(item, p, {"frame", "screen"}, err);
        // The last accepted frame, not the last one listed: after 5, a 9 with a bad screen is
        // dropped, and a following 7 passes because it is compared with 5. A second 5 is refused,
        // as the lowest allowed is 6.
        const long long after = resizes.empty() ? 0 : resizes.back().frame;
        const auto frame = item.find("frame");
        const bool frameOk =
            frame != item.end() && isWholeIn(*frame, after + 1, FrameSteps::kMaxFrames);
        if (!frameOk)
            err(p + "/frame", "expected a frame number after " + std::to_string(after) +
                                  ", the one before, up to " +
                                  std::to_string(FrameSteps::kMaxFrames));
        // Read even when the frame was refused, so one item can report both of its problems at
        // once.
        std::optional<glm::vec2> screen;
        if (const auto size = item.find("screen"); size != item.end())
            screen = readScreen(*size, p + "/screen", err);
        else
            err(p + "/screen", "expected [width, height] in pixels, each from 64 to 16384");
        if (frameOk && screen) resizes.push_back({frame->get<long long>(), *screen});
    }
}

// Writes only what is known, in the order below, which ordered_json keeps. With nothing known the
// result is null, not an empty object.
nlohmann::ordered_json RecordedRun::runJson() const {
    nlohmann::ordered_json run = nlohmann::ordered_json::object();
    if (level) run["level"] = *level;
    if (scene) run["scene"] = *scene;
    if (seed) run["seed"] = *seed;
    if (timeScale) run["timeScale"] = exactNumber(*timeScale);
    if (fixedDt) run["fixedDt"] = exactNumber(*fixedDt);
    if (screen) run["screen"] = {exactNumber(screen->x), exactNumber(screen->y)};
    return run.empty() ? nlohmann::ordered_json() : run;
}

// Three answers: null when the run says nothing about user data, {} when it had no saved progress,
// and otherwise an object with "progress". readUserData tells the last two apart in the same way.
nlohmann::json RecordedRun::userDataJson() const {
    if (!hasUserData) return nullptr;
    nlohmann::json data = nlohmann::json::object();
    if (progress) data["progress"] = nlohmann::json::parse(progress->toJson());
    return data;
}

// Without resizes this gives an empty list, where runJson would give null.
nlohmann::ordered_json RecordedRun::resizesJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Resize& r : resizes) {
        nlohmann::ordered_json item;
        item["frame"] = r.frame;
        item["screen"] = {exactNumber(r.screen.x), exactNumber(r.screen.y)};
        list.push_back(item);
    }
    return list;
}

// Names the scene first, should a description hold both a scene and a level.
std::string RecordedRun::describeStart() const {
    if (scene) return "scene " + *scene;
    if (level) return "level " + std::to_string(*level);
    return "no level";
}

}  // namespace app
