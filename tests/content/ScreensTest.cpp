// The screens as content: every page and panel template builds without a complaint, names its
// controls so that scripts find them, and fits every landscape screen from 4:3 to 21:9 with
// nothing cut off and no control on top of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/BaseScene.h"
#include "frame/PrefabMake.h"
#include "frame/SceneGameCtrl.h"
#include "menus/PanelBalance.h"
#include "menus/PanelWeapon.h"
#include "widgets/GameNotice.h"
#include "support/GameUiFixture.h"
#include "widgets/ButtonCtrl.h"

namespace {
// The rect of a UI object in canvas units, from its world corners.
Rect CanvasRect(const Canvas& canvas, const RectTransform& r) {
    glm::vec3 corners[4];
    r.GetWorldCorners(corners);
    // Starts inside out, so that the first corner sets both limits.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : corners) {
        // Dividing by the scale factor turns screen pixels into canvas units, which makes the
        // result comparable with Screen(): at a factor of 2, pixel 960 becomes 480.
        const glm::vec2 p = glm::vec2(canvas.WorldToScreenPoint(c)) / canvas.scaleFactor();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

// Allows half a canvas unit of overhang on each side, so that rounding in the layout doesn't count
// as being cut off.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// Controls overlap only if they share more than half a unit on both axes. With one ending at 100
// and the next starting at 99.5, the test 99.5 < 100 - 0.5 is false, so they pass as neighbours.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
           b.yMin() < a.yMax() - 0.5f;
}

// 4:3, 16:9, 20:9 and 21:9.
const glm::ivec2 kScreens[] = {{1440, 1080}, {1920, 1080}, {2400, 1080}, {2520, 1080}};

// Supplies the template names and the screen rectangle in canvas units. Both canvas() and Screen()
// read the live canvas on each call, so a test that changes the display must resize and step
// first, then measure.
class ScreensTest : public GameUiFixture {
protected:
    std::vector<std::string> Templates() {
        const GameData& d = GameData::Ins();
        return {d.sharedPrefabs.blur.name(),      d.sharedPrefabs.backgroundCtrl.name(), d.sharedPrefabs.panelMap.name(),
                d.sharedPrefabs.panelMessageBox.name(), d.sharedPrefabs.panelRateUs.name(), d.sharedPrefabs.sceneLoad.name(),
                d.sharedPages.pageMenuCtrl.name(), d.gamePrefabs.panelPause.name(),     d.menuPrefabs.background.name(),
                d.menuPrefabs.panelPolicy.name(), d.menuPrefabs.panelWithdrawConsent.name(),
                d.gamePrefabs.panelAddCoins.name(), d.gamePrefabs.panelLuckyBox.name()};
    }
    const Canvas& canvas() { return *BaseScene::Ins->canvas.get(); }
    Rect Screen() { return Rect::MinMax({0, 0}, canvas().size()); }
};

TEST_F(ScreensTest, EveryScreenBuildsAndNamesItsButtonsForScripts) {
    LogCapture log;
    for (const std::string& name : Templates()) {
        // The copy goes under the running game page, so the template is built inside a real
        // canvas. The step after it lets the copy's scripts run before its buttons are examined.
        GameObject* copy = PrefabMake::LoadInUI(TemplateRef(name), page->transform());
        ASSERT_NE(copy, nullptr) << name;
        Steps(1);
        // Passing true takes in the inactive buttons too. rfind with position 0 can match only at
        // the very start of the name, so this is a prefix test.
        for (ButtonCtrl* button : copy->GetComponentsInChildren<ButtonCtrl>(true))
            EXPECT_EQ(button->gameObject()->name().rfind("btn", 0), 0u) << name << ": " << button->gameObject()->name();
        // The step lets the destruction take effect before the next template is loaded.
        Destroy(copy);
        Steps(1);
    }
    // The game page isn't among the templates, so its own buttons are checked separately.
    for (ButtonCtrl* button : page->gameObject()->GetComponentsInChildren<ButtonCtrl>(true))
        EXPECT_EQ(button->gameObject()->name().rfind("btn", 0), 0u) << button->gameObject()->name();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ScreensTest, TheGamePageFitsEveryLandscapeScreenWithoutOverlaps) {
    const char* controls[] = {"btnPause", "btnReset", "panelBalance", "btnWeaponPanel", "imgWarning", "txtWarning",
                              "joystickMove", "joystickRotate", "sliderY", "btnFire", "fpsMonitor", "notice"};
    // Warnings, the frame rate display and a notice don't normally all show at once; switching
    // them all on tests the page at its most crowded.
    page->imgWarning->SetActive(true);
    page->txtWarning->SetActive(true);
    page->fpsMonitor->SetActive(true);
    page->notice->Show("Bomber shot down by air defence!");
    for (glm::ivec2 screen : kScreens) {
        // The step after the resize lets the layout settle; rectangles taken before it could still
        // belong to the previous screen.
        Display::Resized(screen.x, screen.y);
        Steps(1);
        std::vector<Rect> rects;
        for (const char* name : controls) {
            RectTransform* r = UiAutomation::FindControl(name);
            // Stops at a missing control, which also keeps rects and controls in step: the
            // messages below use one index for both.
            ASSERT_NE(r, nullptr) << name;
            rects.push_back(CanvasRect(canvas(), *r));
            EXPECT_TRUE(Inside(rects.back(), Screen())) << name << " cut off at " << screen.x << "x" << screen.y;
        }
        // Starting j after i compares each pair once and no control with itself: 66 pairs for the
        // 12 controls.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j]))
                    << controls[i] << " over " << controls[j] << " at " << screen.x << "x" << screen.y;
        Text* news = page->notice->txtNotice.get();
        // Compares the width the text asks for with the width it has, both in the label's own
        // units, so no conversion is needed.
        EXPECT_LE(news->preferredWidth(), news->rectTransform()->rect().width) << "the longest notice on one line";
    }
}

TEST_F(ScreensTest, TheBalanceHasRoomForSevenDigitsOnEveryScreen) {
    SceneGameCtrl::Ins()->SetBalance(9999999);  // the balance panel shows it
    // Written straight into the label to give the star count a long text too, since SetBalance
    // only supplies the coins.
    page->gameObject()->GetComponentInChildren<PanelBalance>()->txtStars->text = "850 / 850";
    // Opens the shop, whose readouts form the second row below. The balance is set beforehand, and
    // the next line confirms that the shop shows all seven digits before any width is measured.
    Tap("btnWeaponPanel");
    ASSERT_EQ(SpaceGame::PanelWeapon::Ins->txtBallance->text, "9999999");
    // Each group: the readouts that sit side by side and must neither spill out of their
    // rects nor run into each other.
    const std::vector<std::vector<std::string>> rows = {
        {"panelBalance/coin", "panelBalance/txtCoins", "panelBalance/miningWeaponIcon", "panelBalance/star",
         "panelBalance/txtStars"},
        {"body/coin", "txtBallance", "btnAddCoins"},
    };
    for (glm::ivec2 screen : kScreens) {
        Display::Resized(screen.x, screen.y);
        Steps(1);
        for (const std::vector<std::string>& row : rows) {
            std::vector<Rect> rects;
            for (const std::string& name : row) {
                // Both rows contain a control named coin, so the names carry their parent,
                // panelBalance or body, to pick the right one.
                RectTransform* r = UiAutomation::FindControl(name);
                ASSERT_NE(r, nullptr) << name;
                rects.push_back(CanvasRect(canvas(), *r));
                // Icons and buttons without a Text of their own are checked only for overlap.
                // Labels need the width check as well, because a text can draw past its rectangle
                // and run into a neighbour even when the rectangles are apart.
                if (Text* label = r->gameObject()->GetComponent<Text>()) {
                    EXPECT_LE(label->preferredWidth(), r->rect().width)
                        << name << " \"" << label->text << "\" spills at " << screen.x << "x" << screen.y;
                }
            }
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << row[i] << " over " << row[j] << " at " << screen.x;
        }
    }
}

TEST_F(ScreensTest, PanelsFitTheNarrowestScreen) {
    // 1440 by 1080 is 4:3, the smallest ratio of width to height in kScreens, and so the one with
    // the least room sideways.
    Display::Resized(1440, 1080);
    Steps(1);
    std::vector<std::string> panels = {GameData::Ins().sharedPrefabs.panelMap.name(),
                                       GameData::Ins().sharedPrefabs.panelMessageBox.name(),
                                       GameData::Ins().sharedPrefabs.panelRateUs.name(),
                                       GameData::Ins().gamePrefabs.panelPause.name(),
                                       GameData::Ins().menuPrefabs.panelPolicy.name(),
                                       GameData::Ins().menuPrefabs.panelWithdrawConsent.name(),
                                       GameData::Ins().gamePrefabs.panelAddCoins.name(),
                                       GameData::Ins().gamePrefabs.panelLuckyBox.name()};
    for (const std::string& name : panels) {
        GameObject* copy = PrefabMake::LoadInUI(TemplateRef(name), page->transform());
        Steps(1);
        // Checks each part of the panel and not just its root, since a child can stick out of a
        // parent that fits.
        for (RectTransform* r : copy->GetComponentsInChildren<RectTransform>()) {
            // Shadows are decoration and may reach past the screen's edge, so they are exempt here
            // and in the shop below.
            if (r->gameObject()->name() == "shadow") continue;
            EXPECT_TRUE(Inside(CanvasRect(canvas(), *r), Screen())) << name << "/" << r->gameObject()->name();
        }
        Destroy(copy);
    }
    // The shop is opened through its button instead of being loaded as a template. The loop then
    // walks the entire game page, so the page's other controls are measured along with it.
    Tap("btnWeaponPanel");
    for (RectTransform* r : SpaceGame::PageGameCtrl::Ins->gameObject()->GetComponentsInChildren<RectTransform>()) {
        if (r->gameObject()->name() == "shadow") continue;
        EXPECT_TRUE(Inside(CanvasRect(canvas(), *r), Screen())) << "shop/" << r->gameObject()->name();
    }
}
}  // namespace
