// SceneUi: the UI every scene stands on: the canvas (drawn through the scene's UI camera),
// the scene object of the page/panel framework on it, and the fade layer over everything.
#pragma once

class BaseScene;
class Camera;

enum class SceneKind { Menu, Game };

// Builds the canvas with the scene object of `kind` and the fade layer; returns the scene
// object. Its first frame opens the scene's page.
BaseScene* BuildSceneUi(SceneKind kind, Camera* uiCamera);
