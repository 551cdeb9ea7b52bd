#pragma once
// Acts on a running engine the way a person would: taps a node by name, types into a
// field, presses back, and reads what the screen shows. A tap is refused (with the
// reason) unless a person could make it: the node must be active, hold an interactable
// widget, and be the top-most thing under its centre with no touch blocker up. The
// acceptance driver and the game's drive mode both act through it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/gfx/canvas.h"

namespace drive {

// What came of an action: nothing wrong, or why it was refused.
struct Outcome {
  std::string failure;
  explicit operator bool() const { return failure.empty(); }
};

class Person {
 public:
  // `frames(n)` runs n whole frames of whoever owns the engine.
  Person(engine::Engine& engine, gfx::Canvas& canvas, std::function<void(int)> frames);

  // Any node of that name (or path) in the loaded scenes, active or not.
  engine::Node* Find(std::string_view name) const;
  Outcome CanTap(std::string_view name) const;
  Outcome Tap(std::string_view name);
  // Taps a node of the 3D table: its centre as the table view's camera shows it. Refused
  // when the node is hidden, lies off the view, or another collider is nearer along the
  // ray (the node's own collider, or one below it, must be hit first).
  Outcome TapOnTable(std::string_view name);
  // Where the table view's camera shows a node's centre; nothing when it shows no table.
  std::optional<glm::vec2> TablePoint(std::string_view name) const;
  // Taps the field, types the text and presses Enter (which ends the edit).
  Outcome Type(std::string_view name, std::string_view text);
  // The same after deleting what the field holds, as a person replacing it would.
  Outcome TypeOver(std::string_view name, std::string_view text);
  void Back();

  // The text of a node's text or input field; nothing when it has neither (or is missing).
  std::optional<std::string> Text(std::string_view name) const;
  bool IsActive(std::string_view name) const;
  std::optional<gfx::Color> Color(std::string_view name) const;

 private:
  Outcome CanTapAt(std::string_view name, glm::vec2& where) const;
  void Press(glm::vec2 where);
  Outcome Enter(std::string_view name, std::string_view text, size_t deletions);

  engine::Engine& engine_;
  gfx::Canvas& canvas_;
  std::function<void(int)> frames_;
};

}  // namespace drive
