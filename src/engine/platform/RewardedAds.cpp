/*
 * Takes a rewarded ad through its life: a load that waits in the main-thread queue, a full-screen
 * overlay built from the engine's own UI, and a click that reports the reward and the closing.
 * RewardedAd owns its State through a shared_ptr, while queued callbacks, the overlay and the list
 * of live ads hold weak pointers, so nothing is reported for an ad destroyed midway. Load moves
 * the phase to Loading, from which it goes to Loaded or back to Idle; Show moves Loaded to
 * Showing, and the overlay's click sets Done. AdService holds the settings that all ads share and
 * must be started before a load can succeed.
 */
#include "engine/platform/RewardedAds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThread.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"

struct RewardedAd::State {
    // Load is ignored in Loading and Loaded, and Show needs Loaded. Done accepts a new Load just
    // as Idle does, so one ad object can be used again.
    enum class Phase { Idle, Loading, Loaded, Showing, Done };
    std::string unit;
    Phase phase = Phase::Idle;
    UiEvent<const AdError&> failedToLoad;
    UiEvent<> rewardEarned;
    UiEvent<> closed;
};

namespace {
constexpr int kOverlaySortingOrder = 30000;  // over every game canvas

// Weak, so that being listed does not keep an ad alive. Expired entries stay until anyLoaded()
// sweeps them out or Reset() empties the list.
std::vector<std::weak_ptr<RewardedAd::State>> liveAds;
// Fill is spread evenly: each load adds fillRate, and a load fills when a whole ad is due.
float fillCredit = 0.0f;
// Tells showing() whether an overlay is up, which keeps a second ad from opening over the first.
Ref<GameObject> overlayRoot;

// The overlay's close button: counts down, then closes with or without the reward.
class AdOverlay : public BuiltinComponent, public IPointerClickHandler {
public:
    std::weak_ptr<RewardedAd::State> ad;
    Ref<Text> countdown;
    Ref<RectTransform> progress;  // fills from the left as the countdown runs
    Ref<UiImage> closeMark;
    // Real seconds left. It runs on below zero, and zero or less means the reward is earned.
    float remaining = 0.0f;

    void Update() override {
        remaining -= Time::unscaledDeltaTime();
        ShowCount();
    }

    void ShowCount() {
        // The count is rounded up, so 2.1 seconds left reads as 3 and the label never counts down
        // to a 0.
        if (Text* label = countdown.get())
            label->text = remaining > 0.0f ? "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)))
                                           : "Reward earned: close the ad";
        // The floor prevents a division by zero when countdownSeconds is 0; remaining is then 0
        // too, and the bar stands full at once.
        const float total = std::max(AdService::countdownSeconds, 1e-3f);
        // The bar grows by moving its right anchor across the track: with 3 seconds in total and
        // 0.75 left, the anchor is at 1 - 0.25 = 0.75 of the width.
        if (RectTransform* bar = progress.get()) bar->SetAnchorMax({std::clamp(1.0f - remaining / total, 0.0f, 1.0f), 1.0f});
        // The cross is faint while closing would still forfeit the reward.
        if (UiImage* mark = closeMark.get()) mark->color.a = remaining > 0.0f ? 0.45f : 1.0f;
    }

    // The phase changes at once, but the events are posted, the reward before the closing, and so
    // reach listeners in that order from a later RunDue. A click with 1.2 seconds left posts only
    // the closing.
    void OnPointerClick(PointerEventData&) override {
        const bool earned = remaining <= 0.0f;
        if (auto state = ad.lock()) state->phase = RewardedAd::State::Phase::Done;
        // The callbacks capture this copy and not the component, which may be gone by the time
        // they run.
        std::weak_ptr<RewardedAd::State> target = ad;
        if (earned)
            MainThread::Post([target] {
                if (auto state = target.lock()) state->rewardEarned.Invoke();
            });
        MainThread::Post([target] {
            if (auto state = target.lock()) state->closed.Invoke();
        });
        if (GameObject* root = overlayRoot.get()) Destroy(root);
        // Cleared right away, so showing() is false without waiting for the destroy to take place.
        overlayRoot = nullptr;
        SetEnabled(false);  // a second tap before the overlay goes does nothing
    }
};

// The overlay's pictures, drawn once a process.
struct AdArt {
    SpritePtr card = UiShapes::RoundedRect(64, 20.0f, 3.0f, {0.13f, 0.15f, 0.20f, 1.0f}, {0.32f, 0.36f, 0.45f, 1.0f});
    SpritePtr bar = UiShapes::RoundedRect(32, 12.0f, 0.0f, glm::vec4(1.0f), glm::vec4(1.0f));
    SpritePtr disc = UiShapes::Disc(128, 4.0f, {0.88f, 0.89f, 0.92f, 1.0f}, {0.55f, 0.57f, 0.62f, 1.0f});
    SpritePtr cross = UiShapes::Cross(64, 9.0f, {0.12f, 0.12f, 0.15f, 1.0f});
};
// The static is made on the first call, so the pictures are drawn when the first ad is shown and
// not at program start.
const AdArt& Art() {
    static const AdArt art;
    return art;
}

// Pictures made here take no touches. The cross lies over the close button, so it has to let the
// click through to the button's own image.
RectTransform* AddImage(const std::string& name, Transform* parent, const SpritePtr& sprite, glm::vec4 color) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchoredPosition({0, 0});
    UiImage* image = r->gameObject()->AddComponent<UiImage>();
    image->sprite = sprite;
    image->type = UiImage::Type::Sliced;
    image->color = color;
    image->raycastTarget = false;
    return r;
}

RectTransform* AddText(const std::string& name, Transform* parent, const std::string& text, int size, glm::vec2 at) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetSizeDelta({1000, 110});
    r->SetAnchoredPosition(at);
    Text* label = r->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return r;
}

// Dims the whole screen (and takes every touch under it), with a card that counts down and a
// progress bar, and the close button in the top-right corner.
void ShowOverlay(const std::shared_ptr<RewardedAd::State>& ad) {
    const AdArt& art = Art();
    GameObject* root = GameObject::Create("AdOverlay");
    // Keeps the overlay through a scene change, so that a running ad can still be closed and
    // report it.
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
    overlayRoot = root;

    RectTransform* screen = RectTransform::Create("adScreen", root->transform());
    screen->FillParent();
    // Not made with AddImage, which would turn raycastTarget off and let touches through to the
    // game.
    screen->gameObject()->AddComponent<UiImage>()->color = {0.0f, 0.0f, 0.02f, 0.85f};

    RectTransform* card = AddImage("adCard", screen->transform(), art.card, glm::vec4(1.0f));
    card->SetSizeDelta({1100, 560});
    AddText("adTitle", card->transform(), "Rewarded video", 72, {0, 150});
    RectTransform* countdown = AddText("adCountdown", card->transform(), "", 48, {0, 10});
    RectTransform* track = AddImage("adProgress", card->transform(), art.bar, {0.05f, 0.06f, 0.08f, 1.0f});
    track->SetSizeDelta({800, 32});
    track->SetAnchoredPosition({0, -140});
    RectTransform* fill = AddImage("adProgressFill", track->transform(), art.bar, {0.98f, 0.78f, 0.22f, 1.0f});
    // Both anchors start at the left edge, and the zero size delta leaves the width to the anchors
    // alone, so ShowCount can fill the bar by moving just the right one.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetPivot({0, 0.5f});
    fill->SetSizeDelta({0, 0});

    RectTransform* close = RectTransform::Create("btnCloseAd", screen->transform());
    close->SetAnchors({1, 1}, {1, 1});
    close->SetPivot({1, 1});
    close->SetSizeDelta({120, 120});
    close->SetAnchoredPosition({-40, -40});
    UiImage* button = close->gameObject()->AddComponent<UiImage>();
    button->sprite = art.disc;
    RectTransform* mark = AddImage("adCloseMark", close->transform(), art.cross, glm::vec4(1.0f));
    mark->SetSizeDelta({56, 56});

    // Sits on the same object as the button's image, so that a click on the image reaches it. The
    // fields must be set before ShowCount, which writes the first label and bar from them.
    AdOverlay* overlay = close->gameObject()->AddComponent<AdOverlay>();
    overlay->ad = ad;
    overlay->countdown = countdown->gameObject()->GetComponent<Text>();
    overlay->progress = fill;
    overlay->closeMark = mark->gameObject()->GetComponent<UiImage>();
    overlay->remaining = AdService::countdownSeconds;
    overlay->ShowCount();
}

// Reports a failed load from a later RunDue, even when the failure is found inside a queued
// callback. The phase returns to Idle just before the event, so a listener can call Load again
// from it.
void Fail(const std::weak_ptr<RewardedAd::State>& target, int code, std::string message) {
    MainThread::Post([target, code, message = std::move(message)] {
        if (auto state = target.lock()) {
            state->phase = RewardedAd::State::Phase::Idle;
            state->failedToLoad.Invoke(AdError{code, message});
        }
    });
}
}  // namespace

void AdService::Start(std::function<void()> onStarted) {
    // Set at once, so a Load made right after Start is accepted even though onStarted has not run
    // yet.
    started_ = true;
    if (onStarted) MainThread::Post(std::move(onStarted));
}

void AdService::Configure(float fillRate, float loadDelaySeconds) {
    // Clamped so that a load adds at most one whole ad to the credit and never takes any away.
    fillRate_ = std::clamp(fillRate, 0.0f, 1.0f);
    loadDelay_ = std::max(0.0f, loadDelaySeconds);
}

bool AdService::showing() {
    const GameObject* root = overlayRoot.get();
    return root && !root->destroyPending();
}

bool AdService::anyLoaded() {
    std::erase_if(liveAds, [](const auto& ad) { return ad.expired(); });
    return std::any_of(liveAds.begin(), liveAds.end(), [](const auto& ad) {
        auto state = ad.lock();
        return state && state->phase == RewardedAd::State::Phase::Loaded;
    });
}

void AdService::RegisterStateKeys() {
    StateKeys::Register("ads", [](nlohmann::json& state) {
        state["adsReady"] = anyLoaded();
        state["adShowing"] = showing();
    });
}

void AdService::Reset() {
    started_ = false;
    fillRate_ = 1.0f;
    loadDelay_ = 0.5f;
    countdownSeconds = 3.0f;
    fillCredit = 0.0f;
    // Ads the game still holds keep their State but are no longer seen by anyLoaded().
    liveAds.clear();
    overlayRoot = nullptr;
}

RewardedAd::RewardedAd(std::string adUnitId) : state_(std::make_shared<State>()) {
    state_->unit = std::move(adUnitId);
    liveAds.push_back(state_);
}

// Releasing the State makes the weak pointers to it expire. A callback that is already running has
// locked it, so the State lasts until that Invoke returns.
RewardedAd::~RewardedAd() = default;

const std::string& RewardedAd::adUnitId() const { return state_->unit; }
bool RewardedAd::IsLoaded() const { return state_->phase == State::Phase::Loaded; }
UiEvent<const AdError&>& RewardedAd::onFailedToLoad() { return state_->failedToLoad; }
UiEvent<>& RewardedAd::onRewardEarned() { return state_->rewardEarned; }
UiEvent<>& RewardedAd::onClosed() { return state_->closed; }

void RewardedAd::Load(const AdRequest&) {
    if (state_->phase == State::Phase::Loading || state_->phase == State::Phase::Loaded) return;
    std::weak_ptr<State> target = state_;
    // Returns before the phase is set to Loading, so the ad is not left waiting for a load that
    // was never queued.
    if (!AdService::started()) return Fail(target, 1, "The ad service has not been started");
    state_->phase = State::Phase::Loading;
    MainThread::Post(
        [target] {
            auto state = target.lock();
            if (!state) return;
            // Checked when the delay has passed and not when Load is called, so a connection lost
            // in between fails the load.
            if (Application::internetReachability() == NetworkReachability::NotReachable)
                return Fail(target, 2, "No network connection");
            // The credit is shared by all ads. At a rate of 0.5 it goes to 0.5 (no ad), then 1.0
            // (an ad, back to 0), and so on; the slack of 1e-4 accepts a sum that rounding left
            // just under 1.
            fillCredit += AdService::fillRate();
            if (fillCredit >= 1.0f - 1e-4f) {
                fillCredit -= 1.0f;
                state->phase = State::Phase::Loaded;
            } else {
                Fail(target, 3, "No ad to show");
            }
        },
        AdService::loadDelay());
}

void RewardedAd::Show() {
    // A loaded ad refused because another is on screen stays Loaded and can be shown later; the
    // log line is the same in both cases.
    if (state_->phase != State::Phase::Loaded || AdService::showing()) {
        Debug::LogError("RewardedAd.Show: the ad for " + state_->unit + " is not loaded");
        return;
    }
    state_->phase = State::Phase::Showing;
    ShowOverlay(state_);
}
