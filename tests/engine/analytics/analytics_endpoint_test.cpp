#include "engine/analytics/analytics_endpoint.h"

#include <gtest/gtest.h>

namespace {

using engine::AnalyticsEndpoint;

TEST(AnalyticsEndpointTest, HttpsAnywhereAndPlainHttpOnlyOnThisMachine) {
    struct Case {
        std::string url, origin, path;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/collect", "http://127.0.0.1:8080", "/collect"},
        {"http://localhost/collect?v=1", "http://localhost:80", "/collect?v=1"},
        {"http://LocalHost:9", "http://localhost:9", "/"},
        {"http://127.1.2.3:1/a/b", "http://127.1.2.3:1", "/a/b"},
        {"http://[::1]:8443/c", "http://[::1]:8443", "/c"},
        {"https://collect.example.com/v1/events", "https://collect.example.com:443", "/v1/events"},
        {"https://10.0.0.5:8443", "https://10.0.0.5:8443", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        const auto e = AnalyticsEndpoint::parse(c.url, error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(e->origin(), c.origin);
        EXPECT_EQ(e->path(), c.path);
    }
}

TEST(AnalyticsEndpointTest, RefusedAddressesAreExplainedWithoutBeingRepeated) {
    struct Case {
        std::string url, reason;
    };
    const std::vector<Case> cases = {
        {"collect.example.com/v1", "https://"},
        {"ftp://127.0.0.1/x", "https://"},
        {"http://collect.example.com/v1", "in the clear"},
        {"http://127.evil.example/v1", "in the clear"},
        {"http://10.0.0.5:8080/v1", "in the clear"},
        {"https://user:secret@collect.example.com/", "no user name or password"},
        {"https:///v1", "host name"},
        {"https://collect.example.com:0/", "port from 1 to 65535"},
        {"https://collect.example.com:70000/", "port from 1 to 65535"},
        {"https://collect.example.com:80a/", "port from 1 to 65535"},
        {"https://collect.example.com/a b", "without spaces"},
        {"https://collect.example.com/a\r\nX-Evil: 1", "without spaces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        EXPECT_FALSE(AnalyticsEndpoint::parse(c.url, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("example"), std::string::npos) << error;
    }
}

}  // namespace
