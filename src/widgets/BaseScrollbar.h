// BaseScrollbar: a horizontal tape of buttons, wrapping around (InfiniteScroll), that always
// comes to rest with one button centred. After a swipe the nearest button is pulled to the
// centre; a tap on a button slides it there; a tap on the button already centred runs that
// button's action from OnActiveBtnClick; OnActiveBtnChanged hears when the centred button
// changes. Not ready until Init.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class BaseButton;
class BaseScene;
class RectTransform;
class ScrollRect;

class BaseScrollbar : public Component {
public:
    using ButtonAction = std::function<void(BaseButton*)>;

    Ref<ScrollRect> scrollRect;
    ButtonAction OnActiveBtnChanged;
    // Every tape button is a key after Init, with no action until a screen gives it one.
    std::map<const BaseButton*, ButtonAction> OnActiveBtnClick;
    Ref<BaseScene> baseScene;
    Ref<BaseButton> btnSelected;      // centred or being moved to the centre
    Ref<BaseButton> btnSelectedPrev;  // the centred button last reported
    std::vector<Ref<BaseButton>> btns;
    Ref<RectTransform> content;
    glm::vec2 trgPos{0.0f};  // the content's target anchored position
    bool allowMove = false;  // sliding to trgPos
    bool tapeMoveByFinger = false;
    bool allowMoveAfterFingerUp = false;  // snap once the tape is slow enough
    float tapeSpeed = 0.0f;      // units per second
    float reactionSpeed = 0.0f;  // units per second

    void Start() override {}
    // Lays the items out `indent` units apart, centred on the content (needs at least one).
    virtual void Init(const std::vector<BaseButton*>& items, int indent);
    virtual void OnScroll(glm::vec2 pos);
    void Update() override;
    void OnDestroy() override;

    void SetActiveBtn(BaseButton* btn);
    void BtnClick(BaseButton* button);

private:
    void SetBtnsPos(int btnsCount, float btnSize, int indent);
    void ContentMove();
    BaseButton* GetNearestBtn();
    void CalcPullNearestBtn();

    uint64_t scrollListener_ = 0;
};
