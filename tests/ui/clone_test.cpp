// Copies of widgets (scroll-list rows are made this way) must act on their own nodes and
// never on the prototype's, nor carry the prototype's subscribers.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

class CloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.Frames(1);
    clicks = d.Find("Screen")->Get<Clicks>();
    ASSERT_NE(clicks, nullptr);
  }
  engine::Node& Node(std::string_view name) { return *d.Find(name); }
  testkit::Driver d{Options("Widgets")};
  Clicks* clicks = nullptr;
};

TEST_F(CloneTest, ACopiedToggleShowsItsOwnCheckmarkAndKeepsTheGroupOutsideIt) {
  engine::Node& easy = Node("Easy");
  engine::Node& levels = Node("Levels");
  engine::Node& copy = d.engine().Clone(easy, &levels);
  copy.SetName("EasyCopy");
  auto* toggle = copy.Get<ui::Toggle>();
  ASSERT_NE(toggle, nullptr);
  // The group is outside the copied subtree: the copy joins the same group.
  EXPECT_EQ(toggle->group(), levels.Get<ui::ToggleGroup>());
  EXPECT_EQ(levels.Get<ui::ToggleGroup>()->toggles().size(), 3u);

  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(copy.FindChild("Tick")->active_self()) << "the copy's own checkmark hides";
  EXPECT_TRUE(easy.FindChild("Tick")->active_self()) << "the prototype's stays as it was";
  toggle->SetIsOn(true);
  EXPECT_TRUE(copy.FindChild("Tick")->active_self());
  EXPECT_FALSE(easy.Get<ui::Toggle>()->is_on()) << "the shared group switched the prototype off";
}

TEST_F(CloneTest, ACopiedGroupHoldsOnlyItsCopiedTogglesAndOutlivesTheOriginal) {
  engine::Node& copy = d.engine().Clone(Node("Levels"));
  copy.SetName("LevelsCopy");
  auto* group = copy.Get<ui::ToggleGroup>();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->toggles().size(), 2u);
  for (ui::Toggle* t : group->toggles()) {
    EXPECT_EQ(t->node().parent(), &copy) << "a copied toggle, not the prototype's";
    EXPECT_EQ(t->group(), group) << "the copied toggles follow the copied group";
  }
  d.engine().Destroy(Node("Levels"));
  d.Frames(1);
  group->SetAllTogglesOff();  // read the group's toggles after the original is gone
  ASSERT_EQ(group->toggles().size(), 2u);
  // The Hard copy's scene call points outside the subtree (the screen) and still arrives.
  EXPECT_EQ(clicks->log, (std::vector<std::string>{}));
  group->toggles()[1]->SetIsOn(true);
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"on"}));
}

TEST_F(CloneTest, ACopiedButtonHasNoneOfThePrototypesSubscribersButKeepsItsSceneCalls) {
  int prototype_clicks = 0;
  Node("Play").Get<ui::Button>()->clicked.Subscribe([&] { ++prototype_clicks; });
  engine::Node& copy = d.engine().Clone(Node("Play"));
  auto* button = copy.Get<ui::Button>();
  EXPECT_FALSE(button->clicked.HasSubscribers());
  button->Click();
  EXPECT_EQ(prototype_clicks, 0);
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"click play"}));
  Node("Play").Get<ui::Button>()->Click();
  EXPECT_EQ(prototype_clicks, 1);
}

}  // namespace
}  // namespace ui_test
