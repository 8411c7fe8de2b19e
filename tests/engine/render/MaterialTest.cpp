// Materials and their values, which materials share a draw, and a renderer's own copies
// versus the shared assets (no display needed).
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Pins down how a material keeps its values, when two materials may share a draw, and when a
// renderer swaps shared assets for copies of its own. Values fall back on the shader's defaults
// until they are set, and a copied material goes its own way from then on. Sharing is judged by
// comparing batch keys, and ownership by comparing material pointers.
TEST(MaterialTest, ValuesReadBackAndUnsetOnesReadAsTheShaderDefault) {
    Material m(Shader::Find("Standard"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    m.SetFloat("_Glossiness", 0.2f);
    m.SetColor("_EmissionColor", {4, 2, 0, 1});  // HDR: above 1 stays
    m.SetFloat("_DistortionStrength", 3.0f);     // not declared by this shader, still kept
    m.SetMainTextureScale({2, 3});
    m.SetMainTextureOffset({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(4, 2, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_DistortionStrength"), 3.0f);
    EXPECT_EQ(m.mainTextureST(), glm::vec4(2, 3, 0.5f, 0.25f));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_TRUE(m.HasProperty("_DistortionStrength"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));

    Material copy(m);
    copy.SetFloat("_Glossiness", 0.9f);
    copy.SetColor({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    EXPECT_EQ(copy.GetColor("_EmissionColor"), glm::vec4(4, 2, 0, 1));
}

// Each row makes one change to a fresh copy of the base, so a differing batch key can only come
// from that change. Colour and tiling must stay out of the key, or objects that differ only in
// tint would stop sharing a draw.
TEST(MaterialTest, MaterialsShareADrawUnlessMoreThanColourAndTilingDiffer) {
    const MaterialPtr base = Material::Create("Standard");
    const TexturePtr texture = Texture::White();
    struct Case {
        const char* change;
        // A plain function pointer takes only lambdas without captures, so the texture is passed
        // in as an argument.
        void (*apply)(Material&, const TexturePtr&);
        bool shares;
    };
    const Case cases[] = {
        {"colour", [](Material& m, const TexturePtr&) { m.SetColor({0.2f, 0.3f, 0.4f, 1}); }, true},
        {"main texture tiling", [](Material& m, const TexturePtr&) { m.SetMainTextureScale({4, 4}); }, true},
        {"an undeclared value", [](Material& m, const TexturePtr&) { m.SetFloat("_Unused", 7); }, true},
        {"gloss", [](Material& m, const TexturePtr&) { m.SetFloat("_Glossiness", 0.1f); }, false},
        {"emission", [](Material& m, const TexturePtr&) { m.SetColor("_EmissionColor", {1, 1, 1, 1}); }, false},
        {"texture", [](Material& m, const TexturePtr& t) { m.SetMainTexture(t); }, false},
        {"queue", [](Material& m, const TexturePtr&) { m.SetRenderQueue(RenderQueue::Geometry + 1); }, false},
        {"shader", [](Material& m, const TexturePtr&) { m.SetShader(Shader::Find("Unlit/Texture")); }, false},
    };
    for (const Case& c : cases) {
        Material changed(*base);
        c.apply(changed, texture);
        EXPECT_EQ(changed.batchKey() == base->batchKey(), c.shares) << c.change;
    }
}

// Reading materials() or material() has a side effect: the first call replaces the renderer's
// shared materials with copies. The shared getters copy nothing, so code that only looks should
// use those.
TEST(MaterialTest, RendererCopiesSharedMaterialsOnceOnFirstAccess) {
    World world;
    const MaterialPtr paint = Material::Create("Standard"), glass = Material::Create("Standard/Transparent");
    MeshRenderer* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({paint, glass});
    b->SetSharedMaterials(a->sharedMaterials());
    EXPECT_EQ(b->sharedMaterial(), paint);

    std::vector<MaterialPtr> own = a->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], paint);
    EXPECT_NE(own[1], glass);
    own[0]->SetColor({0, 0, 0, 1});
    EXPECT_EQ(paint->color(), glm::vec4(1.0f)) << "the shared asset is untouched";
    // The vectors hold pointers, so equality means the very same copies came back, not just equal
    // values.
    EXPECT_EQ(a->materials(), own) << "copied once";
    EXPECT_EQ(a->sharedMaterials(), own) << "the copies are what the renderer draws";
    // This has to come before the call to material() below, which gives b its own copy and so
    // changes what it shares.
    EXPECT_EQ(b->sharedMaterial(), paint);
    EXPECT_NE(b->material(), paint);

    // Giving materials as the renderer's own makes no copies.
    const MaterialPtr burnt = Material::Create("Standard");
    a->SetMaterials({burnt, burnt});
    // Both slots still hold the same pointer; a copy made for each slot would have split them.
    EXPECT_EQ(a->materials(), (std::vector<MaterialPtr>{burnt, burnt}));
}

TEST(MaterialTest, AnUnknownShaderIsLoggedAndDrawsWithTheErrorShader) {
    // The capture must exist before the material is created, since the error is logged during that
    // call.
    LogCapture log;
    const MaterialPtr m = Material::Create("Legacy/NoSuchThing");
    EXPECT_TRUE(log.HasError("Shader 'Legacy/NoSuchThing' not found"));
    EXPECT_TRUE(m->shader()->isError());
    EXPECT_EQ(m->shader(), Shader::Error());
    // TryFind reports an unknown name as null, while creating a material falls back on the error
    // shader, so only TryFind's result needs a null check.
    EXPECT_EQ(Shader::TryFind("Legacy/NoSuchThing"), nullptr);
}
