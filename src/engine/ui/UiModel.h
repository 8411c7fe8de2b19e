// UiModel: 3D content inside a canvas panel (a box with its lid, the particles around it, the
// lights that light it). Every renderer and light enabled in the subtree of an enabled UiModel
// belongs to the panel instead of the world:
//   - the canvas draws the renderers at the model's place in its draw order (after the model's
//     own object's graphics, before its children's), through the canvas's UI camera, with the
//     depth buffer cleared first so that the city never hides them and with depth tested among
//     themselves (the lid in front of the box);
//   - only the model's own lights light them (its directional light is their sun), and those
//     lights light nothing else;
//   - the world's cameras neither draw them nor let them throw shadows.
// They sit wherever their transforms put them: in canvas units under a rect transform, so a
// unit cube under a model scaled by 100 is 100 canvas units across, and an anchored z of −200
// brings it towards the camera. A renderer moved into or out of the subtree follows at once;
// a UiModel inside another takes its own subtree from the outer one.
#pragma once

#include <vector>

#include "engine/Component.h"

class Light;
class Renderable;
class Transform;

class UiModel final : public BuiltinComponent {
public:
    // What the canvas draws for this model, in the order they were enabled.
    const std::vector<Renderable*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // The nearest UiModel enabled on `t`'s object or above it, or null.
    static UiModel* Above(const Transform* t);

    // Renderable and Light report here when they are enabled or moved (Track) and when they
    // are disabled (Untrack), so each knows the model that draws it (uiModel()).
    static void Track(Renderable& renderer);
    static void Untrack(Renderable& renderer);
    static void Track(Light& light);
    static void Untrack(Light& light);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    template <typename T>
    static void MoveTo(T& member, UiModel* next);
    std::vector<Renderable*>& ListOf(Renderable*) { return renderers_; }
    std::vector<Light*>& ListOf(Light*) { return lights_; }
    // Hands every renderer and light of the subtree to its nearest enabled model.
    void RetrackSubtree();

    std::vector<Renderable*> renderers_;
    std::vector<Light*> lights_;
};
