// The shader files: every declared shader compiles for every kind of vertex, bad files are
// reported by file and line, and an unknown shader draws visibly as magenta.
#include "RenderFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "engine/render/Shader.h"
#include "support/TempPath.h"

#ifndef RUBBLE_DATA_DIR
// Used when the build sets no folder. It has to be a string literal, because "/shaders" is joined
// to it at compile time.
#define RUBBLE_DATA_DIR "data"
#endif

TEST_F(RenderTest, EveryShaderCompilesForMeshesParticlesAndTerrain) {
    LogCapture log;
    const std::vector<std::string> names = Shader::Names();
    // A sample of names that must be there; without it the loop below would pass on an empty list.
    for (const char* expected : {"Standard", "Unlit/Texture", "Unlit/Color", "Sprites/Default", "UI/Blur", "FX/Distortion",
                                 "FX/Water", "Nature/Terrain/Splat", "Particles/Additive"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        const ShaderPtr shader = Shader::Find(name);
        // A shader is built separately for each vertex layout, so one that works for meshes can
        // still fail for particles or terrain.
        for (VertexLayout layout : {VertexLayout::Mesh, VertexLayout::Particle, VertexLayout::Terrain})
            EXPECT_TRUE(shader->Use(layout)) << name << " layout " << static_cast<int>(layout);
    }
    // The message is evaluated only on failure, when there is an error for front() to return.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RenderTest, AnUnknownShaderDrawsMagenta) {
    Camera* camera = AddCamera({0, 0, -3}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    // Has to exist before the material is made, since the missing shader is reported by
    // Material::Create and not by the draw.
    LogCapture log;
    AddBox(Material::Create("Custom/Missing"), {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(log.HasError("Custom/Missing"));
    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 255, 255));
    // The corner keeps the background, so the magenta comes from the box and not from a failed
    // frame.
    EXPECT_EQ(PixelAt(pixels, 2, 2), glm::ivec4(0, 0, 0, 255));
}

TEST_F(RenderTest, BadShaderFilesAreReportedByFileAndLine) {
    const std::filesystem::path folder = TempPath("rubble-shader-test");
    // Clears what an interrupted run may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(RUBBLE_DATA_DIR "/shaders", folder);
    {
        // The braces close each file, so its text is on disk before the shaders are read.
        std::ofstream bad(folder / "unlit.glsl");
        bad << "// a broken file\n#shader \"Unlit/Texture\" queue=Sometimes\n#property _Color colour 1\n";
    }
    {
        std::ofstream wrong(folder / "effects.glsl");
        // The declarations are sound, but the vertex code lacks a semicolon, so the fault shows
        // only when it is compiled.
        wrong << "#shader \"FX/Broken\"\n#vertex\nvoid main() { EmitVertex(LoadVertex()) }\n#fragment\nvoid main() {}\n";
    }
    LogCapture log;
    Shader::SetSourceFolder(folder.string());
    EXPECT_EQ(Shader::TryFind("Unlit/Texture"), nullptr);
    EXPECT_TRUE(log.HasError("unlit.glsl:2: unknown option 'queue=Sometimes'"));
    EXPECT_TRUE(log.HasError("unlit.glsl:3: #property"));
    EXPECT_TRUE(log.HasError("unlit.glsl: a shader needs a #vertex and a #fragment part"));
    // A file that parses but does not compile: the shader draws as the error shader.
    const ShaderPtr broken = Shader::Find("FX/Broken");
    // Find still returns a shader; the failure comes from Use, which compiles it.
    EXPECT_FALSE(broken->Use(VertexLayout::Mesh));
    EXPECT_TRUE(log.HasError("'FX/Broken' (effects.glsl, mesh vertices): the vertex stage does not compile"));

    // The check the game runs at start: the first problem, on one line, naming the file.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string expected;
    };
    // The cases run in order on one folder, each starting from what the last one left. CheckAll
    // gives only the first problem, so the second case has to restore unlit.glsl before
    // effects.glsl is named, and the third puts a folder in that file's place.
    const Case cases[] = {
        {"a bad declaration", [] {}, (folder / "unlit.glsl").string() + ":2: unknown option 'queue=Sometimes'"},
        {"a shader that does not compile",
         [&] { std::filesystem::copy_file(RUBBLE_DATA_DIR "/shaders/unlit.glsl", folder / "unlit.glsl",
                                          std::filesystem::copy_options::overwrite_existing); },
         (folder / "effects.glsl").string() + ": Shader 'FX/Broken' (effects.glsl, mesh vertices): the vertex stage"},
        {"a folder for a file",
         [&] {
             std::filesystem::remove(folder / "effects.glsl");
             std::filesystem::create_directory(folder / "effects.glsl");
         },
         (folder / "effects.glsl").string() + ": it is not a plain file"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        std::string error;
        EXPECT_FALSE(Shader::CheckAll(error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The source folder is shared by all tests, so it is set back before the temporary one is
    // deleted. The real shaders must then pass the same check.
    Shader::SetSourceFolder(RUBBLE_DATA_DIR "/shaders");
    std::string error;
    EXPECT_TRUE(Shader::CheckAll(error)) << error;
    std::filesystem::remove_all(folder);
}
