/*
 * Sells a random prize for coins and plays the opening of the box. TryToBuy takes the price and
 * has GiveReward draw and credit the prize at once; OpenBox then only shows what is already owned,
 * so closing the panel early costs the player nothing. isOpeningLaunched is set at the purchase
 * and not cleared here: it refuses a second purchase and ends the idle swing, which leaves the box
 * to OpenBox alone.
 */
#include "menus/PanelLuckyBox.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/AudioCtrl.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "frame/WeaponData.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelWeapon.h"
#include "weapons/WeaponCtrl.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceGame {

namespace {
// Unscaled time keeps the animations running while the weapon shop holds the time scale at 0.
float Dt() { return Time::unscaledDeltaTime(); }

// The static empty list gives the returned reference something lasting to refer to when there is
// no weapon controller. DrawPrize then can only draw coins.
const std::vector<WeaponData*>& AllWeapons() {
    static const std::vector<WeaponData*> none;
    WeaponCtrl* weapons = WeaponCtrl::Ins.get();
    return weapons ? weapons->allWeapon : none;
}

void Close(BasePanel* panel) {
    if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(panel);
}
}  // namespace

void PanelLuckyBox::Start() {
    if (txtHeader) txtHeader->text = "Lucky box!";
    for (ButtonCtrl* shown : {btnOk.get(), btnCancel.get()})
        if (shown) shown->gameObject()->SetActive(true);
    if (allBox) allBox->gameObject()->SetActive(true);
    if (btnGetIt) btnGetIt->gameObject()->SetActive(false);
    if (rewardBlock) rewardBlock->gameObject()->SetActive(false);

    OnEnterFocus = [this] {
        if (allBox) allBox->gameObject()->SetActive(true);
        for (const Ref<ParticleSystem>& effect : psBoxFront)
            if (ParticleSystem* p = effect.get()) {
                // Runs the effect two seconds ahead before playing it, so it does not start from
                // nothing each time the panel gains focus.
                p->Simulate(2.0f);
                p->Play();
            }
    };
    if (btnOk) btnOk->Click = [this](ButtonCtrl*) { TryToBuy(); };
    if (btnCancel) btnCancel->Click = [this](ButtonCtrl*) { Close(this); };
    if (btnGetIt) btnGetIt->Click = [this](ButtonCtrl*) { Close(this); };
    StartCoroutine(BoxUpDownAnim());
}

void PanelLuckyBox::OnBack() {
    // Cancel before the opening, get-it after the show; nothing while the box opens.
    for (ButtonCtrl* button : {btnCancel.get(), btnGetIt.get()})
        if (button && button->gameObject()->activeInHierarchy()) return button->Tap();
}

// An empty list gives INT_MIN, which is no usable bound. DrawPrize calls this only after drawing a
// weapon, so its list has at least one.
int PanelLuckyBox::MaxPossibleReward(const std::vector<WeaponData*>& weapons) {
    int best = INT_MIN;
    for (const WeaponData* w : weapons) best = std::max(best, w->tryItReward);
    return best;
}

PanelLuckyBox::Prize PanelLuckyBox::DrawPrize(const std::vector<WeaponData*>& weapons) {
    const int n = static_cast<int>(weapons.size());
    // The upper bound of Range is exclusive, so k runs from 0 to n, and n stands for coins. Each
    // weapon and the coins are equally likely: with 9 weapons, one chance in ten each.
    const int k = Random::Range(0, n + 1);
    if (k == n) {
        const Economy& economy = GameData::Ins().economy;
        const int step = economy.luckyBoxCoinStep;
        // Draws a whole number of steps, so the prize is a multiple of the step. With a step of 50
        // and limits of 100 and 500, Range(2, 11) gives 2 to 10 steps, which is 100 to 500 coins.
        return {nullptr, step * Random::Range(economy.luckyBoxCoins.min / step, economy.luckyBoxCoins.max / step + 1)};
    }
    WeaponData* weapon = weapons[static_cast<size_t>(k)];
    const int t = weapon->tryItReward;
    // The smaller a weapon's try-it reward, the rarer its bonus. If the best reward is 10 and this
    // one is 2, b exceeds 2 in eight cases of ten and the prize is exactly 2; otherwise it is 2 to
    // 4. The weapon with the best reward always gets the draw from t to 2t.
    const int b = Random::Range(1, MaxPossibleReward(weapons) + 1);
    return {weapon, b > t ? t : Random::Range(t, 2 * t + 1)};
}

void PanelLuckyBox::TryToBuy() {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene || isOpeningLaunched) return;
    // Worked out in 64 bits so the subtraction cannot overflow. A balance of 80 against a price of
    // 100 leaves -20, which sends the player to the coin offer with nothing charged.
    const int64_t rest = static_cast<int64_t>(scene->balance()) - GameData::Ins().economy.luckyBoxPrice;
    if (rest < 0) {
        // The box comes back when this panel has the focus again.
        if (allBox) allBox->gameObject()->SetActive(false);
        if (PanelWeapon* shop = PanelWeapon::Ins.get()) shop->OpenAddCoins("No More Coins!");
        return;
    }
    // Paid and credited in the same step and saved as one: nothing between the two can lose the prize.
    {
        Saves::Batch purchase;
        scene->SetBalance(static_cast<int32_t>(rest));
        isOpeningLaunched = true;
        GiveReward();
    }
    if (PanelWeapon* shop = PanelWeapon::Ins.get()) shop->UpdateBalanceText();
    StartCoroutine(OpenBox());
}

// ShowPrize fills the labels and icons while the reward block is still hidden, so the player sees
// the prize only when OpenBox uncovers it. Coins are added to the balance from which the price has
// already been taken.
void PanelLuckyBox::GiveReward() {
    const Prize prize = DrawPrize(AllWeapons());
    if (!prize.weapon) {
        ShowPrize(std::to_string(prize.amount), imgMoney);
        if (SceneGameCtrl* scene = SceneGameCtrl::Ins())
            scene->SetBalance(Math::AddCount(scene->balance(), prize.amount));
        if (PanelWeapon* shop = PanelWeapon::Ins.get()) shop->UpdateBalanceText();
        return;
    }
    ShowPrize(std::to_string(prize.amount) + "x", prize.weapon->icon);
    if (ButtonWeaponCtrl* button = ButtonWeaponCtrl::Of(prize.weapon->type)) {
        button->Add(prize.amount);
        button->UpdateLockState();
    }
}

void PanelLuckyBox::ShowPrize(const std::string& amount, const std::shared_ptr<Sprite>& icon) {
    for (const Ref<Text>& label : txtWeaponAmount)
        if (label) label->text = amount;
    for (const Ref<UiImage>& image : weaponIcon)
        if (image) image->sprite = icon;
}

Routine PanelLuckyBox::BoxUpDownAnim() {
    // Speeds in canvas units per second; the box swings 20 units up and down, slowing at each turn.
    const float maxSpeed = 40.0f, minSpeed = 10.0f;
    float speed = maxSpeed;
    const float y0 = allBox ? allBox->anchoredPosition3D().y : 0.0f;
    const float yMin = y0 - 20.0f, yMax = y0 + 20.0f;
    glm::vec3 target(0.0f, yMin, -223.0f);
    while (!isOpeningLaunched) {
        RectTransform* box = allBox.get();
        if (!box) co_return;
        const glm::vec3 at = Math::MoveTowards(box->anchoredPosition3D(), target, speed * Dt());
        box->SetAnchoredPosition3D(at);
        // MoveTowards stops exactly on the target, so the box does reach each limit and turns
        // there.
        if (at.y <= yMin) {
            target.y = yMax;
        } else if (at.y >= yMax) {
            target.y = yMin;
        }
        // Within 5 units of the target the box brakes by 200 per second, down to minSpeed so that
        // it never stalls short of the turn. After the turn the target is 40 units away, and it
        // picks up speed again by 50 per second.
        if (std::abs(at.y - target.y) < 5.0f) {
            speed = std::max(minSpeed, speed - 200.0f * Dt());
        } else {
            speed = std::min(maxSpeed, speed + 50.0f * Dt());
        }
        co_await NextFrame();
    }
}

Routine PanelLuckyBox::OpenBox() {
    for (ButtonCtrl* hidden : {btnOk.get(), btnCancel.get()})
        if (hidden) hidden->gameObject()->SetActive(false);
    glm::vec3 target(0.0f, -230.0f, -223.0f);

    // The drop.
    while (allBox && allBox->anchoredPosition3D().y != target.y) {
        allBox->SetAnchoredPosition3D(Math::MoveTowards(allBox->anchoredPosition3D(), target, 350.0f * Dt()));
        co_await NextFrame();
    }

    // The lights, with ticks rising in volume.
    const float volumes[] = {0.4f, 0.6f, 0.8f, 1.0f};
    for (size_t i = 0; i < 4; ++i) {
        if (i < loadLight.size() && loadLight[i]) loadLight[i]->SetActive(true);
        AudioCtrl::PlayFX("tick", volumes[i]);
        co_await WaitForSecondsRealtime(0.05f);
    }

    // The lid opens and the prize comes out.
    if (ParticleSystem* burst = ps.get()) {
        burst->transform()->SetParent(transform(), false);
        burst->transform()->SetLocalScale(glm::vec3(3.0f));
        burst->gameObject()->SetActive(true);
    }
    const glm::vec3 boxAt = allBox ? allBox->anchoredPosition3D() : target;
    // The prize starts 80 units above the box and rises to 250 above it. Those 170 units at 500
    // per second take 0.34 seconds, while a lid turning the full 120 degrees at 300 per second
    // takes 0.4, so the prize arrives before the loop that moves it ends.
    if (rewardBlock) rewardBlock->SetAnchoredPosition3D(boxAt + glm::vec3(0.0f, 80.0f, 0.0f));
    target.y = boxAt.y + 250.0f;
    // Started without waiting for it, since it loops forever; the prize keeps turning through the
    // steps below.
    StartCoroutine(InifinityRtnByYAxis());
    const float turnSpeed = 300.0f;  // degrees per second
    const glm::quat lidOpen = Math::AngleAxis(120.0f, Math::right);
    if (rewardBlock) rewardBlock->gameObject()->SetActive(true);
    AudioCtrl::PlayFX("LuckyBox", 1.0f);
    while (boxTop && Math::Angle(boxTop->transform()->localRotation(), lidOpen) > 0.1f) {
        boxTop->transform()->SetLocalRotation(
            Math::RotateTowards(boxTop->transform()->localRotation(), lidOpen, turnSpeed * Dt()));
        if (rewardBlock)
            rewardBlock->SetAnchoredPosition3D(Math::MoveTowards(rewardBlock->anchoredPosition3D(), target, 500.0f * Dt()));
        co_await NextFrame();
    }

    // The button appears before the box has shrunk, so the player may close the panel during the
    // loop below, which therefore tests its objects again each frame.
    if (btnGetIt) btnGetIt->gameObject()->SetActive(true);

    // The box shrinks away as the prize grows.
    while (allBox && allBox->transform()->localScale().x > 0.0f) {
        // Both scales use the same frame time. A box at scale 200 is gone in half a second, in
        // which the prize grows by 50 unless it reaches 145 first. The last step can take the box
        // below zero, and it is hidden right after the loop.
        const float dt = Dt();
        allBox->transform()->SetLocalScale(allBox->transform()->localScale() - glm::vec3(400.0f * dt));
        if (rewardBlock && rewardBlock->transform()->localScale().x < 145.0f)
            rewardBlock->transform()->SetLocalScale(rewardBlock->transform()->localScale() + glm::vec3(100.0f * dt));
        co_await NextFrame();
    }
    if (allBox) allBox->gameObject()->SetActive(false);
    if (Light* light = lightLocal.get()) light->intensity = 0.5f;
}

Routine PanelLuckyBox::InifinityRtnByYAxis() {
    float speed = 20.0f;  // degrees per second, rising to 80
    const float target = 80.0f;
    while (true) {
        if (RectTransform* prize = rewardBlock.get()) {
            glm::vec3 angles = prize->transform()->localEulerAngles();
            angles.y -= speed * Dt();
            prize->transform()->SetLocalEulerAngles(angles);
        }
        // Gaining 30 per second, the spin goes from 20 to 80 in two seconds and then holds its
        // speed.
        if (speed < target) speed += 30.0f * Dt();
        co_await NextFrame();
    }
}

}  // namespace SpaceGame
