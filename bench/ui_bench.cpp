// UI costs: a tap on a crowded canvas (press and release frames with their hit tests), laying
// out a wrapped label, and building the draw list of a crowded menu. Each reports its figure
// and its ratio to a budget: a tenth of the 1 ms frame for input, 50 µs for a label (labels
// are laid out again only on change), half a millisecond of a drawn frame for the draw list
// (it is built every drawn frame), whose batch count is reported too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "common/Results.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"

namespace {

struct Clicks : Component, IPointerClickHandler {
    int count = 0;
    void OnPointerClick(PointerEventData&) override { ++count; }
};

double MicrosecondsPerIteration(std::chrono::steady_clock::time_point begin, benchmark::State& state) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
           static_cast<double>(state.iterations());
}

// 10 panels of 30 buttons, each with a label; the tap lands on the bottom panel's first
// button, so the hit test walks past everything drawn over it.
void BM_TapOn300Controls(benchmark::State& state) {
    Display::Resized(1920, 1080);
    World world;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    Clicks* target = nullptr;
    for (int p = 0; p < 10; ++p) {
        RectTransform* panel = RectTransform::Create("panel" + std::to_string(p), canvas->transform());
        panel->SetSizeDelta({1800, 1000});
        for (int i = 0; i < 30; ++i) {
            RectTransform* button = RectTransform::Create("btn" + std::to_string(i), panel->transform());
            button->SetSizeDelta({150, 80});
            button->SetAnchoredPosition({-800.0f + 160.0f * static_cast<float>(i % 10) + (p == 0 ? 0.0f : 5000.0f),
                                         -300.0f + 100.0f * static_cast<float>(i / 10)});
            button->gameObject()->AddComponent<UiImage>();
            Clicks* clicks = button->gameObject()->AddComponent<Clicks>();
            if (!target) target = clicks;
            RectTransform* label = RectTransform::Create("label", button->transform());
            label->gameObject()->AddComponent<Text>()->text = "Buy";
        }
    }
    world.Step(0.02f);
    const glm::vec2 at(960.0f - 800.0f, 540.0f - 300.0f);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Input::QueueTouch(1, PointerAction::Down, at);
        world.Step(0.02f);
        Input::QueueTouch(1, PointerAction::Up, at);
        world.Step(0.02f);
    }
    const double perFrame = MicrosecondsPerIteration(begin, state) / 2.0;
    state.counters["usPerFrame"] = perFrame;
    state.counters["ofBudget100us"] = perFrame / 100.0;
    if (target->count != static_cast<int>(state.iterations())) state.SkipWithError("the taps did not click");
}
BENCHMARK(BM_TapOn300Controls)->Unit(benchmark::kMicrosecond);

void BM_LayoutWrappedLabel(benchmark::State& state) {
    TextSettings settings;
    settings.fontSize = 40;
    settings.alignment = TextAnchor::MiddleCenter;
    LayoutText("warm", settings, {0, 0, 100, 100});  // the font is loaded once, outside the timing
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TextLayout layout = LayoutText("Watch a video ad to get 500 coins", settings, {-150, -100, 300, 200});
        benchmark::DoNotOptimize(layout);
    }
    state.counters["ofBudget50us"] = MicrosecondsPerIteration(begin, state) / 50.0;
}
BENCHMARK(BM_LayoutWrappedLabel)->Unit(benchmark::kMicrosecond);

// A full-screen backdrop and 300 buttons, each a nine-slice frame with an icon (one atlas)
// and a label: the draw list is rebuilt, batched around overlaps, as every drawn frame does.
void BM_DrawListOf300Buttons(benchmark::State& state) {
    Display::Resized(1920, 1080);
    World world;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    const TexturePtr atlas = std::make_shared<Texture>(128, 64);
    const SpritePtr frame = Sprite::Create(atlas, {0, 0, 64, 64}, glm::vec2(0.5f), 100.0f, glm::vec4(16.0f));
    const SpritePtr icon = Sprite::Create(atlas, {64, 0, 64, 64});
    RectTransform* backdrop = RectTransform::Create("backdrop", canvas->transform());
    backdrop->FillParent();
    backdrop->gameObject()->AddComponent<UiImage>();
    for (int i = 0; i < 300; ++i) {
        RectTransform* button = RectTransform::Create("btn" + std::to_string(i), canvas->transform());
        button->SetSizeDelta({90, 50});
        button->SetAnchoredPosition({-900.0f + 95.0f * static_cast<float>(i % 20), -500.0f + 65.0f * static_cast<float>(i / 20)});
        UiImage* body = button->gameObject()->AddComponent<UiImage>();
        body->sprite = frame;
        body->type = UiImage::Type::Sliced;
        RectTransform* mark = RectTransform::Create("icon", button->transform());
        mark->SetSizeDelta({30, 30});
        mark->SetAnchoredPosition({-25, 0});
        mark->gameObject()->AddComponent<UiImage>()->sprite = icon;
        RectTransform* label = RectTransform::Create("label", button->transform());
        label->SetSizeDelta({50, 40});
        label->SetAnchoredPosition({15, 0});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->text = "Buy";
        text->fontSize = 24;
    }
    world.Step(0.02f);
    UiDrawList list;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["ofBudget500us"] = MicrosecondsPerIteration(begin, state) / 500.0;
}
BENCHMARK(BM_DrawListOf300Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return BenchResults::RunGoogleBenchmarks(argc, argv, "ui_bench"); }
