/*
 * Turns shader text files into named shaders and compiles them into GL programs when they are
 * first drawn with. Reading happens once into a process-wide library: each file is split into
 * words and sections, checked, and becomes one Shader per declaration. Lookups go to that library,
 * while a separate table numbers property names for the whole process. Each Shader keeps one
 * program per vertex layout, tagged with the GL generation that made it, so a program of a lost
 * context is rebuilt instead of used. Use must succeed for a layout before its uniform locations
 * mean anything.
 */
#include "engine/render/Shader.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/Log.h"
#include "engine/render/ShaderPrelude.h"

#ifndef RUBBLE_DATA_DIR
// Used when the build does not define the folder. Being relative, it is resolved against the
// working directory.
#define RUBBLE_DATA_DIR "data"
#endif

namespace {

// The shader files of the content folder. A new file is added here.
const char* const kShaderFiles[] = {"standard.glsl", "unlit.glsl",   "particles.glsl",
                                    "effects.glsl",  "terrain.glsl", "internal.glsl"};

// What has been read from the source folder. The map gives lookup by name, and `names` keeps the
// order of declaration, which the map does not. Both are filled and cleared together, so every
// entry of `names` is a key of `shaders`.
struct Library {
    std::string folder = RUBBLE_DATA_DIR "/shaders";
    bool loaded = false;
    std::unordered_map<std::string, ShaderPtr> shaders;
    std::vector<std::string> names;
    std::vector<std::string> problems;  // what the files got wrong, one line each
};

// Checked before the text buffer is allocated, so an oversized file costs no memory.
constexpr int64_t kMaxShaderFileBytes = 1024 * 1024;

// The static is built on the first call, so code that runs during static initialisation can use it
// too.
Library& library() {
    static Library lib;
    return lib;
}

// An id is the index of its name in `names`, and `ids` is the reverse lookup. Entries are only
// ever added, so an id keeps its meaning when shaders are read again.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyNames& propertyNames() {
    static PropertyNames table;
    return table;
}

// Reads a whole shader file; false with the reason. A path that is on the file system must be
// a plain file (a pipe or a device may never end); one that is not may be a packaged asset,
// which SDL reads.
bool ReadFile(const std::string& path, std::string& text, std::string& whyNot) {
    std::error_code error;
    // The overload with an error code does not throw. For a path that does not exist the test
    // below is false, and SDL gets its try at opening it.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        whyNot = "it is not a plain file";
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        whyNot = "it cannot be opened";
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    if (size > kMaxShaderFileBytes) {
        SDL_RWclose(file);
        whyNot = "it is larger than " + std::to_string(kMaxShaderFileBytes) + " bytes";
        return false;
    }
    // SDL gives a negative size when it cannot tell the length. That is treated like an empty
    // file: nothing is read, the result is true, and ParseFile then complains that there is no
    // #shader line.
    text.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    const size_t read = text.empty() ? 0 : SDL_RWread(file, text.data(), 1, text.size());
    SDL_RWclose(file);
    // Set before the outcome is known, so `whyNot` has a meaning only when the result is false.
    whyNot = "it cannot be read";
    return read == text.size();
}

// The first line of a compiler's log, cut short.
std::string FirstLine(const char* log) {
    std::string line(log);
    // Without a line break find gives npos, and substr then keeps the whole log.
    line = line.substr(0, line.find('\n'));
    return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

// For example, `#shader "My Shader" queue=Overlay` gives three words: #shader, My Shader and
// queue=Overlay. The quotes are dropped. A quote counts only at the start of a word, so `a"b c"`
// splits at the blank into `a"b` and `c"`.
std::vector<std::string> Words(const std::string& line) {
    // Words split on blanks; a double-quoted word may hold blanks.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            // A quote that is never closed takes the rest of the line as its word, and the scan
            // ends there.
            const size_t end = line.find('"', i + 1);
            words.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// Tries the names first, then a whole decimal number. `2450` is taken as it stands, `30x` is
// refused because text is left after the digits, and an empty value because no digit was read.
// `queue` is untouched on failure.
bool ParseQueue(const std::string& value, int& queue) {
    static const std::pair<const char*, int> names[] = {{"Background", RenderQueue::Background},
                                                        {"Geometry", RenderQueue::Geometry},
                                                        {"AlphaTest", RenderQueue::AlphaTest},
                                                        {"Transparent", RenderQueue::Transparent},
                                                        {"Overlay", RenderQueue::Overlay}};
    for (const auto& [name, number] : names)
        if (value == name) {
            queue = number;
            return true;
        }
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || *end) return false;
    queue = static_cast<int>(number);
    return true;
}

// Applies one `key=value` option of a #shader line; false when it is not understood.
bool ParseOption(const std::string& option, Shader::Definition& d) {
    // Without an equals sign the key is the whole option and the value is empty, which is how the
    // bare flags further down are recognised.
    const size_t eq = option.find('=');
    const std::string key = option.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
    if (key == "queue") return ParseQueue(value, d.queue);
    if (key == "blend") {
        static const std::pair<const char*, BlendMode> modes[] = {{"off", BlendMode::Off},
                                                                  {"alpha", BlendMode::Alpha},
                                                                  {"premultiplied", BlendMode::Premultiplied},
                                                                  {"additive", BlendMode::Additive},
                                                                  {"multiply", BlendMode::Multiply}};
        for (const auto& [name, mode] : modes)
            if (value == name) {
                d.blend = mode;
                return true;
            }
        return false;
    }
    if (key == "zwrite" || key == "ztest") {
        if (value != "on" && value != "off") return false;
        (key == "zwrite" ? d.zWrite : d.zTest) = value == "on";
        return true;
    }
    if (key == "cull") {
        if (value == "back") d.cull = CullMode::Back;
        else if (value == "front") d.cull = CullMode::Front;
        else if (value == "off") d.cull = CullMode::Off;
        else return false;
        return true;
    }
    if (key == "define") {
        // Splits at commas and skips empty entries, so `A,,B` defines A and B. `define=` with
        // nothing after it is refused.
        std::stringstream list(value);
        for (std::string name; std::getline(list, name, ',');)
            if (!name.empty()) d.defines.push_back(name);
        return !value.empty();
    }
    // A flag takes no value: `grab` is accepted and `grab=on` is refused, and the same goes for
    // noshadow.
    if (key == "grab" && value.empty()) {
        d.grab = true;
        return true;
    }
    if (key == "noshadow" && value.empty()) {
        d.castsShadows = false;
        return true;
    }
    return false;
}

// Words are the directive, the name, the type and then the defaults. `#property _Color color 1 1 1
// 1` has seven words and so four numbers, just what a colour or vector needs; a float needs
// exactly one. On failure `p` may be partly filled, so the caller must drop it.
bool ParseProperty(const std::vector<std::string>& words, Shader::Property& p) {
    if (words.size() < 3) return false;
    p.name = words[1];
    const std::string& type = words[2];
    std::vector<float> numbers;
    for (size_t i = 3; i < words.size(); ++i) numbers.push_back(std::strtof(words[i].c_str(), nullptr));
    if (type == "texture") {
        p.type = ShaderPropertyType::Texture;
        // With no fourth word the property keeps `white`, the default set in its declaration.
        if (words.size() == 4) p.defaultTexture = words[3];
        return words.size() <= 4;
    }
    if (type == "float") {
        p.type = ShaderPropertyType::Float;
        if (numbers.size() != 1) return false;
        p.defaultValue = glm::vec4(numbers[0], 0, 0, 0);
        return true;
    }
    if (type == "color" || type == "vector") {
        p.type = type == "color" ? ShaderPropertyType::Color : ShaderPropertyType::Vector;
        if (numbers.size() != 4) return false;
        p.defaultValue = glm::vec4(numbers[0], numbers[1], numbers[2], numbers[3]);
        return true;
    }
    return false;
}

// Reads the declarations of one file. The text before #vertex belongs to both stages. Problems
// go to `problems`, naming `path` and the line.
std::vector<Shader::Definition> ParseFile(const std::string& text, const std::string& file, const std::string& path,
                                          std::vector<std::string>& problems) {
    // One pass over the lines, in which each line goes to the section that `section` points at.
    // Shaders and properties are collected apart and joined at the end, so a #property line counts
    // for every shader of the file, wherever it stands.
    std::vector<Shader::Definition> shaders;
    std::vector<Shader::Property> properties;
    std::string common, vertex, fragment;
    std::string* section = &common;
    std::istringstream in(text);
    int number = 0;
    bool bad = false;
    bool atEnd = false;  // problems of the whole file name no line
    // Records the problem and lets the parse go on, so one pass can report several mistakes in a
    // file.
    auto complain = [&](const std::string& problem) {
        problems.push_back("Shader file " + path + (atEnd ? "" : ":" + std::to_string(number)) + ": " + problem);
        bad = true;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        const std::string first = words.empty() ? "" : words[0];
        if (first == "#shader") {
            if (words.size() < 2) {
                complain("#shader needs a name");
                continue;
            }
            Shader::Definition d;
            d.name = words[1];
            d.file = file;
            for (size_t i = 2; i < words.size(); ++i)
                if (!ParseOption(words[i], d)) complain("unknown option '" + words[i] + "'");
            // Added even when an option was not understood; `bad` then discards the whole file's
            // result. The line break that follows stands in for the directive, so that GLSL line
            // numbers stay in step with the file.
            shaders.push_back(std::move(d));
            *section += "\n";
        } else if (first == "#property") {
            Shader::Property p;
            if (ParseProperty(words, p)) {
                properties.push_back(p);
            } else {
                complain("#property NAME color|vector R G B A, float V or texture");
            }
            *section += "\n";
        } else if (first == "#vertex" || first == "#fragment") {
            section = first == "#vertex" ? &vertex : &fragment;
            *section += "#line " + std::to_string(number + 1) + "\n";
        } else {
            *section += line + "\n";
        }
    }
    atEnd = true;
    if (shaders.empty()) complain("no #shader line");
    // A section gets its #line text as soon as its marker is met, so this finds a missing marker,
    // not a stage with no code.
    if (vertex.empty() || fragment.empty()) complain("a shader needs a #vertex and a #fragment part");
    // All or nothing: one mistake anywhere keeps every shader of the file out of the library.
    if (bad) return {};
    // Restarts the line count, because Build puts the prelude and the defines in front of this
    // text.
    const std::string commonPart = "#line 1\n" + common;
    // Shaders of one file have the same source and properties. They differ in name, options and
    // defines, and the defines select code through the GLSL preprocessor.
    for (Shader::Definition& d : shaders) {
        d.vertex = commonPart + vertex;
        d.fragment = commonPart + fragment;
        d.properties = properties;
    }
    return shaders;
}

// Held in code so that it exists even when no shader file can be read. It has no properties, and
// culling is off so that both sides of a surface show the error colour.
Shader::Definition ErrorDefinition() {
    Shader::Definition d;
    d.name = "Hidden/InternalError";
    d.file = "(built in)";
    d.vertex = "void main() { EmitVertex(LoadVertex()); }\n";
    d.fragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";
    d.cull = CullMode::Off;
    d.isError = true;
    return d;
}

// Reads every shader file once; the problems are logged unless the caller reports them itself.
void LoadLibrary(bool logProblems = true) {
    Library& lib = library();
    if (lib.loaded) return;
    // Set before reading, so files that fail are not read and reported again at each lookup. Only
    // SetSourceFolder and CheckAll clear it.
    lib.loaded = true;
    lib.problems.clear();
    for (const char* fileName : kShaderFiles) {
        const std::string path = lib.folder + "/" + fileName;
        std::string text, whyNot;
        if (!ReadFile(path, text, whyNot)) {
            lib.problems.push_back("Cannot read the shader file " + path + ": " + whyNot);
            // A file that fails does not stop the others from loading.
            continue;
        }
        for (const Shader::Definition& d : ParseFile(text, fileName, path, lib.problems)) {
            // The first declaration wins, in the order of kShaderFiles and then of the lines in a
            // file. The later one is only reported.
            if (lib.shaders.count(d.name)) {
                lib.problems.push_back("Shader file " + path + ": shader '" + d.name + "' is declared twice");
                continue;
            }
            // Building a Shader makes no GL call, so the library can be loaded before there is a
            // context.
            lib.shaders[d.name] = std::make_shared<Shader>(d);
            lib.names.push_back(d.name);
        }
    }
    if (logProblems)
        for (const std::string& problem : lib.problems) Debug::LogError(problem);
}

// Compiles one stage; 0 with `problem` set when it does not compile.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what, std::string& problem) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // A null length array tells GL that the text ends at its null character.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        problem = "Shader " + what + ": the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  " stage does not compile: " + FirstLine(log);
        // The caller gets only 0 and could not free the shader object, so it is deleted here.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const char* LayoutName(VertexLayout layout) {
    switch (layout) {
        case VertexLayout::Mesh: return "mesh";
        case VertexLayout::Particle: return "particle";
        case VertexLayout::Terrain: return "terrain";
    }
    return "?";
}

}  // namespace

// Gives each texture property the next free unit in order of declaration, from 0 to 9, and -1 once
// those are used up. With a texture, a float and a texture, the textures get units 0 and 1 and the
// float takes none.
Shader::Shader(Definition definition) : def_(std::move(definition)) {
    int unit = 0;
    for (Property& p : def_.properties) {
        p.id = PropertyId(p.name);
        if (p.type == ShaderPropertyType::Texture) p.unit = unit < TextureUnit::MaxMaterial ? unit++ : -1;
    }
}

Shader::~Shader() {
    for (Program& program : programs_)
        if (program.handle && Gl::Owns(program.generation)) {
            // GL may give a deleted program's number to a new one, so the record of it is dropped
            // before the delete. Programs of a generation that is no longer owned are left alone,
            // since their numbers could now belong to others.
            Gl::ForgetProgram(program.handle);
            glDeleteProgram(program.handle);
        }
}

// The first lookup reads the files, and later ones only search the map.
ShaderPtr Shader::TryFind(std::string_view name) {
    LoadLibrary();
    auto it = library().shaders.find(std::string(name));
    return it == library().shaders.end() ? nullptr : it->second;
}

ShaderPtr Shader::Find(std::string_view name) {
    if (ShaderPtr shader = TryFind(name)) return shader;
    Debug::LogError("Shader '" + std::string(name) + "' not found: drawing with the error shader");
    return Error();
}

// Kept outside the library, so it survives reloads. It is built on first use, and its program is
// compiled by Use like that of any other shader.
const ShaderPtr& Shader::Error() {
    static const ShaderPtr error = std::make_shared<Shader>(ErrorDefinition());
    return error;
}

// Only the library's own references are dropped. Whoever holds a ShaderPtr keeps the old shader,
// and must look it up again to get the new one.
void Shader::SetSourceFolder(std::string folder) {
    Library& lib = library();
    lib.folder = std::move(folder);
    lib.loaded = false;
    lib.shaders.clear();
    lib.names.clear();
}

// Reads the files again even if they were loaded before, so pointers found earlier no longer refer
// to the library's shaders. File problems are checked first, and only the first one is returned.
bool Shader::CheckAll(std::string& error) {
    Library& lib = library();
    lib.loaded = false;
    lib.shaders.clear();
    lib.names.clear();
    LoadLibrary(false);
    if (!lib.problems.empty()) {
        error = lib.problems.front();
        return false;
    }
    // Without GL the check covers reading and parsing only.
    if (!Gl::Ready()) return true;
    // Every shader works with every vertex layout, so one layout shows whether its source
    // compiles; the program it builds is kept for drawing.
    for (const std::string& name : lib.names) {
        Shader& shader = *lib.shaders.at(name);
        Program& program = shader.programs_[static_cast<size_t>(VertexLayout::Mesh)];
        if (program.handle && Gl::Owns(program.generation)) continue;
        program = Program{};
        std::string problem;
        if (!shader.Build(VertexLayout::Mesh, program, problem)) {
            // Recorded as Use records it, so that a later Use in this generation does not compile
            // the same source again.
            program.failed = true;
            program.generation = Gl::Generation();
            error = "Shader file " + lib.folder + "/" + shader.def_.file + ": " + problem;
            return false;
        }
    }
    return true;
}

std::vector<std::string> Shader::Names() {
    LoadLibrary();
    return library().names;
}

// Numbers are given in order of first request: the first name gets 0, the next new one 1, and
// asking for the first again gives 0. Any string gets an id, whether or not a shader declares it.
int Shader::PropertyId(std::string_view name) {
    PropertyNames& table = propertyNames();
    auto it = table.ids.find(std::string(name));
    if (it != table.ids.end()) return it->second;
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// An unknown id gives an empty string. The reference points into a vector that PropertyId can
// grow, so it must not be kept across a call that may add a name.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const PropertyNames& table = propertyNames();
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[static_cast<size_t>(id)] : none;
}

// The pointer refers into the shader's own definition and lives no longer than the shader.
const Shader::Property* Shader::FindProperty(int id) const {
    for (const Property& p : def_.properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Compiles both stages, links them, then looks up what drawing needs and sets the sampler units.
// `program` is written only after the link succeeds. On success the new program is left current,
// and on failure every GL object made here has been deleted.
bool Shader::Build(VertexLayout layout, Program& program, std::string& problem) {
    std::string defines;
    // A define named TRANSPARENT becomes `#define TRANSPARENT 1`. The defines stand after the
    // prelude and before the file's text, so the #line in that text hides them from the numbering.
    for (const std::string& d : def_.defines) defines += "#define " + d + " 1\n";
    const std::string what = "'" + def_.name + "' (" + def_.file + ", " + LayoutName(layout) + " vertices)";
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, ShaderPrelude(layout, true) + defines + def_.vertex, what, problem);
    const GLuint fs =
        vs ? CompileStage(GL_FRAGMENT_SHADER, ShaderPrelude(layout, false) + defines + def_.fragment, what, problem) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint handle = glCreateProgram();
    glAttachShader(handle, vs);
    glAttachShader(handle, fs);
    glLinkProgram(handle);
    // GL keeps an attached shader until its program is deleted, so both can be released now,
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(handle, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(handle, sizeof log, nullptr, log);
        problem = "Shader " + what + " does not link: " + FirstLine(log);
        glDeleteProgram(handle);
        return false;
    }
    program.handle = handle;
    program.generation = Gl::Generation();
    program.locations.clear();
    const GLuint block = glGetUniformBlockIndex(handle, "Frame");
    // A program that does not use the Frame block has no index for it, and there is nothing to
    // bind.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(handle, block, 0);
    // glUniform1i writes to the current program, so this one must be current before the units are
    // set below.
    Gl::UseProgram(handle);
    const auto& properties = def_.properties;
    // Runs parallel to the definition's properties: entry i is the location of property i, or -1
    // when the linked program does not use it.
    program.propertyLocations.assign(properties.size(), -1);
    for (size_t i = 0; i < properties.size(); ++i) {
        const GLint location = glGetUniformLocation(handle, properties[i].name.c_str());
        program.propertyLocations[i] = location;
        // A sampler's unit is stored in the program, so setting it once here is enough; draws only
        // have to bind textures to those units.
        if (properties[i].type == ShaderPropertyType::Texture && location >= 0) glUniform1i(location, properties[i].unit);
    }
    static const std::pair<const char*, int> engineSamplers[] = {{"_Control", TextureUnit::Control},
                                                                 {"_GrabTex", TextureUnit::Grab},
                                                                 {"_ShadowMap", TextureUnit::Shadow},
                                                                 {"_HeightMap", TextureUnit::Height}};
    for (const auto& [sampler, unit] : engineSamplers) {
        const GLint location = glGetUniformLocation(handle, sampler);
        if (location >= 0) glUniform1i(location, unit);
    }
    return true;
}

// Leaves the layout's program current, building it first if there is none or if its generation is
// gone.
bool Shader::Use(VertexLayout layout) {
    if (!Gl::Ready()) return false;
    Program& program = programs_[static_cast<size_t>(layout)];
    if (!program.handle || !Gl::Owns(program.generation)) {
        // A failure holds for one generation: later calls return at once without compiling or
        // logging, and a new generation gets a fresh try.
        if (program.failed && program.generation == Gl::Generation()) return false;
        // Clears the old handle and the cached locations, which mean nothing for a new program.
        program = Program{};
        std::string problem;
        if (!Build(layout, program, problem)) {
            Debug::LogError(problem);
            program.failed = true;
            program.generation = Gl::Generation();
            return false;
        }
    }
    Gl::UseProgram(program.handle);
    return true;
}

GLint Shader::Location(VertexLayout layout, const char* uniform) {
    Program& program = programs_[static_cast<size_t>(layout)];
    // Nothing has been built for this layout yet. The -1 is not cached, so a call after Use finds
    // the real location.
    if (!program.handle) return -1;
    auto it = program.locations.find(uniform);
    if (it != program.locations.end()) return it->second;
    const GLint location = glGetUniformLocation(program.handle, uniform);
    // A -1 is cached as well, so a uniform the program lacks is asked for only once.
    program.locations.emplace(uniform, location);
    return location;
}

GLint Shader::PropertyLocation(VertexLayout layout, int propertyIndex) const {
    const Program& program = programs_[static_cast<size_t>(layout)];
    // `propertyIndex` is a position in properties(), not a PropertyId number. The list is empty
    // until the layout's program is built, so any index gives -1 before that.
    if (propertyIndex < 0 || propertyIndex >= static_cast<int>(program.propertyLocations.size())) return -1;
    return program.propertyLocations[static_cast<size_t>(propertyIndex)];
}
