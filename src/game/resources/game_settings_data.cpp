/*
 * Makes the settings asset's fields known to the type system, each with a description and, for the
 * durations, a lower bound. The registration is a constant at namespace scope, so it takes effect
 * when the program initialises its statics, without a call from elsewhere.
 */
#include "game/resources/game_settings_data.h"

#include "engine/reflect/type_builder.h"
#include "game/resources/resource_data.h"

namespace game {

namespace {
const engine::TypeRegistration<GameSettingsData> reg(
    "GameSettingsData", [](engine::TypeBuilder<GameSettingsData>& t) {
        // `atLeast` bounds the field named just before it, so a field inserted between the two
        // would take over the bound. The `Speed` values are durations: a `showAnimSpeed` of 2
        // makes the appearance take twice as long as 1.
        t.field<&GameSettingsData::gameResources>("Every resource kind of the game")
            .field<&GameSettingsData::resourceStackedScale>(
                "Scale of an item once it is in a stack")
            .field<&GameSettingsData::resourceHeightOffset>(
                "Extra gap between items stacked on the player, metres")
            .field<&GameSettingsData::useAnimation>("New items play their appearance animation")
            .field<&GameSettingsData::scaleAnim>("Appearance: grow from nothing")
            .field<&GameSettingsData::moveAnim>("Appearance: rise and fall back")
            .field<&GameSettingsData::rotateAnim>("Appearance: turn about the vertical and back")
            .field<&GameSettingsData::showAnimTween>("Easing of the appearance animation")
            .field<&GameSettingsData::showAnimSpeed>("Seconds the appearance animation takes")
            .atLeast(0)
            .field<&GameSettingsData::hideAnimTween>("Easing of a disappearance (not used yet)")
            .field<&GameSettingsData::hideAnimSpeed>("Seconds a disappearance takes (not used yet)")
            .atLeast(0)
            .field<&GameSettingsData::tutorialCamYOffset>(
                "How much closer the camera comes when it shows a station, metres")
            .field<&GameSettingsData::tutorialCamZOffset>("Kept for old settings; has no effect")
            .field<&GameSettingsData::tutorialCamFocusSpeed>(
                "Seconds the camera takes to fly to a shown station")
            .atLeast(0);
    });
}  // namespace

}  // namespace game
