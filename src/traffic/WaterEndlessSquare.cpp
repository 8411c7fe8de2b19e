/*
 * Builds the sea as a single water plane centred on this object and parented to it.
 */
#include "traffic/WaterEndlessSquare.h"

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "traffic/WaterSquare.h"

void WaterEndlessSquare::CreateEndlessSea() {
    AddWaterPlane(0.0f, 0.0f, transform()->position().y, squareWidth, outerSquareResolution);
}

void WaterEndlessSquare::AddWaterPlane(float xCoord, float zCoord, float yPos, float width, float spacing) {
    GameObject* plane = GameObject::Create("Water");
    plane->AddComponent<MeshFilter>();
    plane->AddComponent<MeshRenderer>(seaMat);
    plane->SetActive(true);
    const glm::vec3 sea = transform()->position();
    // xCoord and zCoord are offsets, yPos is absolute: a sea at (100, 2, 50) with offsets 5 and 0
    // and yPos 2 gives (105, 2, 50).
    plane->transform()->SetPosition({sea.x + xCoord, yPos, sea.z + zCoord});
    plane->transform()->SetParent(transform(), true);
    WaterSquare square(plane, width, spacing);
}
