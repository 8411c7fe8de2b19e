// Which pairs report contacts and triggers, to whom, and when they stop.
#include "PhysicsFixture.h"

namespace {

// One box of a pair: how it moves and whether its collider is a trigger. BodyKind::None stands for
// a collider without a Rigidbody, the static side of a rule.
struct Side {
    BodyKind kind;
    bool trigger;
};

// The two flags are expectations in both directions: a false one is checked as well, so a pair
// that wrongly reports an event fails just like one that stays silent.
struct RuleCase {
    const char* name;
    Side a, b;
    bool collision;  // OnCollisionEnter on both
    bool trigger;    // OnTriggerEnter on both
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class EventRules : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {};

// Box A overlaps box B by 10 cm from the first step.
TEST_P(EventRules, PairReportsWhatTheRulesSay) {
    const RuleCase& c = GetParam();
    // With unit cubes, A's bottom is at 0.9 - 0.5 = 0.4 and B's top at 0.5, which gives the
    // overlap without any fall.
    Box("A", {0, 0.9f, 0}, c.a.kind, glm::vec3(1), c.a.trigger);
    Box("B", {0, 0, 0}, c.b.kind, glm::vec3(1), c.b.trigger);
    // More than one step, so that a contact wrongly reported again in each step would push the
    // count below past 1.
    Steps(3);
    EXPECT_EQ(Logged("A.Collision(B)"), c.collision);
    EXPECT_EQ(Logged("B.Collision(A)"), c.collision);
    EXPECT_EQ(Logged("A.Enter(B)"), c.trigger);
    EXPECT_EQ(Logged("B.Enter(A)"), c.trigger);
    if (c.collision) {
        EXPECT_EQ(Count("A.Collision(B)"), 1) << "a continuing contact is not new";
    }
}

// The table comes down to two rules. A collision needs a dynamic side and no trigger on either
// side; a trigger event needs at least one trigger and at least one side with a body, kinematic
// being enough. The case names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, EventRules,
    ::testing::Values(
        RuleCase{"DynamicStatic", {BodyKind::Dynamic, false}, {BodyKind::None, false}, true, false},
        RuleCase{"DynamicKinematic", {BodyKind::Dynamic, false}, {BodyKind::Kinematic, false}, true, false},
        RuleCase{"DynamicDynamic", {BodyKind::Dynamic, false}, {BodyKind::Dynamic, false}, true, false},
        RuleCase{"KinematicKinematic", {BodyKind::Kinematic, false}, {BodyKind::Kinematic, false}, false, false},
        RuleCase{"KinematicStatic", {BodyKind::Kinematic, false}, {BodyKind::None, false}, false, false},
        RuleCase{"KinematicTriggerStatic", {BodyKind::Kinematic, true}, {BodyKind::None, false}, false, true},
        RuleCase{"StaticTriggerKinematic", {BodyKind::None, true}, {BodyKind::Kinematic, false}, false, true},
        RuleCase{"StaticTriggerDynamic", {BodyKind::None, true}, {BodyKind::Dynamic, false}, false, true},
        RuleCase{"StaticTriggerStatic", {BodyKind::None, true}, {BodyKind::None, false}, false, false},
        RuleCase{"TriggerTriggerKinematic", {BodyKind::Kinematic, true}, {BodyKind::None, true}, false, true},
        RuleCase{"TriggerTriggerStatic", {BodyKind::None, true}, {BodyKind::None, true}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FallingBoxReportsImpulseAndContactsOnce) {
    // The box's bottom starts at 3 - 0.5 = 2.5 m and the ground's top is at -0.5 + 0.5 = 0, hence
    // the 2.5 m fall used below.
    GameObject* box = Box("Box", {0, 3, 0}, BodyKind::Dynamic);
    box->GetComponent<Rigidbody>()->SetMass(2.0f);
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Steps(60);
    ASSERT_EQ(Count("Box.Collision(Ground)"), 1);
    ASSERT_EQ(Count("Ground.Collision(Box)"), 1);
    const Collision& hit = box->GetComponent<EventLog>()->collisions.front();
    // Falling 2.5 m gives about 7 m/s; stopping 2 kg takes about 14 N·s, pushing up.
    EXPECT_GT(hit.impulse.y, 8.0f);
    EXPECT_LT(hit.impulse.y, 20.0f);
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // the ground comes up at the box
    // The record describes the other side of the pair, and the ground was made without a body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    // An ASSERT, because the lines after it read contact 0.
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f);  // within one step's fall of the surface
    const Collision& seen = GameObject::Find("Ground")->GetComponent<EventLog>()->collisions.front();
    // The ground's record of the same hit is the mirror image: impulse and normal change sign, and
    // the body named is the box's.
    EXPECT_NEAR(seen.impulse.y, -hit.impulse.y, 1e-4f);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seen.rigidbody, box->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TriggerStaysEveryStepThenExits) {
    GameObject* zone = Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(2), true);
    GameObject* car = Box("Car", {0, 0, 0}, BodyKind::Kinematic);
    (void)zone;
    Steps(3);
    EXPECT_EQ(Count("Zone.Enter(Car)"), 1);
    EXPECT_EQ(Count("Car.Enter(Zone)"), 1);
    // The first step reports Enter and no Stay, so three steps give 3 - 1 = 2 stays.
    EXPECT_EQ(Count("Zone.Stay(Car)"), 2);
    car->transform()->SetPosition({10, 0, 0});
    Steps(2);
    EXPECT_EQ(Count("Zone.Exit(Car)"), 1);
    EXPECT_EQ(Count("Car.Exit(Zone)"), 1);
    // Still 2: the step that reports the exit does not report a Stay as well.
    EXPECT_EQ(Count("Zone.Stay(Car)"), 2);
}

// A collider that leaves the simulation takes its pairs with it, silently.
TEST_F(PhysicsTest, NoExitAfterDestroyOrDeactivation) {
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas below capture nothing.
        void (*leave)(GameObject*);
    };
    const Case cases[] = {
        {"destroy", [](GameObject* o) { Destroy(o); }},
        {"deactivate", [](GameObject* o) { o->SetActive(false); }},
        {"disable collider", [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and reuse the same object names, so entries left from the
        // previous case would satisfy or spoil the checks of this one.
        journal.clear();
        GameObject* zone = Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(2), true);
        GameObject* car = Box("Car", {0, 0, 0}, BodyKind::Kinematic);
        // The destroy case may leave the raw pointer dangling, so the cleanup at the end asks this
        // reference whether the car still exists.
        Ref<GameObject> carRef(car);
        Steps(2);
        ASSERT_TRUE(Logged("Zone.Enter(Car)"));
        c.leave(car);
        Steps(1);  // a destroyed object still takes part in the steps of its last frame
        // The baseline is taken after that last step, because a destroyed car may add one more
        // Stay than a deactivated one.
        const int stays = Count("Zone.Stay(Car)");
        Steps(3);
        EXPECT_FALSE(Logged("Zone.Exit(Car)"));
        EXPECT_FALSE(Logged("Car.Exit(Zone)"));
        EXPECT_EQ(Count("Zone.Stay(Car)"), stays);
        Destroy(zone);
        if (carRef) Destroy(carRef.get());
        Steps(1);
    }
}

TEST_F(PhysicsTest, ReactivatedColliderEntersAgain) {
    Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(2), true);
    GameObject* car = Box("Car", {0, 0, 0}, BodyKind::Kinematic);
    Steps(1);
    // Off and on again with no step between still breaks the pair: the next step reports a second
    // Enter instead of a Stay.
    car->SetActive(false);
    car->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("Zone.Enter(Car)"), 2);
}

// Events reach the collider's object and the body's object; the body's object hears each
// collider of its own.
TEST_F(PhysicsTest, EventsReachTheBodysObjectToo) {
    // The body sits on the parent and the collider on the child, so the two objects that should
    // hear the event are different ones.
    GameObject* train = GameObject::Create("Train");
    train->transform()->SetPosition({0, 0, 0});
    auto* body = train->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    train->AddComponent<EventLog>()->journal = &journal;
    GameObject* front = GameObject::Create("Front", train->transform());
    front->transform()->SetLocalPosition({0, 0, 2});
    front->AddComponent<BoxCollider>();
    front->AddComponent<EventLog>()->journal = &journal;
    Box("Stop", {0, 0, 2}, BodyKind::None, glm::vec3(1), true);
    Steps(1);
    EXPECT_TRUE(Logged("Front.Enter(Stop)"));
    EXPECT_TRUE(Logged("Train.Enter(Stop)"));
    EXPECT_EQ(Count("Train.Enter(Stop)"), 1);
    EXPECT_TRUE(Logged("Stop.Enter(Front)"));
}

TEST_F(PhysicsTest, DisabledComponentsStillHearEvents) {
    // Only the listening component is disabled; the zone's collider stays on, so the pair still
    // forms.
    Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(2), true)->GetComponent<EventLog>()->SetEnabled(false);
    Box("Car", {0, 0, 0}, BodyKind::Kinematic);
    Steps(1);
    EXPECT_TRUE(Logged("Zone.Enter(Car)"));
}

TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndTriggers) {
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers the other way round, since the matrix must be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // Two separate pairs, one trigger and one contact, both across layers 8 and 9. The zone ends
    // at x = 1 and the crate begins at 4.5, so they do not mix.
    Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(2), true, 8);
    Box("Car", {0, 0, 0}, BodyKind::Kinematic, glm::vec3(1), false, 9);
    Box("Crate", {5, 0.9f, 0}, BodyKind::Dynamic, glm::vec3(1), false, 8);
    Box("Floor", {5, 0, 0}, BodyKind::None, glm::vec3(1), false, 9);
    Steps(3);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();

    // Allowed again, the pairs form from the next step on.
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_TRUE(Logged("Zone.Enter(Car)"));
    EXPECT_TRUE(Logged("Crate.Collision(Floor)"));

    // Moving an object onto an ignored layer ends its pairs.
    Physics::IgnoreLayerCollision(8, 10);
    // Unlike deactivating the collider, a change of layer does report the exit.
    GameObject::Find("Car")->SetLayer(10);
    Steps(2);
    EXPECT_TRUE(Logged("Zone.Exit(Car)"));
}

TEST_F(PhysicsTest, EventOrderIsStableByCreation) {
    Box("Zone", {0, 0, 0}, BodyKind::None, glm::vec3(4), true);
    // The cars stand at x = -1, -0.5, 0 and 0.5, all inside the zone from the start. They enter in
    // the same step, so the order of the entries cannot come from the time of entry.
    for (int i = 0; i < 4; ++i) Box("Car" + std::to_string(i), {0.5f * i - 1, 0, 0}, BodyKind::Kinematic, glm::vec3(0.2f));
    Steps(1);
    std::vector<std::string> zone;
    // rfind with position 0 tests for the prefix, leaving out the cars' own Enter entries.
    for (const auto& e : journal)
        if (e.rfind("Zone.", 0) == 0) zone.push_back(e);
    EXPECT_EQ(zone, (std::vector<std::string>{"Zone.Enter(Car0)", "Zone.Enter(Car1)", "Zone.Enter(Car2)", "Zone.Enter(Car3)"}));
}

}  // namespace

namespace {

// A settled pile that sleeps, then is woken (by a blast elsewhere, say), reports none of its
// old contacts again; a new contact after that still counts.
TEST_F(PhysicsTest, WokenPileReportsNoOldContacts) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Rigidbody* lower = Box("Lower", {0, 0.5f, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Rigidbody* upper = Box("Upper", {0, 1.5f, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Steps(200);
    ASSERT_TRUE(lower->IsSleeping());
    ASSERT_TRUE(upper->IsSleeping());
    // Drops the contacts of the pile's first settling, so any Collision entry found below was
    // reported after the waking.
    journal.clear();
    Box("Zone", {0, 1, 0}, BodyKind::None, glm::vec3(4), true);
    lower->WakeUp();
    upper->WakeUp();
    Steps(5);
    for (const auto& e : journal) EXPECT_EQ(e.find("Collision"), std::string::npos) << e;
    EXPECT_EQ(Count("Zone.Stay(Lower)"), 4);
    Steps(200);  // asleep again, still inside the trigger
    EXPECT_TRUE(lower->IsSleeping());
    // The 4 stays from before plus one for each of the 200 steps: a sleeping body goes on
    // reporting Stay.
    EXPECT_EQ(Count("Zone.Stay(Lower)"), 204);
    EXPECT_FALSE(Logged("Zone.Exit(Lower)"));

    // Lifts the upper box clear, its bottom at 2.5 over the lower one's top at about 1, so the old
    // contact really ends and the landing counts as a new one.
    upper->SetPosition({0, 3, 0});
    Steps(40);
    EXPECT_EQ(Count("Upper.Collision(Lower)"), 1);
}

}  // namespace
