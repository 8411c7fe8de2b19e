// EnabledList: the components of one kind that are enabled on active objects, in the order
// they were enabled. Components add themselves in OnEnable and leave in OnDisable, so
// finding them never scans the scene.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class EnabledList {
public:
    static const std::vector<T*>& items() { return list(); }
    static void Add(T* item) { list().push_back(item); }
    static void Remove(T* item) {
        auto& l = list();
        l.erase(std::remove(l.begin(), l.end(), item), l.end());
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
};
