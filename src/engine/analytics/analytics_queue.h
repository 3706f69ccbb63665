#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// Analytics events kept on disk until a collector has them: an SQLite database (write-ahead log)
// in the user-data folder. push() commits before it returns, so a kill or a power cut right after
// loses nothing. Each event is stored with a unique random id, the session (one per open queue),
// its sequence number in the session and a wall-clock timestamp in milliseconds. One object is
// one connection: the uploader opens its own on the same file.
class AnalyticsQueue {
  public:
    static constexpr const char* kFileName = "analytics.db";

    AnalyticsQueue() = default;
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Opens (creating when needed) the queue file; false with the reason when it cannot. A file
    // that is not a database or is damaged is kept beside it (`setAsideCopy()`) and a new queue
    // started, so one bad sector does not fail every later run.
    bool open(const std::filesystem::path& file, std::string& error);
    // Where the queue file was last moved because it was damaged; empty when it was not.
    const std::filesystem::path& setAsideCopy() const { return setAside_; }
    // True once an operation on the open queue found the file damaged (damage that open() did not
    // see, in a page it had not read). push() starts afresh by itself; whoever owns the queue
    // calls startAfresh() after the others.
    bool damaged() const { return damaged_; }
    // Keeps the damaged file beside it and opens a new, empty queue in its place.
    bool startAfresh(std::string& error);
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    void close();

    // Stores `event` (an object) with the queue's own fields added; false with the reason when
    // it did not reach the disk.
    bool push(const nlohmann::json& event, std::string& error);

    struct Entry {
        std::string id;
        nlohmann::json record;  // the event with id, session, seq and timestamp
    };
    // Up to `limit` of the oldest events, in the order they were pushed.
    std::vector<Entry> oldest(int limit);
    // Deletes the events with these ids, all at once or none.
    bool remove(const std::vector<std::string>& ids);
    long long pending();

  private:
    int connect(const std::filesystem::path& file);
    void setAside();
    // Starts a session on a connection `connect` returned `connected` for.
    bool begin(int connected, std::string& error);
    // Notes whether a failed call's result means the file is damaged; returns `rc`.
    int noteDamage(int rc);
    bool insert(const nlohmann::json& record, std::string& error);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool damaged_ = false;
    std::string session_;
    std::int64_t sequence_ = 0;
};

}  // namespace engine
