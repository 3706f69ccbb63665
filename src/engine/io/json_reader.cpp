#include "engine/io/json_reader.h"

#include <fstream>
#include <new>
#include <unordered_set>

#include "engine/reflect/json_pointer.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::uintmax_t& sizeLimitBytes() {
    static std::uintmax_t limit = JsonReader::kDefaultSizeLimit;
    return limit;
}

// The library's messages start with "[json.exception.kind.N] "; designers need only the rest.
std::string plainMessage(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return what;
}

// Checks each event on its way into the library's own tree builder, tracking where in the
// document it is so every refusal carries its pointer. Parsing stops at the first problem that
// makes the rest meaningless (too deep, unreadable); duplicate keys are all collected.
class CheckedBuilder {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;

    CheckedBuilder(json& result, std::vector<std::string>& problems)
        : dom_(result, false), problems_(problems) {}

    bool failed() const { return failed_; }

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return value() && dom_.number_float(v, s);
    }
    bool string(std::string& v) { return value() && dom_.string(v); }
    bool binary(json::binary_t& v) { return value() && dom_.binary(v); }

    bool start_object(std::size_t n) { return open(true) && dom_.start_object(n); }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return open(false) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }

    bool key(std::string& k) {
        Frame& f = frames_.back();
        f.segment = escapePointerSegment(k);
        if (!f.keys.insert(k).second) report("duplicate key \"" + k + "\"");
        return dom_.key(k);
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        const bool range = dynamic_cast<const json::out_of_range*>(&e) != nullptr;
        report((range ? "number out of range: " : "malformed JSON: ") + plainMessage(e), true);
        return false;
    }

  private:
    struct Frame {
        bool isObject = false;
        std::size_t next = 0;  // index of the next element of an array
        std::string segment;   // last key of an object, or the current index of an array
        std::unordered_set<std::string> keys;
    };

    // A value starts: inside an array it takes the next index.
    bool value() {
        if (!frames_.empty() && !frames_.back().isObject)
            frames_.back().segment = std::to_string(frames_.back().next++);
        return true;
    }

    bool open(bool isObject) {
        value();
        if (frames_.size() >= static_cast<std::size_t>(JsonReader::kMaxDepth)) {
            report("values are nested deeper than " + std::to_string(JsonReader::kMaxDepth) +
                   " levels");
            return false;
        }
        frames_.push_back({isObject, 0, {}, {}});
        return true;
    }

    // `unread`: the problem is a value the parser could not produce, so inside an array it is
    // the element after the last one seen.
    std::string pointer(bool unread) const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (f.isObject && f.keys.empty()) break;
            if (!f.isObject && f.next == 0 && !(last && unread)) break;
            p += '/';
            p += !f.isObject && last && unread ? std::to_string(f.next) : f.segment;
        }
        return p.empty() ? "/" : p;
    }

    void report(const std::string& message, bool unread = false) {
        failed_ = true;
        problems_.push_back(pointer(unread) + ": " + message);
    }

    Dom dom_;
    std::vector<std::string>& problems_;
    std::vector<Frame> frames_;
    bool failed_ = false;
};

}  // namespace

void JsonReader::setSizeLimit(std::uintmax_t bytes) { sizeLimitBytes() = bytes; }
std::uintmax_t JsonReader::sizeLimit() { return sizeLimitBytes(); }

std::optional<json> JsonReader::parse(std::string_view text, std::vector<std::string>& problems) {
    try {
        json result;
        CheckedBuilder builder(result, problems);
        const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
        if (!ok || builder.failed()) return std::nullopt;
        return result;
    } catch (const std::bad_alloc&) {
        problems.push_back("/: out of memory while reading");
        return std::nullopt;
    }
}

std::optional<json> JsonReader::readFile(const fs::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        problems.push_back("/: cannot read the file");
        return std::nullopt;
    }
    // Devices and pipes never end (or never start): only plain files are data.
    if (!fs::is_regular_file(status)) {
        problems.push_back("/: not a regular file");
        return std::nullopt;
    }
    const std::uintmax_t limit = sizeLimit();
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > limit) {
        problems.push_back("/: the file is larger than " + std::to_string(limit / (1024 * 1024)) +
                           " MB");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back("/: cannot read the file");
        return std::nullopt;
    }
    std::string text;
    try {
        // Read no more than the limit even if the file grows meanwhile.
        text.resize(static_cast<std::size_t>(size) + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    } catch (const std::bad_alloc&) {
        problems.push_back("/: out of memory while reading");
        return std::nullopt;
    }
    if (text.size() > size) {
        problems.push_back("/: the file changed while it was read");
        return std::nullopt;
    }
    return parse(text, problems);
}

}  // namespace engine
