// Canvas: the root of a UI tree, laid out for a screen 1080 units high. The scale factor is
// screen height ÷ 1080, so the canvas rect is (screen width ÷ scale factor) × 1080 units and
// one canvas unit covers scaleFactor pixels.
//
// With a UI camera (uiCamera), the canvas covers that camera's viewport: it sits planeDistance
// world units in front of the camera, facing it, sized so that on its plane one canvas unit
// spans scaleFactor pixels, and it is drawn through the camera. So for any UI object,
// uiCamera->WorldToScreenPoint(position) is the pixel it is drawn at, and
// uiCamera->ScreenToWorldPoint({x, y, planeDistance}) is the canvas point under pixel (x, y).
// Things moved off the plane (an anchored z, 3D models) are seen in the camera's perspective.
// The canvas follows the camera and the screen size whenever it is laid out (every input
// frame and every drawn frame). The UI camera need not be enabled; an enabled one also draws
// its culling mask as an ordinary camera, so a camera made only for the UI is given
// cullingMask 0 and clearFlags Depth (or Nothing).
//
// Without a UI camera (or once it is destroyed), the canvas maps screen pixels straight onto
// world x and y: an orthographic view along +z from z = 0, with the canvas at z =
// planeDistance. Layout, hit tests and script taps then work in runs that draw nothing.
//
// Draw order is tree order: a parent before its children, children in sibling order; the
// last drawn is on top. Between canvases, the higher sortingOrder is on top.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"

class RectTransform;

class Canvas final : public BuiltinComponent {
public:
    static constexpr float kReferenceHeight = 1080.0f;

    // The camera the canvas is placed in front of and drawn through; null: screen pixels.
    Ref<Camera> uiCamera;
    // World distance from the UI camera to the canvas plane.
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    float scaleFactor() const { return scaleFactor_; }
    // The canvas rect size in canvas units.
    glm::vec2 size() const { return size_; }
    RectTransform* rectTransform() const;

    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;  // unit length
    };
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Screen pixels and depth (world distance along the view) ⇄ world positions, through the
    // UI camera when there is one.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenAndDepth) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The point of `rect`'s plane under a screen point, in the rect's local space. False when
    // the rect's plane is edge-on to the view.
    bool ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) const;

    // Places and sizes the canvas for the current screen; cheap when nothing changed.
    void UpdateLayout();

    // The canvas a UI object belongs to (the nearest up its parents), or null.
    static Canvas* Of(const Transform* transform);
    // The canvases enabled on active objects, bottom first (sortingOrder, then enabling order).
    static std::vector<Canvas*> ActiveInDrawOrder();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What the layout was made for; a new layout is made when any of it changes.
    struct LayoutKey {
        glm::vec4 viewport{-1.0f};  // pixels: x, y, width, height
        float planeDistance = -1.0f;
        const Camera* camera = nullptr;
        uint64_t cameraStamp = 0;  // the camera transform's changeStamp
        glm::vec4 lens{0.0f};      // fieldOfView, orthographic, orthographicSize, 0
        bool operator==(const LayoutKey&) const = default;
    };

    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
    LayoutKey laidOutFor_;
    uint64_t enableSerial_ = 0;
};
