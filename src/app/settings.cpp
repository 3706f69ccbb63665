/*
 * Turns environment variables into process-wide settings of the JSON reader and the analytics
 * uploader. Each helper reads its variable, changes nothing when it is unset or empty, and
 * otherwise passes a checked value to the engine or fills `error` and returns false. The size
 * limit goes first, and a bad one leaves the upload settings unread.
 */
#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/analytics/analytics_sdk.h"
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
    // strtoull turns a negative number into a large unsigned one instead of failing, so the sign
    // is checked on its own. With "64MB" `end` stops at the M, which rejects the text.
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

// The key goes into a request header: a line break there would end the header early.
bool isHeaderText(const std::string& text) {
    // As a signed char, a UTF-8 byte above 0x7f would be negative and fail the test against the
    // space. Empty text passes, so an unset key is accepted.
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c >= ' ' && c != 0x7f; });
}

bool applyAnalyticsUpload(std::string& error) {
    const std::string endpoint = environment("STACKFORT_ANALYTICS_ENDPOINT");
    if (endpoint.empty()) return true;
    std::string why;
    const auto parsed = engine::AnalyticsEndpoint::parse(endpoint, why);
    if (!parsed) {
        error = "STACKFORT_ANALYTICS_ENDPOINT " + why;
        return false;
    }
    engine::AnalyticsUploadSettings upload;
    upload.endpoint = *parsed;
    upload.key = environment("STACKFORT_ANALYTICS_KEY");
    if (!isHeaderText(upload.key)) {
        error = "STACKFORT_ANALYTICS_KEY expects one line of printable text";
        return false;
    }
    engine::AnalyticsSdk::configureUpload(std::move(upload));
    return true;
}

}  // namespace

bool Settings::apply(std::string& error) {
    return applyFileSizeLimit(error) && applyAnalyticsUpload(error);
}

}  // namespace app
