/*
 * Drives the interface through the engine's input queue, after checking that the action would
 * reach the named node. Find resolves names afresh on each call, so no node pointer is kept
 * between calls. The tap methods check first, then Press pushes the pointer events and runs frames
 * through frames_; Enter builds on Tap and adds keys and text. Refusals come back as text in an
 * Outcome, and the reading methods run no frames.
 */
#include "platform/drive/person.h"

#include "platform/core/utf8.h"
#include "platform/drive/line_protocol.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/view3d/table_view.h"

namespace drive {
namespace {

// The widget a tap on the node operates: its own, or the nearest one above it (a
// button's label).
ui::PointerTarget* WidgetOf(engine::Node& n) {
  return ui::FindTarget(&n, [](const ui::PointerTarget& t) { return t.WantsPress() || t.WantsFocus(); }).Get();
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

Outcome Refused(std::string text) { return Outcome{std::move(text)}; }

// One step of a path: a child's name, and which of the children of that name ("Row#2":
// the third; no suffix: the first).
engine::Node* Child(const engine::Node& parent, std::string_view step) {
  size_t index = 0;
  // Splits at the last #, so a child really called "A#1" is reached as "A#1#0".
  if (const size_t hash = step.rfind('#'); hash != std::string_view::npos) {
    const auto n = ReadInteger(step.substr(hash + 1), 0, 100000);
    // A suffix that is not a number from 0 to 100000 finds nothing; it is not taken as part of the
    // name.
    if (!n) return nullptr;
    index = static_cast<size_t>(*n);
    step = step.substr(0, hash);
  }
  for (size_t i = 0; i < parent.child_count(); ++i) {
    engine::Node& c = parent.child(i);
    // Children about to be destroyed are not counted, so "Row#1" is the second of those staying.
    if (c.destroy_pending() || c.name() != step) continue;
    if (index-- == 0) return &c;
  }
  return nullptr;
}

engine::Node* Below(engine::Node* from, std::string_view path) {
  while (from && !path.empty()) {
    const size_t slash = path.find('/');
    from = Child(*from, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return from;
}

}  // namespace

Person::Person(engine::Engine& engine, gfx::Canvas& canvas, std::function<void(int)> frames)
    : engine_(engine), canvas_(canvas), frames_(std::move(frames)) {}

engine::Node* Person::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  if (slash == std::string_view::npos) return engine_.Find(name, true);
  // "First/child/child#1": the first node called First anywhere below which the rest leads.
  const std::string_view first = name.substr(0, slash);
  engine::Node* found = nullptr;
  // The walk goes on after a match, so found is tested to keep the first one; a node whose
  // children do not fit the rest leaves it null and the next is tried.
  engine_.ForEachNode([&](engine::Node& n) {
    if (!found && !n.destroy_pending() && n.name() == first) found = Below(&n, name.substr(slash + 1));
  });
  return found;
}

Outcome Person::CanTap(std::string_view name) const {
  glm::vec2 where;
  return CanTapAt(name, where);
}

// Runs from the basic checks to the hit test, so the failure names the first obstacle met. Use
// where only when the result is success.
Outcome Person::CanTapAt(std::string_view name, glm::vec2& where) const {
  engine::Node* n = Find(name);
  if (!n) return Refused("tap " + Quoted(name) + ": no such node in the loaded scenes");
  if (!n->ActiveInHierarchy()) {
    const engine::Node* off = n;
    // The climb does not stop at the first inactive node, so off ends as the topmost one.
    for (const engine::Node* p = n; p; p = p->parent()) {
      if (!p->active_self()) off = p;
    }
    return Refused("tap " + Quoted(name) + ": not shown (" + Quoted(off->Path()) + " is inactive)");
  }
  ui::PointerTarget* widget = WidgetOf(*n);
  if (!widget) return Refused("tap " + Quoted(name) + ": nothing on it takes taps");
  if (!widget->Interactable()) {
    if (!ui::GroupsInteractable(*n)) return Refused("tap " + Quoted(name) + ": a canvas group above it is not interactable");
    return Refused("tap " + Quoted(name) + ": not interactable");
  }
  if (engine_.input().touch_block()) return Refused("tap " + Quoted(name) + ": the touch blocker is up");
  // A rect at x 100 with width 40 is tapped at 120. The far edges are exclusive: on a screen 800
  // wide, 800 is already off.
  const gfx::Rect r = n->ScreenRect();
  where = {r.x + r.w / 2, r.y + r.h / 2};
  const gfx::Size size = canvas_.PixelSize();
  if (where.x < 0 || where.y < 0 || where.x >= static_cast<float>(size.w) || where.y >= static_cast<float>(size.h))
    return Refused("tap " + Quoted(name) + ": its centre lies off the screen");
  // The hit may be a child such as a label, so the targets are compared, not the nodes.
  engine::Node* hit = ui::HitTest(engine_, where);
  ui::TargetRef target = ui::FindTarget(hit, [](const ui::PointerTarget& t) { return t.WantsPress(); });
  if (target.Get() != widget) {
    return Refused("tap " + Quoted(name) + ": covered by " + (hit ? Quoted(hit->Path()) : std::string("nothing")));
  }
  return {};
}

// Press and release get a frame each, so the press can be handled before the release is pushed;
// both frames have run when this returns.
void Person::Press(glm::vec2 where) {
  engine_.input().PushPointer(where.x, where.y, engine::PointerPhase::Began);
  frames_(1);
  engine_.input().PushPointer(where.x, where.y, engine::PointerPhase::Ended);
  frames_(1);
}

Outcome Person::Tap(std::string_view name) {
  glm::vec2 where;
  Outcome ok = CanTapAt(name, where);
  if (ok) Press(where);
  return ok;
}

std::optional<glm::vec2> Person::TablePoint(std::string_view name) const {
  const engine::Node* n = Find(name);
  const view3d::TableView* view = engine_.FindComponent<view3d::TableView>();
  if (!n || !view || !view->camera()) return std::nullopt;
  const auto p = view->ViewCamera().WorldToScreen(n->WorldPosition());
  if (!p) return std::nullopt;
  return glm::vec2(p->x, p->y);
}

Outcome Person::TapOnTable(std::string_view name) {
  engine::Node* n = Find(name);
  if (!n) return Refused("tap " + Quoted(name) + " on the table: no such node in the loaded scenes");
  if (!n->ActiveInHierarchy()) return Refused("tap " + Quoted(name) + " on the table: not shown");
  const view3d::TableView* view = engine_.FindComponent<view3d::TableView>();
  if (!view || !view->camera()) return Refused("tap " + Quoted(name) + ": no table view with a camera");
  const std::optional<glm::vec2> where = TablePoint(name);
  const gfx::Rect box = view->node().ScreenRect();
  // The view may fill only part of the screen, so the point is tested against its rect, again with
  // exclusive far edges.
  if (!where || where->x < box.x || where->y < box.y || where->x >= box.x + box.w || where->y >= box.y + box.h)
    return Refused("tap " + Quoted(name) + " on the table: off the view");
  if (engine_.input().touch_block()) return Refused("tap " + Quoted(name) + ": the touch blocker is up");
  const auto hit = view3d::Raycast(engine_, *where, view->ViewCamera().far_plane);
  bool own = false;
  // Climbs from the node that was hit; reaching n means the hit was n or something below it, and
  // no hit leaves own false.
  for (const engine::Node* h = hit ? hit->node : nullptr; h && !own; h = h->parent()) own = h == n;
  if (!own) {
    return Refused("tap " + Quoted(name) + " on the table: " +
                   (hit ? "behind " + Quoted(hit->node->Path()) : std::string("no collider there")));
  }
  Press(*where);
  return {};
}

Outcome Person::Type(std::string_view name, std::string_view text) { return Enter(name, text, 0); }

// The deletions are counted before the tap, in code points: "é1" is three bytes but gets two
// Backspaces. A missing node counts as zero, and Enter then refuses it.
Outcome Person::TypeOver(std::string_view name, std::string_view text) {
  return Enter(name, text, core::utf8::Length(Text(name).value_or("")));
}

Outcome Person::Enter(std::string_view name, std::string_view text, size_t deletions) {
  engine::Node* n = Find(name);
  // A missing node is left to Tap, whose refusal says so.
  if (n && !n->Get<ui::InputField>()) return Refused("type into " + Quoted(name) + ": not an input field");
  if (Outcome tapped = Tap(name); !tapped) return tapped;
  auto* es = engine_.FindService<ui::EventSystem>();
  // The tap has run frames that may have replaced nodes, so the name is looked up again and n is
  // not used.
  if (!es || es->focused() != Find(name)) return Refused("type into " + Quoted(name) + ": the field did not take the focus");
  // Deletions, text and the closing Enter are all queued, in that order, before the one frame that
  // follows.
  for (size_t i = 0; i < deletions; ++i) engine_.input().PushKey(engine::Key::Backspace);
  engine_.input().PushText(std::string(text));
  engine_.input().PushKey(engine::Key::Enter);
  frames_(1);
  return {};
}

void Person::Back() {
  engine_.input().PushBack();
  frames_(1);
}

std::optional<std::string> Person::Text(std::string_view name) const {
  engine::Node* n = Find(name);
  if (!n) return std::nullopt;
  // A node with both components answers with its ui::Text.
  if (auto* t = n->Get<ui::Text>()) return t->text();
  if (auto* f = n->Get<ui::InputField>()) return f->text();
  return std::nullopt;
}

bool Person::IsActive(std::string_view name) const {
  engine::Node* n = Find(name);
  return n && n->ActiveInHierarchy();
}

std::optional<gfx::Color> Person::Color(std::string_view name) const {
  engine::Node* n = Find(name);
  if (!n) return std::nullopt;
  if (auto* g = n->Get<ui::Graphic>()) return g->color();
  return std::nullopt;
}

}  // namespace drive
