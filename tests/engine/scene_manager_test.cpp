/*
 * Queues scene loads and unloads and checks the state left by the next frame. Requests return an
 * operation at once, but its result and the list of loaded scenes are meaningful only after Frame
 * has carried them out in order. The tests cover additive and single loads, held activation,
 * several copies of one scene, and draw order. The parameterized part feeds broken scene texts and
 * checks that a failed load reports why and leaves the current scene alone.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

std::vector<std::string> Names(const std::vector<engine::Scene*>& scenes) {
  std::vector<std::string> out;
  for (auto* s : scenes) out.push_back(s->name());
  return out;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives a test, so entries from an earlier one would spoil the OnDestroy
    // counts.
    Journal().clear();
    RegisterProbe(e);
    // Registration order sets the build index: Main is 0, Menu 1 and Other 2.
    e.scenes().Register("Main");
    e.scenes().Register("Menu");
    e.scenes().Register("Other");
  }
  engine::Engine e{FixtureOptions()};
};

TEST_F(SceneManagerTest, RequestsRunNextFrameInOrderAndAdditiveScenesListInLoadOrder) {
  e.scenes().Load("Main");
  e.scenes().Load("Other", engine::LoadMode::Additive);
  // Index 1 is Menu, requested last and therefore listed last, although it was registered before
  // Other.
  e.scenes().Load(1, engine::LoadMode::Additive);
  // The request is only queued so far; nothing loads inside the call itself.
  EXPECT_FALSE(e.scenes().IsLoaded("Main"));
  e.Frame();
  EXPECT_EQ(Names(e.scenes().Loaded()), (std::vector<std::string>{"Main", "Other", "Menu"}));
  EXPECT_EQ(e.scenes().Find("Menu")->build_index(), 1);
}

TEST_F(SceneManagerTest, SingleLoadUnloadsEverythingButPersistentNodes) {
  e.scenes().Load("Main");
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.Frame();
  e.KeepAcrossScenes(*e.Find("HubChild"));  // takes its top-level node along
  e.scenes().Load("Other");
  e.Frame();
  EXPECT_EQ(Names(e.scenes().Loaded()), (std::vector<std::string>{"Other"}));
  ASSERT_NE(e.Find("Hub"), nullptr);
  // A kept node moves into the persistent scene, which Loaded() does not list; that is why only
  // Other appears above.
  EXPECT_EQ(e.Find("Hub")->scene(), &e.scenes().persistent());
  EXPECT_EQ(e.Find("MenuRoot"), nullptr);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Hub:OnDestroy"), 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "MenuRoot:OnDestroy"), 1);
}

TEST_F(SceneManagerTest, HeldLoadStopsAtNinetyPercentUntilReleased) {
  e.scenes().Load("Main");
  auto op = e.scenes().LoadHeld("Menu");
  // Further frames do not push a held load past 0.9, and none of its nodes can be found while it
  // waits.
  for (int i = 0; i < 3; ++i) e.Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->done());
  EXPECT_FALSE(e.scenes().IsLoaded("Menu"));
  EXPECT_EQ(e.Find("MenuRoot"), nullptr);
  op->SetAllowActivation(true);
  e.Frame();
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(e.scenes().IsLoaded("Menu"));
}

TEST_F(SceneManagerTest, UnloadRemovesOneSceneAndCallsOnDestroy) {
  e.scenes().Load("Main");
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.Frame();
  auto op = e.scenes().Unload("Menu");
  // Unloading a name that is not loaded still returns an operation; it fails on its own and does
  // not disturb the unload queued before it.
  auto missing = e.scenes().Unload("Nowhere");
  e.Frame();
  EXPECT_TRUE(op->done());
  EXPECT_FALSE(op->failed());
  EXPECT_TRUE(missing->failed());
  EXPECT_FALSE(e.scenes().IsLoaded("Menu"));
  EXPECT_TRUE(e.scenes().IsLoaded("Main"));
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "caller:OnDestroy"), Journal().end());
  // An inactive node never woke, so it gets no OnDestroy.
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "Hidden:OnDestroy"), Journal().end());
}

TEST_F(SceneManagerTest, UnloadOfAnInstanceRemovesThatCopyOnly) {
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.scenes().Load("Menu", engine::LoadMode::Additive);
  e.Frame();
  const std::vector<engine::Scene*> copies = e.scenes().Loaded();
  ASSERT_EQ(copies.size(), 3u);
  // Serials tell copies with the same name apart. They are read now because the pointer to the
  // middle copy dangles after the next frame, so the old list cannot serve for the later
  // comparison.
  const uint64_t first = copies[0]->load_serial(), last = copies[2]->load_serial();
  auto middle = e.scenes().Unload(*copies[1]);
  e.Frame();
  EXPECT_FALSE(middle->failed());
  std::vector<engine::Scene*> left = e.scenes().Loaded();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]->load_serial(), first);
  EXPECT_EQ(left[1]->load_serial(), last);
  // A copy already gone takes no other copy with it.
  auto again = e.scenes().Unload(*left[1]);
  // Both requests are made while the copy still exists, so the reference is valid for each. The
  // first removes it; the second finds it gone when its turn comes and fails, leaving the
  // remaining Menu copy loaded.
  auto twice = e.scenes().Unload(*left[1]);
  e.Frame();
  EXPECT_FALSE(again->failed());
  EXPECT_TRUE(twice->failed());
  left = e.scenes().Loaded();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->load_serial(), first);
}

TEST_F(SceneManagerTest, ActiveSceneTakesNewNodesAndDrawOrderFollowsSortOrder) {
  e.scenes().Load("Menu");
  e.scenes().Load("Main", engine::LoadMode::Additive);
  e.Frame();
  engine::Node& made = e.CreateNode("Made");
  // Menu came first and stays the active scene; the additive load of Main does not take that role
  // over.
  EXPECT_EQ(made.scene()->name(), "Menu");
  // Made lives in Menu, the earlier scene, so at order 0 it precedes Hub from Main. MenuRoot has
  // order 5 and comes last although its scene was loaded first.
  std::vector<std::string> order;
  for (auto* n : e.RootsInDrawOrder()) order.push_back(n->name());
  // Order 0 (the file's default, and made nodes) draws below the menu file's order 5;
  // equal orders keep the scenes' load order.
  EXPECT_EQ(order, (std::vector<std::string>{"Made", "Hub", "MenuRoot"}));
}

// One broken scene text; the name becomes part of the test's name, so it must be unique and hold
// only characters GoogleTest accepts there.
struct BadScene {
  const char* name;
  const char* json;
  const char* expected;  // part of the error
};

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, IsReportedAndLoadsNothing) {
  engine::Engine e(FixtureOptions());
  RegisterProbe(e);
  e.scenes().Load("Main");
  e.Frame();
  e.scenes().RegisterText("Bad", GetParam().json);
  // A single load, which would replace Main if it succeeded; the last check relies on that.
  auto op = e.scenes().Load("Bad");
  e.Frame();
  EXPECT_TRUE(op->done());
  // Stops here if the load went through, since there would be no error text to search.
  ASSERT_TRUE(op->failed());
  EXPECT_NE(op->error().find(GetParam().expected), std::string::npos) << op->error();
  EXPECT_FALSE(e.scenes().IsLoaded("Bad"));
  EXPECT_TRUE(e.scenes().IsLoaded("Main")) << "a failed single load keeps what was shown";
}

// The cases range from text that does not parse, through wrong node fields, to component
// parameters. Probe reads only "label", so "lable" is left over and reported; layer 40 lies above
// the highest allowed value, 31.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadScene{"NotJson", "{\"nodes\": [", "not valid JSON"},
        // The parser reports a number out of range as another kind of error than a syntax fault.
        BadScene{"NumberOutOfRange", "{\"nodes\": 1e99999}", "not valid JSON"},
        BadScene{"NotAnObject", "[1, 2]", "expected {\"nodes\""},
        BadScene{"NoName", "{\"nodes\": [{\"active\": true}]}", "non-empty \"name\""},
        BadScene{"UnknownField", "{\"nodes\": [{\"name\": \"a\", \"colour\": 1}]}", "unknown node field \"colour\""},
        BadScene{"UnknownType", "{\"nodes\": [{\"name\": \"a\", \"components\": [{\"type\": \"Nope\"}]}]}",
                 "unknown component type \"Nope\""},
        BadScene{"WrongParamKind", "{\"nodes\": [{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"label\": 3}]}]}",
                 "\"label\": expected a text"},
        BadScene{"UnknownParam", "{\"nodes\": [{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"lable\": \"x\"}]}]}",
                 "\"lable\": unknown parameter"},
        BadScene{"BadRect", "{\"nodes\": [{\"name\": \"a\", \"rect\": {\"size\": [1]}}]}", "rect \"size\" must be [x, y]"},
        BadScene{"BadLayer", "{\"nodes\": [{\"name\": \"a\", \"layer\": 40}]}", "\"layer\" must be a whole number 0..31"}),
    [](const auto& info) { return std::string(info.param.name); });

// No scene is registered here, so build index 7 has nothing to refer to. The three requests share
// one frame and each fails with its own reason; the relative path is refused for its form, not
// reported as unreadable.
TEST(SceneFiles, MissingFileAndUnsafeNamesFail) {
  engine::Engine e(FixtureOptions());
  auto missing = e.scenes().Load("Absent");
  auto escape = e.scenes().Load("../scenes/Main");
  auto index = e.scenes().Load(7);
  e.Frame();
  EXPECT_NE(missing->error().find("cannot read"), std::string::npos);
  EXPECT_NE(escape->error().find("not a plain file name"), std::string::npos);
  EXPECT_NE(index->error().find("build index 7"), std::string::npos);
  EXPECT_TRUE(e.scenes().Loaded().empty());
}

}  // namespace
}  // namespace engine_test
