/*
 * Turns what blocks each enabled weapon station, tech station and ballistic weapon into lines of
 * text, in that order. Both kinds of station go through one helper, which compares their open rows
 * with the survey, while a ballistic weapon words its own reason. Stations are read live but the
 * survey is a snapshot, so it should come from the same scene, taken shortly before.
 */
#include "bot/hold_up_report.h"

#include <utility>

#include "bot/level_survey.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/resources/resource_data.h"
#include "game/stations/tech_build_controller.h"
#include "game/stations/weapon_controller.h"
#include "game/weapons/ballistic_weapon.h"

namespace bot {

namespace {

// Sources the bot has given up on still count here, because the survey does not leave them out.
bool obtainable(const LevelSurvey& survey, const game::ResourceData* kind) {
    if (survey.carried(kind) > 0) return true;
    for (const Source& s : survey.sources())
        if (s.kind == kind && (s.ready > 0 || s.renewable)) return true;
    return false;
}

void stationReasons(const game::FedStation& station, const LevelSurvey& survey,
                    std::vector<std::string>& out) {
    if (!station.isActive) return;
    const std::string path = station.gameObject().indexedPath();
    const std::vector<game::Stack>& rows =
        station.isBuild ? station._stackWork : station._stackBuild;
    for (const game::Stack& row : rows) {
        // A row that requires 10 and holds 7 reports 3; a full one gives 0 and is skipped.
        const int missing = row.resourceBuildRequiredCount() - row.resourceCount();
        if (missing <= 0) continue;
        const game::ResourceData* kind = row._resourceData.get();
        const std::string wants =
            path + " wants " + std::to_string(missing) + " more \"" + row._resourceName + "\"";
        // The first match wins, so the order matters: the null test guards the dereferences below
        // it, and a name mismatch is told before firing, which ends by itself. A bare line means
        // the items can be had but were not delivered.
        if (!kind)
            out.push_back(wants + ", but its row names no resource asset");
        else if (row._resourceName != kind->resourceName)
            out.push_back(wants + ", but the items it is fed are \"" + kind->resourceName +
                          "\": the row's _resourceName never matches them");
        else if (station.isFire)
            out.push_back(wants + ", but takes nothing while it fires");
        else if (!obtainable(survey, kind))
            out.push_back(wants + ", but nothing left in the level gives it");
        else
            out.push_back(wants);
    }
}

}  // namespace

std::vector<std::string> holdUpReasons(const engine::Scene& scene, const LevelSurvey& survey) {
    std::vector<std::string> out;
    const engine::ComponentIndex& live = scene.enabledComponents();
    live.forEach<game::WeaponController>(
        [&](const game::WeaponController& s) { stationReasons(s, survey, out); });
    live.forEach<game::TechBuildController>(
        [&](const game::TechBuildController& s) { stationReasons(s, survey, out); });
    live.forEach<game::BallisticWeapon>([&](const game::BallisticWeapon& w) {
        if (std::string why = w.cannotReach(); !why.empty()) out.push_back(std::move(why));
    });
    return out;
}

}  // namespace bot
