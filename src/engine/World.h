// World: the running game. It owns every GameObject, drives the lifecycle hooks and the frame
// order, runs the timed routines, carries out destruction and swaps scenes.
//
// Frame order (Frame + EndFrame):
//   input (touches, keys, UI pointer events) and main-thread callbacks -> pending Start calls
//   -> fixed steps due (each: Start calls, FixedUpdate, simulate, contacts, triggers, joint
//   breaks) -> Update -> routines whose waits are over -> LateUpdate ->
//   [the app renders here] -> delayed and deferred destruction -> scene activation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class PhysicsWorld;
struct Template;
class AsyncOperation;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to. There is one at a time.
    static World& Current();
    static bool Exists();

    // Advances one frame by `realDelta` seconds of real time. Rendering goes between Frame and
    // EndFrame; Step does both halves for callers that do not render.
    void Frame(double realDelta);
    void EndFrame();
    void Step(double realDelta) {
        Frame(realDelta);
        EndFrame();
    }

    // Application lifecycle, forwarded to every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destruction. Destroy takes effect at the end of the frame (or `delay` seconds of scaled
    // time later); DestroyImmediate at once. Destroying a Transform is refused.
    void Destroy(Object* object, float delay = 0.0f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Scenes: a scene is a named builder registered with Scenes. The old scene's objects are
    // destroyed except those marked to survive.
    void LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::vector<GameObject*> RootObjects() const;

    size_t objectCount() const { return objects_.size(); }
    size_t activeObjectCount() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    PhysicsWorld& physics() { return *physics_; }
    // Milliseconds of processor time the fixed steps of the last frame spent simulating and
    // delivering events.
    double physicsMsLastFrame() const { return physicsMs_; }
    // A parentless object created inactive (templates are built under one).
    GameObject* NewInactiveRoot(std::string name);

    // Routines (Component::StartCoroutine and Coroutine forward here).
    Coroutine StartRoutine(Component* host, Routine routine);
    void StopRoutine(uint64_t id);
    bool IsRoutineRunning(uint64_t id) const;
    size_t routineCount() const;  // routines still running

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct RoutineState;
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };
    enum List { FixedList, UpdateList, LateList };

    GameObject* NewObject(std::string name, Transform* parent, bool active = true);
    void AttachComponent(GameObject* owner, std::unique_ptr<Component> component, uint8_t hooks);
    void RefreshActive(GameObject* root);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void SetComponentEnabled(Component* c, bool enabled);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunList(List list, void (Component::*hook)());
    void RunPendingStarts();
    void RunFixedStep();
    void ResumeRoutines();
    void StopRoutinesOf(Component* host);
    bool WaitIsOver(const RoutineWait& wait) const;
    void ResumeRoutine(RoutineState& state);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void FreeObject(GameObject* object);
    void FlushDestroyQueue();
    void ActivatePendingScene();
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;  // in sibling order
    std::vector<Component*> lists_[3];
    size_t listHoles_[3] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    double fixedAccumulator_ = 0.0;
    double physicsMs_ = 0.0;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    std::unique_ptr<PhysicsWorld> physics_;
    World* previous_;
};

// The calls game code makes, on the current world.
GameObject* Instantiate(const Template& original);
GameObject* Instantiate(const Template& original, Transform* parent);
GameObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
