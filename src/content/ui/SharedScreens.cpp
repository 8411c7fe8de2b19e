/*
 * Builds the blur layer, the backdrop, the loading panel and the map, message and rating panels,
 * and stores a template handle for each in GameData's sharedPrefabs. A builder receives a root
 * object, adds the controller component, lays out children with the Ui helpers and writes pointers
 * to the ones the controller needs into its fields. The three panels also take an animator and
 * leave their root rect to PanelFrame, while the other builders add that rect themselves.
 * RegisterShared is the only way in from outside and ties each builder to its template name.
 */
#include "content/art/UiArt.h"
#include "content/ui/Screens.h"
#include "content/ui/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BackgroundCtrl.h"
#include "frame/BlurCtrl.h"
#include "frame/GameData.h"
#include "frame/SceneLoading.h"
#include "menus/PanelMap.h"
#include "menus/PanelMessageBox.h"
#include "menus/PanelRateUs.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"

namespace {
using namespace Ui;

// Panels grow from their centre; an animator beside the panel that waits to be told.
void Animator(GameObject& root) { root.AddComponent<AnimUI>(); }

void BuildBlur(GameObject& root) {
    root.AddComponent<RectTransform>();
    auto* image = root.AddComponent<UiImage>();
    // Over everything the page shows, it also stops touches reaching the page behind a panel.
    // The blur replaces what lies behind with a softened, darkened copy of it.
    image->color = Palette::blurTint;
    // The component and the image are given the same material, so a change made through matBlur
    // shows on this layer. A separate material for the image would break that link.
    auto* blur = root.AddComponent<BlurCtrl>();
    blur->matBlur = Material::Create("UI/Blur");
    image->material = blur->matBlur;
}

void BuildBackground(GameObject& root) {
    root.AddComponent<RectTransform>();
    auto* image = root.AddComponent<UiImage>();
    // Touches pass through the picture instead of stopping at it.
    image->raycastTarget = false;
    root.AddComponent<BackgroundCtrl>()->image = image;
}

void BuildLoading(GameObject& root) {
    root.AddComponent<RectTransform>()->FillParent();
    auto* loading = root.AddComponent<SceneLoading>();
    Image("veil", root.transform(), Place::Fill(), glm::vec4(0.02f, 0.02f, 0.03f, 1.0f));
    Label("title", root.transform(), Place::Centre({0, 90}, {900, 90}), "Loading", Type::header, Palette::text,
          TextAnchor::MiddleCenter, true);
    RectTransform* track = Image("track", root.transform(), Place::Centre({0, -10}, {780, 34}), Palette::panelInset,
                                 UiArt::Box(), true)
                               ->rectTransform();
    // The bar starts with no width and is anchored and pivoted on the track's left edge, so
    // widening it moves only its right end. It sits 6 units in from the left, and its height of 22
    // in a track of 34 leaves the same 6 above and below. A full bar with an equal margin on the
    // right is therefore 780 - 12 = 768 wide.
    UiImage* bar = Image("loadBar", track->transform(), Place::At({0.0f, 0.5f}, {6, 0}, {0, 22}), Palette::accent,
                         UiArt::Box(), true);
    loading->loadBar = bar->rectTransform();
    loading->textProgress = Label("textProgress", root.transform(), Place::Centre({0, -90}, {400, 70}), "0%",
                                  Type::body, Palette::textDim);
}

// Positions anchored at {0.5, 1} are measured down from the top of the body, so the rows stack by
// adding heights: the preview frame ends at 134 + 384 = 518, the city name runs from 526 to 590,
// and the difficulty buttons from 668 to 764. The bottom buttons reach up to 154 above the lower
// edge, which is 846 from the top of the 1000-unit body.
void BuildMap(GameObject& root) {
    auto* map = root.AddComponent<PanelMap>();
    Animator(root);
    Transform* body = PanelFrame(root, {1300, 1000}, "Choose a city").body;
    // The panel gets the address of the hub inside GameData, not a copy, so it sees later changes
    // to the hub and must not outlive it.
    map->cityDataHub = &GameData::Ins().cityDataHub;

    Image("previewFrame", body, Place::At({0.5f, 1.0f}, {0, -134}, {604, 384}), Palette::panelInset, UiArt::Box(), true);
    // The picture sits 12 units inside its frame on every side: 146 - 134 at the top, and half of
    // 604 - 580 across. Change the two rects together. White leaves the colours of a sprite as
    // they are, and no sprite is set yet.
    map->imgSelectedCity = Image("imgSelectedCity", body, Place::At({0.5f, 1.0f}, {0, -146}, {580, 360}), glm::vec4(1.0f));
    map->imgSelectedCity->raycastTarget = false;
    map->txtCityName = Label("txtCityName", body, Place::At({0.5f, 1.0f}, {0, -526}, {640, 64}), "", Type::header,
                             Palette::text, TextAnchor::MiddleCenter, true);
    // The arrows are 120 high and start at 266, so their middle is at 326, level with the middle
    // of the preview frame (134 + 192).
    map->btnPrevPage = Button("btnPrevPage", body, Place::At({0.5f, 1.0f}, {-420, -266}, {120, 120}), "", Secondary(),
                              UiArt::ControlIcon(UiArt::Icon::ArrowLeft));
    map->btnNextPage = Button("btnNextPage", body, Place::At({0.5f, 1.0f}, {420, -266}, {120, 120}), "", Secondary(),
                              UiArt::ControlIcon(UiArt::Icon::ArrowRight));
    map->arrowOffIdle = Palette::off;

    Label("difficulty", body, Place::At({0.5f, 1.0f}, {0, -614}, {800, 44}), "Difficulty", Type::small,
          Palette::textDim);
    const char* names[] = {"Sandbox", "Easy", "Medium", "Hard"};
    // Runs parallel to the names above: entry i of both must mean the same difficulty, or a
    // caption would end up on another difficulty's button.
    Ref<ButtonCtrl>* fields[] = {&map->btnSandbox, &map->btnEasy, &map->btnMedium, &map->btnHard};
    // Centres fall at -444, -148, 148 and 444. With a width of 272 and a pitch of 296 that leaves
    // gaps of 24, and the row spans -580 to 580 inside a body that reaches 650 each way.
    for (int i = 0; i < 4; ++i) {
        ButtonStyle style = Secondary();
        style.fontSize = Type::body;
        *fields[i] = Button(std::string("btn") + names[i], body,
                            Place::At({0.5f, 1.0f}, {-444.0f + 296.0f * static_cast<float>(i), -668}, {272, 96}), names[i],
                            style);
    }
    map->selectedColorIdle = Palette::accent;
    map->selectedColorActive = Palette::accentPressed;
    // The sleep colours are the same pair that Secondary() gave the buttons above, so a difficulty
    // button looks unselected from the moment it is built.
    map->sleepColorIdle = Palette::plain;
    map->sleepColorActive = Palette::plainPressed;

    map->btnCancel = Button("btnCancel", body, Place::At({0.5f, 0.0f}, {-230, 44}, {400, 110}), "Back", Secondary());
    map->btnOk = Button("btnOk", body, Place::At({0.5f, 0.0f}, {230, 44}, {400, 110}), "Play", Primary());
}

void BuildMessageBox(GameObject& root) {
    auto* box = root.AddComponent<PanelMessageBox>();
    Animator(root);
    // The header must not be empty here: PanelFrame makes no header label for an empty string, and
    // txtHeader would then be null.
    PanelParts parts = PanelFrame(root, {1040, 640}, "Message");
    box->txtHeader = parts.header;
    // In the 1040 by 640 body these insets leave 900 by 310 for the message. The bottom inset of
    // 180 clears the button, whose top is at 44 + 110 = 154, and the top inset of 150 clears the
    // header rule, which ends at 122.
    box->txtMessage = Label("txtMessage", parts.body, Place::Fill({70, 180, 70, 150}), "", Type::body, Palette::text);
    box->btnOk = Button("btnOk", parts.body, Place::At({0.5f, 0.0f}, {0, 44}, {380, 110}), "OK", Primary());
}

void BuildRateUs(GameObject& root) {
    auto* rate = root.AddComponent<PanelRateUs>();
    Animator(root);
    Transform* body = PanelFrame(root, {1040, 620}, "Enjoying Rubble?").body;
    Picture("star", body, Place::At({0.5f, 1.0f}, {0, -150}, {110, 110}), UiArt::Star());
    // The star ends 150 + 110 = 260 below the top, so the top inset of 280 keeps the text 20 clear
    // of it.
    Label("message", body, Place::Fill({70, 170, 70, 280}),
          "If you like flattening cities, please rate the game in the store. It helps a lot!", Type::body,
          Palette::text);
    rate->btnNo = Button("btnNo", body, Place::At({0.5f, 0.0f}, {-220, 44}, {380, 110}), "Not now", Secondary());
    rate->btnYes = Button("btnYes", body, Place::At({0.5f, 0.0f}, {220, 44}, {380, 110}), "Rate now", Primary());
}
}  // namespace

namespace Screens {
void RegisterShared() {
    // Must stay a reference: the handles have to land in GameData itself, and writing to a copy
    // would lose them.
    SharedPrefabs& shared = GameData::Ins().sharedPrefabs;
    shared.blur = Templates::Register("Blur", BuildBlur);
    shared.backgroundCtrl = Templates::Register("BackgroundCtrl", BuildBackground);
    shared.sceneLoad = Templates::Register("SceneLoading", BuildLoading);
    shared.panelMap = Templates::Register("PanelMap", BuildMap);
    shared.panelMessageBox = Templates::Register("PanelMessageBox", BuildMessageBox);
    shared.panelRateUs = Templates::Register("PanelRateUs", BuildRateUs);
}
}  // namespace Screens
