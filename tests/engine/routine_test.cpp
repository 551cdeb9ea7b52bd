/*
 * Runs coroutines on a behaviour and checks the exact frame at which they resume, stop or fail.
 * The fixture loads a scene, runs one frame and attaches the behaviour, so a test starts its
 * routine during frame 1 and then advances the virtual clock by calling Frame. A routine runs to
 * its first wait inside StartRoutine; later steps happen inside Frame and leave frame numbers or
 * counters for the test to compare.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/engine/probe.h"
#include "tests/support/log_capture.h"

namespace engine_test {
namespace {

// Records the frame number at each point a routine reaches.
class Runner : public engine::Behaviour {
 public:
  std::vector<int64_t> marks;
  void Mark() { marks.push_back(engine().clock().frame()); }

  engine::Routine Waits() {
    Mark();
    co_await engine::nextFrame();
    Mark();
    co_await engine::seconds(0.5);
    Mark();
    // Polled once a frame, first on the frame after the previous wait ended: frames 33, 34 and 35
    // give 1, 2 and 3.
    co_await engine::until([this] { return ++polls >= 3; });
    Mark();
  }
  engine::Routine Child() {
    co_await engine::seconds(0.1);
    Mark();
  }
  engine::Routine Parent() {
    // The child runs as a routine of its own, and the parent stays suspended until it has
    // finished.
    co_await Child();
    Mark();
  }
  engine::Routine Forever() {
    while (true) {
      ++ticks;
      co_await engine::nextFrame();
    }
  }
  engine::Routine Throws() {
    co_await engine::nextFrame();
    throw std::runtime_error("broken");
  }
  engine::Routine EndOfFrame() {
    co_await engine::endOfFrame();
    after_draw = drawn;
  }
  void Draw(engine::DrawContext&) override { ++drawn; }
  // The -1 tells a routine that never resumed apart from one that resumed before any drawing,
  // which would store 0.
  int polls = 0, ticks = 0, drawn = 0, after_draw = -1;
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.scenes().Load("Main");
    e.Frame();  // frame 1
    runner = &e.CreateNode("Runner").Add<Runner>();
  }
  engine::Engine e{FixtureOptions()};
  // Belongs to its node, so it must not be used once the node's destruction has been carried out.
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsLandOnTheRightFrameOfTheVirtualClock) {
  runner->StartRoutine(runner->Waits());  // started during frame 1: runs to its first wait now
  for (int i = 0; i < 40; ++i) e.Frame();
  // next frame: 2; 0.5 s = 30 steps later: 32; the predicate holds on its third check: 35.
  EXPECT_EQ(runner->marks, (std::vector<int64_t>{1, 2, 32, 35}));
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaits) {
  e.clock().SetTimeScale(0.5);
  runner->StartRoutine(runner->Child());
  for (int i = 0; i < 20; ++i) e.Frame();
  // Started in frame 1, so 12 steps later is frame 13; at full speed it would be frame 7.
  EXPECT_EQ(runner->marks, (std::vector<int64_t>{13}));  // 0.1 s at half speed: 12 steps
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItsEnd) {
  runner->StartRoutine(runner->Parent());
  for (int i = 0; i < 10; ++i) e.Frame();
  ASSERT_EQ(runner->marks.size(), 2u);
  // 0.1 s is 6 steps from frame 1, so the child ends in frame 7; the parent resumes one frame
  // later, in frame 8.
  EXPECT_EQ(runner->marks[0], 7);
  EXPECT_EQ(runner->marks[1], 8);
}

TEST_F(RoutineTest, StopByHandleAndWithTheOwner) {
  auto h = runner->StartRoutine(runner->Forever());
  EXPECT_TRUE(runner->IsRoutineRunning(h));
  e.Frame();
  e.Frame();
  // One tick inside StartRoutine and one for each of the two frames.
  EXPECT_EQ(runner->ticks, 3);
  runner->StopRoutine(h);
  e.Frame();
  EXPECT_EQ(runner->ticks, 3);
  EXPECT_FALSE(runner->IsRoutineRunning(h));

  runner->StartRoutine(runner->Forever());
  runner->node().SetActive(false);  // a node switched off stops its routines
  // Read without a frame in between: switching the node off stops the routine at once. Switching
  // it on again revives nothing, hence the new start below.
  EXPECT_EQ(e.routines().running_count(), 0u);
  runner->node().SetActive(true);
  runner->StartRoutine(runner->Forever());
  e.Destroy(runner->node());
  e.Frame();
  EXPECT_EQ(e.routines().running_count(), 0u);
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutineAndIsLogged) {
  test_support::LogCapture log;
  // The throw comes after the first wait, so it happens inside Frame, which must log it and return
  // normally.
  runner->StartRoutine(runner->Throws());
  e.Frame();
  EXPECT_EQ(log.CountContaining("routine ended by an error: broken"), 1);
  EXPECT_EQ(e.routines().running_count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterDrawing) {
  struct NullCanvas : gfx::Canvas {
    gfx::Size PixelSize() const override { return {1080, 1920}; }
    void Clear(gfx::Color) override {}
    void FillRect(const gfx::Rect&, gfx::Color) override {}
    void DrawImage(std::string_view, const gfx::Rect&, gfx::Color, float) override {}
    void DrawText(std::string_view, const gfx::Rect&, const gfx::TextStyle&) override {}
    float MeasureText(std::string_view, int, bool) const override { return 0; }
    gfx::Size ImageSize(std::string_view) const override { return {}; }
    void DrawTriangles(const gfx::Vertex*, int, std::string_view) override {}
    void PushClip(const gfx::Rect&) override {}
    void PopClip() override {}
  } canvas;
  e.SetCanvas(&canvas);
  runner->StartRoutine(runner->EndOfFrame());
  e.Frame();
  EXPECT_EQ(runner->after_draw, 1);
  // The canvas is a local while the engine is a fixture member that outlives it, so the pointer
  // has to be withdrawn before the test returns.
  e.SetCanvas(nullptr);
}

}  // namespace
}  // namespace engine_test
