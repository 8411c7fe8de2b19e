#include "engine/physics/Broadphase.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A box as the search compares it, loaded once per search.
struct SearchBox {
#if defined(__SSE2__)
    explicit SearchBox(const btDbvtVolume& v)
        : lo(_mm_loadu_ps(v.Mins().m_floats)), hi(_mm_loadu_ps(v.Maxs().m_floats)) {}
    __m128 lo, hi;
#else
    explicit SearchBox(const btDbvtVolume& v) : box(v) {}
    const btDbvtVolume& box;
#endif
};

// Whether a tree node's box meets the searched box: on every axis, its low end at most the
// other's high end and its high end at least the other's low end (false for a NaN, as in
// Bullet's own test).
inline bool Meets(const btDbvtVolume& node, const SearchBox& search) {
#if defined(__SSE2__)
    const __m128 lowBelow = _mm_cmple_ps(_mm_loadu_ps(node.Mins().m_floats), search.hi);
    const __m128 highAbove = _mm_cmpge_ps(_mm_loadu_ps(node.Maxs().m_floats), search.lo);
    return (_mm_movemask_ps(_mm_and_ps(lowBelow, highAbove)) & 7) == 7;
#else
    return Intersect(node, search.box);
#endif
}

// Bullet's pair store, with the two passes that look for one body's pairs written as loops.
class PairCache final : public btHashedOverlappingPairCache {
public:
    // Frees the collision algorithms of the body's pairs (the pairs stay).
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) cleanOverlappingPair(pairs[i], dispatcher);
    }
    // Removes the body's pairs. A removal moves the last pair into the removed one's place,
    // which is looked at next, as in Bullet's pass: the pairs keep the same order.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        for (int i = 0; i < pairs.size();) {
            const btBroadphasePair& pair = pairs[i];
            if (pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy)
                removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
            else
                ++i;
        }
    }
};

bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) {
    return std::memcmp(a.Mins().m_floats, b.Mins().m_floats, 3 * sizeof(float)) == 0 &&
           std::memcmp(a.Maxs().m_floats, b.Maxs().m_floats, 3 * sizeof(float)) == 0;
}

}  // namespace

// Bullet frees the store it is given when it is told the store is its own; the store's class
// allocates itself as Bullet does.
Broadphase::Broadphase() : btDbvtBroadphase(new PairCache), stack_(64) { m_releasepaircache = true; }

void Broadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    const bool wasAtRest = proxy->stage == STAGECOUNT;
    const btDbvtVolume before = proxy->leaf->volume;
    // Bullet moves the leaf and keeps the box; with its search deferred it leaves the search
    // (which it would run when the leaf moved) to this.
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(handle, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    // A leaf that moves is given a new box; one whose box still holds the body keeps it.
    if (!wasAtRest && SameBox(before, proxy->leaf->volume)) return;
    AddPairs(m_sets[1], proxy->leaf);
    AddPairs(m_sets[0], proxy->leaf);
}

void Broadphase::AddPairs(const btDbvt& tree, const btDbvtNode* leaf) {
    const btDbvtNode* root = tree.m_root;
    const SearchBox search(leaf->volume);
    if (!root || !Meets(root->volume, search)) return;
    // The stack is walked through a local pointer and index, which stay in registers, rather
    // than through the vector's own ends, which the pair store's calls make the loop reload.
    const btDbvtNode** stack = stack_.data();
    size_t capacity = stack_.size();
    size_t top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (node->isinternal()) {
            if (top + 2 > capacity) {
                stack_.resize(2 * capacity);
                stack = stack_.data();
                capacity = stack_.size();
            }
            // Pushed first, searched last.
            if (Meets(node->childs[0]->volume, search)) stack[top++] = node->childs[0];
            if (Meets(node->childs[1]->volume, search)) stack[top++] = node->childs[1];
            continue;
        }
        if (node == leaf) continue;
        auto* a = static_cast<btDbvtProxy*>(node->data);
        auto* b = static_cast<btDbvtProxy*>(leaf->data);
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        m_paircache->addOverlappingPair(a, b);
        ++m_newpairs;
    }
}
