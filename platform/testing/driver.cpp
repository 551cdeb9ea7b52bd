/*
 * Wraps a fixed-step engine for tests: gestures and queries go through a drive::Person, and the
 * outcomes of taps and typing become gtest results that carry the failure text. Person and the
 * time helpers advance the engine through Frames, which also maintains the drawn flag and the
 * recording. Drawing goes to exactly one canvas, offscreen or recording, for the driver's whole
 * life. The constructor sets the canvas first and runs the caller's setup last, so setup finds the
 * widgets, the table view and the person in place.
 */
#include "platform/testing/driver.h"

#include <cmath>

#include "platform/gfx/offscreen_screen.h"
#include "platform/ui/event_system.h"
#include "platform/view3d/table_view.h"

namespace testkit {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionSuccess;

::testing::AssertionResult Asserted(const drive::Outcome& outcome) {
  if (outcome) return AssertionSuccess();
  return AssertionFailure() << outcome.failure;
}

}  // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
  engine::EngineOptions eo;
  eo.assets_dir = options_.assets_dir;
  eo.fixed_step = true;
  eo.step_seconds = options_.step_seconds;
  engine_ = std::make_unique<engine::Engine>(eo);
  if (options_.drawing == DriverOptions::Drawing::Offscreen) {
    std::string error;
    offscreen_ = gfx::OffscreenScreen::Create(options_.size, options_.assets_dir, &error);
    if (!offscreen_) ADD_FAILURE() << "offscreen drawing unavailable: " << error;
  }
  // Also taken when offscreen creation failed: the test is already marked failed, but canvas()
  // still has an object to return.
  if (!offscreen_) recording_ = std::make_unique<RecordingCanvas>(options_.size);
  engine_->SetCanvas(&canvas());
  ui::Install(*engine_);
  view3d::Install(*engine_);
  person_ = std::make_unique<drive::Person>(*engine_, canvas(), [this](int n) { Frames(n); });
  if (options_.setup) options_.setup(*engine_);
}

Driver::~Driver() {
  // The engine's behaviours may still draw or measure while shutting down.
  engine_.reset();
}

gfx::Canvas& Driver::canvas() {
  if (offscreen_) return offscreen_->GetCanvas();
  return *recording_;
}

void Driver::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    // The last image stays unpresented until the next frame starts, so SaveScreenshot can work on
    // it after Frames returns.
    if (offscreen_ && drawn_) offscreen_->Present();
    // Keeps only the newest frame's calls; pointers obtained from FindText earlier end here.
    if (recording_) recording_->ClearCalls();
    engine_->Frame();
    drawn_ = true;
  }
}

void Driver::Seconds(double seconds) {
  const double step = engine_->clock().step();
  // The small subtraction absorbs rounding: a quotient of 30.0000000001 gives 30 frames, not 31,
  // while 30.6 still gives 31.
  Frames(static_cast<int>(std::ceil(seconds / step - 1e-6)));
}

bool Driver::RunUntil(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  // Checks the effect of the last frame; with max_frames 0 this is the only check.
  return done();
}

engine::Node* Driver::Find(std::string_view name) const { return person_->Find(name); }

::testing::AssertionResult Driver::Tap(std::string_view name) { return Asserted(person_->Tap(name)); }

std::optional<glm::vec2> Driver::TablePoint(std::string_view name) const { return person_->TablePoint(name); }

::testing::AssertionResult Driver::TapOnTable(std::string_view name) { return Asserted(person_->TapOnTable(name)); }

::testing::AssertionResult Driver::Type(std::string_view name, std::string_view text) {
  return Asserted(person_->Type(name, text));
}

void Driver::Back() { person_->Back(); }

std::optional<std::string> Driver::Text(std::string_view name) const { return person_->Text(name); }

bool Driver::IsActive(std::string_view name) const { return person_->IsActive(name); }

std::optional<gfx::Color> Driver::Color(std::string_view name) const { return person_->Color(name); }

const engine::SettingsStore& Driver::Settings() const {
  if (settings_) return *settings_;
  ADD_FAILURE() << "no settings store is plugged into the driver (UseSettings)";
  // Static, so the returned reference stays valid after the failure is reported.
  static const engine::SettingsStore empty;
  return empty;
}

::testing::AssertionResult Driver::SaveScreenshot(const std::filesystem::path& file) {
  if (!offscreen_) return AssertionFailure() << "screenshots need DriverOptions::Drawing::Offscreen";
  if (!drawn_) return AssertionFailure() << "no frame drawn yet";
  if (!offscreen_->SavePng(file)) return AssertionFailure() << "cannot write " << file.string();
  return AssertionSuccess();
}

}  // namespace testkit
