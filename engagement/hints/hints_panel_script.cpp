/*
 * Shows one hint from the service's viable list in a text widget and switches its panel on.
 * RandomHint() and NextHint() choose an index and Show() does the rest: it stores index and text,
 * fills the widget and activates the panel. Before the service has loaded both return without
 * effect, so Awake() subscribes to onJsonLoaded and leaves the panel hidden until that event
 * brings the first hint.
 */
#include "engagement/hints/hints_panel_script.h"

#include "engagement/hints/hint_choice.h"
#include "engagement/hints/hints_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/text.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/hub/world.h"

namespace HintsManager {

void HintsPanelScript::Configure(engine::Params& params) {
  if (engine::Node* n = params.NodeAt("hintText")) hintText = engine::NodeRef(n);
  if (engine::Node* n = params.NodeAt("hintPanelObj")) hintPanelObj = engine::NodeRef(n);
}

HintsScript* HintsPanelScript::LoadedService() const {
  HintsScript* service = HintsScript::instance();
  return service && service->settingsSetInited ? service : nullptr;
}

void HintsPanelScript::Awake() {
  isWorking = true;
  if (!hintText.Get()) {
    Debug::LogWarning("HintsPanelScript: no text widget set; the first text below the panel is used.");
    if (auto* text = node().GetInChildren<ui::Text>(true)) hintText = engine::NodeRef(&text->node());
  }
  if (!hintPanelObj.Get()) {
    Debug::LogWarning("HintsPanelScript: no panel object set; the widget's own object is used.");
    hintPanelObj = engine::NodeRef(&node());
  }
  if (!hintText.Get() || !hintText.Get()->Get<ui::Text>()) {
    Debug::LogError("HintsPanelScript: no text field for the hints was found.");
    isWorking = false;
  }
  if (HintsScript* service = LoadedService(); service && isWorking) {
    currentHintNr = Globals::random2(0, std::max(0, static_cast<int>(service->ViableCount()) - 1));
  }
  // Subscribes only while the definition is still missing; when it is already there, RandomHint()
  // below shows a hint at once.
  if (HintsScript::instance() && !LoadedService()) Listen();
  RandomHint();
  if (engine::Node* panel = hintPanelObj.Get(); panel && !shown_) panel->SetActive(false);
}

void HintsPanelScript::Listen() {
  // Keeps a second call from subscribing again, which would overwrite the only token OnDestroy()
  // can give back.
  if (listening_) return;
  listening_ = true;
  loaded_token_ = HintsScript::instance()->onJsonLoaded.Subscribe([this] { NextHint(); });
}

void HintsPanelScript::OnEnable() {
  // Showing the panel enables it: that is no new showing to pick a hint for.
  if (isWorking && !showing_) RandomHint();
}

void HintsPanelScript::OnDestroy() {
  if (!listening_) return;
  if (HintsScript* service = HintsScript::instance()) service->onJsonLoaded.Unsubscribe(loaded_token_);
  listening_ = false;
}

void HintsPanelScript::RandomHint() {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  const int count = static_cast<int>(service->ViableCount());
  const int draw = count > 0 ? Globals::random2(0, count - 1) : 0;
  // With 3 hints, a draw of 2 that equals the last shown becomes 3 and wraps to 0. With a single
  // hint, 0 becomes 1 and wraps back to 0, so it is repeated.
  Show(RandomHintIndex(draw, lastHintId, count), false);
}

void HintsPanelScript::NextHint() {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  Show(NextHintIndex(currentHintNr, static_cast<int>(service->ViableCount())), true);
}

void HintsPanelScript::Show(int n, bool only_with_text) {
  currentHintNr = n;
  // LoadedService() is not tested here: callers must have done so. The empty code asks for the
  // device's language.
  shown_text_ = LoadedService()->GetHintsTranslatedText(n, "");
  shown_ = true;
  lastHintId = n;
  engine::Node* text_node = hintText.Get();
  if (ui::Text* text = text_node ? text_node->Get<ui::Text>() : nullptr) {
    text->SetText(shown_text_);
  } else if (only_with_text) {
    return;
  }
  const World* world = World::getInstance();
  // While the world is loading the panel is not activated, but the hint already counts as shown
  // and its text can be read.
  if (engine::Node* panel = hintPanelObj.Get(); panel && !(world && world->isloading)) {
    // The flag covers just this call, in which OnEnable() may run and would otherwise replace the
    // hint with a random one.
    showing_ = true;
    panel->SetActive(true);
    showing_ = false;
  }
}

void HintsPanelScript::OnLanguageChange(const std::string& newLangName) {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  // Keeps the index and looks its text up again in the new language.
  shown_text_ = service->GetHintsTranslatedText(currentHintNr, service->GetLangCode(newLangName));
  if (engine::Node* n = hintText.Get()) {
    if (ui::Text* text = n->Get<ui::Text>()) text->SetText(shown_text_);
  }
  Debug::Log("HintsPanelScript: OnLangChange called with newLang = " + newLangName);
}

}  // namespace HintsManager
