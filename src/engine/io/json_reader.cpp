#include "engine/io/json_reader.h"

#include <fstream>
#include <new>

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

// Builds the document from the parser's events, checking each on its way and tracking where in
// the document it is so every refusal carries its pointer. Parsing stops at the first problem that
// makes the rest meaningless (too deep, unreadable); duplicate keys are all collected. The pointer
// is worked out only when a problem is reported: a sound file never needs it.
class CheckedBuilder {
  public:
    CheckedBuilder(json& result, std::vector<std::string>& problems)
        : root_(result), problems_(problems) {}

    bool failed() const { return failed_; }

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return put(v); }
    // The parser reads each string into a buffer it clears before the next: the text is moved.
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        Frame& f = frames_.back();
        auto [it, added] = f.value->get_ref<json::object_t&>().try_emplace(std::move(k));
        // Map keys stay where they are, so the frame may point at its last one.
        f.key = &it->first;
        if (!added) report("duplicate key \"" + it->first + "\"");
        element_ = &it->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        const bool range = dynamic_cast<const json::out_of_range*>(&e) != nullptr;
        report((range ? "number out of range: " : "malformed JSON: ") + plainMessage(e), true);
        return false;
    }

  private:
    struct Frame {
        json* value;
        bool isObject;
        std::size_t next;        // count of the elements of an array so far
        const std::string* key;  // last key of an object, none before its first
    };

    // Where the value starting now goes: inside an array it takes the next index.
    json* place() {
        if (frames_.empty()) return &root_;
        Frame& f = frames_.back();
        if (f.isObject) return element_;
        ++f.next;
        return &f.value->get_ref<json::array_t&>().emplace_back();
    }

    template <class V>
    bool put(V&& v) {
        *place() = json(std::forward<V>(v));
        return true;
    }

    bool open(json::value_t kind) {
        json* slot = place();
        if (frames_.size() >= static_cast<std::size_t>(JsonReader::kMaxDepth)) {
            report("values are nested deeper than " + std::to_string(JsonReader::kMaxDepth) +
                   " levels");
            return false;
        }
        *slot = json(kind);
        frames_.push_back({slot, kind == json::value_t::object, 0, nullptr});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    // `unread`: the problem is a value the parser could not produce, so inside an array it is
    // the element after the last one seen.
    std::string pointer(bool unread) const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (f.isObject && !f.key) break;
            if (!f.isObject && f.next == 0 && !(last && unread)) break;
            p += '/';
            if (f.isObject)
                appendPointerSegment(p, *f.key);
            else
                p += std::to_string(last && unread ? f.next : f.next - 1);
        }
        return p.empty() ? "/" : p;
    }

    void report(const std::string& message, bool unread = false) {
        failed_ = true;
        problems_.push_back(pointer(unread) + ": " + message);
    }

    json& root_;
    std::vector<std::string>& problems_;
    std::vector<Frame> frames_;
    json* element_ = nullptr;  // the value of an object's last key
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
