/*
 * Gathers a frame's bytes in memory and copies them to a GL buffer on demand. Reset starts the
 * frame, Append and Grow add to data_, and Flush sends the part past uploaded_, so it can run
 * several times a frame.
 */
#include "engine/render/StreamBuffer.h"

#include <algorithm>
#include <cstring>

StreamBuffer::~StreamBuffer() {
    if (buffer_ && Gl::Owns(generation_)) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Reset() {
    data_.clear();
    uploaded_ = 0;
    // A fresh store, so the GPU can still read the last frame's while this one fills.
    if (buffer_ && Gl::Owns(generation_) && capacity_ > 0) {
        glBindBuffer(target_, buffer_);
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
}

uint8_t* StreamBuffer::Grow(size_t bytes, size_t& offset, size_t alignment) {
    // Rounds up to the alignment: 20 bytes used, aligned to 16, gives offset 32.
    offset = (data_.size() + alignment - 1) / alignment * alignment;
    data_.resize(offset + bytes);
    return data_.data() + offset;
}

size_t StreamBuffer::Append(const void* data, size_t bytes, size_t alignment) {
    size_t offset = 0;
    uint8_t* out = Grow(bytes, offset, alignment);
    if (bytes) std::memcpy(out, data, bytes);
    return offset;
}

GLuint StreamBuffer::Flush() {
    if (!Gl::Ready()) return 0;
    // A new name has no store yet, so capacity 0 forces one and uploaded_ 0 sends everything
    // again.
    if (!buffer_ || !Gl::Owns(generation_)) {
        buffer_ = 0;
        glGenBuffers(1, &buffer_);
        generation_ = Gl::Generation();
        capacity_ = 0;
        uploaded_ = 0;
    }
    glBindBuffer(target_, buffer_);
    if (data_.size() > capacity_) {
        capacity_ = std::max<size_t>(data_.size() * 3 / 2, 64 * 1024);
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        // Allocating a new store discards the bytes sent before, so all of data_ must go again.
        uploaded_ = 0;
    }
    if (uploaded_ < data_.size()) {
        glBufferSubData(target_, static_cast<GLintptr>(uploaded_), static_cast<GLsizeiptr>(data_.size() - uploaded_),
                        data_.data() + uploaded_);
        uploaded_ = data_.size();
    }
    return buffer_;
}
