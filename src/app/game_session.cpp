#include "app/game_session.h"

#include <filesystem>
#include <iostream>

#include "engine/io/asset_cache.h"

namespace app {

std::unique_ptr<GameSession> GameSession::start(const SessionOptions& options,
                                                std::vector<std::string>& errors) {
    std::unique_ptr<GameSession> s(new GameSession());
    if (!s->build_.load(options.dataDir, errors)) return nullptr;
    engine::WorldConfig config;
    config.dataDir = options.dataDir;
    config.fixedDeltaTime = options.fixedDt;
    config.seed = options.seed;
    s->world_ = std::make_unique<engine::World>(config);

    int firstIndex = options.level.value_or(0);
    if (options.scene) {
        s->sceneFile_ = *options.scene;
        // A scene file inside the data folder and listed in build.json keeps its build index.
        std::error_code ec;
        const auto rel =
            std::filesystem::relative(std::filesystem::weakly_canonical(*options.scene, ec),
                                      std::filesystem::weakly_canonical(options.dataDir, ec), ec);
        firstIndex = ec ? -1 : s->build_.indexOf(rel.generic_string());
    }
    GameSession* self = s.get();
    s->world_->setSceneFactory([self](int index,
                                      std::string& error) -> std::unique_ptr<engine::Scene> {
        std::vector<std::string> errs;
        std::unique_ptr<engine::Scene> scene;
        const auto& scenes = self->build_.scenes();
        if (index >= 0 && index < static_cast<int>(scenes.size()))
            scene = engine::loadSceneFile(scenes[static_cast<std::size_t>(index)], true, index,
                                          self->world_->assets(), errs);
        else if (index == -1 && !self->sceneFile_.empty())
            scene =
                engine::loadSceneFile(self->sceneFile_, false, -1, self->world_->assets(), errs);
        else
            errs.push_back("build.json: /scenes: no scene has build index " +
                           std::to_string(index));
        for (std::size_t i = 0; i < errs.size(); ++i) error += (i ? "\n" : "") + errs[i];
        return scene;
    });
    if (!options.scene &&
        (firstIndex < 0 || firstIndex >= static_cast<int>(s->build_.scenes().size()))) {
        errors.push_back("--level " + std::to_string(firstIndex) + ": build.json lists " +
                         std::to_string(s->build_.scenes().size()) + " scenes");
        return nullptr;
    }
    std::vector<std::string> loadErrors;
    std::unique_ptr<engine::Scene> first =
        options.scene
            ? engine::loadSceneFile(*options.scene, false, firstIndex, s->world_->assets(),
                                    loadErrors)
            : engine::loadSceneFile(s->build_.scenes()[static_cast<std::size_t>(firstIndex)], true,
                                    firstIndex, s->world_->assets(), loadErrors);
    if (!first) {
        errors.insert(errors.end(), loadErrors.begin(), loadErrors.end());
        return nullptr;
    }
    s->world_->setScene(std::move(first));
    return s;
}

std::unique_ptr<GameSession> GameSession::startOrReport(const SessionOptions& options) {
    std::vector<std::string> errors;
    auto session = start(options, errors);
    for (auto& e : errors) std::cerr << e << '\n';
    return session;
}

}  // namespace app
