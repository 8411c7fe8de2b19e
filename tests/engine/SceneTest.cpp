// Templates and scenes: instantiation, asynchronous loads and objects that survive scene changes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

// Instantiates a template and loads scenes into a World, then looks objects up by name or through
// a Ref to see what was copied, what was replaced and what survived. Scene loads take effect
// through world.Step, so each test steps the World before it checks the outcome.
struct Marker : Component {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so within one process the same scene names are registered again
        // and again, and Register has to accept that.
        Scenes::Register("test.A", [] { GameObject::Create("inA")->AddComponent<Marker>(); });
        Scenes::Register("test.B", [] { GameObject::Create("inB"); });
    }
    World world;
};

TEST_F(SceneTest, InstantiatePlacesTheCopyAndKeepsInternalReferencesInside) {
    struct Holder : Component {
        Ref<Marker> marker;
    };
    const Template& tpl = Templates::Register("test.holder", [](GameObject& root) {
        GameObject* child = GameObject::Create("child", root.transform());
        root.AddComponent<Holder>()->marker = child->AddComponent<Marker>();
    });
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({100, 0, 0});
    GameObject* a = Instantiate(tpl, {1, 2, 3}, Math::identity, parent);
    GameObject* b = Instantiate(tpl, {4, 5, 6}, Math::identity);
    EXPECT_EQ(a->name(), "test.holder");
    EXPECT_EQ(a->transform()->parent(), parent);
    // The position given is a world position: under a parent at x = 100 the copy still stands at
    // 1, not 101.
    EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_TRUE(a->activeInHierarchy());
    // Each copy must point at its own child. A plain copy of the reference would leave both
    // holders on the template's marker.
    EXPECT_NE(a->GetComponent<Holder>()->marker.get(), b->GetComponent<Holder>()->marker.get());
    EXPECT_EQ(a->GetComponent<Holder>()->marker->transform()->parent(), a->transform());
}

TEST_F(SceneTest, AsyncLoadReportsAtMostPointNineUntilActivation) {
    world.LoadScene("test.A");
    world.Step(0.02f);
    ASSERT_NE(GameObject::Find("inA"), nullptr);
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // Holds the keeper through a Ref, which can be tested after the scene change even if the
    // object were gone.
    Ref<GameObject> keeperRef(keeper);

    auto load = SceneManager::LoadSceneAsync("test.B");
    std::vector<float> progress;
    // The limit of ten steps ends the loop if the load never finishes, and the assertion after it
    // then fails.
    for (int i = 0; i < 10 && !load->isDone(); ++i) {
        world.Step(0.02f);
        progress.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], 0.9f);
    // The step before the last shows 0.9: loading is over and activation is still to come.
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "test.B");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_TRUE(keeperRef);
}

TEST_F(SceneTest, HeldActivationWaitsAndUnknownSceneIsAnError) {
    auto load = SceneManager::LoadSceneAsync("test.A");
    // Five steps would be enough to finish the load, but with activation held it stays at 0.9. One
    // step after the release completes it.
    load->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    load->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(load->isDone());

    LogCapture log;
    world.LoadScene("no such scene");
    world.Step(0.02f);
    EXPECT_TRUE(log.HasError("no such scene"));
    // A failed load leaves the scene that was active before in place.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "test.A");
}

}  // namespace
