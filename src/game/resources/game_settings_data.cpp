/*
 * Makes the shared settings asset known to the type system by field name. Collectable searches
 * gameResources for its model, and ResourceComponent reads the stacking and appearance values each
 * time it needs them.
 */
#include "game/resources/game_settings_data.h"

#include "engine/reflect/type_builder.h"
#include "game/resources/resource_data.h"

namespace game {

namespace {
// The fields are public, so the lambda describes them directly, with no helper struct.
const engine::TypeRegistration<GameSettingsData> reg(
    "GameSettingsData", [](engine::TypeBuilder<GameSettingsData>& t) {
        // A field added to the class needs an entry here to be described. Two values are easy to
        // misread: showAnimSpeed is a duration, so a larger number plays slower, and
        // resourceHeightOffset is multiplied by the item's place in the column, so 0.05 adds 0.2
        // at place 4.
        t.field("gameResources", &GameSettingsData::gameResources,
                "Every resource kind of the game")
            .field("resourceStackedScale", &GameSettingsData::resourceStackedScale,
                   "Scale of an item once it is in a stack")
            .field("resourceHeightOffset", &GameSettingsData::resourceHeightOffset,
                   "Extra gap between items stacked on the player, metres")
            .field("useAnimation", &GameSettingsData::useAnimation,
                   "New items play their appearance animation")
            .field("scaleAnim", &GameSettingsData::scaleAnim, "Appearance: grow from nothing")
            .field("moveAnim", &GameSettingsData::moveAnim, "Appearance: rise and fall back")
            .field("rotateAnim", &GameSettingsData::rotateAnim,
                   "Appearance: turn about the vertical and back")
            .field("showAnimTween", &GameSettingsData::showAnimTween,
                   "Easing of the appearance animation")
            .field("showAnimSpeed", &GameSettingsData::showAnimSpeed,
                   "Seconds the appearance animation takes")
            .field("hideAnimTween", &GameSettingsData::hideAnimTween,
                   "Easing of a disappearance (not used yet)")
            .field("hideAnimSpeed", &GameSettingsData::hideAnimSpeed,
                   "Seconds a disappearance takes (not used yet)")
            .field("tutorialCamYOffset", &GameSettingsData::tutorialCamYOffset,
                   "How much closer the camera comes when it shows a station, metres")
            .field("tutorialCamZOffset", &GameSettingsData::tutorialCamZOffset,
                   "Kept for old settings; has no effect")
            .field("tutorialCamFocusSpeed", &GameSettingsData::tutorialCamFocusSpeed,
                   "Seconds the camera takes to fly to a shown station");
    });
}  // namespace

}  // namespace game
