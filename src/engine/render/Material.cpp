/*
 * Stores property values by id in short lists, falls back to the shader's defaults for the rest,
 * and hands the result to GL in Bind. Edits raise version_, which lets batchKey keep its hash
 * until something changes. color_ and mainST_ duplicate values from those lists, so code that
 * alters the shader, the values or a texture's scale and offset also has to refresh them, through
 * CacheHot or, for the colour, directly in SetVector.
 */
#include "engine/render/Material.h"

#include <cstring>

#include "engine/Log.h"

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    // splitmix-style combination: order-sensitive and well spread.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 27);
}

// Hashes the raw float bits, so 0.0 and -0.0 count as different values; that can only split a
// batch, not merge unlike materials.
uint64_t Mix(uint64_t h, glm::vec4 v) {
    uint32_t w[4];
    std::memcpy(w, &v, sizeof w);
    for (uint32_t bits : w) h = Mix(h, bits);
    return h;
}
}  // namespace

int Material::ColorId() {
    static const int id = Shader::PropertyId("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyId("_MainTex");
    return id;
}

// A null shader becomes the error shader here and in SetShader, because the other methods
// dereference shader_ without a check.
Material::Material(ShaderPtr shader) : shader_(shader ? std::move(shader) : Shader::Error()) { CacheHot(); }

// Textures are shared with the original, only the list of them is copied. The version and key
// fields keep their initial values, so the copy works out its own key.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      values_(other.values_),
      textures_(other.textures_),
      queue_(other.queue_) {
    CacheHot();
}

Material& Material::operator=(const Material& other) {
    name = other.name;
    shader_ = other.shader_;
    values_ = other.values_;
    textures_ = other.textures_;
    queue_ = other.queue_;
    // Raised rather than copied from other: a copied number could equal keyVersion_ and leave the
    // old key in use.
    ++version_;
    CacheHot();
    return *this;
}

// Reads through GetVector, so an unset colour follows the shader's default. It must therefore run
// after shader_, values_ and textures_ are in place.
void Material::CacheHot() {
    color_ = GetVector(ColorId());
    const TextureValue* t = FindTexture(MainTexId());
    mainST_ = t ? t->st : glm::vec4(1, 1, 0, 0);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto material = std::make_shared<Material>(Shader::Find(shaderName));
    material->name = std::string(shaderName);
    return material;
}

void Material::SetShader(ShaderPtr shader) {
    shader_ = shader ? std::move(shader) : Shader::Error();
    ++version_;
    CacheHot();
}

const Material::Value* Material::FindValue(int id) const {
    for (const Value& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

Material::TextureValue* Material::FindTexture(int id) {
    for (TextureValue& t : textures_)
        if (t.id == id) return &t;
    return nullptr;
}

const Material::TextureValue* Material::FindTexture(int id) const {
    for (const TextureValue& t : textures_)
        if (t.id == id) return &t;
    return nullptr;
}

// The reference points into textures_, so adding another slot can invalidate it.
Material::TextureValue& Material::TextureSlot(int id) {
    if (TextureValue* t = FindTexture(id)) return *t;
    textures_.push_back({id, nullptr});
    return textures_.back();
}

bool Material::HasProperty(std::string_view name) const {
    const int id = Shader::PropertyId(name);
    return shader_->FindProperty(id) || FindValue(id) || FindTexture(id);
}

void Material::SetVector(int id, glm::vec4 value) {
    ++version_;
    // Done before the search because the loop returns early when the value already exists.
    if (id == ColorId()) color_ = value;
    for (Value& v : values_)
        if (v.id == id) {
            v.value = value;
            return;
        }
    values_.push_back({id, value});
}

glm::vec4 Material::GetVector(int id) const {
    if (const Value* v = FindValue(id)) return v->value;
    if (const Shader::Property* p = shader_->FindProperty(id)) return p->defaultValue;
    return glm::vec4(0.0f);
}

// mainST_ needs no refresh: a slot created here starts with scale 1 and offset 0, just what
// mainST_ holds when there is no slot.
void Material::SetTexture(int id, TexturePtr texture) {
    TextureSlot(id).texture = std::move(texture);
    ++version_;
}

TexturePtr Material::GetTexture(int id) const {
    const TextureValue* t = FindTexture(id);
    return t ? t->texture : nullptr;
}

// Writes two neighbouring components of st: an offset of (0.5, 0.25) comes with first = 2 and
// lands in st[2] and st[3].
void Material::SetTextureST(int id, glm::vec2 value, int first) {
    TextureValue& t = TextureSlot(id);
    t.st[first] = value.x;
    t.st[first + 1] = value.y;
    ++version_;
    CacheHot();
}

void Material::SetTextureScale(int id, glm::vec2 scale) { SetTextureST(id, scale, 0); }

void Material::SetTextureOffset(int id, glm::vec2 offset) { SetTextureST(id, offset, 2); }

glm::vec2 Material::GetTextureScale(int id) const {
    const TextureValue* t = FindTexture(id);
    return t ? glm::vec2(t->st.x, t->st.y) : glm::vec2(1.0f);
}

glm::vec2 Material::GetTextureOffset(int id) const {
    const TextureValue* t = FindTexture(id);
    return t ? glm::vec2(t->st.z, t->st.w) : glm::vec2(0.0f);
}

uint64_t Material::batchKey() const {
    // keyVersion_ starts at 0 and version_ at 1, so the first call computes the key.
    if (keyVersion_ == version_) return key_;
    uint64_t h = Mix(0x51ed27ull, reinterpret_cast<uintptr_t>(shader_.get()));
    h = Mix(h, static_cast<uint64_t>(renderQueue()));
    // Only what the shader reads counts, in its declaration order.
    for (const Shader::Property& p : shader_->properties()) {
        // The colour travels with each instance; hashing it would keep differently tinted
        // materials from sharing a draw.
        if (p.id == ColorId()) continue;
        if (p.type == ShaderPropertyType::Texture) {
            const TextureValue* t = FindTexture(p.id);
            h = Mix(h, reinterpret_cast<uintptr_t>(t && t->texture ? t->texture.get() : nullptr));
            // The main texture's scale and offset are left out because they too are per-instance
            // data. For other textures they are uniform state and must match.
            if (p.id != MainTexId() && t) h = Mix(h, t->st);
        } else {
            h = Mix(h, GetVector(p.id));
        }
    }
    key_ = h;
    keyVersion_ = version_;
    return key_;
}

bool Material::Bind(VertexLayout layout, Texture* mainTexture) const {
    if (!Gl::Ready()) return false;
    Shader& shader = *shader_;
    // When the shader cannot be used, the error shader takes over and none of this material's
    // values are set.
    if (!shader.Use(layout)) return Shader::Error()->Use(layout);
    const auto& properties = shader.properties();
    for (size_t i = 0; i < properties.size(); ++i) {
        const GLint location = shader.PropertyLocation(layout, static_cast<int>(i));
        // GL reports -1 for a uniform that is not active in the program, so there is nothing to
        // set.
        if (location < 0) continue;
        const Shader::Property& p = properties[i];
        switch (p.type) {
            case ShaderPropertyType::Texture: {
                const TextureValue* t = FindTexture(p.id);
                // An unset or null texture falls back to the built-in one the shader names as
                // default.
                Texture* texture = t && t->texture ? t->texture.get() : Texture::Builtin(p.defaultTexture).get();
                if (mainTexture && p.id == MainTexId()) texture = mainTexture;
                if (p.unit >= 0) texture->Bind(p.unit);
                break;
            }
            case ShaderPropertyType::Float: glUniform1f(location, GetVector(p.id).x); break;
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector: {
                const glm::vec4 v = GetVector(p.id);
                glUniform4f(location, v.x, v.y, v.z, v.w);
                break;
            }
        }
    }
    return true;
}
