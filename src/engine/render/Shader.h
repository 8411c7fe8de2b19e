// Shader: a named GPU program with its blend, depth and queue state and the properties that
// materials set on it. Shaders are read from the *.glsl files of the content folder
// (data/shaders), where each file declares one or more named shaders:
//
//   #shader "Standard/Transparent" queue=Transparent blend=alpha zwrite=off define=TRANSPARENT
//   #property _Color color 1 1 1 1
//   #property _MainTex texture          (unset: white; "texture particle": a soft round spot)
//   #vertex      (the vertex stage follows; text before it goes to both stages)
//   #fragment
//
// Options: queue=Background|Geometry|AlphaTest|Transparent|Overlay or a number; blend=off|alpha|
// premultiplied|additive|multiply; zwrite=on|off; ztest=on|off; cull=back|front|off; define=A,B;
// grab (reads _GrabTex, a copy of the opaque scene); noshadow (casts no shadow).
// The engine's prelude (ShaderPrelude.cpp) gives both stages the per-frame block (camera, sun,
// ambient, fog, shadows, time), and the vertex stage LoadVertex(), which returns the world
// position, normal, texture coordinates and colour of a vertex whatever is being drawn: mesh
// instances, particles or terrain. A shader therefore works for every kind of renderer; each
// vertex layout is compiled on first use. Find() of an unknown name logs an error and gives a
// magenta error shader, so mistakes stay visible.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

// How vertices reach the shader.
enum class VertexLayout : uint8_t {
    Mesh,      // mesh vertices, instanced with a model matrix, colour and texture scale/offset
    Particle,  // one camera-facing quad per particle instance
    Terrain,   // a grid chunk displaced by the height map
};
inline constexpr int kVertexLayoutCount = 3;

enum class ShaderPropertyType : uint8_t { Color, Vector, Float, Texture };

// Render queues: below kTransparentQueueStart draws front to back without blending.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int TransparentStart = 2501;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// Texture units the engine fills itself; material textures use the units below them.
namespace TextureUnit {
inline constexpr int MaxMaterial = 10;
inline constexpr int Control = 11;   // terrain paint weights
inline constexpr int Grab = 12;      // copy of the opaque scene
inline constexpr int Shadow = 13;    // sun shadow map
inline constexpr int Height = 14;    // terrain heights
// Uploads and parameter changes go through this unit, which no sampler reads, so that they
// never disturb the textures a draw has bound (a texture sent late, while a material binds
// its others, would otherwise replace the one bound before it).
inline constexpr int Scratch = 15;
}  // namespace TextureUnit

class Shader {
public:
    struct Property {
        std::string name;
        int id = -1;  // PropertyId(name)
        ShaderPropertyType type = ShaderPropertyType::Float;
        glm::vec4 defaultValue{0.0f};
        std::string defaultTexture = "white";  // Texture::Builtin name an unset texture samples
        int unit = -1;  // texture unit, for textures
    };

    // The shader with this name; an unknown name logs an error and gives the error shader.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Null (and no error) when there is no such shader.
    static std::shared_ptr<Shader> TryFind(std::string_view name);
    static const std::shared_ptr<Shader>& Error();
    // Where the *.glsl files are read from; the next Find reads them again.
    static void SetSourceFolder(std::string folder);
    // Reads every shader file of the source folder and, when GL is ready, compiles each shader
    // once; false with `error` naming the file, the shader or line and the problem. The game
    // runs it at start so that a broken shader stops it there instead of drawing magenta.
    static bool CheckAll(std::string& error);
    // Names of every shader the files declare.
    static std::vector<std::string> Names();

    // A process-wide number for a property name, so materials look properties up cheaply.
    static int PropertyId(std::string_view name);
    static const std::string& PropertyName(int id);

    // What a #shader declaration says (Find builds shaders from these).
    struct Definition {
        std::string name;
        std::string file;
        std::string vertex;
        std::string fragment;
        std::vector<std::string> defines;
        std::vector<Property> properties;
        int queue = RenderQueue::Geometry;
        BlendMode blend = BlendMode::Off;
        bool zWrite = true;
        bool zTest = true;
        CullMode cull = CullMode::Back;
        bool grab = false;
        bool castsShadows = true;
        bool isError = false;
    };

    const std::string& name() const { return def_.name; }
    bool isError() const { return def_.isError; }
    int renderQueue() const { return def_.queue; }
    BlendMode blend() const { return def_.blend; }
    bool zWrite() const { return def_.zWrite; }
    bool zTest() const { return def_.zTest; }
    CullMode cull() const { return def_.cull; }
    bool grabsScreen() const { return def_.grab; }
    bool castsShadows() const { return def_.castsShadows && def_.queue < RenderQueue::TransparentStart; }
    const std::vector<Property>& properties() const { return def_.properties; }
    const Property* FindProperty(int id) const;

    // Compiles the program for `layout` on first use and makes it current. False when GL is
    // not ready or the source does not compile (logged once; the caller draws with Error()).
    bool Use(VertexLayout layout);
    // Location of a uniform in the current layout's program (-1 when it is not used).
    GLint Location(VertexLayout layout, const char* uniform);
    GLint PropertyLocation(VertexLayout layout, int propertyIndex) const;

    explicit Shader(Definition definition);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    struct Program {
        GLuint handle = 0;
        uint64_t generation = 0;
        bool failed = false;
        std::vector<GLint> propertyLocations;
        std::unordered_map<std::string, GLint> locations;
    };
    // False with `problem` set when a stage does not compile or the program does not link.
    bool Build(VertexLayout layout, Program& program, std::string& problem);

    Definition def_;
    std::array<Program, kVertexLayoutCount> programs_;
};

using ShaderPtr = std::shared_ptr<Shader>;
