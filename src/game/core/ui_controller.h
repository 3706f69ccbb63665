#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// Switches the four full-screen panels of a level and holds the widgets other components fill in.
class UIController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> UIStart;
    engine::Ref<engine::GameObject> UIPlay;
    engine::Ref<engine::GameObject> UILose;
    engine::Ref<engine::GameObject> UIWin;
    engine::Ref<engine::UIText> levelText;
    engine::Ref<engine::UISlider> HPBarSlider;

    // "Awake", "Start", "Win" or "Lose" (exact case); anything else changes nothing.
    void UIProcess(const std::string& process);
};

// A placeholder the level scenes carry for a future upgrade screen; it has no behaviour.
class UpgradeManager : public engine::Component {};

}  // namespace game
