#include "game/resources/game_settings_data.h"

#include "engine/reflect/type_builder.h"
#include "game/resources/resource_data.h"

namespace game {

namespace {
const engine::TypeRegistration<GameSettingsData> reg(
    "GameSettingsData", [](engine::TypeBuilder<GameSettingsData>& t) {
        t.field("gameResources", &GameSettingsData::gameResources)
            .field("resourceStackedScale", &GameSettingsData::resourceStackedScale)
            .field("resourceHeightOffset", &GameSettingsData::resourceHeightOffset)
            .field("useAnimation", &GameSettingsData::useAnimation)
            .field("scaleAnim", &GameSettingsData::scaleAnim)
            .field("moveAnim", &GameSettingsData::moveAnim)
            .field("rotateAnim", &GameSettingsData::rotateAnim)
            .field("showAnimTween", &GameSettingsData::showAnimTween)
            .field("showAnimSpeed", &GameSettingsData::showAnimSpeed)
            .field("hideAnimTween", &GameSettingsData::hideAnimTween)
            .field("hideAnimSpeed", &GameSettingsData::hideAnimSpeed)
            .field("tutorialCamYOffset", &GameSettingsData::tutorialCamYOffset)
            .field("tutorialCamZOffset", &GameSettingsData::tutorialCamZOffset)
            .field("tutorialCamFocusSpeed", &GameSettingsData::tutorialCamFocusSpeed);
    });
}  // namespace

}  // namespace game
