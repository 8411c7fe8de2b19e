// Lifecycle order, enabled gating, AddComponent at run time and component lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

// Steps a World through activation, frames and component lookup and compares the hooks that ran
// with an expected list. Recorder components append "label.Hook" to this shared journal. Tests
// clear it again after their set-up so that the next comparison holds just the hooks of the step
// in question. A label is set once AddComponent has returned, so a Recorder added to an active
// object logs its first hooks as "?".
std::vector<std::string> journal;

struct Recorder : Component {
    std::string label = "?";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// Has no hooks and no tie to Greeter, so it can be present on an object without matching a search
// for greeters.
struct Quiet : Component {};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
// IGreeter is a second base that does not derive from Component, so a lookup by interface has to
// convert the pointer and cannot just reinterpret the component's address.
struct Greeter : Component, IGreeter {
    std::string Greet() const override { return "hi"; }
};
// Lets a lookup for Greeter meet an object whose component is a derived type.
struct LoudGreeter : Greeter {};

Recorder* AddRecorder(GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;  // set after AddComponent: Awake has already run under the old label
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    // The journal is a global and outlives the fixture, so entries of an earlier test would
    // otherwise lead the next one's list.
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(Lifecycle, HooksRunInOrderForAnActiveTreeAndAStep) {
    const Template& tpl = Templates::Register("test.tree", [](GameObject& root) {
        root.AddComponent<Recorder>()->label = "root";
        GameObject* child = GameObject::Create("child", root.transform());
        child->AddComponent<Recorder>()->label = "child";
    });
    // Drops whatever registering the template logged, so that the list below shows the hooks of
    // Instantiate alone.
    journal.clear();
    Instantiate(tpl);
    // The labels are already "root" and "child" in Awake, so the copy carries its field values
    // before it wakes. The parent gets both Awake and OnEnable before the child gets either.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    journal.clear();
    world.Step(0.02f);
    // Here the order is by hook first and by tree second: both Starts come before the first
    // FixedUpdate, and so on. A step of 0.02 s holds one fixed step.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Start", "child.Start", "root.FixedUpdate", "child.FixedUpdate",
                                                 "root.Update", "child.Update", "root.LateUpdate",
                                                 "child.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveTreeWakesOnFirstActivationOnly) {
    GameObject* root = GameObject::Create("root");
    // Deactivating before AddComponent holds Awake back, which is why the label is in place when
    // Awake finally runs.
    root->SetActive(false);
    Recorder* r = root->AddComponent<Recorder>();
    r->label = "root";
    GameObject* child = GameObject::Create("child", root->transform());
    child->AddComponent<Recorder>()->label = "child";
    world.Step(0.02f);
    EXPECT_TRUE(journal.empty());

    // Three switches tell first activation from later ones: the first gives Awake and OnEnable,
    // the second OnDisable, and the third OnEnable without another Awake.
    root->SetActive(true);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                                 "root.OnDisable", "child.OnDisable", "root.OnEnable",
                                                 "child.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButGetsNoFrameHooks) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>();
    r->label = "r";
    // Disabled while the object is still inactive, so activation finds a component that must wake
    // but must not be enabled or started.
    r->SetEnabled(false);
    o->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(journal, std::vector<std::string>{"r.Awake"});

    journal.clear();
    r->SetEnabled(true);
    world.Step(0.02f);
    // OnEnable comes from SetEnabled itself. Start was still owed from the first activation and
    // runs in the next step, ahead of that step's FixedUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate"}));
}

struct ReadsFieldInStart : Component {
    int speed = 0;
    // Starting at -1 tells a hook that never ran from one that ran and read a speed of 0.
    int seenInAwake = -1, seenInStart = -1;
    void Awake() override { seenInAwake = speed; }
    void Start() override { seenInStart = speed; }
};

TEST_F(Lifecycle, StartSeesFieldsSetAfterAddComponent) {
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<ReadsFieldInStart>();
    c->speed = 8;
    world.Step(0.02f);
    EXPECT_EQ(c->seenInAwake, 0);
    EXPECT_EQ(c->seenInStart, 8);
}

TEST_F(Lifecycle, TimeScaleZeroRunsNoFixedStepsButStillUpdates) {
    GameObject* o = GameObject::Create("o");
    AddRecorder(o, "r");
    Time::SetTimeScale(0.0f);
    journal.clear();
    world.Step(0.02f);
    // Scaled time stands still, so no fixed step falls due, yet Start still runs before the first
    // Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
}

TEST_F(Lifecycle, SeveralFixedStepsInALongFrame) {
    GameObject* o = GameObject::Create("o");
    AddRecorder(o, "r");
    // Uses up Start and the fixed step at 0.02 s, so the count below covers the long frame alone.
    world.Step(0.02f);
    journal.clear();
    world.Step(0.05f);  // 0.02 + 0.05 = 0.07 s: steps at 0.04 and 0.06
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.FixedUpdate"), 2);
}

TEST_F(Lifecycle, ComponentLookupByConcreteBaseAndInterfaceInTreeOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    auto* ga = a->AddComponent<Greeter>();
    auto* ga1 = a1->AddComponent<LoudGreeter>();
    auto* gb = b->AddComponent<Greeter>();
    b->AddComponent<Quiet>();
    // Takes a1 out of the default tree search, while a lookup made on a1 itself still finds its
    // component.
    a1->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Greeter>(), ga);
    EXPECT_EQ(a1->GetComponent<Greeter>(), ga1);                                      // base type
    // The cast yields the address of the IGreeter part inside gb, and the lookup must return that
    // same address.
    EXPECT_EQ(b->GetComponent<IGreeter>(), static_cast<IGreeter*>(gb));                 // interface
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>(), (std::vector<Greeter*>{ga, gb}));  // active only
    // With inactive objects included, ga1 stands between ga and gb: the search goes down through
    // a's children before it moves on to b.
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>(true), (std::vector<Greeter*>{ga, ga1, gb}));
    // Quiet sits on b, which is a sibling of a and not an ancestor of a1, so the walk upwards
    // misses it.
    EXPECT_EQ(a1->GetComponentInParent<Quiet>(), nullptr);
    EXPECT_EQ(b->GetComponents<Component>().size(), 3u);  // transform, greeter, quiet
    EXPECT_FALSE(b->transform()->IsScript());
    EXPECT_TRUE(gb->IsScript());
}

TEST_F(Lifecycle, FindByTagAndNameSeeActiveObjectsOnly) {
    GameObject* field = GameObject::Create("Field");
    field->SetTag("GameField");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetTag("GameField");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("GameField"), field);
    // Both objects carry the tag, so a count of 1 shows that the inactive one was left out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("GameField").size(), 1u);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Field"), field);
}

struct SpawnsInUpdate : Component {
    Recorder* spawned = nullptr;
    void Update() override {
        // Update runs in the second step too. Without this guard it would spawn another object and
        // replace the pointer.
        if (spawned) return;
        spawned = AddRecorder(GameObject::Create("late"), "late");
    }
};

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto* spawner = GameObject::Create("s")->AddComponent<SpawnsInUpdate>();
    world.Step(0.02f);
    ASSERT_NE(spawner->spawned, nullptr);
    // The new component wakes at once, still under "?", but gets neither Start nor LateUpdate in
    // the frame that created it.
    EXPECT_EQ(journal, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    journal.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal.front(), "late.Start");
}

}  // namespace
