/*
 * Turns a frame's pointer events, wheel and typed text into calls on widgets. A press records up
 * to three targets found from one hit: one to press, one to drag and one to focus. Moves may turn
 * the press into a drag, and a release ends whichever is active. Targets are held as TargetRef and
 * looked up again before use, so a widget that has gone or been disabled reads as null. Focus
 * outlives the gesture, while press and drag are reset at its end.
 */
#include "platform/ui/event_system.h"

#include "platform/engine/animator.h"
#include "platform/engine/overlay_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/clip.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/stack_layout.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ui {

void EventSystem::Dispatch(engine::Engine& engine) {
  engine::Input& in = engine.input();
  if (in.touch_block() && !engine::OverlayHolds(engine)) {
    // Ends a gesture already under way, so no widget stays pressed while touches are blocked.
    // Typed text below is still delivered.
    Cancel();
  } else {
    for (const auto& ev : in.pointer_events()) {
      switch (ev.phase) {
        case engine::PointerPhase::Began: Press(engine, ev.position); break;
        case engine::PointerPhase::Moved: Move(engine, ev.position); break;
        case engine::PointerPhase::Ended: Release(engine, ev.position); break;
        case engine::PointerPhase::Canceled: Cancel(); break;
        default: break;
      }
    }
    if (in.wheel() != 0) Wheel(engine, in.wheel());
  }
  // A field that was hidden or switched off ends its edit.
  if (engine::Node* n = focus_.GetNode(); n && !n->ActiveInHierarchy()) ClearFocus();
  if (PointerTarget* f = focus_.Get()) {
    for (const auto& typed : in.typed()) {
      f->OnTyped(typed);
      // Handling one entry may end the focus; the rest of the frame's text is then dropped.
      if (!focus_.Get()) break;
    }
  }
}

void EventSystem::Wheel(engine::Engine& engine, float dy) {
  // The innermost list under the pointer that can still scroll takes it.
  for (engine::Node* n = HitTest(engine, engine.input().pointer_position()); n; n = n->parent()) {
    for (const auto& b : n->behaviours()) {
      auto* t = dynamic_cast<PointerTarget*>(b.get());
      if (t && b->IsActiveAndEnabled() && t->WantsDrag() && t->OnWheel(dy)) return;
    }
  }
}

void EventSystem::ClearFocus() {
  TargetRef old = focus_;
  // Emptied before the callback, so code in OnDeselect sees no focus and a nested ClearFocus does
  // nothing.
  focus_ = {};
  if (PointerTarget* f = old.Get()) f->OnDeselect();
}

void EventSystem::Press(engine::Engine& engine, glm::vec2 p) {
  // Closes a gesture that never got its end before a new one starts.
  Cancel();
  engine::Node* hit = HitTest(engine, p);
  press_ = FindTarget(hit, [](const PointerTarget& t) { return t.WantsPress(); });
  drag_ = FindTarget(hit, [](const PointerTarget& t) { return t.WantsDrag(); });
  // A field that is not interactable gives no target here, so tapping it ends the current edit
  // like a tap elsewhere.
  TargetRef field = FindTarget(hit, [](const PointerTarget& t) { return t.WantsFocus() && t.Interactable(); });
  if (field.Get() != focus_.Get()) {
    ClearFocus();
    focus_ = field;
    if (PointerTarget* f = focus_.Get()) f->OnSelect();
  } else if (PointerTarget* f = focus_.Get()) {
    // Enter ends an edit but leaves the field selected: a new tap starts the next one.
    f->OnSelect();
  }
  press_pos_ = last_pos_ = p;
  PointerTarget* t = press_.Get();
  if (t && t->Interactable()) {
    t->OnPointerDown({p, p, {0, 0}});
  } else {
    // The lookup ignores interactability on purpose of order: a disabled button is found and then
    // dropped, so the press does not pass to a parent. drag_ stays, so a list can still be dragged
    // from it.
    press_ = {};
  }
}

void EventSystem::Move(engine::Engine& engine, glm::vec2 p) {
  const PointerInfo info{p, press_pos_, p - last_pos_};
  last_pos_ = p;
  PointerTarget* d = drag_.Get();
  if (!d) return;
  // Measured from the press point, not the last move: with a threshold of 10, two moves of 6 in
  // one direction start the drag on the second.
  if (!dragging_ && glm::length(p - press_pos_) > engine.input().drag_threshold()) {
    dragging_ = true;
    // The pressed widget gets its release without a click, and clearing press_ keeps it from
    // clicking later.
    if (PointerTarget* t = press_.Get()) t->OnPointerUp(info);
    press_ = {};
    d->OnBeginDrag(info);
  }
  if (dragging_) d->OnDrag(info);
}

void EventSystem::Release(engine::Engine& engine, glm::vec2 p) {
  const PointerInfo info{p, press_pos_, p - last_pos_};
  if (dragging_) {
    if (PointerTarget* d = drag_.Get()) d->OnEndDrag(info);
  } else if (PointerTarget* t = press_.Get()) {
    t->OnPointerUp(info);
    // Tested again from the release point and walking up to parents, so letting go over another
    // child of the same button still counts.
    TargetRef again = FindTarget(HitTest(engine, p), [](const PointerTarget& x) { return x.WantsPress(); });
    if (again.Get() == t && t->Interactable()) t->OnClick(info);
  }
  press_ = drag_ = {};
  dragging_ = false;
}

// Pairs an open press with OnPointerUp and an open drag with OnEndDrag, at the last known position
// and without a click. With nothing open it only resets state.
void EventSystem::Cancel() {
  if (PointerTarget* t = press_.Get()) t->OnPointerUp({last_pos_, press_pos_, {0, 0}});
  if (dragging_) {
    if (PointerTarget* d = drag_.Get()) d->OnEndDrag({last_pos_, press_pos_, {0, 0}});
  }
  press_ = drag_ = {};
  dragging_ = false;
}

void Install(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  // "image" marks an earlier install; a second hook would dispatch each event twice.
  if (r.Has("image")) return;
  r.Register<Image>("image");
  r.Register<Text>("text");
  r.Register<Button>("button").Method("Click", &Button::Click);
  r.Register<Toggle>("toggle").Method("SetIsOn", &Toggle::SetIsOn);
  r.Register<ToggleGroup>("toggle_group");
  r.Register<InputField>("input_field");
  r.Register<ScrollList>("scroll_list");
  r.Register<CanvasGroup>("canvas_group");
  r.Register<Clip>("clip");
  r.Register<StackLayout>("stack_layout");
  engine.AddHook(engine::HookStage::Input, "ui.touch", [&engine] { engine.Service<EventSystem>().Dispatch(engine); });
}

}  // namespace ui
