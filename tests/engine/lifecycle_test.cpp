/*
 * Checks the life of nodes and their behaviours in the engine: when each callback comes, how
 * destroying, finding, cloning and reparenting work, and which messages arrive. The fixture gives
 * each test a new engine and an empty journal, into which Probe components write their callbacks
 * in order. Tests load a scene, run a frame so that its behaviours have started, then act and
 * compare the journal or the node tree. Several results show only after a further frame, so the
 * place of each Frame call matters.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    RegisterProbe(e);
  }
  engine::Engine e{FixtureOptions()};
};

TEST_F(LifecycleTest, AwakeAndEnableAtLoadStartBeforeFirstUpdateInactiveNodesWait) {
  e.scenes().Load("Menu");
  e.Frame();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"MenuRoot:Awake", "MenuRoot:OnEnable", "caller:Awake", "caller:OnEnable",
                                                 "MenuRoot:Start", "caller:Start"}));
  // The second argument of Find includes inactive nodes. Without it, Hidden would not be found
  // before it is switched on.
  auto* hidden = e.Find("Hidden", true)->Get<Probe>();
  EXPECT_EQ(hidden->updates, 0);
  Journal().clear();
  // Awake and OnEnable run inside SetActive, before it returns, while the first update waits for
  // the next frame.
  e.Find("Hidden", true)->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Hidden:Awake", "Hidden:OnEnable"}));
  e.Frame();
  EXPECT_EQ(hidden->updates, 1);
  // Switching off a parent reaches its active children too, and here the child's OnDisable comes
  // last.
  e.Find("MenuRoot")->SetActive(false);
  EXPECT_EQ(Journal().back(), "caller:OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  e.scenes().Load("Menu");
  e.Frame();
  engine::Node* caller = e.Find("Caller");
  engine::NodeRef ref(caller);
  e.Destroy(*caller);
  // Destroy takes effect in two steps. References and Find lose the node at once, but OnDestroy
  // and the removal from the parent wait for the end of the frame, so running code still has a
  // whole object.
  EXPECT_FALSE(ref) << "a node going away is no longer found";
  EXPECT_EQ(e.Find("Caller"), nullptr);
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "caller:OnDestroy"), Journal().end());
  e.Frame();
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "caller:OnDestroy"), Journal().end());
  EXPECT_EQ(e.Find("MenuRoot")->child_count(), 1u);
}

// Destroys its own node and a later sibling while the update loop runs.
class Destroyer : public engine::Behaviour {
 public:
  void Update() override {
    engine().Destroy(node());
    // Find skips nodes already marked for destruction, so the result must be tested before use.
    if (engine::Node* n = engine().Find("Victim")) engine().Destroy(*n);
  }
};

class Counter : public engine::Behaviour {
 public:
  // Counts into a variable of the test, because the component itself is gone when the count is
  // checked. That variable must outlive the node.
  explicit Counter(int& count) : count_(count) {}
  void Update() override { ++count_; }

 private:
  int& count_;
};

TEST_F(LifecycleTest, DestroyingDuringUpdatesIsSafeAndStopsLaterUpdates) {
  e.scenes().Load("Main");
  e.Frame();
  int victim_updates = 0;
  // The order of creation matters: Destroyer must update before Victim for its call to come in
  // time.
  e.CreateNode("Destroyer").Add<Destroyer>();
  e.CreateNode("Victim").Add<Counter>(victim_updates);
  e.Frame();  // starts both
  EXPECT_EQ(victim_updates, 0) << "destroyed before its update came";
  EXPECT_EQ(e.Find("Victim"), nullptr);
  EXPECT_EQ(e.Find("Destroyer"), nullptr);
}

class Single : public engine::Behaviour {
 public:
  // Only the first claim succeeds. A later one returns false and marks its own node for
  // destruction, which is why B is gone one frame later.
  void Awake() override { claimed = engine().ClaimSingle(*this); }
  bool claimed = false;
};

TEST_F(LifecycleTest, SecondSingleInstanceDestroysItself) {
  e.scenes().Load("Main");
  e.Frame();
  auto& first = e.CreateNode("A").Add<Single>();
  auto& second = e.CreateNode("B").Add<Single>();
  EXPECT_TRUE(first.claimed);
  EXPECT_FALSE(second.claimed);
  e.Frame();
  EXPECT_EQ(e.Find("B"), nullptr);
  EXPECT_EQ(e.FindSingle<Single>(), &first);
}

TEST_F(LifecycleTest, FindsByNameAndTypeActiveOnlyUnlessAsked) {
  e.scenes().Load("Main");
  // Additive keeps Main loaded, so the search covers both scenes. Hidden is the fifth Probe,
  // counted only when inactive nodes are asked for.
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.Frame();
  EXPECT_EQ(e.Find("Hidden"), nullptr);
  ASSERT_NE(e.Find("Hidden", true), nullptr);
  EXPECT_EQ(e.FindComponents<Probe>().size(), 4u);
  EXPECT_EQ(e.FindComponents<Probe>(true).size(), 5u);
  EXPECT_EQ(e.FindComponent<Probe>()->node().name(), "Hub");
  EXPECT_EQ(e.Find("MenuRoot")->FindChild("Hidden")->Path(), "MenuRoot/Hidden");
}

TEST_F(LifecycleTest, TemplatesAndClonesAreBuiltUnderTheirParent) {
  e.scenes().Load("Menu");
  e.Frame();
  engine::Node* parent = e.Find("MenuRoot");
  engine::Node* row = e.Instantiate("Row", parent);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->parent(), parent);
  EXPECT_NE(row->FindChild("Cell"), nullptr);
  EXPECT_EQ(Journal().back(), "row:OnEnable");
  // The copy goes under the parent of its source and carries over the label, but has a Probe of
  // its own.
  engine::Node& copy = e.Clone(*row);
  EXPECT_EQ(copy.parent(), parent);
  EXPECT_EQ(copy.Get<Probe>()->label, "row");
  EXPECT_NE(copy.Get<Probe>(), row->Get<Probe>());
  EXPECT_EQ(e.Instantiate("Nope", parent), nullptr);
  // A path that leads out of the templates gives null, just like an unknown name.
  EXPECT_EQ(e.Instantiate("../scenes/Main", parent), nullptr);
}

TEST_F(LifecycleTest, MessagesReachRegisteredMethods) {
  e.scenes().Load("Main");
  e.Frame();
  // The result counts the methods that took the message: 1 for Ping, and 0 for Pong, which is not
  // registered and raises no error.
  EXPECT_EQ(e.Find("Hub")->SendMessage("Ping", 7), 1);
  EXPECT_EQ(Journal().back(), "Hub:Ping 7");
  EXPECT_EQ(e.Find("Hub")->SendMessage("Pong"), 0);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPoseWhenAsked) {
  e.scenes().Load("Main");
  e.Frame();
  engine::Node& a = e.CreateNode("A");
  a.transform().position = {1, 2, 3};
  a.transform().SetEuler({0, 90, 0});
  engine::Node& b = e.CreateNode("B");
  b.transform().position = {5, 0, 0};
  // With true, the local pose is worked out anew against the moved and turned parent, so B stays
  // at (5, 0, 0) in the world.
  b.SetParent(&a, true);
  EXPECT_NEAR(glm::distance(b.WorldPosition(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
  b.SetParent(nullptr);
  EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachActiveBehaviours) {
  struct AppState : engine::Behaviour {
    void OnPause(bool p) override { log += p ? "P" : "R"; }
    void OnFocus(bool f) override { log += f ? "F" : "f"; }
    void OnQuit() override { log += "Q"; }
    std::string log;
  };
  e.scenes().Load("Main");
  e.Frame();
  auto& s = e.CreateNode("S").Add<AppState>();
  e.SetPaused(true);
  e.SetPaused(false);
  e.SetFocused(false);
  e.Quit();
  // Each letter is one callback in order: paused, resumed, focus lost, quit. No "F" appears
  // because focus is never given back.
  EXPECT_EQ(s.log, "PRfQ");
  EXPECT_TRUE(e.quit_requested());
}

}  // namespace
}  // namespace engine_test
