// Which UI model a renderer or light belongs to as things are moved, nested, hidden and
// switched off: the nearest enabled model above it, or none (the world's).
#include <functional>

#include "UiFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiModel.h"

namespace {

// Walks one renderer and one light through a chain of changes to the hierarchy and to enabled
// states, and after each compares two views that must agree: the model the renderer names, and the
// lists the two nested models hold. Each change acts on the state the previous one left, so the
// order of the steps matters. No frame runs between a change and its checks, so ownership has to
// be updated at once.
class UiModels : public UiFixture {};

TEST_F(UiModels, RenderersAndLightsBelongToTheNearestEnabledModelAboveThem) {
    RectTransform* outerRect = AddRect("outer", root(), {0, 0}, {400, 400});
    UiModel* outer = outerRect->gameObject()->AddComponent<UiModel>();
    // Nested in the outer model, so that switching this one off has an enabled model further up to
    // fall back to.
    RectTransform* innerRect = AddRect("inner", outerRect->transform(), {0, 0}, {200, 200});
    UiModel* inner = innerRect->gameObject()->AddComponent<UiModel>();
    GameObject* box = GameObject::Create("box", innerRect->transform());
    MeshRenderer* renderer = box->AddComponent<MeshRenderer>();
    Light* light = GameObject::Create("light", outerRect->transform())->AddComponent<Light>();
    GameObject* elsewhere = GameObject::Create("city");
    Frame();

    using Lists = std::pair<std::vector<Renderable*>, std::vector<Light*>>;
    auto lists = [](const UiModel* m) { return Lists(m->renderers(), m->lights()); };
    // Whole lists are compared, so a renderer left behind in its former model fails the step just
    // as a missing one does.
    const Lists none, justBox({renderer}, {}), justLight({}, {light}), both({renderer}, {light});
    struct Step {
        const char* what;
        std::function<void()> change;
        UiModel* boxModel;
        Lists outerHas, innerHas;
    };
    // Once the box has moved under the outer rect, the inner model stays empty to the end. Steps
    // that hide or disable something are followed by one that undoes it, which also checks that
    // ownership returns.
    const Step steps[] = {
        {"as built", [] {}, inner, justLight, justBox},
        {"inner model off", [&] { inner->SetEnabled(false); }, outer, both, none},
        {"inner model on", [&] { inner->SetEnabled(true); }, inner, justLight, justBox},
        {"moved out into the city", [&] { box->transform()->SetParent(elsewhere->transform()); }, nullptr, justLight, none},
        {"moved under the outer one", [&] { box->transform()->SetParent(outerRect->transform()); }, outer, both, none},
        {"hidden", [&] { box->SetActive(false); }, nullptr, justLight, none},
        {"shown", [&] { box->SetActive(true); }, outer, both, none},
        {"renderer off", [&] { renderer->SetEnabled(false); }, nullptr, justLight, none},
        {"renderer on", [&] { renderer->SetEnabled(true); }, outer, both, none},
        {"outer model's object hidden", [&] { outerRect->gameObject()->SetActive(false); }, nullptr, none, none},
        {"shown again", [&] { outerRect->gameObject()->SetActive(true); }, outer, both, none},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(renderer->uiModel(), step.boxModel) << step.what;
        EXPECT_EQ(lists(outer), step.outerHas) << step.what;
        EXPECT_EQ(lists(inner), step.innerHas) << step.what;
    }
    EXPECT_EQ(light->uiModel(), outer);
    // Destroys the component alone: its object, the box and the light live on, so both pointers
    // can still be read after the frame.
    Destroy(outer);
    Frame();
    EXPECT_EQ(renderer->uiModel(), nullptr) << "a destroyed model hands its renderers back to the world";
    EXPECT_EQ(light->uiModel(), nullptr);
}

}  // namespace
