#include "content/automation/GameAutomation.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "content/buildings/CityDirectory.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "explosions/ExplosionBase.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "frame/Settings.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/UI_Joystick.h"
#include "weapons/WeaponCtrl.h"
#include "widgets/GameNotice.h"

namespace {
WeaponData* WeaponArg(const ScriptLine& line, size_t index, std::string& error) {
    if (line.argCount() <= index) {
        error = "needs a weapon name";
        return nullptr;
    }
    const auto weapon = Enums::ParseWeapon(line.arg(index));
    if (!weapon) {
        error = "unknown weapon '" + line.arg(index) + "'";
        return nullptr;
    }
    return &GameData::Ins().weaponDataHub.Get(*weapon);
}

Transform* MainCameraTransform() {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    return scene && scene->cameraMain ? scene->cameraMain->transform() : nullptr;
}

ScriptResult Select(const ScriptLine& line) {
    std::string error;
    WeaponData* weapon = WeaponArg(line, 0, error);
    if (!weapon) return ScriptResult::Fail("select " + error);
    WeaponCtrl* weapons = WeaponCtrl::Ins.get();
    if (!weapons) return ScriptResult::Fail("select: this scene has no weapon controller");
    weapons->SwitchWeapon(weapon);
    // As the shop leaves it: the game page's weapon button shows the weapon.
    if (SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get()) page->UpdateWeaponPanelButton(*weapon);
    return ScriptResult::Next();
}

// Where the camera aimed at the latest `fire`: the ground there may be a crater by now.
std::optional<glm::vec3> lastFiredAt;

// Where the camera's forward ray meets the ground, as the weapon controller aims.
bool AimPoint(Transform* camera, glm::vec3& point) {
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->position(), camera->forward(), hit, Physics::Infinity, LayersBitshift::ground))
        return false;
    point = hit.point;
    return true;
}

// Moves the rig until the camera's forward ray meets the ground at (x, z).
ScriptResult AimAt(const std::string& command, float x, float z) {
    Transform* camera = MainCameraTransform();
    if (!camera || !camera->parent()) return ScriptResult::Fail(command + ": this scene has no camera rig");
    Transform* rig = camera->parent();
    for (int pass = 0; pass < 4; ++pass) {  // a few passes settle it over uneven ground
        glm::vec3 point;
        if (!AimPoint(camera, point)) return ScriptResult::Fail(command + ": the camera does not look at the ground");
        const glm::vec3 shift(x - point.x, 0.0f, z - point.z);
        if (glm::length(shift) < 0.01f) break;
        rig->SetPosition(rig->position() + shift);
    }
    return ScriptResult::Next();
}

ScriptResult Aim(const ScriptLine& line) {
    const auto x = line.number_arg(0), z = line.number_arg(1);
    if (line.argCount() != 2 || !x || !z) return ScriptResult::Fail("aim needs X Z");
    return AimAt("aim", static_cast<float>(*x), static_cast<float>(*z));
}

// Aims at the centre of a building of the city, found by its name.
ScriptResult AimBuilding(const ScriptLine& line) {
    if (line.argCount() != 1) return ScriptResult::Fail("aim-building needs the name of a building");
    CityDirectory* directory = CityDirectory::Ins.get();
    const CityDirectory::Entry* entry = directory ? directory->Find(line.arg(0)) : nullptr;
    if (!entry) return ScriptResult::Fail("aim-building: this city has no building named '" + line.arg(0) + "'");
    return AimAt("aim-building", entry->position.x, entry->position.y);
}

Transform* FocusedPanel() {
    BaseScene* ui = BaseScene::Ins.get();
    BasePanel* panel = ui ? ui->focusedPanel() : nullptr;
    return panel ? panel->transform() : nullptr;
}

// A tap on the fire button, as a player's finger makes it: held (the reticle shows), released
// over the button (the shot).
ScriptResult Fire(const ScriptLine& line) {
    if (line.argCount() != 0) return ScriptResult::Fail("fire takes no arguments");
    const RectTransform* button = UiAutomation::FindControl("btnFire");
    if (!button) return ScriptResult::Fail("fire: there is no fire button on the screen");
    // With a panel open the game waits for that panel (the shop and the pause stop time), and
    // a finger on the button may meet something laid over it: either way nothing would fire.
    if (const Transform* panel = FocusedPanel())
        return ScriptResult::Fail("fire: the panel '" + panel->gameObject()->name() + "' is open over the game page");
    if (const GameObject* cover = UiAutomation::CoveringObject(*button))
        return ScriptResult::Fail("fire: the fire button is covered by '" + cover->name() + "'");
    if (glm::vec3 aim; AimPoint(MainCameraTransform(), aim)) lastFiredAt = aim;
    ScriptLine tap = line;
    tap.words = {"tap", "btnFire"};
    return ScriptCommands::Find("tap")->handler(tap);
}

constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// A count plus a change the script asks for, or why it cannot be: counts are saved as 32-bit
// numbers and are never negative.
std::optional<int32_t> NewCount(int32_t count, int64_t change, const std::string& what, std::string& error) {
    const int64_t total = count + change;
    if (total >= 0 && total <= kMaxCount) return static_cast<int32_t>(total);
    error = what + " would be " + std::to_string(total) + " (it must stay from 0 to " + std::to_string(kMaxCount) + ")";
    return std::nullopt;
}

ScriptResult GiveCoins(const ScriptLine& line) {
    const auto n = line.whole_arg(0, -kMaxCount, kMaxCount);
    if (line.argCount() != 1 || !n)
        return ScriptResult::Fail("give-coins needs a whole number from " + std::to_string(-kMaxCount) + " to " +
                                  std::to_string(kMaxCount));
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    std::string error;
    const auto balance = NewCount(scene ? scene->balance() : Saves::ReadBalance(), *n, "the balance", error);
    if (!balance) return ScriptResult::Fail("give-coins: " + error);
    if (scene) {
        scene->SetBalance(*balance);  // the balance panel shows it, as after any change
    } else {
        Saves::WriteBalance(*balance);
    }
    return ScriptResult::Next();
}

ScriptResult Give(const ScriptLine& line) {
    std::string error;
    WeaponData* weapon = WeaponArg(line, 0, error);
    if (!weapon) return ScriptResult::Fail("give " + error);
    const auto n = line.whole_arg(1, -kMaxCount, kMaxCount);
    if (line.argCount() != 2 || !n)
        return ScriptResult::Fail("give needs WEAPON and a whole COUNT from " + std::to_string(-kMaxCount) + " to " +
                                  std::to_string(kMaxCount));
    const auto amount = NewCount(weapon->amount, *n, "the charges of " + line.arg(0), error);
    if (!amount) return ScriptResult::Fail("give: " + error);
    weapon->amount = *amount;
    Saves::WriteWeaponAmount(weapon->type, weapon->amount);
    return ScriptResult::Next();
}

void WriteState(nlohmann::json& state) {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    state["balance"] = scene ? scene->balance() : Saves::ReadBalance();
    state["currentWeapon"] =
        WeaponCtrl::currentWeapon ? std::string(Enums::Name(WeaponCtrl::currentWeapon->type)) : std::string();
    nlohmann::json weapons = nlohmann::json::object();
    for (Enums::Weapon type : Enums::AllWeapons()) {
        const WeaponData& w = GameData::Ins().weaponDataHub.Get(type);
        weapons[std::string(Enums::Name(type))] = {
            {"amount", w.amount}, {"minedStars", w.minedStars}, {"locked", WeaponCtrl::IsLocked(w)}};
    }
    state["weapons"] = weapons;
    int explosions = 0;
    for (const auto& object : World::Current().objects())
        if (object->activeInHierarchy() && object->GetComponent<ExplosionBase>()) ++explosions;
    state["explosions"] = explosions;
    state["explosionsSetOff"] = ExplosionBase::setOffCount;
    state["nuclearAlive"] = ExplosionNuclearCtrl::isAlive;
    state["difficulty"] = std::string(Enums::Name(Settings::difficulLevel));
    BaseScene* ui = BaseScene::Ins.get();
    BasePage* page = ui ? ui->activePage.get() : nullptr;
    state["page"] = page ? page->gameObject()->name() : std::string();
    const SpaceGame::PageGameCtrl* gamePage = SpaceGame::PageGameCtrl::Ins.get();
    state["fpsMonitor"] = gamePage && gamePage->fpsMonitorShown();
    const GameNotice* notice = gamePage ? gamePage->notice.get() : nullptr;
    state["notice"] = {{"current", notice ? notice->current() : std::string()},
                       {"waiting", notice ? notice->waiting() : 0},
                       {"shown", notice ? notice->shownCount() : 0}};
    nlohmann::json panels = nlohmann::json::array();
    if (ui)
        for (const Ref<BasePanel>& panel : ui->openedPanelsChain)
            if (panel) panels.push_back(panel->gameObject()->name());
    state["panels"] = panels;
}

// buildings.{total,standing,destroyed} and one item per building of the city.
void WriteBuildings(nlohmann::json& state) {
    nlohmann::json items = nlohmann::json::array();
    int destroyed = 0;
    if (CityDirectory* directory = CityDirectory::Ins.get())
        for (const CityDirectory::Entry& entry : directory->entries) {
            const bool gone = CityDirectory::Destroyed(entry);
            destroyed += gone ? 1 : 0;
            const int segments = CityDirectory::StandingSegments(entry);
            items.push_back({{"name", entry.name},
                             {"x", entry.position.x},
                             {"z", entry.position.y},
                             {"storeys", CityDirectory::StandingStoreys(entry)},
                             {"segments", segments},
                             {"segmentsLost", entry.segments - segments},
                             {"destroyed", gone}});
        }
    const int total = static_cast<int>(items.size());
    state["buildings"] = {{"total", total}, {"standing", total - destroyed}, {"destroyed", destroyed}, {"items", items}};
}

// camera.{x,y,z}: the main camera's place; height: above the ground under it; zoom: the game
// page's zoom value (0 at the top of the band, 1 at its bottom); pitch: degrees below level;
// heading: degrees the rig is turned about the vertical. sticks.{move,turn}.{x,y}: where the
// game page's two sticks are on the screen (pixels, origin bottom left), for touches from outside.
void WriteCamera(nlohmann::json& state) {
    Transform* camera = MainCameraTransform();
    if (!camera) return;
    const glm::vec3 p = camera->position();
    RaycastHit below;
    const float ground = Physics::Raycast(p + glm::vec3(0, 1000, 0), glm::vec3(0, -1, 0), below, Physics::Infinity,
                                          LayersBitshift::ground)
                             ? below.point.y
                             : 0.0f;
    float pitch = camera->localEulerAngles().x;
    if (pitch > 180.0f) pitch -= 360.0f;
    SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get();
    state["camera"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"height", p.y - ground}, {"pitch", pitch},
                       {"heading", camera->eulerAngles().y}, {"zoom", page ? page->zoomValue : 0.0f}};
    auto centre = [](const Ref<UI_Joystick>& stick) {
        const RectTransform* rect = stick ? stick->gameObject()->GetComponent<RectTransform>() : nullptr;
        const glm::vec2 at = rect ? UiAutomation::ScreenCentre(*rect) : glm::vec2(0.0f);
        return nlohmann::json{{"x", at.x}, {"y", at.y}};
    };
    if (page) state["sticks"] = {{"move", centre(page->joystickMove)}, {"turn", centre(page->joystickRotate)}};
}

// lastExplosion.{x,y,z}: where the latest explosion went off; miss: how far (over the ground)
// from where the camera aimed at the latest `fire`; building: the building whose footprint,
// grown by a bomb's length (a bomb that meets a wall goes off at its own centre), holds it.
void WriteLastExplosion(nlohmann::json& state) {
    if (ExplosionBase::setOffCount == 0) return;
    const glm::vec3 at = ExplosionBase::lastSetOffAt;
    nlohmann::json last = {{"x", at.x}, {"y", at.y}, {"z", at.z}};
    if (lastFiredAt) last["miss"] = glm::length(glm::vec2(at.x - lastFiredAt->x, at.z - lastFiredAt->z));
    const CityDirectory::Entry* building = nullptr;
    if (CityDirectory* directory = CityDirectory::Ins.get()) building = directory->FindAt({at.x, at.z}, 2.0f);
    last["building"] = building ? building->name : std::string();
    state["lastExplosion"] = last;
}

// ask-rate-us: lets the game ask for a rating in this scripted run, as it would for a player.
ScriptResult AskRateUs(const ScriptLine& line) {
    if (line.argCount() != 0) return ScriptResult::Fail("ask-rate-us takes nothing");
    Settings::askForRating = true;
    return ScriptResult::Next();
}
}  // namespace

void RegisterGameAutomation() {
    ScriptCommands::Register("select", "select WEAPON", Select);
    ScriptCommands::Register("aim", "aim X Z", Aim);
    ScriptCommands::Register("aim-building", "aim-building NAME", AimBuilding);
    ScriptCommands::Register("fire", "fire", Fire);
    ScriptCommands::Register("give-coins", "give-coins N", GiveCoins);
    ScriptCommands::Register("give", "give WEAPON N", Give);
    ScriptCommands::Register("ask-rate-us", "ask-rate-us", AskRateUs);
    StateKeys::Register("game", WriteState);
    UiAutomation::SetFocusedPanelProvider(FocusedPanel);
    StateKeys::Register("buildings", WriteBuildings);
    StateKeys::Register("camera", WriteCamera);
    StateKeys::Register("lastExplosion", WriteLastExplosion);
}
