#pragma once

#include <optional>
#include <string>

namespace engine {

// The collector the analytics uploader posts to. Plain http is taken only for a collector on this
// machine (a test or a local relay): anywhere else the events and the key would cross the network
// in the clear, so https is required. The address is a secret of the publisher account, so no
// message ever repeats it.
class AnalyticsEndpoint {
  public:
    static std::optional<AnalyticsEndpoint> parse(const std::string& url, std::string& error);

    // "scheme://host:port", what the HTTP client connects to.
    std::string origin() const;
    const std::string& path() const { return path_; }
    bool secure() const { return scheme_ == "https"; }

  private:
    std::string scheme_, host_, path_;
    int port_ = 0;
};

}  // namespace engine
