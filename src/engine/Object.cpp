#include "engine/Object.h"

#include <vector>

namespace {
// Slot i holds the generation of the object that lives (or last lived) at index i.
// An odd generation means the slot is occupied; destruction makes it even again.
struct Table {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    if (!t.freeSlots.empty()) {
        index_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    generation_ = ++t.generations[index_];
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    ++t.generations[index_];
    t.freeSlots.push_back(index_);
    --t.live;
}

bool Object::IsAlive(uint32_t index, uint32_t generation) {
    const Table& t = table();
    return index < t.generations.size() && t.generations[index] == generation;
}

size_t Object::LiveCount() { return table().live; }
