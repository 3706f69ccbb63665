#include "engine/analytics/analytics_sdk.h"

#include <iostream>
#include <optional>
#include <vector>

#include "engine/analytics/analytics_queue.h"
#include "engine/platform/append_file.h"
#include "engine/platform/user_data.h"
#include "engine/platform/write_failures.h"

namespace engine {

namespace {

struct SdkState {
    std::vector<std::pair<int, AnalyticsSdk::Listener>> listeners;
    int next = 1;
    std::optional<AnalyticsUploadSettings> upload;
    AnalyticsQueue queue;
    AnalyticsUploader uploader;
};
SdkState& state() {
    static SdkState s;
    return s;
}

std::filesystem::path userDataFolder() {
    const auto dir = UserData::directory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void closeQueue() {
    state().uploader.stop();
    state().queue.close();
}

// Sends from `queue` when a collector is configured.
void startUploader(const AnalyticsQueue& queue) {
    if (state().upload) state().uploader.start(queue.file(), *state().upload);
}

void sayStartedAfresh(const AnalyticsQueue& queue) {
    std::cerr << "stackfort: " << queue.file().string() << " was damaged; kept as "
              << queue.setAsideCopy().string() << " and a new queue started\n";
}

// A new queue took a damaged one's place: said once, and the uploader follows it there.
void startedAfresh(const AnalyticsQueue& queue) {
    sayStartedAfresh(queue);
    startUploader(queue);
}

// The queue follows the user-data folder, which a runner or a test may point elsewhere.
AnalyticsQueue* openQueue() {
    SdkState& s = state();
    const auto file = userDataFolder() / AnalyticsQueue::kFileName;
    if (s.queue.isOpen() && s.queue.file() == file) return &s.queue;
    closeQueue();
    if (std::string error; !s.queue.open(file, error)) {
        WriteFailures::report(file.string(), error);
        return nullptr;
    }
    if (!s.queue.setAsideCopy().empty())
        startedAfresh(s.queue);
    else
        startUploader(s.queue);
    return &s.queue;
}

// Damage found after open, by the uploader's reads or the game's own writes: the uploader stops,
// the file is set aside once, said once, and a new queue started, without failing the run. False
// when there was no damage or no new queue could be started.
bool setAsideDamage(AnalyticsQueue& queue) {
    SdkState& s = state();
    if (!s.uploader.foundDamage() && !queue.damaged()) return false;
    s.uploader.stop();
    if (std::string error; !queue.startAfresh(error)) {
        WriteFailures::report(queue.file().string(), error);
        return false;
    }
    sayStartedAfresh(queue);
    return true;
}

void recoverFromDamage(AnalyticsQueue& queue) {
    if (setAsideDamage(queue)) startUploader(queue);
}

void appendToLog(const nlohmann::json& event) {
    const auto file = userDataFolder() / "analytics.jsonl";
    AppendFile out;
    std::string error;
    if (!out.open(file, false, error) || !out.writeLine(event.dump(), error))
        WriteFailures::report(file.string(), error);
}

void send(const nlohmann::json& event) {
    for (auto& [h, l] : state().listeners) l(event);
    appendToLog(event);
    AnalyticsQueue* queue = openQueue();
    if (!queue) return;
    recoverFromDamage(*queue);
    const std::filesystem::path setAsideBefore = queue->setAsideCopy();
    std::string error;
    const bool pushed = queue->push(event, error);
    // push() found the damage itself and went on in a new queue.
    if (queue->setAsideCopy() != setAsideBefore) startedAfresh(*queue);
    if (!pushed)
        WriteFailures::report(queue->file().string(), error);
    else
        state().uploader.notify();
}

}  // namespace

void AnalyticsSdk::gameStarted(const std::string& levelText) {
    send({{"type", "analytics"}, {"event", "game_started"}, {"level", levelText}});
}

void AnalyticsSdk::gameFinished(bool levelComplete, float score, const Properties& properties) {
    nlohmann::json e = {{"type", "analytics"},
                        {"event", "game_finished"},
                        {"complete", levelComplete},
                        {"score", static_cast<double>(score)}};
    if (!properties.empty()) e["properties"] = properties;
    send(e);
}

void AnalyticsSdk::configureUpload(AnalyticsUploadSettings settings) {
    closeQueue();
    state().upload = std::move(settings);
}

void AnalyticsSdk::resumeUploads() {
    if (state().upload) openQueue();
}

void AnalyticsSdk::shutdown() {
    SdkState& s = state();
    s.uploader.stop();
    // Damage the uploader met after the run's last event (or in a run that made none) is set
    // aside now, rather than met again by every later run.
    if (s.queue.isOpen()) setAsideDamage(s.queue);
    s.queue.close();
}

int AnalyticsSdk::addListener(Listener listener) {
    auto& l = state();
    l.listeners.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void AnalyticsSdk::removeListener(int handle) {
    std::erase_if(state().listeners, [&](const auto& e) { return e.first == handle; });
}

}  // namespace engine
