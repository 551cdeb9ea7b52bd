#pragma once
// A panel that shows one hint at a time: a random one (not the last shown) each time it
// is enabled, the next one when the hints service announces its definition. Hidden
// until the service has loaded. On the main menu it picks the hint the ticker scrolls.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"

namespace HintsManager {

class HintsPanelScript : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void RandomHint();
  void NextHint();
  void OnLanguageChange(const std::string& newLangName);

  // A hint was written since the service loaded; and that hint's text.
  bool shown() const { return shown_; }
  const std::string& shownText() const { return shown_text_; }

  engine::NodeRef hintText;
  engine::NodeRef hintPanelObj;
  bool isWorking = false;
  int currentHintNr = 0;
  int lastHintId = -1;

 private:
  // The service, when it has loaded; else null.
  class HintsScript* LoadedService() const;
  void Show(int n, bool only_with_text);
  void Listen();

  engine::Event<>::Token loaded_token_ = 0;
  bool listening_ = false;
  bool shown_ = false;
  bool showing_ = false;
  std::string shown_text_;
};

}  // namespace HintsManager
