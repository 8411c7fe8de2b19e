// PairTable: the collider pairs seen touching, keyed by the two collider ids, with the step each
// was last seen in. Open addressing in one flat array: the contact scan probes it once per
// manifold per step, and nothing is allocated once it has grown to the scene's size.
#pragma once

#include <cstdint>
#include <vector>

class PairTable {
public:
    struct Slot {
        uint64_t key = 0;  // 0 = empty; collider ids start at 1
        uint32_t stamp = 0;
        int32_t value = -1;
    };

    static uint64_t Key(uint32_t idA, uint32_t idB) {
        return idA < idB ? (uint64_t(idA) << 32) | idB : (uint64_t(idB) << 32) | idA;
    }

    PairTable() { slots_.resize(1024); }

    // The slot for `key`, inserted empty (stamp 0) if it was not there. The reference lasts
    // until the next Find.
    Slot& Find(uint64_t key) {
        if ((used_ + 1) * 4 > slots_.size() * 3) Rehash(slots_.size() * 2, 0);
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == key) return slot;
            if (slot.key == 0) {
                slot.key = key;
                slot.stamp = 0;
                slot.value = -1;
                ++used_;
                return slot;
            }
        }
    }

    // Drops every entry last seen before `oldest` once the table is half full, growing it when
    // what remains would still fill it by more than a quarter. Entries have no deletion of their
    // own: pairs that stop touching simply age out.
    void Prune(uint32_t oldest) {
        if (used_ * 2 < slots_.size()) return;
        size_t live = 0;
        for (const Slot& s : slots_)
            if (s.key && s.stamp >= oldest) ++live;
        size_t size = slots_.size();
        while (live * 4 > size) size *= 2;
        Rehash(size, oldest);
    }

    void Clear() {
        slots_.assign(slots_.size(), Slot{});
        used_ = 0;
    }

private:
    // Moves the entries last seen at `oldest` or later into a table of `size` slots.
    void Rehash(size_t size, uint32_t oldest) {
        scratch_.swap(slots_);
        slots_.assign(size, Slot{});
        used_ = 0;
        const size_t mask = size - 1;
        for (const Slot& s : scratch_) {
            if (!s.key || s.stamp < oldest) continue;
            size_t i = Hash(s.key) & mask;
            while (slots_[i].key) i = (i + 1) & mask;
            slots_[i] = s;
            ++used_;
        }
    }

    static size_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }

    std::vector<Slot> slots_;
    std::vector<Slot> scratch_;
    size_t used_ = 0;
};
