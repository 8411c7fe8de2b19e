/*
 * Builds the in-game page and the pause panel from code and registers both as templates in
 * GameData. BuildGamePage puts PageGameCtrl on the root, then calls a helper for each group of
 * controls; a helper makes the pictures and labels, adds the controller component that drives
 * them, and most hand that back for the page to keep. The shop is made after the other controls,
 * its cards split into pages by ShopPages. Many texts start empty and some icons null, because the
 * builders only lay out and connect objects and leave the live values to the controllers.
 */
#include <vector>

#include "content/art/UiArt.h"
#include "content/ui/Screens.h"
#include "content/ui/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/GameData.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelBalance.h"
#include "menus/PanelPause.h"
#include "menus/PanelWeapon.h"
#include "weapons/DesktopControls.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/UI_Joystick.h"
#include "weapons/UI_Sliders.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"
#include "widgets/EventTrigger.h"
#include "widgets/FPSmonitorUI.h"
#include "widgets/GameNotice.h"

namespace {
using namespace Ui;
using W = Enums::Weapon;

// The content's binding of a touch control: it follows a finger from the press on it to the
// release.
template <typename Control>
void BindTouch(GameObject* object, Control* control) {
    // The handlers hold a Ref and test it before the call, so a press or release that arrives once
    // the control is gone is dropped.
    auto* trigger = object->AddComponent<EventTrigger>();
    Ref<Control> ref = control;
    trigger->onPointerDown = [ref] {
        if (ref) ref->OnTouchStart();
    };
    trigger->onPointerUp = [ref] {
        if (ref) ref->OnTouchEnd();
    };
}

// A stick in a bottom corner: a ring that takes the touch, and its knob.
UI_Joystick* Joystick(const std::string& name, Transform* page, glm::vec2 corner, glm::vec2 position) {
    UiImage* base = Image(name, page, Place::At(corner, position, {300, 300}), glm::vec4(1.0f), UiArt::StickBase());
    auto* stickBody = Image("stick", base->transform(), Place::Centre({0, 0}, {136, 136}), glm::vec4(1.0f),
                            UiArt::StickKnob());
    // The knob covers the middle of the ring, and the EventTrigger sits on the ring's object. With
    // raycasts left on, a finger put down on the knob would hit the knob instead of the ring.
    stickBody->raycastTarget = false;
    GameObject* object = base->gameObject();
    auto* joystick = object->AddComponent<UI_Joystick>();
    joystick->stick = stickBody->rectTransform();
    joystick->SetEnabled(false);  // it runs only while held
    BindTouch(object, joystick);
    return joystick;
}

// The zoom slider along the left edge: pushed up, the camera closes in.
UI_Sliders* ZoomSlider(Transform* page) {
    UiImage* track = Image("sliderY", page, Place::At({0, 0}, {120, 420}, {84, 430}), Palette::hud, UiArt::Box(), true);
    GameObject* object = track->gameObject();
    // The handle's centre travels along this area, 430 - 42 - 42 = 346 units long. At either end
    // the handle, 56 in radius, reaches 14 past the track, the same as it overhangs at each side:
    // its width is the area's 84 plus a delta of 28, which makes 112.
    RectTransform* area = Node("handleArea", track->transform(), Place::Fill({0, 42, 0, 42}));
    // The slider stretches its handle across the track; the size delta keeps it round.
    UiImage* handle = Image("handle", area->transform(), Place::Centre({0, 0}, {112 - 84, 112}), glm::vec4(1.0f),
                            UiArt::StickKnob());
    // A press on the handle has to reach the track, where the Slider and the touch trigger both
    // sit.
    handle->raycastTarget = false;
    Label("plus", track->transform(), Place::At({0.5f, 1.0f}, {0, 56}, {80, 60}), "+", Type::header, Palette::text,
          TextAnchor::MiddleCenter, true);
    Label("minus", track->transform(), Place::At({0.5f, 0.0f}, {0, -60}, {80, 60}), "\xE2\x88\x92", Type::header,
          Palette::text, TextAnchor::MiddleCenter, true);
    auto* slider = object->AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    slider->handleRect = handle->rectTransform();
    auto* zoom = object->AddComponent<UI_Sliders>();
    zoom->slider = slider;
    zoom->isAxisY = true;
    // Only this component waits for a touch; the Slider beside it stays enabled. BindTouch passes
    // the press and the release on to it.
    zoom->SetEnabled(false);
    BindTouch(object, zoom);
    return zoom;
}

// Wired by hand instead of through Button, because the body is a disc on the root object itself.
// The body image, the icon and both colours must therefore be set here, and the body starts in the
// idle colour so that it looks right before the first press.
ButtonCtrl* FireButton(Transform* page) {
    RectTransform* rect = Node("btnFire", page, Place::At({1, 0}, {-100, 410}, {230, 230}));
    // Negative insets let the ring stand out 10 units on each side: 250 across around a body of
    // 230.
    UiImage* ring = Image("ring", rect->transform(), Place::Fill({-10, -10, -10, -10}), glm::vec4(0, 0, 0, 0.35f),
                          UiArt::Disc());
    ring->raycastTarget = false;
    // The ring stays the first child, so the icon and the label draw over it.
    ring->transform()->SetAsFirstSibling();
    auto* body = rect->gameObject()->AddComponent<UiImage>();
    body->sprite = UiArt::Disc();
    body->color = Palette::danger;
    auto* button = rect->gameObject()->AddComponent<ButtonCtrl>();
    button->imgBody = body;
    button->colorIdle = Palette::danger;
    button->colorActive = Palette::dangerPressed;
    button->imgIcon = Picture("icon", rect->transform(), Place::Centre({0, 18}, {110, 110}),
                              UiArt::ControlIcon(UiArt::Icon::Target));
    Label("label", rect->transform(), Place::Centre({0, -62}, {200, 50}), "FIRE", Type::small, Palette::text,
          TextAnchor::MiddleCenter, true);
    return button;
}

// The coins and star-mining plate, top centre. Laid out for a balance of seven digits and a
// star count of "850 / 850" in the room that the narrowest screen (4:3, 1440 units) leaves
// between the pause and restart buttons and the weapon button.
void Balance(Transform* page) {
    // On a screen 1440 units wide the plate spans 352 to 1088. The restart button ends at 170 +
    // 118 = 288 and the weapon button starts at 1440 - 336 = 1104, so only 16 units are spare on
    // the right. Widening the plate by more than 32 would run it into the weapon button.
    UiImage* plate = Image("panelBalance", page, Place::At({0.5f, 1.0f}, {0, -28}, {736, 112}), Palette::hud,
                           UiArt::Box(), true);
    plate->raycastTarget = false;
    // Inside the plate the coin takes 20 to 80 and the balance 92 to 376. Counted back from the
    // right edge, the star count takes 16 to 212, the star 216 to 260 and the mining icon 268 to
    // 348, which is 388 from the left. That leaves 12 units between the halves, so a wider label
    // on one side needs room from the other.
    Transform* t = plate->transform();
    auto* balance = plate->gameObject()->AddComponent<PanelBalance>();
    Picture("coin", t, Place::At({0, 0.5f}, {20, 0}, {60, 60}), UiArt::Coin());
    balance->txtCoins = Label("txtCoins", t, Place::At({0, 0.5f}, {92, 0}, {284, 70}), "0", Type::header, Palette::gold,
                              TextAnchor::MiddleLeft, true);
    // Hangs just below the plate. It starts both empty and with zero alpha, so setting the text
    // alone shows nothing: the alpha has to be raised as well.
    balance->txtAddedCoins = Label("txtAddedCoins", t, Place::At({0, 0}, {92, -64}, {284, 56}), "", Type::body,
                                   glm::vec4(0, 1, 0, 0), TextAnchor::MiddleLeft, true);
    balance->miningWeaponIcon = Picture("miningWeaponIcon", t, Place::At({1, 0.5f}, {-268, 0}, {80, 80}), nullptr);
    Picture("star", t, Place::At({1, 0.5f}, {-216, 0}, {44, 44}), UiArt::Star());
    balance->txtStars = Label("txtStars", t, Place::At({1, 0.5f}, {-16, 0}, {196, 70}), "", Type::body, Palette::text,
                              TextAnchor::MiddleLeft, true);
    balance->txtAddedStars = Label("txtAddedStars", t, Place::At({1, 0}, {-16, -64}, {196, 56}), "", Type::body,
                                   glm::vec4(0, 1, 0, 0), TextAnchor::MiddleLeft, true);
}

// The notice, top centre below the weapon button's warnings: one line of news at a time, on a
// plate that reads over any city.
GameNotice* Notice(Transform* page) {
    // The warnings beside it start 196 down and are 96 high, so they end at 292; starting at 304
    // leaves 12 units clear.
    RectTransform* holder = Node("notice", page, Place::At({0.5f, 1.0f}, {0, -304}, {760, 72}));
    // The component goes on the holder and not on the plate, so that hiding the plate does not
    // switch off the component that has to show it again.
    auto* notice = holder->gameObject()->AddComponent<GameNotice>();
    UiImage* plate = Image("plate", holder->transform(), Place::Fill(), glm::vec4(0.06f, 0.08f, 0.11f, 0.85f),
                           UiArt::Box(), true);
    plate->raycastTarget = false;
    notice->txtNotice = Label("txtNotice", plate->transform(), Place::Fill({20, 4, 20, 4}), "", Type::body,
                              Palette::gold, TextAnchor::MiddleCenter, true);
    notice->txtNotice->raycastTarget = false;
    notice->plate = plate->gameObject();
    return notice;
}

// The frame-rate readout, bottom centre between the sticks and below any panel; hidden until
// the player turns it on from the pause panel.
GameObject* FpsReadout(Transform* page) {
    UiImage* plate = Image("fpsMonitor", page, Place::At({0.5f, 0.0f}, {0, 8}, {200, 44}), Palette::hud, UiArt::Box(), true);
    plate->raycastTarget = false;
    Label("caption", plate->transform(), Place::At({0, 0.5f}, {16, 0}, {70, 40}), "FPS", Type::small - 4,
          Palette::textDim, TextAnchor::MiddleLeft, true);
    Text* value = Label("txtFps", plate->transform(), Place::At({1, 0.5f}, {-16, 0}, {100, 40}), "", Type::small,
                        Palette::text, TextAnchor::MiddleRight, true);
    // The counter lives on the text's own object, a child of the plate, so switching the plate off
    // takes the counter with it.
    value->gameObject()->AddComponent<FPSmonitorUI>();
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

// The shop's pages: the free weapon first, then the weapons in the order they unlock.
std::vector<std::vector<W>> ShopPages() {
    // The free weapon is put in by hand, and the rest follow exactly as GetWeaponArray returns
    // them: the order of that array is the order of the shop.
    std::vector<W> order = {kFreeWeapon};
    for (WeaponData* w : GameData::Ins().weaponDataHub.GetWeaponArray()) order.push_back(w->type);
    // Tied to the grid in Shop, which has four columns and room for two rows. Raise this alone and
    // a third row falls below the grid.
    constexpr size_t perPage = 8;
    std::vector<std::vector<W>> pages;
    // The end is clamped to the list, so the last page may be short: 12 weapons give entries 0 to
    // 7 and then 8 to 11. The list holds at least the free weapon, so there is at least one page.
    for (size_t i = 0; i < order.size(); i += perPage)
        pages.emplace_back(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(std::min(order.size(), i + perPage)));
    return pages;
}

// Fitted to the shop's grid of 1080 by 564: four cards and three gaps are 1060 wide, two cards and
// one gap are 564 high. A change here needs the grid and the highlight checked too.
constexpr glm::vec2 kCard{250, 272};
constexpr float kCardGap = 20.0f;

// A weapon's card. Locked, a cover darkens the picture and says what unlocks it and how many
// of those stars are mined; the name stays over the cover, readable.
ButtonWeaponCtrl* WeaponCard(Transform* page, W type, glm::vec2 at) {
    WeaponData& data = GameData::Ins().weaponDataHub.Get(type);
    ButtonStyle style{Palette::panelInset, Palette::plain};
    auto* card = Button<ButtonWeaponCtrl>(std::string("btn") + std::string(Enums::Name(type)), page,
                                          Place::Centre(at, kCard), "", style);
    // The card points into the weapon hub and copies nothing, so the entry has to stay at its
    // address for as long as the card lives.
    card->data = &data;
    Transform* t = card->transform();
    card->imgIcon = Picture("icon", t, Place::Centre({0, 0}, {160, 160}), data.icon);
    // The free weapon is never counted: its label stays as made here.
    card->label = Label("label", t, Place::At({1, 0}, {-16, 8}, {120, 56}),
                        data.isFree() ? "\xE2\x88\x9E" : "0", Type::button, Palette::text,
                        TextAnchor::MiddleRight, true);
    card->shadow = Image("shadow", t, Place::Fill(), glm::vec4(0, 0, 0, 0.3f), UiArt::Box(), true);
    card->shadow->raycastTarget = false;
    card->shadow->SetEnabled(false);
    // The free weapon gets no cover and no try button, so the lock, progress and btnTryIt fields
    // of its card are not set here. Code that handles cards in general has to allow for that.
    if (!data.isFree()) {
        UiImage* cover = Image("lockOverlay", t, Place::Fill(), glm::vec4(0.02f, 0.03f, 0.05f, 0.72f), UiArt::Box(), true);
        // The cover spans the whole card. If it took raycasts, a locked card could not be picked.
        cover->raycastTarget = false;
        Transform* c = cover->transform();
        Picture("lock", c, Place::Centre({0, 46}, {64, 64}), UiArt::ControlIcon(UiArt::Icon::Lock), Palette::textDim);
        Picture("star", c, Place::Centre({-84, -10}, {38, 38}), UiArt::Star());
        card->txtStarsToUnlock = Label("txtStarsToUnlock", c, Place::Centre({20, -10}, {170, 44}), "", Type::small,
                                       Palette::gold, TextAnchor::MiddleLeft, true);
        // How far the mining is: a bar and the count.
        UiImage* track = Image("unlockProgress", c, Place::Centre({0, -50}, {206, 14}), glm::vec4(1, 1, 1, 0.16f),
                               UiArt::Box(), true);
        track->raycastTarget = false;
        UiImage* fill = Image("fill", track->transform(), Place::Fill(), Palette::gold, UiArt::Box(), true);
        fill->raycastTarget = false;
        // The fill starts as long as the track, which reads as complete. The card gets its rect,
        // through which the bar can be cut to the share mined.
        card->unlockProgressFill = fill->rectTransform();
        card->txtUnlockProgress = Label("txtUnlockProgress", c, Place::At({1, 0}, {-14, 14}, {124, 44}), "",
                                        Type::small - 6, Palette::text, TextAnchor::MiddleRight, true);
        card->lockOverlay = cover->gameObject();
        // The whole object is switched off, not just the image as with the shadow, so the lock,
        // the star, the bar and the counts disappear with it.
        cover->gameObject()->SetActive(false);
        // Over the lock: a locked weapon can be tried for an ad.
        ButtonStyle tryStyle = Primary();
        tryStyle.fontSize = Type::small - 4;
        // A child of the card and not of the cover: it draws above the cover and takes its own
        // presses, but hiding the cover does not hide it, so it has to be switched separately.
        card->btnTryIt = Button("btnTryIt", t, Place::At({0, 0}, {12, 12}, {96, 48}), "Try", tryStyle);
    }
    // Last, over the cover.
    Label("caption", t, Place::At({0.5f, 1.0f}, {0, -10}, {kCard.x - 20, 44}), data.name, Type::small - 4,
          Palette::textDim, TextAnchor::MiddleCenter, false);
    return card;
}

// Builds the panel in layers, since later children draw over earlier ones: the frame, the heading
// row, the pages of cards, the highlight and arrows, then the row about the picked weapon.
// BuildGamePage does not keep the returned pointer, so the page is given no direct link to the
// shop here.
SpaceGame::PanelWeapon* Shop(Transform* page) {
    RectTransform* rect = Node("PanelWeapon", page, Place::Centre({0, 0}, {1360, 980}));
    GameObject& root = *rect->gameObject();
    auto* shop = root.AddComponent<SpaceGame::PanelWeapon>();
    Transform* body = PanelFrame(root, {1360, 980}, "Weapons").body;

    // The balance ends at the coin beside the add-coins button, with room for seven digits.
    Picture("coin", body, Place::At({1, 1}, {-128, -36}, {60, 60}), UiArt::Coin());
    shop->txtBallance = Label("txtBallance", body, Place::At({1, 1}, {-200, -30}, {290, 72}), "0", Type::header,
                              Palette::gold, TextAnchor::MiddleRight, true);
    shop->btnAddCoins = Button("btnAddCoins", body, Place::At({1, 1}, {-40, -36}, {76, 60}), "+", Primary());
    ButtonStyle luckyStyle = Secondary();
    luckyStyle.fontSize = Type::small;
    shop->btnLuckyBox = Button("btnLuckyBox", body, Place::At({0, 1}, {40, -34}, {230, 64}), "Lucky box", luckyStyle);

    const std::vector<std::vector<W>> layout = ShopPages();
    for (size_t p = 0; p < layout.size(); ++p) {
        // The pages all lie in the same place and are all left active here, so the panel has to
        // show one and hide the others.
        RectTransform* grid = Node("page" + std::to_string(p), body, Place::At({0.5f, 1.0f}, {0, -146}, {1080, 564}));
        for (size_t i = 0; i < layout[p].size(); ++i) {
            const float column = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
            // Centres of the cards, measured from the middle of the grid. Card 0 is at (-405,
            // 146). Card 5 is in column 1 of row 1, so x is -405 + 270 = -135 and y is 146 - 292 =
            // -146. A short last page fills from the top left and is not centred.
            const glm::vec2 at(-(kCard.x + kCardGap) * 1.5f + column * (kCard.x + kCardGap),
                               (kCard.y + kCardGap) * 0.5f - row * (kCard.y + kCardGap));
            WeaponCard(grid->transform(), layout[p][i], at);
        }
        // The panel receives only the page objects. The cards that WeaponCard returns are not
        // kept, so the panel has to reach them through their page.
        shop->pages.emplace_back(grid->gameObject());
    }
    UiImage* highlight = Image("highlight", body, Place::Centre({0, 0}, kCard + glm::vec2(22)),
                               Palette::accent, UiArt::Outline(), true);
    // The frame is 22 larger than a card, 11 on each side, which stays within the gap of 20 to the
    // next card. It lies over the cards, so it must let their presses through.
    highlight->raycastTarget = false;
    // One frame serves the pages in turn: it belongs to the body, so hiding a page does not hide
    // it.
    shop->highlightTfm = highlight->transform();
    // The arrows flank the grid: each is centred 612 from the middle and so begins at 566, which
    // is 26 beyond the grid's edge at 540.
    shop->btnPrevPage = Button("btnPrevPage", body, Place::At({0.5f, 1.0f}, {-612, -370}, {92, 140}), "", Secondary(),
                               UiArt::ControlIcon(UiArt::Icon::ArrowLeft));
    shop->btnNextPage = Button("btnNextPage", body, Place::At({0.5f, 1.0f}, {612, -370}, {92, 140}), "", Secondary(),
                               UiArt::ControlIcon(UiArt::Icon::ArrowRight));

    Image("infoRule", body, Place::At({0.5f, 0.0f}, {0, 196}, {1264, 4}), glm::vec4(1, 1, 1, 0.12f))->raycastTarget = false;
    shop->txtWeaponName = Label("txtWeaponName", body, Place::At({0, 0}, {60, 104}, {560, 70}), "", Type::header,
                                Palette::text, TextAnchor::MiddleLeft, true);
    Picture("priceCoin", body, Place::At({0, 0}, {60, 44}, {50, 50}), UiArt::Coin());
    shop->txtWeaponPrice = Label("txtWeaponPrice", body, Place::At({0, 0}, {124, 36}, {300, 64}), "", Type::body,
                                 Palette::gold, TextAnchor::MiddleLeft, true);
    // Counted from the right edge, Done takes 60 to 360 and Buy 400 to 700, with 40 units between
    // them.
    shop->btnBuy = Button("btnBuy", body, Place::At({1, 0}, {-400, 44}, {300, 110}), "Buy", Primary());
    shop->btnOk = Button("btnOk", body, Place::At({1, 0}, {-60, 44}, {300, 110}), "Done", Secondary());
    return shop;
}

void BuildGamePage(GameObject& root) {
    root.AddComponent<RectTransform>();
    auto* page = root.AddComponent<SpaceGame::PageGameCtrl>();
    // A pointer and not a copy, so a panel template registered after this page's template still
    // reaches it.
    page->prefabsLocal = &GameData::Ins().gamePrefabs;
    Transform* t = root.transform();

    page->btnPause = Button("btnPause", t, Place::At({0, 1}, {36, -30}, {118, 118}), "", Secondary(),
                            UiArt::ControlIcon(UiArt::Icon::Pause));
    page->btnReset = Button("btnReset", t, Place::At({0, 1}, {170, -30}, {118, 118}), "", Secondary(),
                            UiArt::ControlIcon(UiArt::Icon::Restart));
    Balance(t);

    ButtonStyle weaponStyle{Palette::hud, Palette::plainPressed, Type::header};
    page->btnWeaponPanel = Button("btnWeaponPanel", t, Place::At({1, 1}, {-36, -30}, {300, 150}), "", weaponStyle);
    Transform* weaponButton = page->btnWeaponPanel->transform();
    // The button is made with no text or icon because the two sit at opposite ends of it. Both are
    // put into its fields by hand, and the picture stays null until a weapon is known.
    page->btnWeaponPanel->imgIcon = Picture("icon", weaponButton, Place::At({0, 0.5f}, {14, 0}, {120, 120}), nullptr);
    page->btnWeaponPanel->label = Label("label", weaponButton, Place::At({1, 1}, {-24, -14}, {150, 80}), "",
                                        Type::header, Palette::text, TextAnchor::MiddleRight, true);
    Label("caption", weaponButton, Place::At({1, 0}, {-24, 14}, {160, 40}), "Weapons", Type::small - 4,
          Palette::textDim, TextAnchor::MiddleRight, true);

    // The out-of-charges warning, on plates of its own so that it reads over any city.
    UiImage* warning = Image("imgWarning", t, Place::At({1, 1}, {-364, -196}, {96, 96}), Palette::hud, UiArt::Box(), true);
    warning->raycastTarget = false;
    Picture("icon", warning->transform(), Place::Centre({0, 2}, {64, 64}), UiArt::ControlIcon(UiArt::Icon::Warning),
            Palette::danger);
    // The page keeps the plates' objects, so switching one also switches the icon or text on it.
    // Counted from the right edge, the note takes 36 to 352 and the icon 364 to 460.
    page->imgWarning = warning->gameObject();
    UiImage* note = Image("txtWarning", t, Place::At({1, 1}, {-36, -196}, {316, 96}), Palette::hud, UiArt::Box(), true);
    note->raycastTarget = false;
    Label("text", note->transform(), Place::Fill({16, 6, 16, 6}), "Out of charges!\nTap Weapons to buy.",
          Type::small - 4, Palette::text, TextAnchor::MiddleCenter, true);
    page->txtWarning = note->gameObject();

    // Offsets run inward from the corner, hence the minus sign for the right stick. Both sticks
    // reach up to 60 + 300 = 360, which the controls above them have to clear: the zoom slider
    // starts at 420 and the fire button at 410.
    page->joystickMove = Joystick("joystickMove", t, {0, 0}, {70, 60});
    page->joystickRotate = Joystick("joystickRotate", t, {1, 0}, {-70, 60});
    page->sliderY = ZoomSlider(t);
    page->btnFire = FireButton(t);
    page->fpsMonitor = FpsReadout(t);
    page->notice = Notice(t);

    // Last among the page's children: the blur goes right behind it when it opens.
    Shop(t);
    // Added when the page's controls are already in place. It receives the page only after it has
    // been created, so its constructor cannot use it.
    root.AddComponent<DesktopControls>()->page = page;
}

void BuildPause(GameObject& root) {
    auto* pause = root.AddComponent<SpaceGame::PanelPause>();
    // Opened while the game runs, it pauses the game on its first frame: no pop-in, which a
    // paused game would not play.
    Transform* body = PanelFrame(root, {760, 780}, "Paused").body;
    // The four buttons are 116 high and 142 apart, which leaves gaps of 26. The last one ends at
    // 596 + 116 = 712 of the panel's 780, so a fifth would need a taller panel.
    pause->btnContinue = Button("btnContinue", body, Place::At({0.5f, 1.0f}, {0, -170}, {560, 116}), "Continue", Primary());
    pause->btnDifficulty = Button("btnDifficulty", body, Place::At({0.5f, 1.0f}, {0, -312}, {560, 116}),
                                  "City & difficulty", Secondary());
    pause->btnMainMenu = Button("btnMainMenu", body, Place::At({0.5f, 1.0f}, {0, -454}, {560, 116}), "Main menu",
                                Secondary());
    ButtonStyle toggleStyle = Secondary();
    toggleStyle.fontSize = Type::body;
    // The starting text has to agree with FpsReadout, which leaves the counter hidden.
    pause->btnFpsMonitor = Button("btnFpsMonitor", body, Place::At({0.5f, 1.0f}, {0, -596}, {560, 116}),
                                  "FPS counter: Off", toggleStyle);
}
}  // namespace

namespace Screens {
// Fills the handles that other code creates these screens from, so it has to run before either is
// asked for. The order of the two lines is free, as the page reads gamePrefabs through a pointer.
void RegisterGame() {
    GameData& data = GameData::Ins();
    data.sharedPages.pageGameCtrl = Templates::Register("PageGameCtrl", BuildGamePage);
    data.gamePrefabs.panelPause = Templates::Register("PanelPause", BuildPause);
}
}  // namespace Screens
