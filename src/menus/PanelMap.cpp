/*
 * Fills the city and difficulty picker and keeps its widgets in step with the choice. Start wires
 * the buttons, copies the hub's cities into a list whose indices serve as page numbers, and paints
 * both halves once; after that the arrows go through SwitchPage and the difficulty buttons through
 * RepaintDifficulty. The outcome stays in selectedCity and selectedDifficult, for the opener to
 * read when OK is tapped.
 */
#include "menus/PanelMap.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/CityData.h"
#include "frame/SceneGameCtrl.h"
#include "frame/Settings.h"
#include "widgets/AnimUI.h"
#include "widgets/ButtonCtrl.h"
#include "widgets/PageArrows.h"

using Level = Enums::DifficultLevel;

void PanelMap::Start() {
    for (Level level : {Level::Sandbox, Level::Easy, Level::Medium, Level::Hard})
        if (ButtonCtrl* button = DifficultyButton(level))
            button->Click = [this, level](ButtonCtrl*) {
                selectedDifficult = level;
                RepaintDifficulty();
            };
    // The last page is handed over as a lambda because pageLastIndex is set only further down.
    BindPageArrows(btnPrevPage.get(), btnNextPage.get(), &activePageIndex, [this] { return pageLastIndex; },
                   [this] { SwitchPage(); });
    citiesArray.clear();
    if (cityDataHub)
        for (CityData* city : cityDataHub->Array()) citiesArray.push_back(city);
    // An empty list gives -1 here, which is why SwitchPage leaves before its clamp: std::clamp
    // needs a lower bound no greater than the upper.
    pageLastIndex = static_cast<int>(citiesArray.size()) - 1;
    // A running level overrides the page kept from the last opening, so the panel starts at the
    // city being played.
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins(); scene && scene->activeCity)
        activePageIndex = scene->activeCity->arrayIndex;
    SwitchPage();
    selectedDifficult = Settings::difficulLevel;
    RepaintDifficulty();
}

void PanelMap::OnBack() {
    if (btnCancel) btnCancel->Tap();
}

void PanelMap::AnimateAppear() {
    if (AnimUI* anim = GetComponent<AnimUI>()) anim->Appear(1.2f, 0.0f, 10.0f);
}

void PanelMap::Close() { DisappearAndClose(this); }

void PanelMap::SwitchPage() {
    if (citiesArray.empty()) return;
    // The index is static and outlives the panel, so it is fitted to the present list: with three
    // cities, 5 becomes 2.
    activePageIndex = std::clamp(activePageIndex, 0, pageLastIndex);
    selectedCity = citiesArray[static_cast<size_t>(activePageIndex)];
    if (imgSelectedCity) imgSelectedCity->sprite = selectedCity->imgPreview;
    if (txtCityName) txtCityName->text = selectedCity->name;
    // Every page is the first or the last of two; an arrow that leads nowhere sleeps.
    const bool first = activePageIndex == 0, last = activePageIndex == pageLastIndex;
    if (btnPrevPage) {
        if (first) {
            btnPrevPage->SleepStateSwitch(false, arrowOffIdle);
        } else {
            btnPrevPage->SleepStateSwitch(true, btnPrevPage->colorIdle);
        }
    }
    if (btnNextPage) {
        if (last) {
            btnNextPage->SleepStateSwitch(false, arrowOffIdle);
        } else {
            btnNextPage->SleepStateSwitch(true, btnNextPage->colorIdle);
        }
    }
}

void PanelMap::RepaintDifficulty() {
    for (Level level : {Level::Sandbox, Level::Easy, Level::Medium, Level::Hard}) {
        ButtonCtrl* button = DifficultyButton(level);
        if (!button) continue;
        const bool selected = level == selectedDifficult;
        button->colorIdle = selected ? selectedColorIdle : sleepColorIdle;
        button->colorActive = selected ? selectedColorActive : sleepColorActive;
        if (button->imgBody) button->imgBody->color = button->colorIdle;
    }
}

// Returns null for a button that is not set as well as for an unlisted level, so callers check the
// result.
ButtonCtrl* PanelMap::DifficultyButton(Level level) const {
    switch (level) {
        case Level::Sandbox: return btnSandbox.get();
        case Level::Easy: return btnEasy.get();
        case Level::Medium: return btnMedium.get();
        case Level::Hard: return btnHard.get();
    }
    return nullptr;
}
