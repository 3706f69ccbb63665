/*
 * Switches the start, play, lose and win panels according to a command word, using a fixed table
 * with one row per command. The matching row is applied to all four panels, so the previous panel
 * need not be known. Both components of the header are registered here.
 */
#include "game/core/ui_controller.h"

#include "engine/reflect/type_builder.h"

namespace game {

void UIController::UIProcess(const std::string& process) {
    struct Row {
        const char* command;
        bool start, play, lose, win;
    };
    // The columns run lose before win, unlike the rows: "Win" sets the last flag, so it shows
    // UIWin and hides the other three.
    static constexpr Row rows[] = {
        {"Awake", true, false, false, false},
        {"Start", false, true, false, false},
        {"Win", false, false, false, true},
        {"Lose", false, false, true, false},
    };
    if (process.empty()) return;
    for (const Row& r : rows) {
        // The comparison is case-sensitive, and an unknown command runs off the end of the table
        // without touching a panel.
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
            .field<&UIController::UIStart>("Panel shown before the round (holds the start button)")
            .field<&UIController::UIPlay>("Panel shown while playing")
            .field<&UIController::UILose>("Panel shown when the level is lost")
            .field<&UIController::UIWin>("Panel shown when the level is won")
            .field<&UIController::levelText>("Label that shows the level")
            .field<&UIController::HPBarSlider>("Castle hit-point bar of the play panel");
        t.method<&UIController::UIProcess>(
            "UIProcess",
            "Shows one panel: \"GameStart\", \"GamePlay\", \"GameLose\" or \"GameWin\"");
    });
const engine::TypeRegistration<UpgradeManager> upgradeReg(
    "UpgradeManager", [](engine::TypeBuilder<UpgradeManager>& t) { t.base<engine::Component>(); });
}  // namespace

}  // namespace game
