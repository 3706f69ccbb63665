#include <iostream>

#include "app/command_line.h"
#include "app/game_session.h"
#include "bot/autoplay_bot.h"
#include "engine/core/log.h"
#include "engine/platform/user_data.h"
#include "engine/platform/window.h"
#include "game/core/game_manager.h"

namespace app {

namespace {

// Without a display the level is played headless by the bot, with a progress line a second.
int playHeadless(const SessionOptions& options, double seconds) {
    std::cout << "No display: playing level " << options.level.value_or(0) << " headless with the bot.\n";
    engine::UserData::setDirectory(engine::UserData::makeTemporary());
    engine::Log::setEchoToStderr(false);
    std::vector<std::string> errors;
    auto session = GameSession::start(options, errors);
    if (!session) {
        for (auto& e : errors) std::cerr << e << '\n';
        return kExitUsage;
    }
    engine::World& world = session->world();
    bot::AutoplayBot autoplay;
    world.onInputStage = [&] { autoplay.step(); };
    const float dt = 1.f / 60.f;
    const long frames = static_cast<long>(seconds / dt);
    for (long f = 0; f <= frames; ++f) {
        world.frame(dt);
        if (f % 60 == 0) {
            auto* gm = world.scene().findObjectOfType<game::GameManager>();
            const std::string state = gm && gm->currentState() ? gm->currentState()->name() : "-";
            std::cout << "t=" << static_cast<int>(world.clock().realtimeSinceStartup) << "s scene=" << world.scene().name()
                      << " state=" << state << '\n';
            if (state == "GameWin") {
                std::cout << "Level won.\n";
                return kExitOk;
            }
        }
    }
    return kExitOk;
}

}  // namespace

int runPlay(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, {"level", "data", "size", "seconds"}, {}, error)) {
        std::cerr << "stackfort play: " << error << "\nusage: stackfort [play] [--level N] [--data DIR] [--size 540x960]\n";
        return kExitUsage;
    }
    double level = 0, seconds = 30;
    if (!cl.number("level", level, error) || !cl.number("seconds", seconds, error)) {
        std::cerr << "stackfort play: " << error << '\n';
        return kExitUsage;
    }
    SessionOptions options;
    options.level = static_cast<int>(level);
    if (auto d = cl.get("data")) options.dataDir = *d;
    return playHeadless(options, seconds);
}

int runScreenshot(const std::vector<std::string>&) {
    std::cerr << "stackfort screenshot: the renderer is not connected to the game yet\n";
    return kExitFailure;
}

}  // namespace app
