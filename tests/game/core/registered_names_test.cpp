// Scene files, input scripts and dumps name fields, operations and enumeration members as the
// game declares them; a renamed field or a changed default silently breaks a level. These tables
// are written from the game's data model, not read back from the registry.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/type_registry.h"

namespace {

using nlohmann::json;

// One row of the defaults table. The value is JSON text that goes through json::parse, so a string
// needs its own quotes inside the literal: R"("Run")" is the string Run, while a bare Run would
// make the parse throw.
struct FieldDefault {
    const char* name;
    // A null pointer still demands that the field exists, but accepts whatever it holds. That
    // differs from R"([])", which demands an empty array.
    const char* value;  // JSON as a dump shows it; nullptr: set in the editor or found at run time
};

struct TypeDefaults {
    // The registry's key for the type, which is not always a bare class name: Bullet and
    // AISystem.Bullet are separate entries with different fields, and damage starts at 1 in the
    // first and at 13 in the second.
    const char* type;
    // The check runs in one direction. A field that is registered but not listed here goes
    // unnoticed, so a new field is guarded only once it has a row.
    std::vector<FieldDefault> fields;
};

// The order of types and fields has no effect, since each is looked up by name. Numbers may be
// written as 1 or 1.0, because the comparison takes them as the same value. Enumeration fields are
// given by member name, such as "Normal" for aimMode, and vectors and colours as arrays of
// numbers. When a default is changed in the game on purpose, its row has to change with it.
const std::vector<TypeDefaults> kDefaults = {
    {"SimpleStateMachine",
     {{"DebugGui", R"(false)"},
      {"DebugGuiPosition", R"([0, 0])"},
      {"DebugGuiTitle", R"("State Screen")"},
      {"queueCommand", R"("")"},

      {"timeEnteredState", R"(0)"},

      {"lastState", R"("")"}}},
    {"GameManager",
     {{"gameSettings", nullptr},
      {"uiController", nullptr},
      {"playerController", nullptr},
      {"cameraMovement", nullptr},
      {"AS", nullptr}}},
    {"LevelManager",
     {{"level", R"(1)"},
      {"nextLevelIndex", R"(0)"},
      {"resourceControllers", R"([])"},
      {"resourceGobj", nullptr},
      {"weaponControllers", R"([])"},
      {"weaponGobj", nullptr}}},
    {"UIController",
     {{"UIStart", nullptr},
      {"UIPlay", nullptr},
      {"UILose", nullptr},
      {"UIWin", nullptr},
      {"levelText", nullptr},
      {"HPBarSlider", nullptr}}},
    {"PlayerController",
     {{"isControl", R"(false)"},
      {"_MoveSpeed", R"(0)"},
      {"animator", nullptr},
      {"State", R"("Run")"},
      {"LastState", R"("Run")"},
      {"VelocityHash", R"(0)"},
      {"rb", nullptr},
      {"_collider", nullptr},
      {"joystick", nullptr},
      {"JoyBackGround", nullptr},
      {"JoyHandle", nullptr},
      {"JoyShow", R"(false)"},
      {"direction", R"([0, 0, 0])"},
      {"effectsContainer", nullptr},
      {"IsFall", R"(false)"},
      {"IsEnd", R"(false)"},
      {"_IsLive", R"(true)"},
      {"playerHealth", nullptr}}},
    {"Health",
     {{"_hitPoints", R"(100)"},
      {"_maxHitPoints", R"(100)"},
      {"useHPBar", R"(true)"},
      {"autoHide", R"(false)"},
      {"autoHideTime", R"(1)"},
      {"hpBarContainer", nullptr},
      {"hpBarSlider", nullptr},
      {"isUpdating", R"(false)"},
      {"autoBlink", R"(false)"},
      {"modelSkinnedMeshRenderer", nullptr},
      {"blinkColor", R"([0, 0, 0, 0])"},
      {"isBlink", R"(false)"},
      {"autoRegenerate", R"(false)"},
      {"_healthRegenerationRate", R"(0)"},
      {"healEffect", nullptr},
      {"regenerationDelay", R"(1)"},
      {"lastDamagesTime", R"(-1)"},
      {"regeneratedHealth", R"(0)"},
      {"gTag", nullptr},
      {"autoRespawn", R"(false)"},
      {"respawnTime", R"(0)"},
      {"_respawnTimeCounter", R"(0)"},
      {"respawnEffect", nullptr},
      {"_respawnEvent", nullptr}}},
    {"GameSettingsData",
     {{"gameResources", R"([])"},
      {"resourceStackedScale", R"([1, 1, 1])"},
      {"resourceHeightOffset", R"(0)"},
      {"useAnimation", R"(false)"},
      {"scaleAnim", R"(false)"},
      {"moveAnim", R"(false)"},
      {"rotateAnim", R"(false)"},
      {"showAnimTween", nullptr},
      {"showAnimSpeed", R"(1.0)"},
      {"hideAnimTween", nullptr},
      {"hideAnimSpeed", R"(1.0)"},
      {"tutorialCamYOffset", R"(0)"},
      {"tutorialCamZOffset", R"(0)"},
      {"tutorialCamFocusSpeed", R"(1.0)"}}},
    {"StackController",
     {{"_stack", nullptr},
      {"stackContainer", nullptr},
      {"_activeStackContainer", R"(0)"},
      {"_activeStackOffsetter", R"(0)"},
      {"stackCounter", R"(0)"},
      {"maxStackHeightCount", R"(5)"},
      {"_addedResources", R"([])"},
      {"dropResourceObject", nullptr},
      {"useWaitProgressBar", R"(false)"},
      {"waiterProgressBarContainer", nullptr},
      {"waiterProgressBar", nullptr},
      {"fullUIContainer", nullptr},
      {"ltID", R"(0)"},
      {"playerController", nullptr}}},
    {"ResourceComponent",
     {{"thisResource", nullptr},
      {"_playerStackController", nullptr},
      {"isAnimationControl", R"(true)"}}},
    {"Collectable",
     {{"collectResource", nullptr},
      {"_collectCount", R"(1)"},
      {"modelContainer", nullptr},
      {"collectEffectPrefab", nullptr},
      {"modelSnapSurfece", R"(true)"},
      {"_playerStackController", nullptr}}},
    {"ConvertCollectable",
     {{"dropResource", nullptr}, {"dropResourceObject", nullptr}, {"waitTime", R"(2.0)"}}},
    {"ResourceController",
     {{"productResource", nullptr},
      {"isBuilded", R"(true)"},
      {"buildResource", nullptr},
      {"buildResoucePrice", nullptr},
      {"_buildResoucePriceFirst", R"(0)"},
      {"_buildEvent", nullptr},
      {"onBuildFocusCam", R"(false)"},
      {"isActive", R"(false)"},
      {"spawnCount", R"(0)"},
      {"spawnDelay", R"(0)"},
      {"stackPoint", nullptr},
      {"collectTime", R"(0.5)"},
      {"isWait", R"(true)"},
      {"isOneByOne", R"(false)"},
      {"modelContainer", nullptr},
      {"areaVisual", nullptr},
      {"spawnProgressBarContainer", nullptr},
      {"spawnProgressBar", nullptr},
      {"spawnIconContainer", nullptr},
      {"spawnIcon", nullptr},
      {"spawnStackTextContainer", nullptr},
      {"spawnStackText", nullptr},
      {"buildTextContainer", nullptr},
      {"buildText", nullptr},
      {"buildEffect", nullptr},
      {"draw", R"(true)"},
      {"drawColor", nullptr},
      {"_noise", R"(0)"},
      {"Spread", R"(1.0)"},
      {"_unitWidth", R"(5)"},
      {"_unitDepth", R"(5)"},
      {"_nthOffset", R"(0)"},
      {"_points", R"([])"},
      {"_spawnedResources", R"([])"},
      {"ltID", R"(0)"}}},
    {"AreaComponent", {{"_enterEvent", nullptr}, {"_exitEvent", nullptr}}},
    {"WeaponController",
     {{"isActive", R"(false)"},
      {"isFire", R"(false)"},
      {"isBuild", R"(false)"},
      {"isWork", R"(false)"},
      {"isWait", R"(true)"},
      {"isOneByOne", R"(false)"},
      {"_stackBuild", nullptr},
      {"_buildEvent", nullptr},
      {"_buildEventWorked", R"(false)"},
      {"onBuildFocusCam", R"(false)"},
      {"_stackWork", nullptr},
      {"_workEvent", nullptr},
      {"_stopEvent", nullptr},
      {"_useWorkerAnimator", R"(true)"},
      {"_workerAnimator", nullptr},
      {"stackContainer", nullptr},
      {"modelContainer", nullptr},
      {"modelBlueprintContainer", nullptr},
      {"areaVisual", nullptr},
      {"resourceRequiredUIContainer", nullptr},
      {"resourceTextContainer", nullptr},
      {"resourceTextPrefab", nullptr},
      {"buildEffect", nullptr},

      {"_playerStackController", nullptr}}},
    {"TechBuildController",
     {{"isActive", R"(false)"},
      {"isWait", R"(true)"},
      {"isOneByOne", R"(false)"},
      {"_level", R"(0)"},
      {"_stackBuild", nullptr},
      {"levelUpEffect", nullptr},
      {"levelText", nullptr}}},
    {"Turret",
     {{"draw", R"(false)"},
      {"paused", R"(false)"},
      {"weaponController", nullptr},
      {"_useFireAnimation", R"(true)"},
      {"_animatorWeapon", nullptr},
      {"_animationStoneObj", nullptr},
      {"_fireCount", R"(0)"},
      {"_fireMaxCount", R"(0)"},
      {"_damage", R"(0)"},
      {"projPrefab", nullptr},
      {"muzzle", nullptr},
      {"partToRotate", nullptr},
      {"autoFindTargets", R"(true)"},
      {"targetTag", nullptr},
      {"useDamageTag", R"(false)"},
      {"damageTag", nullptr},
      {"targets", nullptr},
      {"_velocity", R"(0)"},
      {"_gravity", R"(0)"},
      {"_rateOfFire", R"(0)"},
      {"_speed", R"(0)"},
      {"_arcPeak", R"(0)"},
      {"_turnSpeed", R"(0)"},
      {"aimMode", R"("Normal")"},
      {"solition", R"("Solition1")"},
      {"solutions", R"([])"},
      {"curTarget", nullptr},
      {"state", R"("Searching")"},
      {"cooldownTime", R"(0)"},
      {"solutionIndex", R"(0)"},
      {"targetPos", R"([0, 0, 0])"},
      {"range", R"(0)"}}},
    {"Archer",
     {{"draw", R"(false)"},
      {"paused", R"(false)"},
      {"_animatorWeapon", nullptr},
      {"_damage", R"(0)"},
      {"_fireCount", R"(0)"},
      {"_fireMaxCount", R"(0)"},
      {"projPrefab", nullptr},
      {"muzzle", nullptr},
      {"partToRotate", nullptr},
      {"autoFindTargets", R"(true)"},
      {"targetTag", nullptr},
      {"useDamageTag", R"(false)"},
      {"damageTag", nullptr},
      {"targets", nullptr},
      {"_velocity", R"(0)"},
      {"_gravity", R"(0)"},
      {"_rateOfFire", R"(0)"},
      {"_speed", R"(0)"},
      {"_arcPeak", R"(0)"},
      {"_turnSpeed", R"(0)"},
      {"aimMode", R"("Normal")"},
      {"solition", R"("Solition1")"},
      {"solutions", R"([])"},
      {"curTarget", nullptr},
      {"state", R"("Searching")"},
      {"cooldownTime", R"(0)"},
      {"solutionIndex", R"(0)"},
      {"targetPos", R"([0, 0, 0])"},
      {"range", R"(0)"}}},
    {"BallisticMotion",
     {{"lastPos", R"([0, 0, 0])"},
      {"impulse", R"([0, 0, 0])"},
      {"gravity", R"(0)"},
      {"_speedModifier", R"(1.0)"},
      {"_speedUp", R"(1.0)"}}},
    {"Bullet", {{"damage", R"(1)"}, {"targetTag", R"("")"}, {"_hitEffect", nullptr}}},
    {"CastleController",
     {{"dropResource", nullptr},
      {"dropResourceObject", nullptr},
      {"dropResourceCount", R"(1)"},
      {"pieceDestroyEffect", nullptr},
      {"castleDestroyedEffect", nullptr},
      {"pieces", nullptr},
      {"piecesDestroy", nullptr},
      {"piecesCounter", R"(0)"},
      {"useAddForceToPieces", R"(false)"},
      {"useAutoDestroyPiece", R"(true)"},
      {"_addedForce", R"(1.0)"},
      {"_addedForceRadius", R"(1.0)"},
      {"_addedForcePosition", nullptr},
      {"AIContainer", nullptr},
      {"spawnPoint", nullptr},
      {"targetPoint", nullptr},
      {"castleHealth", nullptr},
      {"castleManager", nullptr}}},
    {"CastlePiece",
     {{"_rb", nullptr}, {"_mesh", nullptr}, {"autoDestroy", R"(true)"}, {"lifeTime", R"(2.0)"}}},
    {"CastleManager", {{"castles", nullptr}, {"totalCastleHP", R"(0)"}, {"HPBarSlider", nullptr}}},
    {"CameraMovement",
     {{"tutorialMode", nullptr},
      {"sabitTakip", nullptr},
      {"sabitTakipSinir", nullptr},
      {"followSpeed", nullptr},
      {"offset", nullptr},
      {"refVelocity", nullptr},
      {"target", nullptr},
      {"posX", nullptr},
      {"originalPosition", nullptr},
      {"originalOffset", nullptr},
      {"originalSpeed", nullptr}}},
    {"CameraFollow",
     {{"target", nullptr}, {"smoothSpeed", R"(0.125)"}, {"offset", R"([0, 0, 0])"}}},
    {"CameraFollowMultiTarget",
     {{"targets", R"([])"},
      {"offset", R"([0, 0, 0])"},
      {"smoothTime", R"(0.5)"},
      {"minZoom", R"(40)"},
      {"maxZoom", R"(10)"},
      {"zoomLimiter", R"(50)"},
      {"velocity", R"([0, 0, 0])"},
      {"cam", nullptr}}},
    {"CameraMovementSmooth",
     {{"target", nullptr},
      {"distance", R"(4)"},
      {"height", R"(1)"},
      {"smoothLag", R"(0.2)"},
      {"maxSpeed", R"(10)"},
      {"snapLag", R"(0.3)"},
      {"clampHeadPositionScreenSpace", R"(0.75)"},
      {"lineOfSightMask", nullptr},
      {"headOffset", R"([0, 0, 0])"},
      {"centerOffset", R"([0, 0, 0])"},
      {"isSnapping", R"(false)"},
      {"velocity", R"([0, 0, 0])"},
      {"targetHeight", R"(100000)"},
      {"fire2", R"(false)"}}},
    {"AIController",
     {{"rallyPoint", nullptr},
      {"target", nullptr},
      {"delayOnVanish", R"(1.0)"},
      {"baseSpeed", R"(1.0)"},
      {"_tree", nullptr},
      {"_alreadyAttacked", R"(false)"},
      {"_deathTrigger", R"(false)"}}},
    {"AIVision",
     {{"visionRadius", R"(0)"},
      {"visionAngle", R"(0)"},
      {"attackRange", R"(0)"},
      {"targetMask", nullptr},
      {"obstructionMask", nullptr},
      {"priority", R"("")"},
      {"targetDetected", R"(false)"},
      {"recentTarget", nullptr}}},
    {"EntityStatus",
     {{"name", R"("Mob")"},
      {"profile", nullptr},
      {"health", R"(100.0)"},
      {"isInvulnerable", R"(false)"},
      {"damage", R"(13.0)"},
      {"attackSpeed", R"(3.0)"},

      {"_deadLock", R"(false)"}}},
    {"AISystem.Bullet",
     {{"target", nullptr},
      {"speed", R"(4.0)"},
      {"damage", R"(13.0)"},
      {"postEffect", nullptr},
      {"_tree", nullptr}}},
    {"AITower",
     {{"projectile", nullptr},
      {"entity", nullptr},
      {"disableParentOnDeath", R"(false)"},
      {"deathEffect", nullptr}}},
    {"AIWizard", {{"projectile", nullptr}, {"projectilePoint", nullptr}}},
    {"Marker", {{"moveToY", R"(2.0)"}, {"moveSpeed", R"(1.0)"}}},
    {"Destroyer", {{"lifeTime", R"(1.0)"}}},
    {"ObjectVisual",
     {{"radius", R"(1.0)"}, {"_color", R"([1, 0, 0, 1])"}, {"_GizmoType", R"("Sphare")"}}},
    {"MineTest",
     {{"_angleRange", R"(0)"},
      {"_damage", R"(100)"},
      {"_range", R"(9.0)"},
      {"_explosionEffect", nullptr}}},
};

// Compares a table value with a dumped one by kind: numbers within a tolerance, arrays element by
// element through this same function, and the rest by JSON equality. The tolerance therefore also
// reaches the parts of a vector or a colour.
bool sameValue(const json& expected, const json& actual) {
    // The table holds decimals that a 32-bit float can't always store: 0.2 kept as a float reads
    // back as about 0.200000003, which plain equality would reject. The limit is absolute, so it
    // gives slack only to small values; near 100000 neighbouring floats lie about 0.008 apart, and
    // 1e-6 then amounts to an exact match.
    if (expected.is_number() && actual.is_number())
        return std::abs(expected.get<double>() - actual.get<double>()) < 1e-6;
    if (expected.is_array() && actual.is_array()) {
        // The sizes must agree before the loop, which uses one index for both arrays. This also
        // makes [] match nothing but an empty array.
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!sameValue(expected[i], actual[i])) return false;
        return true;
    }
    // Reached by strings, booleans, null, objects and pairs of different kinds. JSON equality
    // tells false from 0, so a flag that turns into a number fails. Numbers inside an object are
    // compared exactly, without the tolerance.
    return expected == actual;
}

// The fields of a new component or asset, as a dump writes them.
json newInstanceFields(const engine::TypeInfo& type) {
    const engine::WriteContext paths;
    json fields = json::object();
    // Both owners are declared outside the branches because self is a plain pointer that owns
    // nothing. The object made in either branch has to stay alive until the last field is written;
    // only one of the two owners is filled.
    std::unique_ptr<engine::Component> component;
    std::shared_ptr<engine::Asset> asset;
    const void* self = nullptr;
    // A type without a component factory is taken to be an asset, so a type passed in must offer
    // one pair or the other: createComponent with fromComponent, or createAsset with fromAsset.
    if (type.createComponent) {
        // The component is attached to no game object here and no frame runs, so the fields show
        // what construction left in them, before any start-up code could fill them in.
        component = type.createComponent();
        self = type.fromComponent(component.get());
    } else {
        asset = type.createAsset();
        self = type.fromAsset(asset.get());
    }
    // Each field is written by its own registered writer and stored under its registered name. The
    // result is keyed by name, so the order of registration is lost, and two fields of one name
    // would leave only the later value.
    for (auto& f : type.fields) fields[f.name] = f.write(self, paths);
    return fields;
}

// A missing type or field ends the whole test at once, so the types after it in the table stay
// unchecked in that run. A wrong default only records a failure and the loop goes on, so one run
// can list several changed defaults.
TEST(RegisteredNamesTest, EveryFieldIsRegisteredUnderItsNameWithItsDefault) {
    for (const auto& [typeName, expected] : kDefaults) {
        const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
        ASSERT_TRUE(type) << typeName << " is not registered";
        const json fields = newInstanceFields(*type);
        for (const auto& [name, value] : expected) {
            // The rows share one assertion, so the trace is what tells them apart in a failure,
            // for example Health._hitPoints.
            SCOPED_TRACE(std::string(typeName) + "." + name);
            // This has to be fatal: fields is const, and operator[] on a const JSON object is
            // undefined for an absent key, so the lookup below relies on this check.
            ASSERT_TRUE(fields.contains(name)) << "missing field";
            // Rows with nullptr stop here, having shown only that the field exists; json::parse
            // must not be given a null pointer.
            if (value) {
                EXPECT_TRUE(sameValue(json::parse(value), fields[name])) << fields[name];
            }
        }
    }
}

// Compares two live instances instead of table rows, so a field newly added to WeaponController is
// covered without an entry in kDefaults. This is why the TechBuildController rows there can stay
// few. The check runs one way: the tech building may have more fields, such as _level, but each
// shared one must start with the same value, for example isWait as true.
TEST(RegisteredNamesTest, ATechBuildingHasEveryFieldOfAWeaponStation) {
    auto& registry = engine::TypeRegistry::instance();
    const json weapon = newInstanceFields(*registry.find("WeaponController"));
    const json tech = newInstanceFields(*registry.find("TechBuildController"));
    for (auto& [name, value] : weapon.items()) {
        ASSERT_TRUE(tech.contains(name)) << name;
        // Exact equality is enough here, as both values come from field writers and neither is a
        // decimal typed into a table.
        EXPECT_EQ(tech[name], value) << name;
    }
}

// Name and arity together pick the operation, so overloads need a row each: Health lists
// TakeDamage once with 1 argument and once with 3.
struct Operation {
    const char* type;
    const char* name;
    int arity;
};

// Looks each operation up but calls none, so it guards names and argument counts, not argument
// types or behaviour. Renaming a method or adding a parameter to it fails here, before a script or
// a scene that uses the old form does.
TEST(RegisteredNamesTest, PublicOperationsAreReachableByNameWithTheirArguments) {
    // Operations left out of this list are not reported. Some types, such as Analytics and
    // Damagable, have rows here but none in kDefaults. stopFireAndWork is listed for both
    // WeaponController and TechBuildController because each lookup starts from the named type, so
    // it must be found under either name.
    const Operation operations[] = {
        {"GameManager", "StartGame", 0},
        {"GameManager", "WinGame", 0},
        {"LevelManager", "loadNextLevel", 0},
        {"LevelManager", "restartLevel", 0},
        {"UIController", "UIProcess", 1},
        {"Analytics", "levelStart", 2},
        {"Analytics", "levelFail", 2},
        {"Analytics", "levelSuccess", 2},
        {"PlayerController", "stopPlayerMove", 0},
        {"PlayerController", "startPlayerMove", 0},
        {"PlayerController", "winPlayer", 0},
        {"PlayerController", "respawnPlayer", 0},
        {"PlayerController", "stopPlayerController", 0},
        {"PlayerController", "AnimControllerSet", 0},
        {"Health", "TakeDamage", 1},
        {"Health", "TakeDamage", 3},
        {"Health", "GetHealth", 0},
        {"Health", "GetMaxHealth", 0},
        {"Health", "AddHealth", 1},
        {"Health", "Heal", 1},
        {"Health", "RegenerateHealth", 0},
        {"StackController", "startWaitProgress", 1},
        {"StackController", "stopWaitProgress", 0},
        {"StackController", "remapStackList", 0},
        {"StackController", "resetStack", 0},
        {"StackController", "dropStacks", 0},
        {"StackController", "showFullUI", 0},
        {"ResourceComponent", "Initialization", 0},
        {"ResourceComponent", "sendToPlayer", 1},
        {"ResourceController", "Initialization", 0},
        {"ResourceController", "startSpawn", 0},
        {"ResourceController", "stopSpawn", 0},
        {"ResourceController", "EvaluatePoints", 0},
        {"ResourceController", "GetNoise", 1},
        {"ResourceController", "showForBuildThis", 0},
        {"WeaponController", "Initialization", 0},
        {"WeaponController", "BuildThis", 1},
        {"WeaponController", "WorkThis", 1},
        {"WeaponController", "showForBuildThis", 0},
        {"WeaponController", "startFire", 0},
        {"WeaponController", "stopFire", 0},
        {"WeaponController", "stopFireAndWork", 1},
        {"TechBuildController", "levelUP", 0},
        {"TechBuildController", "stopFireAndWork", 1},
        {"Turret", "startFire", 0},
        {"Turret", "resetFire", 0},
        {"Turret", "stopTurret", 0},
        {"Archer", "startFire", 0},
        {"Archer", "resetFire", 0},
        {"BallisticMotion", "Initialize", 3},
        {"BallisticMotion", "AddImpulse", 1},
        {"Bullet", "Initialize", 2},
        {"Bullet", "hit", 0},
        {"CastleManager", "updateHPBar", 0},
        {"CastleManager", "getTotalCastleHP", 0},
        {"CastleManager", "checkCastleTotalHP", 0},
        {"CameraMovement", "showTarget", 2},
        {"CameraMovementSmooth", "SetTarget", 1},
        {"CameraMovementSmooth", "GetCenterOffset", 0},
        {"CameraMovementSmooth", "AngleDistance", 2},
        {"AIController", "animAttack", 0},
        {"AITower", "animAttack", 0},
        {"AIWizard", "animAttack", 0},
        {"AIVision", "getAllTargets", 0},
        {"AIVision", "isEnemyClose", 1},
        {"AIVision", "isTargetClose", 1},
        {"EntityStatus", "takeDamage", 1},
        {"EntityStatus", "isDead", 0},
        {"EntityStatus", "dealDamage", 1},
        {"Damagable", "TakeDamage", 3},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(std::string(op.type) + "." + op.name + "/" + std::to_string(op.arity));
        const engine::TypeInfo* type = engine::TypeRegistry::instance().find(op.type);
        // Both pointer checks are fatal because the next step dereferences the result: first the
        // type, then the method.
        ASSERT_TRUE(type);
        const engine::MethodInfo* m = type->method(op.name, op.arity);
        ASSERT_TRUE(m) << "not reachable by name";
        // Confirms that the lookup honoured the requested count. If it gave back another overload
        // of the same name, the pointer check alone would still pass.
        EXPECT_EQ(m->arity, op.arity);
    }
}

// Checks the names, their order and their numbers. Spellings such as Sphare and Solition1 are the
// ones the registry must give, so tidying them here alone makes the test fail, and tidying them in
// the game changes the names that data has to use.
TEST(RegisteredNamesTest, EnumerationsSpellTheirMembersAsDeclared) {
    // A member's place in its list is also its expected number, so GameLose, fourth in its list,
    // must be 3. State here is an enumeration of its own; the PlayerController field called State
    // defaults to Run, a name found in the AnimState list.
    const std::vector<std::pair<const char*, std::vector<const char*>>> enums = {
        {"GameStates", {"GameAwake", "GameStart", "GameWin", "GameLose"}},
        {"AnimState", {"Run", "Idle", "Death"}},
        {"ActionType", {"Enter", "Exit"}},
        {"AimMode", {"Normal", "Lateral"}},
        {"Solition", {"Solition1", "Solition2"}},
        {"State", {"Searching", "Aiming", "Firing", "Waiting"}},
        {"GizmoType", {"Sphare", "Cube", "Waypoint"}},
    };
    for (const auto& [name, members] : enums) {
        SCOPED_TRACE(name);
        const engine::EnumInfo* info = engine::TypeRegistry::instance().findEnum(name);
        ASSERT_TRUE(info);
        // Unlike the field and operation tables, this one must be complete: an extra member fails
        // as well as a missing one. The check is fatal because the loop indexes the registered
        // members by the length of the expected list.
        ASSERT_EQ(info->members.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(info->members[i].first, members[i]);
            // Numbers must run from 0 without gaps. Putting a new member before Firing would move
            // it from 2 to 3 and fail here, even if every name were still present.
            EXPECT_EQ(info->members[i].second, static_cast<int>(i));
        }
    }
}

}  // namespace
