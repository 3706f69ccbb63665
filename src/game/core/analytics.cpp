#include "game/core/analytics.h"

#include "engine/analytics/analytics_sdk.h"
#include "engine/reflect/type_builder.h"

namespace game {

// The SDK gets the build index as the level number; the scene name is not passed on.
void Analytics::levelStart(const std::string&, int levelindex) {
    engine::AnalyticsSdk::gameStarted(std::to_string(levelindex));
}

void Analytics::levelFail(const std::string&, int value) {
    engine::AnalyticsSdk::gameFinished(false, static_cast<float>(value));
}

void Analytics::levelSuccess(const std::string&, int value) {
    engine::AnalyticsSdk::gameFinished(true, static_cast<float>(value));
}

namespace {
const engine::TypeRegistration<Analytics> reg("Analytics", [](engine::TypeBuilder<Analytics>& t) {
    t.base<engine::Component>();
    t.method<&Analytics::levelStart>("levelStart", "Reports the start of a level")
        .method<&Analytics::levelFail>("levelFail", "Reports a lost level")
        .method<&Analytics::levelSuccess>("levelSuccess", "Reports a won level with its score");
});
}  // namespace

}  // namespace game
