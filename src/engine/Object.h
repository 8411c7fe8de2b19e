// Object: the base of everything a Ref can point at (game objects and components), and the
// generational table that tells a live object from a destroyed one.
#pragma once

#include <cstdint>
#include <string>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // True once Destroy has been asked for this object (it still lives until the frame ends).
    bool destroyPending() const { return destroyPending_; }

    // Whether the object with this handle still lives.
    static bool IsAlive(uint32_t index, uint32_t generation);
    // Objects alive in the whole process (for the state dump and leak checks).
    static size_t LiveCount();

private:
    friend class World;
    uint32_t index_;
    uint32_t generation_;
    bool destroyPending_ = false;
};
