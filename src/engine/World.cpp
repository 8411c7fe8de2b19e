/*
 * Owns the GameObjects and takes them through creation, activation, frame callbacks, coroutines,
 * destruction and scene changes. Frame advances time and then runs input, starts, fixed steps,
 * Update, routines and LateUpdate; EndFrame afterwards carries out the destruction and scene
 * switch requested meanwhile. RefreshActive and SetComponentEnabled lead to ActivateComponent and
 * DeactivateComponent, which enter components in the hook lists that Frame walks or take them out.
 * Hooks may create, destroy or toggle objects while a loop runs, so loops go by index, hold Ref
 * handles or re-check state after a call. Transforms and the free functions at the end reach the
 * World through Current.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/CpuTime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MainThread.h"

namespace {
// Worlds nest: each one remembers its predecessor and puts it back on destruction, so they must be
// destroyed in the reverse order of creation.
World* currentWorld = nullptr;
// Waits compare against accumulated float steps; this keeps a 0.8 s wait from slipping a frame.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

// One coroutine and its host. Held through unique_ptr, so a reference stays valid when routines_
// grows during a resume. `running` is true while the coroutine's code executes; its frame must not
// be destroyed then, so a stop merely sets `stopped` and ResumeRoutine frees the frame afterwards.
struct World::RoutineState {
    uint64_t id;
    Routine::Handle handle;
    Component* host;
    bool running = false;
    bool stopped = false;
};

World::World() : previous_(currentWorld) {
    currentWorld = this;
    Time::Reset();
    Input::Reset();
    MainThread::Clear();
    physics_ = std::make_unique<PhysicsWorld>();
}

World::~World() {
    // Coroutine frames go first, while the objects their locals may refer to still exist.
    for (auto& state : routines_)
        if (state->handle) state->handle.destroy();
    routines_.clear();
    // Everything goes, survivors included, with the usual callbacks.
    std::vector<Transform*> roots = roots_;
    for (Transform* root : roots)
        if (Object::IsAlive(root->handleIndex(), root->handleGeneration())) DestroyObjectNow(root->gameObject());
    // The physics and currentWorld outlast the objects, so OnDisable and OnDestroy above still run
    // with both in place.
    physics_.reset();
    currentWorld = previous_;
}

World& World::Current() {
    assert(currentWorld && "no World exists");
    return *currentWorld;
}

bool World::Exists() { return currentWorld != nullptr; }

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* World::NewInactiveRoot(std::string name) { return NewObject(std::move(name), nullptr, false); }

GameObject* World::NewObject(std::string name, Transform* parent, bool active) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->activeSelf_ = active;
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = raw;
    raw->transform_ = transform.get();
    // The transform is component 0. FreeObject counts on this when it removes components from the
    // back until one is left.
    raw->components_.push_back(std::move(transform));
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        // Linked directly rather than through SetParent: the new transform starts out dirty and
        // has no other components to notify.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        AddRoot(raw);
    }
    RefreshActive(raw);
    return raw;
}

void World::AttachComponent(GameObject* owner, std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    c->gameObject_ = owner;
    // Has to be set before activation, because Register reads it. On an active object, Awake and
    // OnEnable then run inside this call; otherwise they wait until the object becomes active.
    c->hooks_ = hooks;
    owner->components_.push_back(std::move(component));
    if (owner->activeInHierarchy_) ActivateComponent(c);
}

void World::AddRoot(GameObject* object) { roots_.push_back(object->transform_); }

void World::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object->transform_);
    if (it != roots_.end()) roots_.erase(it);
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (Transform* t : roots_) roots.push_back(t->gameObject());
    return roots;
}

size_t World::activeObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o->activeInHierarchy_; }));
}

// Recomputes activeInHierarchy below `root` after its own flag or its parent changed, and
// calls the hooks: Awake and OnEnable in tree order on activation, OnDisable on deactivation.
void World::RefreshActive(GameObject* root) {
    Transform* parent = root->transform_->parent_;
    const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    const bool state = parentActive && root->activeSelf_;
    // Setting the flag of an object below an inactive parent ends here: true && false is still
    // false, so nothing changed for the tree.
    if (state == root->activeInHierarchy_) return;

    // Every object that flips is reached through children that are active themselves.
    std::vector<Ref<GameObject>> changed;
    // All flags are flipped before the first hook runs, so hooks see a consistent tree. Children
    // are pushed in reverse so that they pop in order: for A and B, B is pushed first, and A with
    // its subtree comes out before B.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->activeInHierarchy_ = state;
        changed.emplace_back(o);
        const auto& kids = o->transform_->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->gameObject()->activeSelf_) stack.push_back((*it)->gameObject());
    }

    for (const Ref<GameObject>& ref : changed) {
        GameObject* o = ref.get();
        // An earlier hook may have destroyed this object or flipped it back; in the second case
        // the nested RefreshActive has already called the hooks for the newer state.
        if (!o || o->activeInHierarchy_ != state) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (state) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                // Routines end when the object goes inactive, but not when just the component is
                // disabled: SetComponentEnabled calls DeactivateComponent alone.
                StopRoutinesOf(c);
            }
            if (!ref || o->activeInHierarchy_ != state) break;  // a hook changed the tree again
        }
    }
}

void World::ActivateComponent(Component* c) {
    GameObject* owner = c->gameObject_;
    if (!c->awoken_) {
        // Set before the call so that an activation from within Awake does not run it again. Awake
        // does not depend on enabled_, so a disabled component on an active object gets it too.
        c->awoken_ = true;
        Ref<Component> alive(c);
        c->Awake();
        if (!alive) return;
    }
    // Checked after Awake, which may have disabled the component, deactivated the object or
    // already brought about the OnEnable through a nested call.
    if (!c->enabled_ || c->enabledState_ || !owner->activeInHierarchy_) return;
    c->enabledState_ = true;
    Register(c);
    // Start is left to RunPendingStarts. startQueued_ prevents a second entry when the component
    // is switched off and on before that.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.emplace_back(c);
    }
    // Stays last, since the hook may destroy the component.
    c->OnEnable();
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledState_) return;
    // enabledState_ records that OnEnable is due its OnDisable, so the two stay paired. Clearing
    // it before the hook makes a nested call return at once.
    c->enabledState_ = false;
    Unregister(c);
    c->OnDisable();
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    if (enabled) {
        // On an inactive object just the wish is stored; ActivateComponent reads enabled_ when the
        // object becomes active.
        if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

void World::Register(Component* c) {
    for (int list = 0; list < 3; ++list) {
        // Bit n of hooks_ selects list n: a value of 5 has bits 0 and 2 set and enters lists 0 and
        // 2. The slot remembers the position, so Unregister needs no search.
        if (!(c->hooks_ & (1u << list))) continue;
        c->listSlots_[list] = static_cast<int32_t>(lists_[list].size());
        lists_[list].push_back(c);
    }
}

void World::Unregister(Component* c) {
    for (int list = 0; list < 3; ++list) {
        int32_t& slot = c->listSlots_[list];
        if (slot < 0) continue;
        // Leaves a hole instead of erasing, because RunList may be walking this list and the slots
        // of the other components must stay right. A negative slot means not listed, which makes a
        // repeated call harmless.
        lists_[list][static_cast<size_t>(slot)] = nullptr;
        ++listHoles_[list];
        slot = -1;
    }
}

void World::RunList(List list, void (Component::*hook)()) {
    auto& components = lists_[list];
    const size_t count = components.size();  // components enabled during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        // The started_ test keeps a frame hook from running before Start, for example on a
        // component enabled earlier in the same pass.
        if (c && c->started_) (c->*hook)();
    }
    if (listHoles_[list] == 0) return;
    // Closes the holes once the pass is over and keeps the call order: [A, null, B] becomes [A,
    // B], with B's slot going from 2 to 1. `kept` does not run ahead of the read position, so no
    // unread entry is overwritten.
    size_t kept = 0;
    for (Component* c : components) {
        if (!c) continue;
        c->listSlots_[list] = static_cast<int32_t>(kept);
        components[kept++] = c;
    }
    components.resize(kept);
    listHoles_[list] = 0;
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapped out because Start may enable more components; those land in the emptied queue
        // and the outer loop starts them in the same call.
        batch.swap(pendingStarts_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is dropped here. With startQueued_ cleared,
            // ActivateComponent queues it again when it is next enabled.
            if (c->started_ || !c->enabledState_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::Frame(double realDelta) {
    // Sums are kept in double so that a fixed step adds up exactly enough for scripts and waits.
    const double scaled = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime_)) * Time::timeScale_;
    // The cap limits game time but not real time: with a cap of 0.1 and a time scale of 2, a real
    // delta of 0.5 adds 0.2 to time_ and 0.5 to unscaledTime_.
    Time::unscaledDeltaTime_ = static_cast<float>(realDelta);
    Time::unscaledTime_ += realDelta;
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::time_ += scaled;
    ++Time::frameCount_;

    // From 0, progress goes to 0.45 and 0.9 in two frames and holds there. A later frame requests
    // the scene once activation is allowed and no other scene is pending; ActivatePendingScene
    // sets the final 1.
    for (auto& load : loads_) {
        if (load->progress_ < 0.9f) {
            load->progress_ = std::min(0.9f, load->progress_ + 0.45f);
        } else if (load->allowSceneActivation && pendingScene_.empty()) {
            pendingScene_ = load->scene_;
        }
    }

    // Input first: this frame's touches, keys and UI pointer events, then what platform
    // services posted for the main thread.
    Input::NewFrame();
    MainThread::RunDue();

    RunPendingStarts();
    physicsMs_ = 0.0;
    fixedAccumulator_ += scaled;
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01. The tolerance can leave the accumulator slightly below zero, which the next frame
    // makes up.
    while (fixedAccumulator_ + kTimeTolerance >= Time::fixedDeltaTime_) {
        fixedAccumulator_ -= Time::fixedDeltaTime_;
        RunFixedStep();
    }
    // Starts what the fixed steps enabled, so that it gets its Update in this same frame.
    RunPendingStarts();
    RunList(UpdateList, &Component::Update);
    // Between Update and LateUpdate, so LateUpdate sees what the routines changed.
    ResumeRoutines();
    RunList(LateList, &Component::LateUpdate);
}

void World::RunFixedStep() {
    Time::fixedTime_ += Time::fixedDeltaTime_;
    Time::inFixedStep_ = true;
    // Also needed here, because an earlier step of the same frame may have enabled components
    // whose FixedUpdate would otherwise be skipped.
    RunPendingStarts();
    RunList(FixedList, &Component::FixedUpdate);
    // Measures simulation and event dispatch, not FixedUpdate. Frame zeroes the sum, so it covers
    // all steps of one frame.
    const double begin = CpuTime::ThreadMs();
    physics_->Simulate(Time::fixedDeltaTime_);
    physics_->DispatchEvents();
    physicsMs_ += CpuTime::ThreadMs() - begin;
    Time::inFixedStep_ = false;
}

void World::EndFrame() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> waiting;
        for (TimedDestroy& entry : timedDestroys_) {
            if (!entry.target) continue;
            // Compared with scaled time, so delays stand still while the time scale is 0. Due
            // targets go into the destroy queue that is flushed right below.
            if (Time::time_ + kTimeTolerance >= entry.due) {
                Destroy(entry.target.get());
            } else {
                waiting.push_back(entry);
            }
        }
        timedDestroys_.swap(waiting);
    }
    FlushDestroyQueue();
    // Scenes change here, after the frame's hooks, so no Update or routine pass is under way when
    // its objects disappear.
    ActivatePendingScene();
}

void World::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (o->components_[k]->enabledState_) o->components_[k]->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (o->components_[k]->enabledState_) o->components_[k]->OnApplicationQuit();
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine World::StartRoutine(Component* host, Routine routine) {
    if (!host) {
        Debug::LogError("StartCoroutine: no host component");
        return {};
    }
    if (!host->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + host->gameObject_->name() +
                        "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->handle = routine.Release();
    state->host = host;
    ++host->routineCount_;
    // Usable after the resume even if the routine starts others and routines_ reallocates, or if
    // it finishes: ResumeRoutines erases finished entries later.
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    ResumeRoutine(*raw);  // runs synchronously up to its first wait
    return Coroutine(raw->id);
}

void World::ResumeRoutine(RoutineState& state) {
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (!state.handle.done() && !state.stopped) return;
    // If the routine was stopped during the resume, StopRoutine has already lowered the count, and
    // the host may be gone, so it is not touched.
    if (!state.stopped) {
        state.stopped = true;
        --state.host->routineCount_;
    }
    state.handle.destroy();
    state.handle = {};
}

void World::StopRoutine(uint64_t id) {
    for (auto& state : routines_) {
        if (state->id != id || state->stopped) continue;
        state->stopped = true;
        --state->host->routineCount_;
        // A routine that stops itself, directly or by deactivating its host, is still executing;
        // ResumeRoutine destroys its frame after it returns. The entry stays in the list, so loops
        // over routines_ are not disturbed.
        if (!state->running && state->handle) {
            state->handle.destroy();
            state->handle = {};
        }
        return;
    }
}

void World::StopRoutinesOf(Component* host) {
    if (host->routineCount_ == 0) return;
    for (auto& state : routines_)
        if (state->host == host && !state->stopped) StopRoutine(state->id);
}

size_t World::routineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->stopped; }));
}

bool World::IsRoutineRunning(uint64_t id) const {
    for (const auto& state : routines_)
        if (state->id == id) return !state->stopped;
    // Finished routines are erased from the list, so an unknown id counts as not running and a
    // wait on it ends.
    return false;
}

bool World::WaitIsOver(const RoutineWait& wait) const {
    // Holds back even a wait whose time is already up until the frame count has passed wait.frame.
    if (Time::frameCount_ <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        // With the tolerance, a wait until 0.8 ends at 0.799995, since 0.799995 + 0.00001 is past
        // 0.8.
        case RoutineWait::Kind::Scaled: return Time::time_ + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::Realtime: return Time::unscaledTime_ + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::Until: return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Routine: return !IsRoutineRunning(wait.routineId);
    }
    return true;
}

void World::ResumeRoutines() {
    const size_t count = routines_.size();  // routines started during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        // `stopped` must be tested first: the handle of a stopped routine may be empty, with no
        // promise to read.
        if (state.stopped || !WaitIsOver(state.handle.promise().wait)) continue;
        ResumeRoutine(state);
    }
    std::erase_if(routines_, [](const auto& state) { return state->stopped && !state->running; });
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    if (delay > 0.0f) {
        // destroyPending_ stays clear, so a plain Destroy can still come first; the Ref then turns
        // empty and EndFrame drops the entry.
        timedDestroys_.push_back({Ref<Object>(object), Time::time_ + delay});
        return;
    }
    if (object->destroyPending_) return;
    // Repeated calls in one frame queue the object once. It stays alive until FlushDestroyQueue.
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(o);
    } else if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void World::FlushDestroyQueue() {
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {  // callbacks may queue more
        Object* object = destroyQueue_[i].get();
        // Empty when an earlier entry took this object along, such as a child queued after its
        // parent.
        if (!object) continue;
        if (auto* o = dynamic_cast<GameObject*>(object)) {
            DestroyObjectNow(o);
        } else {
            DestroyComponentNow(static_cast<Component*>(object));
        }
    }
    destroyQueue_.clear();
}

void World::DestroyObjectNow(GameObject* object) {
    // Callbacks first, while the whole tree still stands: OnDisable, then OnDestroy.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.emplace_back(o);
        // Marks the whole subtree, so a Destroy on any of its members from a callback is ignored.
        o->destroyPending_ = true;
        const auto& kids = o->transform_->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // A separate pass: the objects collected above get their OnDisable before the first OnDestroy.
    for (const auto& ref : tree) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            DeactivateComponent(o->components_[i].get());
            StopRoutinesOf(o->components_[i].get());
        }
        o->activeInHierarchy_ = false;
    }
    for (const auto& ref : tree) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that was never active has not had Awake and gets no OnDestroy either.
            if (c->awoken_) {
                c->awoken_ = false;  // OnDestroy once
                c->OnDestroy();
            }
        }
    }
    if (GameObject* o = tree.front().get()) FreeObject(o);
}

void World::FreeObject(GameObject* object) {
    while (!object->transform_->children_.empty()) FreeObject(object->transform_->children_.back()->gameObject());
    if (Transform* parent = object->transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), object->transform_));
    } else {
        RemoveRoot(object);
    }
    // Components go in the reverse order of their addition; the transform goes last.
    while (object->components_.size() > 1) {
        Component* c = object->components_.back().get();
        // After the disable pass both calls normally find nothing; they ensure that no hook list
        // or routine keeps a pointer to the component about to be freed.
        Unregister(c);
        StopRoutinesOf(c);
        object->components_.pop_back();
    }
    const size_t index = object->worldIndex_;
    // Removal without shifting: with 5 objects and index 1, the object at 4 moves to 1, has its
    // worldIndex_ corrected and the last slot is dropped. The order of objects_ is therefore not
    // the creation order.
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

void World::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) return;
    DeactivateComponent(c);
    StopRoutinesOf(c);
    if (c->awoken_) {
        c->awoken_ = false;
        Ref<Component> alive(c);
        c->OnDestroy();
        // OnDestroy may have destroyed the owner and this component with it; c must not be touched
        // then.
        if (!alive) return;
    }
    auto& owned = c->gameObject_->components_;
    auto it = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
    if (it != owned.end()) owned.erase(it);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // ActivatePendingScene looks at the flag on roots alone; children survive along with their
    // root.
    if (object->transform_->parent_) {
        Debug::LogError("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    object->dontDestroyOnLoad_ = true;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::ActivatePendingScene() {
    if (pendingScene_.empty()) return;
    // Taken out before the build function runs, so a LoadScene call from the new scene's code is
    // kept for the next EndFrame.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    const auto* build = Scenes::Find(name);
    // Loads of this scene are completed even if it turns out to be unregistered, so nothing waits
    // on them forever.
    for (auto& load : loads_) {
        if (load->scene_ != name) continue;
        load->progress_ = 1.0f;
        load->done_ = true;
    }
    std::erase_if(loads_, [](const auto& load) { return load->done_; });
    // Tested before anything is destroyed, so an unknown name leaves the running scene intact.
    if (!build) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        if (!Object::IsAlive(root->handleIndex(), root->handleGeneration())) continue;
        if (!root->gameObject()->dontDestroyOnLoad_) DestroyObjectNow(root->gameObject());
    }
    // Carries out what callbacks queued during the teardown before the new scene is built.
    FlushDestroyQueue();
    sceneName_ = name;
    (*build)();
    physics_->ResetStepTimes();  // step-time percentiles cover this scene only
}

// ---------------------------------------------------------------------------------------------
// The calls game code makes

namespace {
// Builds a copy of the template under an inactive root, so that nothing wakes until it is placed.
GameObject* BuildCopy(const Template& original, Transform* parent) {
    GameObject* root = World::Current().NewInactiveRoot(original.name);
    if (original.build) original.build(*root);
    // Keeps the local values from the build. SetParent refreshes the active state, but the root's
    // own flag is still false, so nothing wakes yet.
    if (parent) root->transform()->SetParent(parent, false);
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    GameObject* root = BuildCopy(original, parent);
    // The pose is in world space and so is set after parenting. SetActive follows, so that Awake
    // and OnEnable already see the final place.
    root->transform()->SetPositionAndRotation(position, rotation);
    root->SetActive(true);
    return root;
}

GameObject* Instantiate(const Template& original, Transform* parent) {
    GameObject* root = BuildCopy(original, parent);
    root->SetActive(true);
    return root;
}

GameObject* Instantiate(const Template& original) { return Instantiate(original, nullptr); }

void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
