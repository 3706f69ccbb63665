#include "game/core/ui_controller.h"

#include "engine/reflect/type_builder.h"

namespace game {

void UIController::UIProcess(const std::string& process) {
    struct Row {
        const char* command;
        bool start, play, lose, win;
    };
    static constexpr Row rows[] = {
        {"Awake", true, false, false, false},
        {"Start", false, true, false, false},
        {"Win", false, false, false, true},
        {"Lose", false, false, true, false},
    };
    if (process.empty()) return;
    for (const Row& r : rows) {
        if (process != r.command) continue;
        UIStart->setActive(r.start);
        UIPlay->setActive(r.play);
        UILose->setActive(r.lose);
        UIWin->setActive(r.win);
        return;
    }
}

namespace {
const engine::TypeRegistration<UIController> reg(
    "UIController", [](engine::TypeBuilder<UIController>& t) {
        t.base<engine::Component>()
            .field("UIStart", &UIController::UIStart)
            .field("UIPlay", &UIController::UIPlay)
            .field("UILose", &UIController::UILose)
            .field("UIWin", &UIController::UIWin)
            .field("levelText", &UIController::levelText)
            .field("HPBarSlider", &UIController::HPBarSlider);
        t.method<&UIController::UIProcess>("UIProcess");
    });
const engine::TypeRegistration<UpgradeManager> upgradeReg(
    "UpgradeManager", [](engine::TypeBuilder<UpgradeManager>& t) { t.base<engine::Component>(); });
}  // namespace

}  // namespace game
