/*
 * Queues short messages and slides them in and out on one panel. Add puts a hint in the queue, and
 * Update starts the front one as soon as no sequence is active, so one shows at a time. ShowNext
 * takes the hint off the queue and builds its sequence, whose activity is what IsPlaying reports.
 */
#include "play/hints/hint_manager.h"

#include "platform/core/utf8.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/text.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/world.h"

HintManager* HintManager::Instance() {
  if (cached_) return cached_;
  if (engine::Engine* e = engine::Engine::Current()) cached_ = e->FindComponent<HintManager>();
  return cached_;
}

void HintManager::Configure(engine::Params& params) {
  panel = engine::NodeRef(params.NodeAt("panel"));
  panelPos = engine::NodeRef(params.NodeAt("panelPos"));
  message = engine::NodeRef(params.NodeAt("message"));
}

void HintManager::Awake() {
  // The marker shares the panel's box: its shift is the shown position.
  if (engine::Node* p = panel.Get()) startPos = p->transform().position;
  if (engine::Node* m = panelPos.Get()) endPos = m->transform().position;
}

void HintManager::OnDestroy() {
  seq.Kill();
  // Otherwise Instance() would go on handing out a destroyed object.
  if (cached_ == this) cached_ = nullptr;
}

float HintManager::HoldSeconds(std::string_view text) {
  // A text of 40 characters is held for 1.5 + 40 * 0.01875 = 2.25 seconds.
  return kHoldSeconds + kHoldPerCharacter * static_cast<float>(core::utf8::Length(text));
}

void HintManager::Add(std::string_view text, Hint::Type type, bool key) {
  Hint hint{key ? shell::UiText(text) : std::string(text), type};
  switch (type) {
    case Hint::Type::Normal: hintList.push_back(std::move(hint)); break;
    case Hint::Type::Urgent:
      if (IsPlaying()) {
        // The toast that is cut left the queue when it started, so it does not come back
        // afterwards.
        seq.Kill(false);
        hintList.push_front(std::move(hint));
      } else {
        hintList.push_back(std::move(hint));
      }
      break;
    case Hint::Type::Irrelevant:
      if (!IsPlaying()) hintList.push_back(std::move(hint));
      break;
    default: break;
  }
}

void HintManager::Kill() {
  if (IsPlaying()) seq.Kill(true);
}

void HintManager::Update() {
  if (!IsPlaying() && !hintList.empty()) ShowNext();
}

void HintManager::ShowNext() {
  engine::Node* p = panel.Get();
  // Returns before the hint is taken, so it stays queued while the panel is missing.
  if (!p) return;
  Hint hint = std::move(hintList.front());
  hintList.pop_front();
  shell::SetNodeText(message, hint.text);
  // A toast that was cut may have left the panel partway, so each one starts from the hidden
  // position.
  p->transform().position = startPos;
  p->transform().scale = glm::vec3(1);
  // Each part gets the toast's ease itself: the library's default belongs to everyone.
  engine::Tweens& tweens = engine().tweens();
  seq = tweens.NewSequence();
  seq.Append(tweens.LocalMoveTo(*p, endPos, kInSeconds).SetEase(Globals::Ease_Hint));
  // The panel is already at endPos, so this move changes nothing on screen and serves as the wait.
  seq.Append(tweens.LocalMoveTo(*p, endPos, HoldSeconds(hint.text)).SetEase(Globals::Ease_Hint));
  seq.Append(tweens.LocalMoveTo(*p, startPos, kOutSeconds).SetEase(Globals::Ease_Hint));
  if (World* w = World::getInstance()) w->playSound(Sounds::Message);
}
