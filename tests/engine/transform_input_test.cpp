/*
 * Checks the engine's geometry and input handling with small numbers worked out by hand. Rotation
 * and layout tests compare converted angles and rectangles in reference units and pixels. Input
 * tests push events first and then begin a frame, because queued events become visible only at
 * that point. The event tests raise a value while listeners remove themselves.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"
#include "platform/engine/window_input.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

TEST(Euler, TurnsAboutZThenXThenY) {
  // (90, 90, 0): X first lays +Y onto +Z, then Y turns +Z onto +X.
  const glm::quat q = engine::QuatFromEuler({90, 90, 0});
  const glm::vec3 up = q * glm::vec3(0, 1, 0);
  EXPECT_NEAR(glm::distance(up, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  // X is the middle turn, so 30 degrees keeps clear of 90, where the Y and Z turns share an axis
  // and the three angles can't be recovered uniquely.
  const glm::vec3 back = engine::EulerFromQuat(engine::QuatFromEuler({30, -45, 60}));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, -45, 1e-3);
  EXPECT_NEAR(back.z, 60, 1e-3);
}

TEST(Layout, AnchorsOffsetsAndScreenScale) {
  engine::Engine e(FixtureOptions());
  RegisterProbe(e);
  // Half of the 1080 x 1920 reference size, so 400 units become 200 pixels.
  e.screen() = {540, 960};
  e.scenes().Load("Menu");
  e.Frame();
  engine::Node* root = e.Find("MenuRoot");  // 400 x 200 at the centre
  const gfx::Rect r = root->ReferenceRect();
  // Centred: (1080 - 400) / 2 = 340 and (1920 - 200) / 2 = 860.
  EXPECT_FLOAT_EQ(r.x, 340);
  EXPECT_FLOAT_EQ(r.y, 860);
  EXPECT_FLOAT_EQ(root->ScreenRect().w, 200);
  root->transform().scale = {2, 2, 1};  // about the pivot, the centre
  // Doubled to 800 wide around x = 540, so the left edge moves to 540 - 400 = 140.
  EXPECT_FLOAT_EQ(root->ReferenceRect().x, 140);
  engine::Node& child = e.CreateNode("Child", root);
  child.rect() = engine::RectLayout::At({0, 0}, {0, 0}, {10, 10}, {0, 0});
  EXPECT_FLOAT_EQ(child.ReferenceRect().x, 140);
  // The parent's scale carries over: 10 units become 20. Centred on 540 below, the left edge is
  // then 530.
  EXPECT_FLOAT_EQ(child.ReferenceRect().w, 20);
  child.SetReferenceCenter({540, 960});
  EXPECT_FLOAT_EQ(child.ReferenceRect().x, 530);
}

TEST(ScreenMetrics, WiderWindowsWidenTheReferenceSpace) {
  engine::ScreenMetrics s{1080, 1080};
  // The height stays 1920 units: 1080 / 1920 = 0.5625 pixels per unit, and 1080 / 0.5625 gives a
  // width of 1920.
  EXPECT_FLOAT_EQ(s.pixels_per_unit(), 0.5625f);
  EXPECT_FLOAT_EQ(s.reference_size().x, 1920);
  EXPECT_FLOAT_EQ(s.reference_size().y, 1920);
}

TEST(Input, PressAndReleaseInOneBatchAreSeenInTwoFrames) {
  engine::Input in;
  in.PushPointer(10, 20, engine::PointerPhase::Began);
  in.PushPointer(12, 20, engine::PointerPhase::Moved);
  in.PushPointer(12, 22, engine::PointerPhase::Ended);
  in.PushBack();
  in.BeginFrame();
  EXPECT_EQ(in.phase(), engine::PointerPhase::Began);
  EXPECT_TRUE(in.pointer_down());
  // Began and Moved; the Ended event is held back for the next frame, so a quick tap still shows
  // as pressed for one frame.
  EXPECT_EQ(in.pointer_events().size(), 2u);
  EXPECT_TRUE(in.back_pressed());
  in.BeginFrame();
  EXPECT_EQ(in.phase(), engine::PointerPhase::Ended);
  // The touch still counts in the frame that reports its end.
  EXPECT_EQ(in.touch_count(), 1);
  EXPECT_FALSE(in.back_pressed());
  in.BeginFrame();
  EXPECT_EQ(in.phase(), engine::PointerPhase::None);
  EXPECT_EQ(in.touch_count(), 0);
}

TEST(WindowInput, WindowEventsReachTheEngine) {
  engine::Engine e(FixtureOptions());
  engine::WindowInput feed(e);
  feed.OnPointerDown(5, 6);
  feed.OnBack();
  feed.OnTextInput("ab");
  feed.OnEditKey(gfx::EditKey::Backspace);
  e.Frame();
  EXPECT_EQ(e.input().phase(), engine::PointerPhase::Began);
  EXPECT_EQ(e.input().pointer_position(), glm::vec2(5, 6));
  EXPECT_TRUE(e.input().back_pressed());
  // The text "ab" is one entry and the key another, in the order they arrived.
  ASSERT_EQ(e.input().typed().size(), 2u);
  EXPECT_EQ(e.input().typed()[1].key, engine::Key::Backspace);
  feed.OnQuit();
  EXPECT_TRUE(e.quit_requested());
}

TEST(Event, SnapshotRaiseAndMemberUnsubscribe) {
  struct Listener {
    engine::Event<int>* ev;
    std::vector<int> got;
    void On(int v) {
      got.push_back(v);
      ev->Unsubscribe(this, &Listener::On);
    }
  };
  engine::Event<int> ev;
  Listener l{&ev, {}};
  ev.Subscribe(&l, &Listener::On);
  // Subscribing the same member twice makes two entries, so one raise calls it twice.
  ev.Subscribe(&l, &Listener::On);
  ev.Raise(1);  // both run: the raise took its list before the first unsubscribed
  ev.Raise(2);
  EXPECT_EQ(l.got, (std::vector<int>{1, 1}));
  ev.Unsubscribe(&l, &Listener::On);  // nothing left: no effect
  auto token = ev.Subscribe([&](int v) { l.got.push_back(v * 10); });
  ev.Raise(3);
  ev.Unsubscribe(token);
  ev.Raise(4);
  EXPECT_EQ(l.got, (std::vector<int>{1, 1, 30}));
}

}  // namespace
}  // namespace engine_test
