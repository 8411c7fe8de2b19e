/*
 * Keeps a copy of the GL pipeline state and skips calls that would set what is already set. Each
 * setter first runs Sync, which resets both GL and the copy when the context generation has
 * changed, then compares, calls GL and records the new value. The copy is right only while state
 * changes go through these functions, so code that calls GL directly must be followed by
 * ResetState, and deleted handles must be reported through the Forget functions.
 */
#include "engine/render/Gl.h"

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/platform/Display.h"

namespace {
// The initial values mirror the defaults of a fresh GL context, such as depth writes on and
// GL_LESS.
struct State {
    uint64_t generation = 0;
    GLuint program = 0;
    GLuint vao = 0;
    BlendMode blend = BlendMode::Off;
    bool depthTest = false;
    bool depthWrite = true;
    GLenum depthFunc = GL_LESS;
    CullMode cull = CullMode::Off;
    GLuint textures[16] = {};
    GLenum targets[16] = {};
    int activeUnit = -1;
    bool known = false;  // false: the next setter writes whatever the cache holds
};
State state;

// A new context starts with GL's defaults, whatever the cache remembers.
void Sync() {
    // ResetState leaves known true, so past this call the setters can rely on the cached values.
    if (!state.known || state.generation != Display::contextGeneration()) Gl::ResetState();
}
}  // namespace

namespace Gl {

bool Ready() { return Display::renders() && Display::hasContext(); }

uint64_t Generation() { return Display::contextGeneration(); }

// Generation 0 marks an object that has no handles yet, so it is never owned.
bool Owns(uint64_t generation) { return generation != 0 && Ready() && generation == Display::contextGeneration(); }

void ResetState() {
    const uint64_t generation = Display::contextGeneration();
    // Texture units are not unbound below. Their cached targets become 0, which matches no real
    // target, so the first BindTexture on each unit reaches GL.
    state = State{};
    state.generation = generation;
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    state.activeUnit = 0;
    state.known = true;
}

void UseProgram(GLuint program) {
    Sync();
    if (state.known && state.program == program) return;
    glUseProgram(program);
    state.program = program;
}

void BindVertexArray(GLuint vao) {
    Sync();
    if (state.known && state.vao == vao) return;
    glBindVertexArray(vao);
    state.vao = vao;
}

void SetBlend(BlendMode mode) {
    Sync();
    if (state.known && state.blend == mode) return;
    state.blend = mode;
    if (mode == BlendMode::Off) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha written to the frame keeps the coverage of what is behind (for captures).
    switch (mode) {
        case BlendMode::Alpha:
            // Alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        // The alpha factors zero and one leave the frame's alpha untouched, here and for Multiply.
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
        case BlendMode::Off: break;
    }
}

// With the test off, GL does not write depth either, so `write` matters only together with `test`.
// The mask also governs depth clears.
void SetDepth(bool test, bool write, GLenum func) {
    Sync();
    if (!state.known || state.depthTest != test) {
        if (test) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        state.depthTest = test;
    }
    if (!state.known || state.depthWrite != write) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        state.depthWrite = write;
    }
    if (!state.known || state.depthFunc != func) {
        glDepthFunc(func);
        state.depthFunc = func;
    }
}

void SetCull(CullMode mode) {
    Sync();
    if (state.known && state.cull == mode) return;
    state.cull = mode;
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

void BindTexture(int unit, GLenum target, GLuint texture) {
    Sync();
    if (unit < 0 || unit >= 16) return;
    // The unit is made active even when it holds the texture already: callers that upload
    // or set parameters next act on the active unit's texture, and would otherwise reach
    // whatever another unit holds (a glyph atlas's swizzle landing on the terrain's paint).
    if (!state.known || state.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        state.activeUnit = unit;
    }
    // The target is compared too, because GL keeps a separate binding for each target of a unit.
    if (state.known && state.textures[unit] == texture && state.targets[unit] == target) return;
    glBindTexture(target, texture);
    state.textures[unit] = texture;
    state.targets[unit] = target;
}

// Without this, if texture 7 is deleted and GL hands out 7 again, BindTexture would take the new
// texture for bound and skip the call.
void ForgetTexture(GLuint texture) {
    for (GLuint& bound : state.textures)
        if (bound == texture) bound = 0;
}

void ForgetProgram(GLuint program) {
    if (state.program == program) state.program = 0;
}

void ForgetVertexArray(GLuint vao) {
    if (state.vao == vao) state.vao = 0;
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // GL may hold several error flags, and each glGetError returns and clears one, so the loop
    // runs until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        Debug::LogError(std::string("GL error ") + code + " in " + where);
        clean = false;
    }
    return clean;
}

}  // namespace Gl
