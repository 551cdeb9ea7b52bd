#pragma once
// A switch with an on/off state. Tapping flips it; in a group, tapping the one that is
// on keeps it on unless the group allows all off. Setting the state from code raises
// `changed` as a tap would; SetIsOnWithoutNotify does not. The "checkmark" node is
// shown while on.
#include <vector>

#include "platform/engine/call.h"
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace ui {

class ToggleGroup;

class Toggle : public engine::Clonable<Toggle, Selectable> {
 public:
  engine::Event<bool> changed;

  bool is_on() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void Configure(engine::Params& params) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnClick(const PointerInfo&) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckmark();

  bool is_on_ = false;
  engine::NodeRef group_;
  engine::NodeRef checkmark_;
  std::vector<engine::Call> on_change_;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public engine::Clonable<ToggleGroup> {
 public:
  ToggleGroup() = default;
  // A copy's toggles join it when they are enabled; it never shares the original's.
  ToggleGroup(const ToggleGroup& other) : Clonable(other), allow_switch_off_(other.allow_switch_off_) {}

  bool allow_switch_off() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }
  // The toggles of the group that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Configure(engine::Params& params) override;
  void OnDestroy() override;

 private:
  friend class Toggle;
  void Join(Toggle& t);
  void Leave(Toggle& t);
  void TurnedOn(Toggle& t, bool notify);

  bool allow_switch_off_ = false;
  std::vector<Toggle*> toggles_;
};

}  // namespace ui
