/*
 * Switches a widget on and off and lets a group turn its other members off when one turns on. Set
 * stores the state, updates the checkmark, informs the group and then raises the events. Toggles
 * join their group when enabled and leave when disabled or destroyed; the group holds plain
 * pointers, so a missed Leave would leave one dangling.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace ui {

ToggleGroup* Toggle::group() const {
  engine::Node* n = group_.Get();
  return n ? n->Get<ToggleGroup>() : nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group()) old->Leave(*this);
  group_ = engine::NodeRef(g ? &g->node() : nullptr);
  // An inactive toggle just remembers the group; OnEnable joins it later.
  if (g && IsActiveAndEnabled()) {
    g->Join(*this);
    if (is_on_) g->TurnedOn(*this, false);
  }
}

void Toggle::Configure(engine::Params& params) {
  ConfigureSelectable(params);
  is_on_ = params.Bool("on", false);
  if (engine::Node* g = params.NodeAt("group")) {
    if (!g->Get<ToggleGroup>()) params.Error("group", "\"" + g->name() + "\" has no toggle_group");
    group_ = engine::NodeRef(g);
  }
  if (engine::Node* c = params.NodeAt("checkmark")) checkmark_ = engine::NodeRef(c);
  on_change_ = params.Calls("on_change");
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group()) g->Join(*this);
  ShowCheckmark();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group()) g->Leave(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group()) g->Leave(*this);
}

void Toggle::OnClick(const PointerInfo&) {
  if (!Interactable()) return;
  ToggleGroup* g = group();
  // Blocks the click that would leave the group with nothing on. Set does not check this, so code
  // can still switch the toggle off.
  if (is_on_ && g && !g->allow_switch_off()) return;
  SetIsOn(!is_on_);
}

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  is_on_ = on;
  ShowCheckmark();
  if (on) {
    // The others are switched off with Set(false), which does not come back here, so there is no
    // recursion. Their events precede this toggle's own.
    if (ToggleGroup* g = group()) g->TurnedOn(*this, notify);
  }
  if (notify) {
    changed.Raise(on);
    if (attached()) engine::InvokeAll(on_change_, engine(), engine::Value(on));
  }
}

void Toggle::ShowCheckmark() {
  if (engine::Node* c = checkmark_.Get()) c->SetActive(is_on_);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_) {
    if (t->is_on()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allow = allow_switch_off_;
  allow_switch_off_ = true;
  // Iterates over a copy, because handlers run by Set may make toggles join or leave and so change
  // the member list.
  const auto list = toggles_;
  for (Toggle* t : list) t->Set(false, notify);
  allow_switch_off_ = allow;
}

void ToggleGroup::Configure(engine::Params& params) { allow_switch_off_ = params.Bool("allow_switch_off", false); }

void ToggleGroup::OnDestroy() {
  // Members forget the group, so their later Leave calls have nothing to reach.
  for (Toggle* t : toggles_) t->group_ = {};
  toggles_.clear();
}

void ToggleGroup::Join(Toggle& t) {
  // SetGroup and OnEnable can both join the same toggle; the search keeps it listed once.
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Leave(Toggle& t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &t), toggles_.end()); }

void ToggleGroup::TurnedOn(Toggle& on, bool notify) {
  const auto list = toggles_;
  for (Toggle* t : list) {
    if (t != &on) t->Set(false, notify);
  }
}

}  // namespace ui
