// Canvas: the root of a UI tree, laid out for a screen 1080 units high. The scale factor is
// screen height ÷ 1080, so the canvas rect is (screen width ÷ scale factor) × 1080 units and
// one canvas unit covers scaleFactor pixels. The canvas sits planeDistance in front of its UI
// camera, facing it (screen-space-camera placement), and follows the screen size each frame.
//
// Until a UI camera is given, the canvas maps screen pixels straight onto world x and y (an
// orthographic view along +z from z = 0), so layout, hit tests and script taps work in runs
// that draw nothing.
//
// Draw order is tree order: a parent before its children, children in sibling order; the
// last drawn is on top. Between canvases, the higher sortingOrder is on top.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class RectTransform;

class Canvas final : public BuiltinComponent {
public:
    static constexpr float kReferenceHeight = 1080.0f;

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
    // Screen pixels and depth (world distance along the view) ⇄ world positions.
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
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
    glm::ivec2 laidOutFor_{-1, -1};
    float laidOutDistance_ = -1.0f;
    uint64_t enableSerial_ = 0;
};
