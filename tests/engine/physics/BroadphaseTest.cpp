// The broadphase's own search for new pairs finds what Bullet's does, in the same order: the
// same boxes created and moved through both (small moves inside a leaf's room, moves out of
// it, jumps, boxes coming to rest, set again where they rest and moving again, removals) leave the same pair arrays, pair
// by pair, step after step.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/Broadphase.h"

namespace {

struct Box {
    btVector3 centre, half;
};

std::vector<std::pair<int, int>> Pairs(btBroadphaseInterface& broadphase) {
    std::vector<std::pair<int, int>> pairs;
    const btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) pairs.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
    return pairs;
}

TEST(BroadphaseTest, FindsBulletsPairsInBulletsOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f), size(0.2f, 3.0f), nudge(-0.04f, 0.04f), shift(-1.5f, 1.5f);
    std::uniform_int_distribution<int> move(0, 10);
    btDbvtBroadphase bullet;
    Broadphase ours;
    btBroadphaseInterface* both[] = {&bullet, &ours};
    std::vector<Box> boxes;
    std::vector<btBroadphaseProxy*> proxies[2];
    auto create = [&](const Box& box) {
        boxes.push_back(box);
        for (int i = 0; i < 2; ++i)
            proxies[i].push_back(both[i]->createProxy(box.centre - box.half, box.centre + box.half, BOX_SHAPE_PROXYTYPE,
                                                      nullptr, 1, -1, nullptr));
    };
    // A city of long and small boxes, some of them a tall pile in the middle.
    for (int i = 0; i < 400; ++i) create({{place(random), 0.0f, place(random)}, {size(random), size(random), size(random)}});
    for (int i = 0; i < 200; ++i)
        create({{place(random) * 0.1f, static_cast<float>(i) * 0.3f, place(random) * 0.1f}, {0.5f, 0.25f, 0.5f}});

    size_t pairsSeen = 0;
    for (int step = 0; step < 120; ++step) {
        for (size_t b = 0; b < boxes.size(); ++b) {
            const int kind = move(random);
            if (b < 400 && step % 30 != 0) continue;  // the city mostly rests, then shifts at once
            Box& box = boxes[b];
            if (kind < 4) box.centre += btVector3(nudge(random), nudge(random), nudge(random));   // within the leaf's room
            else if (kind < 8) box.centre += btVector3(shift(random), shift(random), shift(random));  // out of it
            else if (kind == 8) box.centre = btVector3(place(random), place(random) * 0.1f, place(random));  // a jump
            else if (kind == 9 && step % 5 != 0) continue;  // at rest: in the tree of boxes at rest after two steps
            // (and every fifth step its box is set again where it is)
            else if (kind == 10) continue;
            for (int i = 0; i < 2; ++i) both[i]->setAabb(proxies[i][b], box.centre - box.half, box.centre + box.half, nullptr);
        }
        if (step == 60) {  // a few boxes go
            for (size_t b = 140; b > 0; b -= 7) {
                for (int i = 0; i < 2; ++i) {
                    both[i]->destroyProxy(proxies[i][b], nullptr);
                    proxies[i].erase(proxies[i].begin() + static_cast<long>(b));
                }
                boxes.erase(boxes.begin() + static_cast<long>(b));
            }
        }
        for (btBroadphaseInterface* broadphase : both) broadphase->calculateOverlappingPairs(nullptr);
        const auto expected = Pairs(bullet);
        ASSERT_EQ(expected, Pairs(ours)) << "step " << step;
        pairsSeen += expected.size();
    }
    EXPECT_GT(pairsSeen, 120u * 200u) << "the boxes met often enough for the comparison to mean something";
    for (int i = 0; i < 2; ++i)
        for (btBroadphaseProxy* proxy : proxies[i]) both[i]->destroyProxy(proxy, nullptr);
}

}  // namespace
