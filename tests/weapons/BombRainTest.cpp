// The bomb rain: how many bombs fall, when, and where they start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameFixture.h"
#include "weapons/BombRain.h"

namespace {

struct Drop {
    int frame;  // 0.02 s each
    glm::vec3 at;
};
std::vector<Drop>* drops = nullptr;
int frameNow = 0;

// Records where it was created. "test.bomb" carries a body without gravity; "test.bomb.brief"
// leaves at once so that a long rain stays cheap.
struct DroppedBomb : Component {
    void Awake() override { drops->push_back({frameNow, transform()->position()}); }
};

void RegisterTestBombs() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Templates::Register("test.bomb", [](GameObject& root) {
        root.AddComponent<DroppedBomb>();
        root.AddComponent<Rigidbody>()->SetUseGravity(false);
    });
    Templates::Register("test.bomb.brief", [](GameObject& root) {
        root.AddComponent<DroppedBomb>();
        Destroy(&root);
    });
}

class BombRainTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RegisterTestBombs();
        drops = &recorded;
        frameNow = 0;
    }
    void TearDown() override {
        drops = nullptr;
        GameFixture::TearDown();
    }
    BombRain* Place(const char* bomb, int limit) {
        auto* rain = GameObject::Create("BombRain")->AddComponent<BombRain>();
        rain->bomb = TemplateRef(bomb);
        if (limit > 0) rain->bombLimit = limit;
        return rain;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frameNow;
            Steps(1);
        }
    }
    std::vector<Drop> recorded;
};

TEST_F(BombRainTest, ABombEveryHalfSecondUntilTheLimit) {
    struct Case {
        const char* bomb;
        int limit;  // 0: the default
        int expected;
        int frames;
    };
    // 500 by default: the last falls 250 s (12,500 frames) in and no other comes after it.
    const Case cases[] = {{"test.bomb", 4, 4, 200}, {"test.bomb.brief", 0, 500, 12700}};
    for (const Case& c : cases) {
        recorded.clear();
        frameNow = 0;
        BombRain* rain = Place(c.bomb, c.limit);
        Frames(c.frames);
        ASSERT_EQ(static_cast<int>(recorded.size()), c.expected) << c.bomb;
        EXPECT_EQ(rain->bombLaunched, c.expected);
        // Half a second after the rain's first frame (frame 1), and no drift over the waits.
        EXPECT_EQ(recorded.front().frame, 1 + 25);
        EXPECT_EQ(recorded.back().frame, 1 + 25 * c.expected);
        for (size_t i = 1; i < recorded.size(); ++i) ASSERT_EQ(recorded[i].frame - recorded[i - 1].frame, 25) << i;
    }
}

TEST_F(BombRainTest, BombsStartFiftyUpOnWholePointsOfTheSquareFallingAtThree) {
    Place("test.bomb", 60);
    Frames(1 + 60 * 25);
    ASSERT_EQ(recorded.size(), 60u);
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Drop& d : recorded) {
        EXPECT_EQ(d.at.y, 50.0f);
        EXPECT_EQ(d.at.x, std::floor(d.at.x));
        EXPECT_EQ(d.at.z, std::floor(d.at.z));
        low = glm::min(low, glm::vec2(d.at.x, d.at.z));
        high = glm::max(high, glm::vec2(d.at.x, d.at.z));
    }
    EXPECT_GE(std::min(low.x, low.y), -250.0f);
    EXPECT_LE(std::max(high.x, high.y), 249.0f);
    EXPECT_GT(high.x - low.x, 250.0f);  // spread over the square, not bunched
    EXPECT_GT(high.y - low.y, 250.0f);
    int bodies = 0;
    for (const auto& o : world().objects())
        if (auto* body = o->GetComponent<Rigidbody>()) {
            ++bodies;
            EXPECT_LT(glm::length(body->velocity() - glm::vec3(0.0f, -3.0f, 0.0f)), 1e-4f);
        }
    EXPECT_EQ(bodies, 60);
}

}  // namespace
