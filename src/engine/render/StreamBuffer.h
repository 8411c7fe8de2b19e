// StreamBuffer: a GL buffer filled anew every frame with data made during the frame (instance
// data, generated vertices). Append returns the byte offset of the data; Flush sends what was
// appended since the last flush, growing the buffer when needed, and returns its GL name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Gl.h"

class StreamBuffer {
public:
    explicit StreamBuffer(GLenum target) : target_(target) {}
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    // Starts a new frame: the old contents are dropped (the GPU keeps its own copy).
    void Reset();
    size_t size() const { return data_.size(); }
    // Appends `bytes` bytes aligned to `alignment` and returns their offset.
    size_t Append(const void* data, size_t bytes, size_t alignment = 16);
    // Room for `bytes` bytes (aligned like Append) to be written at the returned pointer,
    // valid until the next Append or Grow; `offset` receives their offset.
    uint8_t* Grow(size_t bytes, size_t& offset, size_t alignment = 16);
    template <typename T>
    size_t Append(const std::vector<T>& items) {
        return Append(items.data(), items.size() * sizeof(T));
    }
    // Binds the buffer to its target and uploads the pending bytes; 0 when GL is not ready.
    GLuint Flush();

private:
    GLenum target_;
    std::vector<uint8_t> data_;
    size_t uploaded_ = 0;
    size_t capacity_ = 0;
    GLuint buffer_ = 0;
    uint64_t generation_ = 0;
};
