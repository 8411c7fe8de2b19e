/*
 * Pairs each sub-mesh with a material slot and submits it to the draw list, while tracking which
 * slots already hold private copies. own_ runs parallel to materials_, so the two must change size
 * together. Collect and the bounds methods reach the mesh through CurrentMesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"

namespace {
MaterialPtr PrivateCopy(const MaterialPtr& shared) {
    auto copy = std::make_shared<Material>(*shared);
    copy->name = shared->name + " (Instance)";
    return copy;
}
}  // namespace

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    // Clearing the flags makes the next material() or materials() call copy these assets before
    // handing them out.
    own_.assign(materials_.size(), false);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        own_[0] = false;
    }
}

std::vector<MaterialPtr> MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Null slots stay null and unowned, so a material assigned there later as shared is still
        // copied.
        if (own_[i] || !materials_[i]) continue;
        materials_[i] = PrivateCopy(materials_[i]);
        own_[i] = true;
    }
    return materials_;
}

MaterialPtr MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    if (!own_[0] && materials_[0]) {
        materials_[0] = PrivateCopy(materials_[0]);
        own_[0] = true;
    }
    return materials_[0];
}

void MeshRenderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), true);
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    // Set afterwards because SetSharedMaterial clears the flag, and also creates slot 0 if there
    // was none.
    own_[0] = true;
}

// Looks the filter up only while the cached reference is empty. The result points at the filter's
// own mesh member, so a newly assigned mesh is picked up without a new lookup.
const MeshPtr* MeshRenderer::CurrentMesh() {
    MeshFilter* filter = filter_.get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter && filter->mesh ? &filter->mesh : nullptr;
}

uint64_t MeshRenderer::ContentVersion() {
    // A new or edited mesh moves the bounds even when the transform stays.
    const MeshPtr* mesh = CurrentMesh();
    return mesh ? reinterpret_cast<uintptr_t>(mesh->get()) * 31 + (*mesh)->version() : 0;
}

Bounds MeshRenderer::LocalBounds() {
    const MeshPtr* mesh = CurrentMesh();
    return mesh ? (*mesh)->bounds() : Bounds{};
}

void MeshRenderer::Collect(DrawList& list) {
    const MeshPtr* mesh = CurrentMesh();
    if (!mesh || materials_.empty()) return;
    const bool shadowPass = list.view().shadowPass;
    if (shadowPass && !castShadows) return;
    const int subMeshes = (*mesh)->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
        // With 4 sub-meshes and 2 materials the slots used are 0, 1, 1, 1. The empty check above
        // keeps size() - 1 from wrapping around.
        const Material* material = materials_[std::min<size_t>(static_cast<size_t>(s), materials_.size() - 1)].get();
        if (!material) continue;
        if (shadowPass && !material->shader()->castsShadows()) continue;
        list.AddMesh(*this, *mesh, s, *material);
    }
}
