// Ref<T>: a reference to an object, component or interface that reads as null once its target
// has been destroyed. Every field that points at another object holds one of these.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/Object.h"

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return ptr_ && Object::IsAlive(index_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void Reset(T* target) {
        ptr_ = target;
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = static_cast<const Object*>(target);
        } else {  // an interface: find the object that implements it
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) {
            ptr_ = nullptr;
            return;
        }
        index_ = object->handleIndex();
        generation_ = object->handleGeneration();
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};
