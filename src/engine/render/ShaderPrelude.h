// The GLSL every shader starts with: version, precision, the per-frame uniform block, the
// vertex layouts behind LoadVertex(), EmitVertex() with the usual varyings (v_World,
// v_Normal, v_UV, v_Color), and the lighting, shadow and fog functions. Its block
// layout matches FrameUniforms in Renderer.cpp and its attribute locations match GpuMesh and
// the particle and terrain buffers.
#pragma once

#include <string>

#include "engine/render/Shader.h"

std::string ShaderPrelude(VertexLayout layout, bool vertexStage);
