// Gl: the OpenGL ES 3.0 entry points, plus a small cache of the pipeline state so that batches
// switch only what differs, and the rules for GPU handles that outlive their context.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

enum class BlendMode : uint8_t { Off, Alpha, Premultiplied, Additive, Multiply };
enum class CullMode : uint8_t { Off, Back, Front };

namespace Gl {

// Whether GL calls can be made now: a display that renders, with its context.
bool Ready();
// The generation of the live context; GPU objects remember the one they were made in.
uint64_t Generation();
// True when a handle made in `generation` still belongs to the live context (so it may be
// deleted or used); false once that context has been closed or replaced.
bool Owns(uint64_t generation);

// Cached state setters: each issues GL calls only when the value changes.
void UseProgram(GLuint program);
void BindVertexArray(GLuint vao);
void SetBlend(BlendMode mode);
void SetDepth(bool test, bool write, GLenum func = GL_LEQUAL);
void SetCull(CullMode mode);
// Leaves `unit` the active one, so that uploads and parameters that follow reach `texture`.
void BindTexture(int unit, GLenum target, GLuint texture);
// GL reuses deleted names: whoever deletes a handle tells the cache.
void ForgetTexture(GLuint texture);
void ForgetProgram(GLuint program);
void ForgetVertexArray(GLuint vao);
// Forgets the cache (after code outside the renderer touched GL, or a new context).
void ResetState();

// Logs GL errors raised since the last call, naming `where`; false when there were any.
bool CheckErrors(const char* where);

}  // namespace Gl
