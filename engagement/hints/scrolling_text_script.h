#pragma once
// An endless marquee of the current hint: copies of a separator and the text, side by
// side in a clipping frame, scrolling right to left. A new random hint each time it is
// enabled; hidden until the hints service has loaded. The sums live in MarqueeLayout.
#include <string>
#include <vector>

#include "engagement/hints/marquee_layout.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"

namespace HintsManager {

class ScrollingTextScript : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void RandomHint();
  void NextHint();
  void OnLanguageChange(const std::string& newLangName);
  void SetTexts(const std::string& text);
  void ReInitInternalVars();
  void ReCalcAllValues();
  void SetTextObjPositions();
  void ResetTextBoxesSizes();
  void ReInitTextBoxes();

  engine::NodeRef mainObj, maskParentObj, textObj, intervalObj;
  float scrollSpeed = 10;
  float minTextFieldWidth = 500;
  float textWidthChangeStep = 100;
  std::vector<engine::NodeRef> textObjsList;
  std::vector<engine::NodeRef> intervalObjsList;
  bool isWorking = false;
  bool inMotion = false;
  int currentHintNr = 0;
  int lastHintId = -1;
  MarqueeLayout layout;
  float currentMainTextXOffset = 0;

 private:
  class HintsScript* LoadedService() const;
  void Show(int n);
  void Hide();

  engine::Event<>::Token loaded_token_ = 0;
  bool listening_ = false;
  bool started_ = false;
  bool showing_ = false;
  std::string text_;
};

}  // namespace HintsManager
