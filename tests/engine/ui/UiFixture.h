// A canvas on a screen of a chosen size, and helpers to build controls and touch them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"

// Writes "<object>.down", ".up", ".click" for the pointer events its object receives.
struct PointerRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override { journal->push_back(name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { journal->push_back(name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { journal->push_back(name() + ".click"); }
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Display::Resized(1920, 1080);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override { Display::Resized(1280, 720); }

    Transform* root() const { return canvas->transform(); }

    // A rect of `size` whose centre is `position` from the parent's centre.
    RectTransform* AddRect(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    // A rect with an image that takes hits, and a recorder of its pointer events.
    RectTransform* AddButton(const std::string& name, Transform* parent, glm::vec2 position,
                             glm::vec2 size = {200, 100}) {
        RectTransform* r = AddRect(name, parent, position, size);
        r->gameObject()->AddComponent<UiImage>();
        r->gameObject()->AddComponent<PointerRecorder>()->journal = &journal;
        return r;
    }

    // Where the centre of a rect is on the screen, in pixels.
    glm::vec2 OnScreen(const RectTransform* r, glm::vec2 localOffset = {0, 0}) const {
        const glm::vec3 world = r->transform()->TransformPoint(glm::vec3(r->rect().center() + localOffset, 0.0f));
        return glm::vec2(canvas->WorldToScreenPoint(world));
    }

    void Frame() { world.Step(0.02f); }
    void Touch(int64_t finger, PointerAction action, glm::vec2 at) {
        Input::QueueTouch(finger, action, at);
        Frame();
    }

    World world;
    Canvas* canvas = nullptr;
    std::vector<std::string> journal;
};
