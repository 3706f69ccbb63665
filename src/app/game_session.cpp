/*
 * Sets up a running game and replaces its scene on request. start() loads the build list first,
 * because the saved level, the index of a scene file and the range check all depend on it; then it
 * creates the world, installs the scene factory and puts in the first scene. The world gets other
 * scenes by index through that factory, while the first scene and reloads are loaded directly, so
 * that their errors reach the caller. An index within the build list means one of its entries;
 * otherwise the scene comes from `sceneFile_`, if there is one.
 */
#include "app/game_session.h"

#include <filesystem>
#include <iostream>

#include "engine/analytics/analytics_sdk.h"
#include "engine/core/log.h"
#include "engine/io/asset_cache.h"
#include "engine/render/camera.h"
#include "game/core/progress.h"

namespace app {

std::unique_ptr<GameSession> GameSession::start(const SessionOptions& options,
                                                std::vector<std::string>& errors) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameSession> s(new GameSession());
    if (!s->build_.load(options.dataDir, errors)) return nullptr;
    // Events an earlier run could not send go out now, whether or not this run makes any.
    engine::AnalyticsSdk::resumeUploads();
    engine::WorldConfig config;
    config.dataDir = options.dataDir;
    config.fixedDeltaTime = options.fixedDt;
    config.seed = options.seed;
    s->world_ = std::make_unique<engine::World>(config);

    // A given level wins over the saved one, and a scene file, handled next, over both.
    int firstIndex = options.level.value_or(0);
    if (!options.level && !options.scene && options.continueSaved) firstIndex = s->savedLevel();
    if (options.scene) {
        s->sceneFile_ = *options.scene;
        // A scene file inside the data folder and listed in build.json keeps its build index.
        std::error_code ec;
        // Both paths are resolved before they are compared, so the scene "./data/levels/../a.json"
        // with the data folder "data" becomes "a.json". generic_string keeps forward slashes on
        // every platform.
        const auto rel =
            std::filesystem::relative(std::filesystem::weakly_canonical(*options.scene, ec),
                                      std::filesystem::weakly_canonical(options.dataDir, ec), ec);
        firstIndex = ec ? -1 : s->build_.indexOf(rel.generic_string());
    }
    // The factory outlives this function, so it captures the session's own address and not the
    // local `s`. The session stays at that address when the unique_ptr is moved to the caller.
    GameSession* self = s.get();
    s->world_->setSceneFactory(
        [self](int index, std::string& error) -> std::unique_ptr<engine::Scene> {
            std::vector<std::string> errs;
            std::unique_ptr<engine::Scene> scene;
            const auto& scenes = self->build_.scenes();
            if (index >= 0 && index < static_cast<int>(scenes.size()))
                scene = engine::loadSceneFile(scenes[static_cast<std::size_t>(index)], true, index,
                                              self->assets(), errs);
            else if (index == -1 && !self->sceneFile_.empty())
                scene = engine::loadSceneFile(self->sceneFile_, false, -1, self->assets(), errs);
            else
                errs.push_back("build.json: /scenes: no scene has build index " +
                               std::to_string(index));
            // `error` receives the problems joined by line breaks. Without a scene they are also
            // printed and the session is marked as failed, a mark that no later load takes back.
            for (std::size_t i = 0; i < errs.size(); ++i) error += (i ? "\n" : "") + errs[i];
            if (!scene) {
                self->sceneLoadFailed_ = true;
                for (auto& e : errs) std::cerr << e << '\n';
            }
            return scene;
        });
    // An empty build list refuses even level 0 here, before the index is used below. A scene file
    // is exempt, since its index may be -1.
    if (!options.scene &&
        (firstIndex < 0 || firstIndex >= static_cast<int>(s->build_.scenes().size()))) {
        errors.push_back("--level " + std::to_string(firstIndex) + ": build.json lists " +
                         std::to_string(s->build_.scenes().size()) + " scenes");
        return nullptr;
    }
    std::vector<std::string> loadErrors;
    std::unique_ptr<engine::Scene> first =
        options.scene
            ? engine::loadSceneFile(*options.scene, false, firstIndex, s->assets(), loadErrors)
            : engine::loadSceneFile(s->build_.scenes()[static_cast<std::size_t>(firstIndex)], true,
                                    firstIndex, s->assets(), loadErrors);
    if (!first) {
        errors.insert(errors.end(), loadErrors.begin(), loadErrors.end());
        return nullptr;
    }
    s->world_->setScene(std::move(first));
    return s;
}

// Needs the build list loaded, as the saved number is compared with its size.
int GameSession::savedLevel() const {
    const game::Progress saved = game::Progress::load();
    if (saved.level < static_cast<int>(build_.scenes().size())) return saved.level;
    // Levels may have been taken out of the game since the progress was saved.
    engine::Log::info("The saved level " + std::to_string(saved.level) + " is not in build.json (" +
                      std::to_string(build_.scenes().size()) + " scenes): starting at level 0");
    return 0;
}

std::filesystem::path GameSession::sceneFilePath() const {
    const int index = world_->scene().buildIndex();
    // An index outside the list belongs to a scene file given on its own, which is already a path
    // on disk; entries of the list are relative to the data folder.
    if (index < 0 || index >= static_cast<int>(build_.scenes().size())) return sceneFile_;
    return assets().dataDir() / build_.scenes()[static_cast<std::size_t>(index)];
}

bool GameSession::reloadScene(std::vector<std::string>& errors) {
    const int index = world_->scene().buildIndex();
    const bool listed = index >= 0 && index < static_cast<int>(build_.scenes().size());
    // Has to come before the load, which would otherwise get prefabs and assets as they were
    // cached.
    assets().forgetFiles();
    const std::size_t before = errors.size();
    std::unique_ptr<engine::Scene> fresh =
        listed ? engine::loadSceneFile(build_.scenes()[static_cast<std::size_t>(index)], true,
                                       index, assets(), errors)
               : engine::loadSceneFile(sceneFile_, false, -1, assets(), errors);
    // The caller's list may already hold entries, so only its growth counts. Any new problem
    // refuses the reload, even if a scene came back, and the running scene has not been touched
    // yet.
    if (!fresh || errors.size() > before) return false;
    // The camera belongs to the scene about to be replaced, so its position and rotation are
    // copied out now and the pointer is not used after the swap.
    engine::Camera* camera = world_->scene().findObjectOfType<engine::Camera>();
    const bool keepCamera = camera != nullptr;
    const glm::vec3 position = keepCamera ? camera->transform().position() : glm::vec3(0.f);
    const glm::quat rotation = keepCamera ? camera->transform().rotation() : glm::quat();
    world_->setScene(std::move(fresh));
    ++version_;
    // The new scene may have no camera, or the old one may have had none; then the scene keeps the
    // view its file gives.
    if (engine::Camera* now = world_->scene().findObjectOfType<engine::Camera>();
        now && keepCamera) {
        now->transform().setPosition(position);
        now->transform().setRotation(rotation);
    }
    return true;
}

// Returns null just as start() does, so callers still have to test the result; only the printing
// is done for them.
std::unique_ptr<GameSession> GameSession::startOrReport(const SessionOptions& options) {
    std::vector<std::string> errors;
    auto session = start(options, errors);
    for (auto& e : errors) std::cerr << e << '\n';
    return session;
}

}  // namespace app
