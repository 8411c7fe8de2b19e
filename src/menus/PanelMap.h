// PanelMap: picks a city (one page each, with its picture and arrows) and a difficulty (four
// buttons, the chosen one coloured apart). It only records the choice; what OK and cancel do
// is set by whoever opens it.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "frame/BasePanel.h"
#include "frame/Enums.h"

class ButtonCtrl;
class Text;
class UiImage;
struct CityData;
struct CityDataHub;

class PanelMap : public BasePanel {
public:
    Ref<ButtonCtrl> btnOk;
    Ref<ButtonCtrl> btnCancel;
    Enums::DifficultLevel selectedDifficult = Enums::DifficultLevel::Sandbox;
    CityData* selectedCity = nullptr;
    Ref<ButtonCtrl> btnSandbox, btnEasy, btnMedium, btnHard;
    glm::vec4 selectedColorIdle{1.0f}, selectedColorActive{1.0f};
    glm::vec4 sleepColorIdle{1.0f}, sleepColorActive{1.0f};
    Ref<ButtonCtrl> btnNextPage, btnPrevPage;
    glm::vec4 arrowOffIdle{0.5f};
    CityDataHub* cityDataHub = nullptr;
    Ref<UiImage> imgSelectedCity;
    Ref<Text> txtCityName;  // the shown city's name
    std::vector<CityData*> citiesArray;
    int pageLastIndex = 0;
    // The city page shown; kept from one opening to the next for the whole process.
    static inline int activePageIndex = 0;

    void Start() override;
    void OnBack() override;

    void AnimateAppear();
    void Close();

private:
    void SwitchPage();
    void RepaintDifficulty();
    ButtonCtrl* DifficultyButton(Enums::DifficultLevel level) const;
};
