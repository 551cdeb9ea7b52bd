#pragma once
// The play screen's toasts (the first-roll help, a player who left): one at a time, in
// from the panel's hidden position, held, and back out. Urgent toasts cut the one that
// shows; irrelevant ones are dropped while one shows.
#include <deque>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/engine/tweens.h"
#include "play/hints/hint.h"

class HintManager : public engine::Behaviour {
 public:
  static constexpr float kInSeconds = 0.8f;
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr float kHoldPerCharacter = 0.01875f;
  static constexpr float kOutSeconds = 0.2f;

  // The toasts of the loaded play screen; null when none is loaded (callers then skip
  // their toast). The cached one is forgotten when it goes.
  static HintManager* Instance();

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // With key the message is a text key. The text is shown as it is, never formatted.
  void Add(std::string_view message, Hint::Type type, bool key);
  // Ends the toast that shows, at its hidden position; the queued ones stay.
  void Kill();
  bool IsPlaying() const { return seq.IsActive(); }
  size_t Queued() const { return hintList.size(); }
  // How long a text is held at the shown position.
  static float HoldSeconds(std::string_view text);

 private:
  void ShowNext();

  static inline HintManager* cached_ = nullptr;
  std::deque<Hint> hintList;
  engine::NodeRef panel, panelPos, message;
  engine::Sequence seq;
  glm::vec3 startPos{0}, endPos{0};
};
