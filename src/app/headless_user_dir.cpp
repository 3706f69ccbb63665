#include "app/headless_user_dir.h"

#include "engine/analytics/analytics_sdk.h"
#include "engine/core/log.h"
#include "engine/platform/user_data.h"

namespace app {

HeadlessUserDir::HeadlessUserDir(const std::optional<std::string>& userDir) {
    if (userDir) {
        engine::UserData::setDirectory(*userDir);
    } else {
        temporary_ = engine::UserData::makeTemporary();
        engine::UserData::setDirectory(*temporary_);
    }
    engine::Log::setEchoToStderr(false);
}

HeadlessUserDir::~HeadlessUserDir() {
    if (!temporary_) return;
    // The analytics queue lives in the folder: close it before the folder goes.
    engine::AnalyticsSdk::shutdown();
    std::error_code ec;  // a folder that cannot be removed is not worth failing the run over
    std::filesystem::remove_all(*temporary_, ec);
}

}  // namespace app
