// Material: a shader with values for its properties: colours, vectors, floats and textures
// (with scale and offset), looked up by name ("_Color", "_MainTex", "_Glossiness",
// "_EmissionColor", "_Size", "_DistortionStrength"...). A property the shader does not declare
// can still be set and read back. Copying a material makes a private instance that can be
// changed without touching the original. Materials are shared assets held by std::shared_ptr.
//
// Drawing: materials whose values differ only in "_Color" and in the scale and offset of
// "_MainTex" share one instanced draw; those two travel with each instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

class Material {
public:
    explicit Material(ShaderPtr shader);
    // A private copy: same shader, same values.
    Material(const Material& other);
    Material& operator=(const Material& other);
    // A material of the shader with this name (the error shader, logged, when it is unknown).
    static std::shared_ptr<Material> Create(std::string_view shaderName);

    std::string name;
    const ShaderPtr& shader() const { return shader_; }
    void SetShader(ShaderPtr shader);

    // "_Color", "_MainTex" and its scale and offset.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 value) { SetVector(ColorId(), value); }
    TexturePtr mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(TexturePtr texture) { SetTexture(MainTexId(), std::move(texture)); }
    glm::vec2 mainTextureScale() const { return GetTextureScale(MainTexId()); }
    glm::vec2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureScale(glm::vec2 scale) { SetTextureScale(MainTexId(), scale); }
    void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(MainTexId(), offset); }

    // Properties by name. Unset ones read as the shader's default (0 when it declares none).
    void SetColor(std::string_view name, glm::vec4 value) { SetVector(Shader::PropertyId(name), value); }
    glm::vec4 GetColor(std::string_view name) const { return GetVector(Shader::PropertyId(name)); }
    void SetVector(std::string_view name, glm::vec4 value) { SetVector(Shader::PropertyId(name), value); }
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyId(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyId(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyId(name)); }
    void SetTexture(std::string_view name, TexturePtr texture) { SetTexture(Shader::PropertyId(name), std::move(texture)); }
    TexturePtr GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyId(name)); }
    void SetTextureScale(std::string_view name, glm::vec2 s) { SetTextureScale(Shader::PropertyId(name), s); }
    void SetTextureOffset(std::string_view name, glm::vec2 o) { SetTextureOffset(Shader::PropertyId(name), o); }
    glm::vec2 GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyId(name)); }
    glm::vec2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyId(name)); }
    // Declared by the shader or set on this material.
    bool HasProperty(std::string_view name) const;

    // The same by property id (Shader::PropertyId), for code that sets values every frame.
    void SetVector(int id, glm::vec4 value);
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetColor(int id) const { return GetVector(id); }
    void SetFloat(int id, float value) { SetVector(id, glm::vec4(value, 0, 0, 0)); }
    float GetFloat(int id) const { return GetVector(id).x; }
    void SetTexture(int id, TexturePtr texture);
    TexturePtr GetTexture(int id) const;
    void SetTextureScale(int id, glm::vec2 scale);
    void SetTextureOffset(int id, glm::vec2 offset);
    glm::vec2 GetTextureScale(int id) const;
    glm::vec2 GetTextureOffset(int id) const;
    // Scale (xy) and offset (zw) of "_MainTex", as instances carry it.
    glm::vec4 mainTextureST() const { return mainST_; }

    // The queue this material draws in: its own when set, else the shader's.
    int renderQueue() const { return queue_ >= 0 ? queue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { queue_ = queue; ++version_; }
    bool isTransparent() const { return renderQueue() >= RenderQueue::TransparentStart; }

    // Grows with every change.
    uint64_t version() const { return version_; }
    // Equal for materials that draw alike apart from the per-instance colour and main texture
    // scale and offset, so their instances can share a draw.
    uint64_t batchKey() const;

    // Makes the shader's program for `layout` current with this material's values; false when
    // it cannot draw (GL not ready; a shader that does not compile draws as the error shader).
    // mainTexture, when given, stands in for "_MainTex" (a sprite's picture).
    bool Bind(VertexLayout layout, Texture* mainTexture = nullptr) const;

    static int ColorId();
    static int MainTexId();

private:
    struct Value {
        int id;
        glm::vec4 value;
    };
    struct TextureValue {
        int id;
        TexturePtr texture;
        glm::vec4 st{1, 1, 0, 0};  // scale xy, offset zw
    };
    const Value* FindValue(int id) const;
    TextureValue* FindTexture(int id);
    const TextureValue* FindTexture(int id) const;
    TextureValue& TextureSlot(int id);
    void SetTextureST(int id, glm::vec2 value, int first);  // first 0: scale, 2: offset

    void CacheHot();  // refreshes color_ and mainST_

    ShaderPtr shader_;
    // Read for every instance drawn, so kept at hand.
    glm::vec4 color_{1.0f};
    glm::vec4 mainST_{1, 1, 0, 0};
    std::vector<Value> values_;
    std::vector<TextureValue> textures_;
    int queue_ = -1;
    uint64_t version_ = 1;
    mutable uint64_t keyVersion_ = 0;
    mutable uint64_t key_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;
