// The debris budget: pieces come to rest and are made static, the oldest are put to sleep,
// made static and faded out when there are too many, and every piece goes after its time.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frame/DebrisBudget.h"

namespace {
class DebrisBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->transform()->SetLocalScale({200, 1, 200});
        ground->AddComponent<BoxCollider>();
        budget = GameObject::Create("Rubble")->AddComponent<DebrisBudget>();
    }
    // A chunk `height` metres up, handed to the budget.
    GameObject* Piece(float x, float height = 0.26f) {
        GameObject* o = GameObject::Create("Chunk");
        o->transform()->SetPosition({x, height, 0});
        o->transform()->SetLocalScale(glm::vec3(0.5f));
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->SetMass(10);
        budget->Add(*o);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02);
    }
    static bool Free(const GameObject* o) { return o->GetComponent<Rigidbody>() != nullptr; }
    World world;
    DebrisBudget* budget = nullptr;
};

TEST_F(DebrisBudgetTest, APieceAtRestIsMadeStaticAndKeepsItsCollider) {
    GameObject* resting = Piece(0);
    GameObject* falling = Piece(3, 60.0f);
    Steps(120);  // past the 2 s a piece stays free
    EXPECT_FALSE(Free(resting));
    EXPECT_NE(resting->GetComponent<BoxCollider>(), nullptr) << "its heap keeps its shape";
    EXPECT_TRUE(Free(falling)) << "still falling";
    EXPECT_EQ(budget->pieces(), 2);
    EXPECT_EQ(budget->staticPieces(), 1);
}

TEST_F(DebrisBudgetTest, OverItsLimitsTheOldestGiveWayFirst) {
    struct Case {
        const char* name;
        DebrisBudget::Limits limits;
        int pieces;
        int sleeping, free, left;  // after the budget's first look at them, and after fading
    };
    DebrisBudget::Limits awake;
    awake.awake = 3;
    DebrisBudget::Limits free;
    free.free = 3;
    DebrisBudget::Limits total;
    total.total = 3;
    total.fadeTime = 0.1f;
    const Case cases[] = {
        {"awake", awake, 5, 2, 5, 5},
        {"free", free, 5, 0, 3, 5},
        {"total", total, 5, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        budget->limits = c.limits;
        std::vector<Ref<GameObject>> pieces;
        for (int i = 0; i < c.pieces; ++i) pieces.emplace_back(Piece(static_cast<float>(i) * 2.0f, 20.0f));
        Steps(2);  // in the simulation, then over the limits
        int sleeping = 0, freeCount = 0;
        for (const Ref<GameObject>& p : pieces) {
            if (!p || !Free(p.get())) continue;
            ++freeCount;
            sleeping += p->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
        }
        EXPECT_EQ(sleeping, c.sleeping);
        EXPECT_EQ(freeCount, c.free);
        // The newest are the ones still free and awake.
        EXPECT_TRUE(pieces.back() && Free(pieces.back().get()) && !pieces.back()->GetComponent<Rigidbody>()->IsSleeping());
        Steps(10);  // fades are over
        int left = 0;
        for (const Ref<GameObject>& p : pieces) left += p ? 1 : 0;
        EXPECT_EQ(left, c.left);
        if (c.left < c.pieces) EXPECT_FALSE(pieces.front()) << "the oldest went";
        for (const Ref<GameObject>& p : pieces)
            if (p) DestroyImmediate(p.get());
    }
}

TEST_F(DebrisBudgetTest, EveryPieceGoesAfterItsLifetime) {
    budget->limits.lifetime = 1.0f;
    budget->limits.fadeTime = 0.5f;
    const Ref<GameObject> piece = Piece(0);
    Steps(55);
    ASSERT_TRUE(piece);
    EXPECT_LT(piece->transform()->localScale().x, 0.5f) << "shrinking away";
    EXPECT_EQ(piece->GetComponent<BoxCollider>(), nullptr) << "holding nothing up while it fades";
    Steps(30);
    EXPECT_FALSE(piece);
    EXPECT_EQ(budget->pieces(), 0);
}
}  // namespace
