// A destroyed behaviour or node receives nothing more: no routine step, no callback.
// These are the ways a scene can go while some of its nodes are still on their way out,
// and the loops that wake or step things while callbacks rearrange them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

enum class Trigger { Pause, Focus, Quit, AwakeDuringLoad };
enum class Ending { Unload, SingleLoad, Shutdown };

// Runs a routine that touches the behaviour every frame, and destroys its own top-level
// node when told to, from a callback that comes outside the frame loop.
class Ticker : public engine::Behaviour {
 public:
  void Configure(engine::Params& p) override { destroy_in_awake = p.Bool("destroy_in_awake", false); }
  void Awake() override {
    StartRoutine(Tick());
    if (destroy_in_awake) engine().Destroy(node());
  }
  void OnPause(bool) override { engine().Destroy(node()); }
  void OnFocus(bool) override { engine().Destroy(node()); }
  void OnQuit() override { engine().Destroy(node()); }
  void OnDestroy() override { Journal().push_back("Ticker:OnDestroy"); }
  engine::Routine Tick() {
    for (;;) {
      ++ticks;
      co_await engine::nextFrame();
    }
  }
  bool destroy_in_awake = false;
  int ticks = 0;
};

std::string LifeScene(bool destroy_in_awake) {
  return std::string(R"({"nodes": [{"name": "Top", "components": [{"type": "Ticker", "destroy_in_awake": )") +
         (destroy_in_awake ? "true" : "false") + "}]}, {\"name\": \"Other\"}]}";
}

TEST(LifetimeTest, TearingASceneDownReachesTopNodesWhoseDestroyIsPending) {
  struct Case {
    Trigger trigger;
    Ending ending;
  };
  std::vector<Case> cases;
  for (Trigger t : {Trigger::Pause, Trigger::Focus, Trigger::Quit, Trigger::AwakeDuringLoad}) {
    for (Ending end : {Ending::Unload, Ending::SingleLoad, Ending::Shutdown}) {
      // A load's Awake and shut-down cannot meet: shut-down drops queued loads.
      if (t != Trigger::AwakeDuringLoad || end != Ending::Shutdown) cases.push_back({t, end});
    }
  }
  for (const Case& c : cases) {
    const std::string what = "trigger " + std::to_string(static_cast<int>(c.trigger)) + ", ending " +
                             std::to_string(static_cast<int>(c.ending));
    Journal().clear();
    engine::Engine e{FixtureOptions()};
    RegisterProbe(e);
    e.registry().Register<Ticker>("Ticker");
    e.scenes().RegisterText("Life", LifeScene(c.trigger == Trigger::AwakeDuringLoad));
    e.scenes().Load("Main");
    e.scenes().Load("Life", engine::LoadMode::Additive);
    auto end = [&] {
      if (c.ending == Ending::Unload) e.scenes().Unload("Life");
      if (c.ending == Ending::SingleLoad) e.scenes().Load("Other");
      if (c.ending == Ending::Shutdown) e.Shutdown();
    };
    if (c.trigger == Trigger::AwakeDuringLoad) {
      end();  // carried out in the same frame, right after the load's Awake
      e.Frame();
    } else {
      e.Frame();
      e.Frame();
      if (c.trigger == Trigger::Pause) e.SetPaused(true);
      if (c.trigger == Trigger::Focus) e.SetFocused(false);
      if (c.trigger == Trigger::Quit) e.Quit();
      end();
      if (c.ending != Ending::Shutdown) e.Frame();
    }
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Ticker:OnDestroy"), 1) << what;
    EXPECT_EQ(e.routines().running_count(), 0u) << what;
    if (c.ending != Ending::Shutdown) {
      for (int i = 0; i < 3; ++i) e.Frame();  // a routine left behind would resume on freed memory
      EXPECT_FALSE(e.scenes().IsLoaded("Life")) << what;
    }
  }
}

// Routines in a fixed order; the middle one waits on a predicate that meddles.
class Meddler : public engine::Behaviour {
 public:
  engine::Routine Forever(int& count) {
    for (;;) {
      ++count;
      co_await engine::nextFrame();
    }
  }
  engine::Routine OneFrame() { co_await engine::nextFrame(); }
  engine::Routine Waits() {
    co_await engine::until([this] {
      if (!meddled) meddle();
      meddled = true;
      return true;
    });
  }
  std::function<void()> meddle;
  bool meddled = false;
};

TEST(LifetimeTest, AnUntilPredicateThatMeddlesLeavesEveryOtherRoutineOfTheStepDue) {
  enum class Meddle { StopEarlier, StartAnother, DeactivateEarlierOwner };
  for (Meddle m : {Meddle::StopEarlier, Meddle::StartAnother, Meddle::DeactivateEarlierOwner}) {
    const std::string what = "case " + std::to_string(static_cast<int>(m));
    engine::Engine e{FixtureOptions()};
    e.scenes().Load("Main");
    e.Frame();
    auto& first = e.CreateNode("First").Add<Meddler>();
    auto& middle = e.CreateNode("Middle").Add<Meddler>();
    auto& last = e.CreateNode("Last").Add<Meddler>();
    int first_count = 0, last_count = 0, extra_count = 0;
    // Ends in the coming step, so its entry is finished but still listed when the
    // predicate runs.
    first.StartRoutine(first.OneFrame());
    const engine::RoutineHandle earlier = first.StartRoutine(first.Forever(first_count));
    middle.meddle = [&] {
      if (m == Meddle::StopEarlier) first.StopRoutine(earlier);
      if (m == Meddle::StartAnother) middle.StartRoutine(middle.Forever(extra_count));
      if (m == Meddle::DeactivateEarlierOwner) first.node().SetActive(false);
    };
    middle.StartRoutine(middle.Waits());
    last.StartRoutine(last.Forever(last_count));
    ASSERT_EQ(last_count, 1);
    e.Frame();
    EXPECT_TRUE(middle.meddled) << what;
    EXPECT_EQ(last_count, 2) << "the routine after the predicate still ran this frame, " << what;
    EXPECT_EQ(first_count, 2) << "it had run before the predicate, " << what;
    e.Frame();
    EXPECT_EQ(last_count, 3) << what;
    EXPECT_EQ(first_count, m == Meddle::StartAnother ? 3 : 2) << what;
    EXPECT_EQ(extra_count, m == Meddle::StartAnother ? 2 : 0) << what;
  }
}

// Brings its node to the front of its siblings when it wakes or is enabled.
class Front : public engine::Behaviour {
 public:
  void Configure(engine::Params& p) override { front = p.Bool("front", false); }
  void Awake() override {
    Journal().push_back("Awake " + node().name());
    if (front) node().SetSiblingIndex(static_cast<int>(node().parent()->child_count()) - 1);
  }
  void OnEnable() override { Journal().push_back("OnEnable " + node().name()); }
  bool front = false;
};

TEST(LifetimeTest, ANodeThatMovesItselfWhileWakingLeavesNoSiblingAsleep) {
  const char* scene = R"({"nodes": [{"name": "Row", "active": ACTIVE, "children": [
      {"name": "A", "components": [{"type": "Front", "front": true}]},
      {"name": "B", "components": [{"type": "Front"}]},
      {"name": "C", "components": [{"type": "Front"}]}]}]})";
  for (bool at_load : {true, false}) {
    Journal().clear();
    engine::Engine e{FixtureOptions()};
    e.registry().Register<Front>("Front");
    std::string text = scene;
    text.replace(text.find("ACTIVE"), 6, at_load ? "true" : "false");
    e.scenes().RegisterText("Row", text);
    e.scenes().Load("Row");
    e.Frame();
    if (!at_load) e.Find("Row", true)->SetActive(true);
    for (const char* name : {"A", "B", "C"}) {
      EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string("Awake ") + name), 1)
          << name << (at_load ? " at load" : " on activation");
      EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string("OnEnable ") + name), 1) << name;
    }
    EXPECT_EQ(e.Find("Row")->child(2).name(), "A");
  }
}

}  // namespace
}  // namespace engine_test
