/*
 * Parses a collector address into scheme, host, port and path, refusing it with a reason at the
 * first rule it breaks. The steps build on each other: the scheme fixes where the host starts and
 * which port is the default, and the finished host decides whether plain http is allowed.
 */
#include "engine/analytics/analytics_endpoint.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// 127.0.0.0/8 written as an address, not a name that merely starts with "127.".
bool isLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    return host.rfind("127.", 0) == 0 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
               return std::isdigit(c) != 0 || c == '.';
           });
}

bool validHost(const std::string& host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '.';
    });
}

}  // namespace

std::optional<AnalyticsEndpoint> AnalyticsEndpoint::parse(const std::string& url,
                                                          std::string& error) {
    AnalyticsEndpoint e;
    const auto schemeEnd = url.find("://");
    e.scheme_ = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    // Also catches an address without "://", so the offset arithmetic below never starts from
    // npos.
    if (e.scheme_ != "http" && e.scheme_ != "https") {
        error = "expects an address starting with https:// (or http:// on this machine)";
        return std::nullopt;
    }
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
    if (e.secure()) {
        error = "is https, which needs the HTTP library built with TLS; this build lacks it";
        return std::nullopt;
    }
#endif
    const auto authorityStart = schemeEnd + 3;
    const auto pathStart = url.find('/', authorityStart);
    // Without a slash pathStart is npos; the length is then larger than what is left, and substr
    // stops at the end of the string.
    const std::string authority = url.substr(authorityStart, pathStart - authorityStart);
    e.path_ = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (std::any_of(e.path_.begin(), e.path_.end(),
                    [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        error = "expects a path without spaces or control characters";
        return std::nullopt;
    }
    if (authority.find('@') != std::string::npos) {
        error = "expects no user name or password in the address: the key is a setting of its own";
        return std::nullopt;
    }
    // The last colon starts a port only if no ']' follows it. "[::1]" therefore has no port, while
    // "[::1]:8080" splits into "[::1]" and "8080".
    const auto portStart = authority.rfind(':');
    const bool hasPort =
        portStart != std::string::npos && authority.find(']', portStart) == std::string::npos;
    e.host_ = hasPort ? authority.substr(0, portStart) : authority;
    // Lower case first, because isLoopback compares exactly: "LOCALHOST" has to match too.
    std::transform(e.host_.begin(), e.host_.end(), e.host_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!validHost(e.host_)) {
        error = "expects a host name or address after the scheme";
        return std::nullopt;
    }
    e.port_ = e.secure() ? 443 : 80;
    if (hasPort) {
        const std::string port = authority.substr(portStart + 1);
        // The order matters: std::stoi throws on text that is not a number or does not fit an int,
        // so digits and length are checked before it. Five digits reach at most 99999, and "70000"
        // then fails the range check.
        if (!allDigits(port) || port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535) {
            error = "expects a port from 1 to 65535";
            return std::nullopt;
        }
        e.port_ = std::stoi(port);
    }
    if (!e.secure() && !isLoopback(e.host_)) {
        error =
            "would send in the clear: plain http is only for a collector on this machine "
            "(localhost, 127.x.x.x, [::1]); use https";
        return std::nullopt;
    }
    return e;
}

std::string AnalyticsEndpoint::origin() const {
    return scheme_ + "://" + host_ + ":" + std::to_string(port_);
}

}  // namespace engine
