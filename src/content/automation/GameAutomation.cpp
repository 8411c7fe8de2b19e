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
#include "menus/PanelBalance.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/WeaponCtrl.h"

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

// Moves the rig until the camera's forward ray meets the ground at (x, z).
ScriptResult Aim(const ScriptLine& line) {
    const auto x = line.number_arg(0), z = line.number_arg(1);
    if (line.argCount() != 2 || !x || !z) return ScriptResult::Fail("aim needs X Z");
    Transform* camera = MainCameraTransform();
    if (!camera || !camera->parent()) return ScriptResult::Fail("aim: this scene has no camera rig");
    Transform* rig = camera->parent();
    for (int pass = 0; pass < 4; ++pass) {  // a few passes settle it over uneven ground
        RaycastHit hit;
        if (!Physics::Raycast(camera->position(), camera->forward(), hit, Physics::Infinity, LayersBitshift::ground))
            return ScriptResult::Fail("aim: the camera does not look at the ground");
        const glm::vec3 shift(static_cast<float>(*x) - hit.point.x, 0.0f, static_cast<float>(*z) - hit.point.z);
        if (glm::length(shift) < 0.01f) break;
        rig->SetPosition(rig->position() + shift);
    }
    return ScriptResult::Next();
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
        scene->SetBalance(*balance);
        // The display follows, as it does after any change the player sees happen.
        if (SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get(); page && page->panelBalance)
            page->panelBalance->UpdateCoins(0);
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
    if (line.argCount() != 2 || !n) return ScriptResult::Fail("give needs WEAPON and a whole COUNT");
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
            items.push_back({{"name", entry.name},
                             {"x", entry.position.x},
                             {"z", entry.position.y},
                             {"storeys", CityDirectory::StandingStoreys(entry)},
                             {"destroyed", gone}});
        }
    const int total = static_cast<int>(items.size());
    state["buildings"] = {{"total", total}, {"standing", total - destroyed}, {"destroyed", destroyed}, {"items", items}};
}
}  // namespace

void RegisterGameAutomation() {
    ScriptCommands::Register("select", "select WEAPON", Select);
    ScriptCommands::Register("aim", "aim X Z", Aim);
    ScriptCommands::Register("fire", "fire", Fire);
    ScriptCommands::Register("give-coins", "give-coins N", GiveCoins);
    ScriptCommands::Register("give", "give WEAPON N", Give);
    StateKeys::Register("game", WriteState);
    UiAutomation::SetFocusedPanelProvider(FocusedPanel);
    StateKeys::Register("buildings", WriteBuildings);
}
