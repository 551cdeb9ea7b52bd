#pragma once
// Drives a headless engine the way a person would, for acceptance tests: tap a node by
// name, type into a field, press back, let time pass on the virtual clock, and read
// what the screen shows. A tap is refused (with the reason) unless a person could make
// it: the node must be active, hold an interactable widget, and be the top-most thing
// under its centre with no touch blocker up.
//
//   testkit::Driver d({.assets_dir = QUINTRA_TEST_ASSETS, .setup = [](engine::Engine& e) {
//     game::Register(e.registry());
//     e.scenes().Load("Main");
//   }});
//   d.Frames(2);
//   EXPECT_TRUE(d.Tap("ButtonStart"));
//   EXPECT_EQ(d.Text("Title"), "Hello");
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drive/person.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/testing/recording_canvas.h"

namespace gfx {
class OffscreenScreen;
}

namespace testkit {

struct DriverOptions {
  std::filesystem::path assets_dir = "assets";
  gfx::Size size{1080, 1920};
  // Offscreen draws real pixels through SDL (needed for screenshots); Recording only
  // records the calls.
  enum class Drawing { Recording, Offscreen };
  Drawing drawing = Drawing::Recording;
  double step_seconds = 1.0 / 60.0;
  // Runs once the engine and the widgets are set up: register behaviours, load the
  // first scene.
  std::function<void(engine::Engine&)> setup;
};

class Driver {
 public:
  explicit Driver(DriverOptions options);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  engine::Engine& engine() { return *engine_; }
  gfx::Canvas& canvas();
  // Null unless drawing is Recording / Offscreen.
  RecordingCanvas* recording() { return recording_.get(); }
  gfx::OffscreenScreen* offscreen() { return offscreen_.get(); }

  void Frames(int count = 1);
  // Enough frames for `seconds` of virtual time to pass.
  void Seconds(double seconds);
  // Frames until `done` holds; false when it did not within max_frames.
  bool RunUntil(const std::function<bool()>& done, int max_frames = 600);

  ::testing::AssertionResult Tap(std::string_view name);
  // Taps a node of the 3D table: its centre as the table view's camera shows it, as a
  // touch. Refused when the node is hidden, lies off the view, or another collider is
  // nearer along the ray (the node's own collider, or one below it, must be hit first).
  ::testing::AssertionResult TapOnTable(std::string_view name);
  // Where the table view's camera shows a node's centre; nothing when it shows no table.
  std::optional<glm::vec2> TablePoint(std::string_view name) const;
  // Taps the field, types the text and presses Enter (which ends the edit).
  ::testing::AssertionResult Type(std::string_view name, std::string_view text);
  void Back();

  // Any node of that name in the loaded scenes, active or not; "Name/child/child#1" walks
  // down from the first node called Name (#1: the second child of that name).
  engine::Node* Find(std::string_view name) const;
  // The text of a node's text or input field; nothing when it has neither (or is missing).
  std::optional<std::string> Text(std::string_view name) const;
  bool IsActive(std::string_view name) const;
  std::optional<gfx::Color> Color(std::string_view name) const;

  // The game's settings store, for reading what it stored; plug it in first.
  void UseSettings(const engine::SettingsStore& store) { settings_ = &store; }
  const engine::SettingsStore& Settings() const;

  // The last drawn frame as a PNG (Offscreen drawing only).
  ::testing::AssertionResult SaveScreenshot(const std::filesystem::path& file);

 private:
  DriverOptions options_;
  std::unique_ptr<RecordingCanvas> recording_;
  std::unique_ptr<gfx::OffscreenScreen> offscreen_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<drive::Person> person_;
  const engine::SettingsStore* settings_ = nullptr;
  bool drawn_ = false;
};

}  // namespace testkit
