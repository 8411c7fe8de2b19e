// The offers paid with ads or coins: the add-coins and try-it panel, the lucky box with its 3D
// box drawn inside the panel, and the ad controller that serves them.
#include <string>

#include "content/art/MeshBuilder.h"
#include "content/art/UiArt.h"
#include "content/effects/ParticleLooks.h"
#include "content/ui/Screens.h"
#include "content/ui/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "frame/GameData.h"
#include "menus/AdMobCtrl.h"
#include "menus/PanelAddCoins.h"
#include "menus/PanelLuckyBox.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"
#include "widgets/TwoSidedFace.h"

namespace {
using namespace Ui;

void BuildAdMobCtrl(GameObject& root) {
    root.AddComponent<AdMobCtrl>()->rewarded_id = GameData::Ins().settings.rewardedAdUnitId;
}

// Opened over the paused shop: no pop-in (a paused game plays none).
void BuildAddCoins(GameObject& root) {
    auto* offer = root.AddComponent<SpaceGame::PanelAddCoins>();
    PanelParts parts = PanelFrame(root, {1040, 660}, "Add More Coins!");
    offer->txtHeader = parts.header;
    Transform* body = parts.body;
    offer->txtMessage = Label("txtMessage", body, Place::Centre({0, 40}, {900, 110}), "", Type::body + 4, Palette::text);
    // The try-it line under the message: the number of charges and the weapon.
    RectTransform* block = Node("weaponBlock", body, Place::Centre({0, -70}, {900, 150}));
    offer->txtWeaponAmount = Label("txtWeaponAmount", block->transform(), Place::Centre({-70, 0}, {200, 110}), "",
                                   Type::title, Palette::gold, TextAnchor::MiddleRight, true);
    offer->weaponIcon = Picture("weaponIcon", block->transform(), Place::Centre({90, 0}, {140, 140}), nullptr);
    offer->weaponBlock = block->gameObject();
    offer->btnCancel = Button("btnCancel", body, Place::At({0.5f, 0.0f}, {-230, 44}, {400, 110}), "No thanks", Secondary());
    offer->btnOk = Button("btnOk", body, Place::At({0.5f, 0.0f}, {230, 44}, {400, 110}), "Watch ad", Primary(),
                          UiArt::ControlIcon(UiArt::Icon::ArrowRight));
}

MaterialPtr BoxMaterial(glm::vec4 color, float gloss) {
    MaterialPtr m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// A block of the box: a cube of `size` at `at`, in the box's own units.
void Block(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 size, const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(Shapes::Cube());
    o->AddComponent<MeshRenderer>(material);
}

// The box, one unit wide, its lid hinged on the back edge of its top; the front faces the
// camera (−z). Canvas units come from the box's scale.
RectTransform* Box(Transform* stage, SpaceGame::PanelLuckyBox* panel) {
    static const MaterialPtr wood = BoxMaterial({0.78f, 0.16f, 0.14f, 1.0f}, 0.3f);
    static const MaterialPtr band = BoxMaterial({1.0f, 0.78f, 0.22f, 1.0f}, 0.7f);
    static const MaterialPtr inside = BoxMaterial({0.12f, 0.03f, 0.03f, 1.0f}, 0.0f);
    RectTransform* box = Node("allBox", stage, Place::Centre({0, 0}, {1, 1}));
    box->SetAnchoredPosition3D({0, 0, -223});
    box->transform()->SetLocalScale(glm::vec3(170.0f));
    box->transform()->SetLocalRotation(Math::Euler(-16.0f, -24.0f, 0.0f));  // seen a little from above and aside
    Transform* t = box->transform();
    Block("body", t, {0, -0.3f, 0}, {1, 0.6f, 1}, wood);
    Block("inside", t, {0, 0.001f, 0}, {0.88f, 0.002f, 0.88f}, inside);  // the open top, dark
    Block("bandFront", t, {0, -0.3f, -0.505f}, {0.16f, 0.6f, 0.01f}, band);
    Block("bandSide", t, {0.505f, -0.3f, 0}, {0.01f, 0.6f, 0.16f}, band);
    Block("bandSideLeft", t, {-0.505f, -0.3f, 0}, {0.01f, 0.6f, 0.16f}, band);

    RectTransform* lid = Node("boxTop", t, Place::Centre({0, 0}, {1, 1}));
    lid->SetAnchoredPosition3D({0, 0.0f, 0.52f});  // the hinge
    Transform* l = lid->transform();
    Block("lid", l, {0, 0.07f, -0.52f}, {1.08f, 0.14f, 1.04f}, wood);
    Block("lidBand", l, {0, 0.145f, -0.52f}, {0.17f, 0.01f, 1.05f}, band);
    Block("lidBandFront", l, {0, 0.07f, -1.045f}, {0.17f, 0.15f, 0.01f}, band);
    panel->boxTop = lid;
    return box;
}

ParticleSystem* Sparkles(const std::string& name, Transform* parent, glm::vec3 at) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.useUnscaledTime = true;  // over the paused shop
    ps->main.duration = 2.0f;
    ps->main.startLifetime = MinMaxCurve::Between(0.8f, 1.6f);
    ps->main.startSpeed = MinMaxCurve::Between(20.0f, 60.0f);
    ps->main.startSize = MinMaxCurve::Between(10.0f, 26.0f);
    ps->main.startColor = MinMaxGradient(glm::vec4(1.0f, 0.85f, 0.4f, 1.0f));
    ps->emission.rateOverTime = 14.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 110.0f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = MinMaxGradient(ParticleLooks::Fade({1, 1, 1}, {1, 0.7f, 0.3f}, {0, 1, 0}));
    ps->renderer.material = ParticleLooks::Glow();
    return ps;
}

// The burst as the lid opens: a ring of sparks thrown out, once.
ParticleSystem* Burst(Transform* parent) {
    GameObject* object = GameObject::Create("ps", parent);
    object->transform()->SetLocalPosition({0, 0.1f, 0});
    object->SetActive(false);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.useUnscaledTime = true;
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = MinMaxCurve::Between(0.5f, 1.1f);
    ps->main.startSpeed = MinMaxCurve::Between(60.0f, 140.0f);
    ps->main.startSize = MinMaxCurve::Between(6.0f, 14.0f);
    ps->main.startColor = MinMaxGradient(glm::vec4(1.0f, 0.9f, 0.5f, 1.0f));
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back(ParticleBurst{0.0f, 60});
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 10.0f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = MinMaxGradient(ParticleLooks::Fade({1, 1, 1}, {1, 0.5f, 0.2f}, {1, 1, 0}));
    ps->renderer.material = ParticleLooks::Glow();
    return ps;
}

void BuildLuckyBox(GameObject& root) {
    auto* box = root.AddComponent<SpaceGame::PanelLuckyBox>();
    PanelParts parts = PanelFrame(root, {1100, 980}, "Lucky box!");
    box->txtHeader = parts.header;
    Transform* body = parts.body;
    const std::string price = std::to_string(GameData::Ins().economy.luckyBoxPrice);
    box->txtMessage = Label("txtMessage", body, Place::At({0.5f, 1.0f}, {0, -136}, {960, 60}),
                            "Open the box for " + price + " coins: weapons or coins inside!", Type::body, Palette::textDim);

    // The 3D stage: the box, its light and its sparkles, drawn inside the panel.
    RectTransform* stage = Node("stage", body, Place::Centre({0, 40}, {10, 10}));
    stage->gameObject()->AddComponent<UiModel>();
    GameObject* lightObject = GameObject::Create("lightLocal", stage->transform());
    lightObject->transform()->SetLocalRotation(Math::Euler(35.0f, 30.0f, 0.0f));
    Light* light = lightObject->AddComponent<Light>();
    light->intensity = 1.3f;
    box->lightLocal = light;
    RectTransform* allBox = Box(stage->transform(), box);
    box->allBox = allBox;
    box->ps = Burst(allBox->transform());
    box->psBoxFront.emplace_back(Sparkles("psBoxFront", stage->transform(), {0, -40, -330}));

    // The four lights over the stage, dark until the opening switches them on.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at(-120.0f + 80.0f * static_cast<float>(i), 250.0f);
        Image("socket" + std::to_string(i), body, Place::Centre(at, {44, 44}), glm::vec4(0.05f, 0.06f, 0.08f, 1.0f),
              UiArt::Disc())
            ->raycastTarget = false;
        UiImage* lamp = Image("loadLight" + std::to_string(i), body, Place::Centre(at, {44, 44}), Palette::gold, UiArt::Disc());
        lamp->raycastTarget = false;
        lamp->gameObject()->SetActive(false);
        box->loadLight.emplace_back(lamp->gameObject());
    }

    // The prize: an icon and its amount, shown at a tenth of a unit so that the show can
    // scale the block in the box's units (about 100 to 145).
    RectTransform* reward = Node("rewardBlock", body, Place::Centre({0, 40}, {1, 1}));
    reward->transform()->SetLocalScale(glm::vec3(100.0f));
    RectTransform* prize = Node("prize", reward->transform(), Place::Centre({0, 0}, {300, 300}));
    prize->transform()->SetLocalScale(glm::vec3(0.01f));
    prize->gameObject()->AddComponent<TwoSidedFace>();  // the block spins; its amount never reads mirrored
    box->weaponIcon.emplace_back(Picture("weaponIcon", prize->transform(), Place::Centre({0, 30}, {170, 170}), nullptr));
    box->txtWeaponAmount.emplace_back(Label("txtWeaponAmount", prize->transform(), Place::Centre({0, -90}, {300, 80}), "",
                                            Type::header, Palette::gold, TextAnchor::MiddleCenter, true));
    box->rewardBlock = reward;
    box->imgMoney = UiArt::Coin();

    box->btnCancel = Button("btnCancel", body, Place::At({0.5f, 0.0f}, {-230, 44}, {400, 110}), "Back", Secondary());
    box->btnOk = Button("btnOk", body, Place::At({0.5f, 0.0f}, {230, 44}, {400, 110}), "Open: " + price, Primary(),
                        UiArt::Coin());
    box->btnGetIt = Button("btnGetIt", body, Place::At({0.5f, 0.0f}, {0, 44}, {400, 110}), "Get it!", Primary());
}
}  // namespace

namespace Screens {
void RegisterOffers() {
    GameData& data = GameData::Ins();
    data.sharedPrefabs.adMobCtrl = Templates::Register("AdMobCtrl", BuildAdMobCtrl);
    data.gamePrefabs.panelAddCoins = Templates::Register("PanelAddCoins", BuildAddCoins);
    data.gamePrefabs.panelLuckyBox = Templates::Register("PanelLuckyBox", BuildLuckyBox);
}
}  // namespace Screens
