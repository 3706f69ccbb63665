#include "engine/analytics/analytics_queue.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace engine {

namespace {

// FULL makes every commit reach the disk before push() returns, not only the log's buffer. The
// busy timeout covers the uploader's short delete transactions on its own connection.
const char* const kSetUp =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA busy_timeout=2000;"
    "CREATE TABLE IF NOT EXISTS events("
    " pos INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE,"
    " session TEXT NOT NULL,"
    " seq INTEGER NOT NULL,"
    " timestamp INTEGER NOT NULL,"
    " body TEXT NOT NULL);";

// A random (version 4) UUID. Ids from separate runs and machines must not collide, which a
// counter or the game's seeded random source could not promise.
std::string randomUuid() {
    static thread_local std::random_device source;
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t word = source();
        for (int b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::int64_t unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(s_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(s_, index, value); }

  private:
    sqlite3_stmt* s_ = nullptr;
};

bool isDamage(int rc) {
    rc &= 0xff;  // extended codes carry the primary one in their low byte
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

}  // namespace

AnalyticsQueue::~AnalyticsQueue() { close(); }

// Opens the file and sets up the table; the SQLite result code.
int AnalyticsQueue::connect(const std::filesystem::path& file) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSetUp, nullptr, nullptr, nullptr);
    return rc;
}

int AnalyticsQueue::noteDamage(int rc) {
    if (isDamage(rc)) damaged_ = true;
    return rc;
}

// The log and shared-memory files belong to the damaged database: they go with it.
void AnalyticsQueue::setAside() {
    close();
    const std::filesystem::path copy = file_.string() + ".damaged";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = file_.string() + suffix;
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, copy.string() + suffix, ec);
    }
    if (!ec) setAside_ = copy;
}

bool AnalyticsQueue::open(const std::filesystem::path& file, std::string& error) {
    close();
    setAside_.clear();
    file_ = file;
    const int rc = connect(file);
    return isDamage(rc) ? startAfresh(error) : begin(rc, error);
}

bool AnalyticsQueue::startAfresh(std::string& error) {
    setAside();
    return begin(connect(file_), error);
}

bool AnalyticsQueue::begin(int connected, std::string& error) {
    damaged_ = false;
    if (connected != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        return false;
    }
    session_ = randomUuid();
    sequence_ = 0;
    return true;
}

void AnalyticsQueue::close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

bool AnalyticsQueue::push(const nlohmann::json& event, std::string& error) {
    if (!db_) {
        error = "the queue is not open";
        return false;
    }
    nlohmann::json record = event;
    record["id"] = randomUuid();
    record["timestamp"] = unixMilliseconds();
    if (insert(record, error)) return true;
    // A page found damaged now, not at open: the event goes into a new queue instead.
    if (!damaged_ || !startAfresh(error)) return false;
    return insert(record, error);
}

bool AnalyticsQueue::insert(const nlohmann::json& event, std::string& error) {
    nlohmann::json record = event;
    record["session"] = session_;
    record["seq"] = sequence_ + 1;
    Statement insert(db_,
                     "INSERT INTO events(id, session, seq, timestamp, body) VALUES(?, ?, ?, ?, ?)");
    if (insert) {
        insert.bind(1, record["id"].get<std::string>());
        insert.bind(2, session_);
        insert.bind(3, sequence_ + 1);
        insert.bind(4, record["timestamp"].get<std::int64_t>());
        insert.bind(5, record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    if (!insert || noteDamage(sqlite3_step(insert.get())) != SQLITE_DONE) {
        noteDamage(sqlite3_errcode(db_));
        error = sqlite3_errmsg(db_);
        return false;
    }
    ++sequence_;
    return true;
}

std::vector<AnalyticsQueue::Entry> AnalyticsQueue::oldest(int limit) {
    std::vector<Entry> entries;
    if (!db_) return entries;
    Statement select(db_, "SELECT id, body FROM events ORDER BY pos LIMIT ?");
    if (!select) {
        noteDamage(sqlite3_errcode(db_));
        return entries;
    }
    select.bind(1, static_cast<std::int64_t>(limit));
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        Entry e{columnText(select.get(), 0),
                nlohmann::json::parse(columnText(select.get(), 1), nullptr, false)};
        // Only this code writes the queue; a body that no longer parses (a damaged disk) still
        // goes out under its id, so it is neither lost silently nor blocking the rest.
        if (!e.record.is_object()) e.record = {{"id", e.id}, {"unreadable", true}};
        entries.push_back(std::move(e));
    }
    noteDamage(rc);
    return entries;
}

bool AnalyticsQueue::remove(const std::vector<std::string>& ids) {
    if (!db_) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement erase(db_, "DELETE FROM events WHERE id = ?");
    bool ok = static_cast<bool>(erase);
    for (std::size_t i = 0; ok && i < ids.size(); ++i) {
        erase.bind(1, ids[i]);
        ok = noteDamage(sqlite3_step(erase.get())) == SQLITE_DONE;
        sqlite3_reset(erase.get());
    }
    return sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK &&
           ok;
}

long long AnalyticsQueue::pending() {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM events");
    if (!count) {
        noteDamage(sqlite3_errcode(db_));
        return 0;
    }
    return noteDamage(sqlite3_step(count.get())) == SQLITE_ROW
               ? sqlite3_column_int64(count.get(), 0)
               : 0;
}

}  // namespace engine
