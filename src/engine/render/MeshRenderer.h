// MeshRenderer: draws the mesh of the MeshFilter on its object, one material per sub-mesh
// slot (a mesh with more sub-meshes than materials repeats the last one).
//
// Shared versus own materials: sharedMaterials are the assets given to the renderer, possibly
// used by many renderers. The first call to material()/materials() replaces each shared
// material with a private copy (once), so that changes made through them touch this
// renderer only; after that sharedMaterials returns those copies too.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderable.h"

class MeshRenderer final : public Renderable {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own copies (made on first access).
    std::vector<MaterialPtr> materials();
    MaterialPtr material();
    // Gives the renderer these materials as its own (no copies are made).
    void SetMaterials(std::vector<MaterialPtr> materials);
    void SetMaterial(MaterialPtr material);

    void Collect(DrawList& list) override;

protected:
    Bounds LocalBounds() override;
    uint64_t ContentVersion() override;

private:
    const MeshPtr* CurrentMesh();

    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;  // slot holds this renderer's private copy
    Ref<MeshFilter> filter_;
};
