#include "platform/testing/driver.h"

#include <cmath>

#include "platform/engine/overlay_input.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/view3d/table_view.h"

namespace testkit {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionSuccess;

// The widget a tap on the node operates: its own, or the nearest one above it (a
// button's label).
ui::PointerTarget* WidgetOf(engine::Node& n) {
  return ui::FindTarget(&n, [](const ui::PointerTarget& t) { return t.WantsPress() || t.WantsFocus(); }).Get();
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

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
  if (!offscreen_) recording_ = std::make_unique<RecordingCanvas>(options_.size);
  engine_->SetCanvas(&canvas());
  ui::Install(*engine_);
  view3d::Install(*engine_);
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
    if (offscreen_ && drawn_) offscreen_->Present();
    if (recording_) recording_->ClearCalls();
    engine_->Frame();
    drawn_ = true;
  }
}

void Driver::Seconds(double seconds) {
  const double step = engine_->clock().step();
  Frames(static_cast<int>(std::ceil(seconds / step - 1e-6)));
}

bool Driver::RunUntil(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

engine::Node* Driver::Find(std::string_view name) const { return engine_->Find(name, true); }

::testing::AssertionResult Driver::CanTap(std::string_view name, glm::vec2& where) const {
  engine::Node* n = Find(name);
  if (!n) return AssertionFailure() << "tap " << Quote(name) << ": no such node in the loaded scenes";
  if (!n->ActiveInHierarchy()) {
    const engine::Node* off = n;
    for (const engine::Node* p = n; p; p = p->parent()) {
      if (!p->active_self()) off = p;
    }
    return AssertionFailure() << "tap " << Quote(name) << ": not shown (" << Quote(off->Path()) << " is inactive)";
  }
  ui::PointerTarget* widget = WidgetOf(*n);
  if (!widget) return AssertionFailure() << "tap " << Quote(name) << ": nothing on it takes taps";
  if (!widget->Interactable()) {
    if (!ui::GroupsInteractable(*n)) return AssertionFailure() << "tap " << Quote(name) << ": a canvas group above it is not interactable";
    return AssertionFailure() << "tap " << Quote(name) << ": not interactable";
  }
  if (engine_->input().touch_block() && !engine::OverlayHolds(*engine_))
    return AssertionFailure() << "tap " << Quote(name) << ": the touch blocker is up";
  const gfx::Rect r = n->ScreenRect();
  where = {r.x + r.w / 2, r.y + r.h / 2};
  const gfx::Size size = const_cast<Driver*>(this)->canvas().PixelSize();
  if (where.x < 0 || where.y < 0 || where.x >= static_cast<float>(size.w) || where.y >= static_cast<float>(size.h))
    return AssertionFailure() << "tap " << Quote(name) << ": its centre lies off the screen";
  engine::Node* hit = ui::HitTest(*engine_, where);
  ui::TargetRef target = ui::FindTarget(hit, [](const ui::PointerTarget& t) { return t.WantsPress(); });
  if (target.Get() != widget) {
    return AssertionFailure() << "tap " << Quote(name) << ": covered by " << (hit ? Quote(hit->Path()) : std::string("nothing"));
  }
  return AssertionSuccess();
}

::testing::AssertionResult Driver::Tap(std::string_view name) {
  glm::vec2 where;
  auto ok = CanTap(name, where);
  if (!ok) return ok;
  engine_->input().PushPointer(where.x, where.y, engine::PointerPhase::Began);
  Frames(1);
  engine_->input().PushPointer(where.x, where.y, engine::PointerPhase::Ended);
  Frames(1);
  return AssertionSuccess();
}

std::optional<glm::vec2> Driver::TablePoint(std::string_view name) const {
  const engine::Node* n = Find(name);
  const view3d::TableView* view = engine_->FindComponent<view3d::TableView>();
  if (!n || !view || !view->camera()) return std::nullopt;
  const auto p = view->ViewCamera().WorldToScreen(n->WorldPosition());
  if (!p) return std::nullopt;
  return glm::vec2(p->x, p->y);
}

::testing::AssertionResult Driver::TapOnTable(std::string_view name) {
  engine::Node* n = Find(name);
  if (!n) return AssertionFailure() << "tap " << Quote(name) << " on the table: no such node in the loaded scenes";
  if (!n->ActiveInHierarchy()) return AssertionFailure() << "tap " << Quote(name) << " on the table: not shown";
  const view3d::TableView* view = engine_->FindComponent<view3d::TableView>();
  if (!view || !view->camera()) return AssertionFailure() << "tap " << Quote(name) << ": no table view with a camera";
  const std::optional<glm::vec2> where = TablePoint(name);
  const gfx::Rect box = view->node().ScreenRect();
  if (!where || where->x < box.x || where->y < box.y || where->x >= box.x + box.w || where->y >= box.y + box.h)
    return AssertionFailure() << "tap " << Quote(name) << " on the table: off the view";
  if (engine_->input().touch_block()) return AssertionFailure() << "tap " << Quote(name) << ": the touch blocker is up";
  const auto hit = view3d::Raycast(*engine_, *where, view->ViewCamera().far_plane);
  bool own = false;
  for (const engine::Node* h = hit ? hit->node : nullptr; h && !own; h = h->parent()) own = h == n;
  if (!own) {
    return AssertionFailure() << "tap " << Quote(name) << " on the table: "
                              << (hit ? "behind " + Quote(hit->node->Path()) : std::string("no collider there"));
  }
  engine_->input().PushPointer(where->x, where->y, engine::PointerPhase::Began);
  Frames(1);
  engine_->input().PushPointer(where->x, where->y, engine::PointerPhase::Ended);
  Frames(1);
  return AssertionSuccess();
}

::testing::AssertionResult Driver::Type(std::string_view name, std::string_view text) {
  engine::Node* n = Find(name);
  if (n && !n->Get<ui::InputField>()) return AssertionFailure() << "type into " << Quote(name) << ": not an input field";
  auto tapped = Tap(name);
  if (!tapped) return tapped;
  auto* es = engine_->FindService<ui::EventSystem>();
  if (!es || es->focused() != Find(name)) return AssertionFailure() << "type into " << Quote(name) << ": the field did not take the focus";
  engine_->input().PushText(std::string(text));
  engine_->input().PushKey(engine::Key::Enter);
  Frames(1);
  return AssertionSuccess();
}

void Driver::Back() {
  engine_->input().PushBack();
  Frames(1);
}

std::optional<std::string> Driver::Text(std::string_view name) const {
  engine::Node* n = Find(name);
  if (!n) return std::nullopt;
  if (auto* t = n->Get<ui::Text>()) return t->text();
  if (auto* f = n->Get<ui::InputField>()) return f->text();
  return std::nullopt;
}

bool Driver::IsActive(std::string_view name) const {
  engine::Node* n = Find(name);
  return n && n->ActiveInHierarchy();
}

std::optional<gfx::Color> Driver::Color(std::string_view name) const {
  engine::Node* n = Find(name);
  if (!n) return std::nullopt;
  if (auto* g = n->Get<ui::Graphic>()) return g->color();
  return std::nullopt;
}

const engine::SettingsStore& Driver::Settings() const {
  if (settings_) return *settings_;
  ADD_FAILURE() << "no settings store is plugged into the driver (UseSettings)";
  static const engine::SettingsStore empty;
  return empty;
}

::testing::AssertionResult Driver::SaveScreenshot(const std::filesystem::path& file) {
  if (!offscreen_) return AssertionFailure() << "screenshots need DriverOptions::Drawing::Offscreen";
  if (!drawn_) return AssertionFailure() << "no frame drawn yet";
  // A fresh build has no screenshot folder until some test makes it.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  if (!offscreen_->SavePng(file)) return AssertionFailure() << "cannot write " << file.string();
  return AssertionSuccess();
}

}  // namespace testkit
