#include "app/settings.h"

#include <cerrno>
#include <cstdlib>

#include "engine/io/json_reader.h"

namespace app {

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool applyFileSizeLimit(std::string& error) {
    const std::string text = environment("STACKFORT_MAX_FILE_MB");
    if (text.empty()) return true;
    char* end = nullptr;
    errno = 0;
    const unsigned long long mb = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || mb == 0 || mb > 1024 * 1024 || text[0] == '-') {
        error =
            "STACKFORT_MAX_FILE_MB expects a whole number of megabytes from 1 to 1048576, got "
            "\"" +
            text + "\"";
        return false;
    }
    engine::JsonReader::setSizeLimit(static_cast<std::uintmax_t>(mb) * 1024u * 1024u);
    return true;
}

}  // namespace

bool Settings::apply(std::string& error) { return applyFileSizeLimit(error); }

}  // namespace app
