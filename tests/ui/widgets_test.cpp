/*
 * Drives the widgets through the test driver, mostly as a user would: taps, typed text, drags and
 * the wheel. Results are read from the widgets, from the Clicks log that the scene's calls fill,
 * and from the recorded draw calls. Input is queued and takes effect when a frame runs, so raw
 * pushes are followed by Frames before anything is checked. The scroll-list tests load a scene of
 * their own and do not use the shared fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  // Runs a frame first, so every test starts from a scene that has been updated once.
  void SetUp() override {
    d.Frames(1);
    clicks = d.Find("Screen")->Get<Clicks>();
    ASSERT_NE(clicks, nullptr);
  }
  testkit::Driver d{Options("Widgets")};
  Clicks* clicks = nullptr;
};

TEST_F(WidgetsTest, TappingAButtonRunsItsSceneCall) {
  EXPECT_TRUE(d.Tap("Play"));
  EXPECT_TRUE(d.Tap("PlayLabel")) << "a tap on a label inside a button reaches the button";
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"click play", "click play"}));
}

// One tap and its outcome. The reason is a part of the refusal message, not the whole of it.
struct TapCase {
  const char* node;
  bool allowed;
  const char* reason;
};

class TapRefusalTest : public WidgetsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapRefusalTest, OnlyWhatAPersonCouldTap) {
  const auto result = d.Tap(GetParam().node);
  EXPECT_EQ(static_cast<bool>(result), GetParam().allowed) << result.message();
  // An empty reason is found in any text, so the allowed case passes this check whatever the
  // message says.
  EXPECT_NE(std::string(result.message()).find(GetParam().reason), std::string::npos) << result.message();
}

// The last argument names each case after its node. GoogleTest requires these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Nodes, TapRefusalTest,
    ::testing::Values(TapCase{"HiddenButton", false, "\"Screen/HiddenPanel\" is inactive"},
                      TapCase{"Locked", false, "not interactable"},
                      TapCase{"GroupButton", false, "canvas group above it is not interactable"},
                      TapCase{"Covered", false, "covered by \"Screen/Cover\""},
                      TapCase{"Glass", false, "nothing on it takes taps"},
                      TapCase{"Missing", false, "no such node"},
                      TapCase{"Under", true, ""}),
    [](const auto& info) { return std::string(info.param.node); });

TEST_F(WidgetsTest, GroupsThatDoNotBlockLetTapsThroughAndInteractableOnesSwallow) {
  EXPECT_TRUE(d.Tap("Under"));
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"click under"}));
  // A press on a disabled button is swallowed: the screen behind gets nothing.
  const gfx::Rect r = d.Find("GroupButton")->ScreenRect();
  // The hit test must return the disabled button itself. Null or a node further back would mean
  // that the press went through.
  EXPECT_EQ(ui::HitTest(d.engine(), {r.x + 5, r.y + 5}), d.Find("GroupButton"));
}

TEST_F(WidgetsTest, ReadsTheSettingsStoreItIsGiven) {
  engine::SettingsStore store;
  store.SetInt("prevs_sound", 1);
  d.UseSettings(store);
  EXPECT_EQ(d.Settings().GetInt("prevs_sound"), 1);
  EXPECT_FALSE(d.Settings().HasKey("prevs_other"));
}

TEST_F(WidgetsTest, TouchBlockerSwallowsEveryTap) {
  // Tap has to refuse while the block is set. The raw pointer events below go around Tap and show
  // that the input itself is blocked too.
  d.engine().input().SetTouchBlock(true);
  EXPECT_FALSE(d.Tap("Play"));
  const gfx::Rect r = d.Find("Play")->ScreenRect();
  d.engine().input().PushPointer(r.x + 10, r.y + 10, engine::PointerPhase::Began);
  // The press and the release get a frame each, as in a real tap.
  d.Frames(1);
  d.engine().input().PushPointer(r.x + 10, r.y + 10, engine::PointerPhase::Ended);
  d.Frames(1);
  EXPECT_TRUE(clicks->log.empty());
}

// The limit is five characters, not bytes: "Jürge" takes 6 bytes in UTF-8 and "Приве" takes 10.
// Cutting at five bytes would lose letters or split one in half.
TEST_F(WidgetsTest, InputFieldKeepsToItsLimitInCharactersAndEndsEditOnEnter) {
  EXPECT_EQ(d.Text("Name"), "");
  EXPECT_TRUE(d.Type("Name", "Jürgen-Klaus"));
  EXPECT_EQ(d.Text("Name"), "Jürge");
  // The scene call comes once for the whole edit and carries the text after the cut, not the text
  // typed.
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"edit Jürge"}));
  auto* field = d.Find("Name")->Get<ui::InputField>();
  field->SetText("Привет мир");
  EXPECT_EQ(field->text(), "Приве");
  // With no text the field shows its placeholder, while text() stays empty.
  field->SetText("");
  EXPECT_EQ(field->ShownText(), "Your name");
  // Enter ended that edit; tapping the same field again starts the next one.
  EXPECT_TRUE(d.Type("Name", "Ann"));
  EXPECT_EQ(d.Text("Name"), "Ann");
}

TEST_F(WidgetsTest, BackspaceDeletesOneCharacterAndPasswordsAreMasked) {
  ASSERT_TRUE(d.Tap("Secret"));
  // All three pushes are handled in one frame, in order. Backspace must remove both bytes of "ä"
  // and leave "p", so the text ends as "pss".
  d.engine().input().PushText("pä");
  d.engine().input().PushKey(engine::Key::Backspace);
  d.engine().input().PushText("ss");
  d.Frames(1);
  auto* field = d.Find("Secret")->Get<ui::InputField>();
  EXPECT_EQ(field->text(), "pss");
  // One star for each character; the real text stays available through text().
  EXPECT_EQ(field->ShownText(), "***");
  EXPECT_TRUE(field->focused());
  EXPECT_TRUE(d.Tap("Play"));  // a tap elsewhere ends the edit
  EXPECT_FALSE(field->focused());
  ASSERT_TRUE(d.Tap("Secret"));
  d.Find("Secret")->SetActive(false);  // so does hiding the field
  // The hidden field has lost the focus, so this letter must not reach its text.
  d.engine().input().PushText("x");
  d.Frames(1);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text(), "pss");
}

// Only Hard reports to the log here: Easy's own changes leave no entry. That is why switching from
// Easy to Hard adds a single "on".
TEST_F(WidgetsTest, ToggleGroupKeepsOneOnAndCodeMayChangeStateSilently) {
  auto* easy = d.Find("Easy")->Get<ui::Toggle>();
  auto* hard = d.Find("Hard")->Get<ui::Toggle>();
  EXPECT_TRUE(d.IsActive("Easy/Tick") || d.Find("Easy")->FindChild("Tick")->ActiveInHierarchy());
  EXPECT_FALSE(d.Find("Hard")->FindChild("Tick")->ActiveInHierarchy());
  EXPECT_TRUE(d.Tap("Hard"));
  EXPECT_TRUE(hard->is_on());
  EXPECT_FALSE(easy->is_on());
  // A second tap must neither switch Hard off nor report again, or the group would be left with
  // nothing on.
  EXPECT_TRUE(d.Tap("Hard"));
  EXPECT_TRUE(hard->is_on()) << "the one that is on stays on";
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"on"}));
  easy->SetIsOn(true);  // from code, as a tap: the group switches Hard off, which reports
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"on", "off"}));
  // Silent means that no call is made, but the group's rule still holds: Easy goes off and one
  // toggle remains active.
  hard->SetIsOnWithoutNotify(true);
  EXPECT_EQ(clicks->log.size(), 2u);
  EXPECT_EQ(hard->group()->ActiveToggles().size(), 1u);
}

// At size 28 the 21 characters are 294 wide, at 29 they would be 304.5. For "Hi" the width would
// allow far more, so the height decides.
TEST_F(WidgetsTest, BestFitShrinksTheFontUntilTheTextFits) {
  auto* fit = d.Find("Fit")->Get<ui::Text>();
  // 21 characters at 0.5 em each in 300 units: 28 is the largest size that fits.
  EXPECT_EQ(fit->DrawnFontSize(), 28);
  EXPECT_NE(d.recording()->FindText("A rather long caption"), nullptr);
  fit->SetText("Hi");
  EXPECT_EQ(fit->DrawnFontSize(), 50) << "a short text is limited by the box height (60 / 1.2)";
}

// Measuring text is costly, so the fitted size is kept until something it depends on changes. The
// recorder's count of measure calls shows when the work is done again.
TEST_F(WidgetsTest, BestFitMeasuresOnlyWhenTheTextTheFontOrTheBoxChanges) {
  auto* fit = d.Find("Fit")->Get<ui::Text>();
  // Lets the first fit finish, so that the number taken next is a settled one.
  d.Frames(1);
  const int measured = d.recording()->measure_count();
  d.Frames(10);
  EXPECT_EQ(d.recording()->measure_count(), measured) << "nothing changed, nothing measured";
  EXPECT_EQ(fit->DrawnFontSize(), 28);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  engine::Node& node = fit->node();
  // The changes add up, each one applied on top of those before. The font is changed directly in
  // the style, without a setter call, so the widget has to notice the difference by itself.
  const Change changes[] = {
      {"text", [&] { fit->SetText("A rather longer caption"); }},
      {"font", [&] { fit->style().bold = true; }},
      {"bounds", [&] { fit->SetBestFit(true, 10, 40); }},
      {"box", [&] { node.rect().SetSize({250, 60}, {1080, 1920}); }},
  };
  // Each change must cause measuring within one frame, and then the count has to stand still
  // again. The second half catches a widget that never settles.
  for (const Change& c : changes) {
    const int before = d.recording()->measure_count();
    c.apply();
    d.Frames(1);
    EXPECT_GT(d.recording()->measure_count(), before) << c.what;
    const int after = d.recording()->measure_count();
    d.Frames(3);
    EXPECT_EQ(d.recording()->measure_count(), after) << c.what;
  }
  // The last text has 23 characters. At 0.5 em each in 250 units that allows at most size 21,
  // which is 241.5 wide.
  EXPECT_LT(fit->DrawnFontSize(), 28) << "a longer, bolder text in a narrower box";
}

TEST_F(WidgetsTest, FitsBoxTellsWhetherTheDrawnTextStaysInItsBox) {
  auto* fit = d.Find("Fit")->Get<ui::Text>();
  EXPECT_TRUE(fit->FitsBox()) << "best fit found a size";
  // With 40 as the smallest size allowed, best fit has nothing left that fits and the text sticks
  // out.
  fit->SetBestFit(true, 40, 60);
  EXPECT_FALSE(fit->FitsBox()) << "21 characters at 40 are 420 wide, the box 300";
  fit->style().wrap = true;
  fit->SetBestFit(true, 10, 60);
  // A fitting size exists again: at 30 the 20 characters are 300 wide and one line is 36 high.
  fit->SetText("Sixteen letters! too");
  EXPECT_TRUE(fit->FitsBox());
  fit->SetBestFit(false, 10, 60);
  // Best fit is off now, so the size is taken as given. At 40 the text is 400 wide and has to
  // wrap.
  fit->SetFontSize(40);
  EXPECT_FALSE(fit->FitsBox()) << "two lines of 48 in 60";
  // Wrapping breaks between words and cannot help a single long one. Its 21 characters are too
  // wide at 30 but only 294 wide at 28.
  fit->SetText("Averyveryverylongword");
  fit->SetFontSize(30);
  EXPECT_FALSE(fit->FitsBox()) << "one line high, but the one word is 315 wide";
  fit->SetFontSize(28);
  EXPECT_TRUE(fit->FitsBox());
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesIntoChildren) {
  d.Frames(1);
  bool found = false;
  for (const auto& c : d.recording()->calls()) {
    // Picks out the blue rectangle by its colour, since draw calls are searched without a node
    // name. Its alpha of 128 is about half of 255.
    if (c.kind == testkit::DrawCall::Kind::Rect && c.color.b == 255 && c.color.r == 0) {
      EXPECT_EQ(c.color.a, 128);
      found = true;
    }
  }
  // Without this the test would pass when no such rectangle was drawn at all.
  EXPECT_TRUE(found);
}

// The list keeps just enough row nodes to fill the view and binds them to new items as it scrolls.
// The bind count shows how much work a scroll causes.
TEST(ScrollListTest, ReusesAFewRowsOverAThousandItems) {
  testkit::Driver d(Options("List"));
  d.Frames(1);
  auto* list = d.Find("List")->Get<ui::ScrollList>();
  ASSERT_NE(list, nullptr);
  std::vector<int> bound(1000, 0);
  list->SetBinder([&](engine::Node& row, int index) {
    ++bound[static_cast<size_t>(index)];
    row.FindChild("Label")->Get<ui::Text>()->SetText("Item " + std::to_string(index));
  });
  list->SetCount(1000);
  d.Frames(1);
  EXPECT_EQ(list->row_count(), 11) << "950 units of view, rows of 100: ten and a part, plus one";
  EXPECT_NE(d.recording()->FindText("Item 0"), nullptr);
  EXPECT_EQ(d.recording()->FindText("Item 11"), nullptr);
  const int binds_at_top = list->bind_count();

  // The row that leaves at the top with item 0 comes back at the bottom with item 11; the others
  // keep their items.
  list->SetScroll(100);  // one row further: only one row is rebound
  d.Frames(1);
  EXPECT_EQ(list->bind_count(), binds_at_top + 1);
  EXPECT_NE(d.recording()->FindText("Item 11"), nullptr);

  // The jumps of nearly ten rows add up to 99,800 with the first 100. A thousand rows of 100 in a
  // view of 950 leave 99,050 to scroll, so the last steps must stop at the end.
  for (int i = 0; i < 100; ++i) {
    list->SetScroll(list->scroll() + 997);
    d.Frames(1);
  }
  EXPECT_FLOAT_EQ(list->scroll(), list->MaxScroll());
  EXPECT_EQ(list->row_count(), 11);
  EXPECT_NE(d.recording()->FindText("Item 999"), nullptr);
  // No row nodes may pile up under the content after all that scrolling.
  EXPECT_EQ(d.Find("List")->FindChild("Content")->child_count(), 11u);
}

TEST(ScrollListTest, DraggingScrollsAndDoesNotClickTheRowUnderThePress) {
  testkit::Driver d(Options("List"));
  d.Frames(1);
  auto* list = d.Find("List")->Get<ui::ScrollList>();
  int clicks = 0;
  list->SetBinder([&](engine::Node& row, int) {
    auto* b = row.Get<ui::Button>();
    // Rows are reused, so the binder can run again on the same button. Without clearing first, one
    // click would be counted several times.
    b->clicked.Clear();
    b->clicked.Subscribe([&] { ++clicks; });
  });
  list->SetCount(50);
  d.Frames(1);
  const gfx::Rect r = d.Find("List")->ScreenRect();
  auto& in = d.engine().input();
  // The pointer goes from 500 up to 200, so the content has to follow by 300. The two moves arrive
  // in the same frame, and the distance covered before the drag was recognised must not be lost.
  in.PushPointer(r.x + 100, r.y + 500, engine::PointerPhase::Began);
  d.Frames(1);
  in.PushPointer(r.x + 100, r.y + 400, engine::PointerPhase::Moved);
  in.PushPointer(r.x + 100, r.y + 200, engine::PointerPhase::Moved);
  d.Frames(1);
  in.PushPointer(r.x + 100, r.y + 200, engine::PointerPhase::Ended);
  d.Frames(1);
  EXPECT_FLOAT_EQ(list->scroll(), 300);  // the whole way, once it became a drag
  // The release ends a drag, so it must not count as a click on the row below it.
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(d.Tap("Proto") == false) << "the prototype row stays hidden";
  // One wheel step of -1 scrolls 120 further down, from 300 to 420.
  in.PushWheel(-1);
  d.Frames(1);
  EXPECT_FLOAT_EQ(list->scroll(), 420);
}

}  // namespace
}  // namespace ui_test
