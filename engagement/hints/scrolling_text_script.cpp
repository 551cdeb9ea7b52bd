/*
 * Picks a hint from the loaded service and scrolls it as a strip of repeated separator and text
 * nodes. RandomHint and NextHint choose an index and hand it to Show, which sets the text, fits
 * the box, measures the layout, rebuilds the copies and activates the main object. From then on
 * Update moves one shared offset, and every node's position is derived from it. Entry 0 of both
 * node lists is the original object; later entries are clones that each rebuild destroys and makes
 * again.
 */
#include "engagement/hints/scrolling_text_script.h"

#include <algorithm>

#include "engagement/hints/hint_choice.h"
#include "engagement/hints/hints_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/text.h"
#include "shell/debug.h"
#include "shell/globals.h"

namespace HintsManager {
namespace {

ui::Text* TextAt(const engine::NodeRef& ref) {
  engine::Node* n = ref.Get();
  return n ? n->Get<ui::Text>() : nullptr;
}

glm::vec2 ParentSize(const engine::Node& node) {
  const engine::Node* parent = node.parent();
  if (!parent) return {0, 0};
  const gfx::Rect r = parent->ReferenceRect();
  return {r.w, r.h};
}

}  // namespace

void ScrollingTextScript::Configure(engine::Params& params) {
  if (engine::Node* n = params.NodeAt("mainObj")) mainObj = engine::NodeRef(n);
  if (engine::Node* n = params.NodeAt("maskParentObj")) maskParentObj = engine::NodeRef(n);
  if (engine::Node* n = params.NodeAt("textObj")) textObj = engine::NodeRef(n);
  if (engine::Node* n = params.NodeAt("intervalObj")) intervalObj = engine::NodeRef(n);
  scrollSpeed = params.Float("scrollSpeed", scrollSpeed);
  minTextFieldWidth = params.Float("minTextFieldWidth", minTextFieldWidth);
  textWidthChangeStep = params.Float("textWidthChangeStep", textWidthChangeStep);
}

// Null until the service exists and its settings are in. Methods that read hints use this as their
// guard, so a call made too early does nothing.
HintsScript* ScrollingTextScript::LoadedService() const {
  HintsScript* service = HintsScript::instance();
  return service && service->settingsSetInited ? service : nullptr;
}

void ScrollingTextScript::Hide() {
  if (engine::Node* main = mainObj.Get()) main->SetActive(false);
}

void ScrollingTextScript::Awake() {
  isWorking = true;
  if (!TextAt(textObj)) {
    Debug::LogWarning("ScrollingTextScript: no text widget set; the first text below the marquee is used.");
    if (auto* text = node().GetInChildren<ui::Text>(true)) textObj = engine::NodeRef(&text->node());
  }
  if (!mainObj.Get()) {
    Debug::LogWarning("ScrollingTextScript: no main object set; the widget's own object is used.");
    mainObj = engine::NodeRef(&node());
  }
  // A missing text, frame or separator leaves isWorking false, which turns the later hint and
  // scrolling methods into no-ops and keeps the strip hidden.
  if (!TextAt(textObj) || !maskParentObj.Get() || !intervalObj.Get()) {
    Debug::LogError("ScrollingTextScript: no text field for the hints was found.");
    isWorking = false;
  }
  // The marquee may sit on its own main object; hiding that would keep Start from
  // ever running, so the first hide waits for Start.
  if (mainObj.Get() != &node()) Hide();
}

void ScrollingTextScript::Start() {
  Hide();
  started_ = true;
  if (HintsScript* service = LoadedService(); service && isWorking) {
    currentHintNr = Globals::random2(0, std::max(0, static_cast<int>(service->ViableCount()) - 1));
  }
  // If the service has not loaded yet, RandomHint below returns without showing anything, and the
  // first hint comes from this subscription through NextHint.
  if (HintsScript* service = HintsScript::instance(); service && !service->settingsSetInited && !listening_) {
    listening_ = true;
    loaded_token_ = service->onJsonLoaded.Subscribe([this] { NextHint(); });
    Hide();
  }
  RandomHint();
}

void ScrollingTextScript::OnEnable() {
  // started_ skips an enable that comes before Start, which picks the first hint itself. showing_
  // skips the enable that Show causes by activating the main object; without it a second hint
  // would be picked from inside Show.
  if (isWorking && started_ && !showing_) RandomHint();
}

// The handler captures this, so it must be removed before the object goes. The service may already
// be gone by then, hence the null check.
void ScrollingTextScript::OnDestroy() {
  if (!listening_) return;
  if (HintsScript* service = HintsScript::instance()) service->onJsonLoaded.Unsubscribe(loaded_token_);
  listening_ = false;
}

void ScrollingTextScript::RandomHint() {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  const int count = static_cast<int>(service->ViableCount());
  const int draw = count > 0 ? Globals::random2(0, count - 1) : 0;
  Show(RandomHintIndex(draw, lastHintId, count));
}

void ScrollingTextScript::NextHint() {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  Show(NextHintIndex(currentHintNr, static_cast<int>(service->ViableCount())));
}

// Callers must have checked LoadedService, because it is dereferenced here unchecked. The order
// matters: the text is set before measuring, since its length decides the box width, and moveStart
// needs the measured layout. With a frame of 600 and a separator of 40 it gives 20 + 40 + 300 =
// 360, beyond the frame's right half of 300. Nodes are placed before activation so that they don't
// appear at their old positions.
void ScrollingTextScript::Show(int n) {
  currentHintNr = n;
  SetTexts(LoadedService()->GetHintsTranslatedText(n, ""));
  lastHintId = n;
  ReInitInternalVars();
  currentMainTextXOffset = layout.moveStart();
  inMotion = true;
  SetTextObjPositions();
  if (engine::Node* main = mainObj.Get()) {
    showing_ = true;
    main->SetActive(true);
    showing_ = false;
  }
}

// Keeps the current hint and its scroll offset, unlike Show, so the strip carries on from where it
// was in the new language.
void ScrollingTextScript::OnLanguageChange(const std::string& newLangName) {
  HintsScript* service = LoadedService();
  if (!isWorking || !service) return;
  SetTexts(service->GetHintsTranslatedText(currentHintNr, service->GetLangCode(newLangName)));
  ReCalcAllValues();
}

void ScrollingTextScript::SetTexts(const std::string& text) {
  text_ = text;
  for (const engine::NodeRef& ref : textObjsList) {
    if (ui::Text* t = TextAt(ref)) t->SetText(text);
  }
  if (ui::Text* t = TextAt(textObj)) t->SetText(text);
}

void ScrollingTextScript::ReCalcAllValues() {
  ReInitInternalVars();
  SetTextObjPositions();
  // A narrower text moves moveEnd to the right, so an offset that was in range may now lie past
  // it. With frame 600, separator 40 and text going from 920 to 620, moveEnd goes from -1260 to
  // -960, and an offset of -1000 becomes -340.
  if (currentMainTextXOffset < layout.moveEnd()) currentMainTextXOffset += layout.pair();
}

void ScrollingTextScript::ReInitInternalVars() {
  ResetTextBoxesSizes();
  engine::Node* text = textObj.Get();
  engine::Node* mask = maskParentObj.Get();
  // The text must sit under the frame before copies are made, because they are cloned into its
  // parent and the offsets are in the frame's space.
  if (text && mask && text->parent() != mask) text->SetParent(mask);
  layout.display = mask ? mask->ReferenceRect().w : 0;
  layout.text = text ? text->ReferenceRect().w : 0;
  layout.image = intervalObj.Get() ? intervalObj.Get()->ReferenceRect().w : 0;
  ReInitTextBoxes();
}

void ScrollingTextScript::ResetTextBoxesSizes() {
  ui::Text* text = TextAt(textObj);
  if (!text) return;
  engine::Node& node = text->node();
  const bool best_fit = text->best_fit();
  const int full_size = text->font_size();
  // The box's width at which the text is drawn at its full size: best fit may shrink
  // it, never grow it, so "fits" is best fit choosing the full size.
  text->SetBestFit(true, std::max(2, full_size - 1), full_size);
  const glm::vec2 parent = ParentSize(node);
  const float height = node.rect().Size(parent).y;
  // With the default fields the widths tried are 520, 620, 720 and so on. Each trial resizes the
  // box first, as the drawn size depends on it.
  const float width = FitTextBoxWidth(minTextFieldWidth, textWidthChangeStep, [&](float w) {
    node.rect().SetSize({w, height}, parent);
    return text->DrawnFontSize() == full_size;
  });
  // Set once more because, when the step limit ends the search, the returned width was never
  // tried.
  node.rect().SetSize({width, height}, parent);
  if (!best_fit) text->SetBestFit(false, std::max(2, full_size - 1), full_size);
}

void ScrollingTextScript::ReInitTextBoxes() {
  // Starts at 1 to spare the original, which is the source of the next clones.
  for (size_t i = 1; i < textObjsList.size(); ++i) {
    if (engine::Node* n = textObjsList[i].Get()) engine().Destroy(*n);
  }
  for (size_t i = 1; i < intervalObjsList.size(); ++i) {
    if (engine::Node* n = intervalObjsList[i].Get()) engine().Destroy(*n);
  }
  textObjsList.assign(1, textObj);
  intervalObjsList.assign(1, intervalObj);
  engine::Node* text = textObj.Get();
  engine::Node* image = intervalObj.Get();
  if (!text || !image) return;
  // A frame of 600 with pairs of 560 needs ceil(1.07) + 1 = 3 copies; pairs of 660 need 2.
  const auto copies = static_cast<size_t>(layout.copies());
  while (textObjsList.size() < copies) textObjsList.emplace_back(&engine().Clone(*text, text->parent()));
  while (intervalObjsList.size() < copies) intervalObjsList.emplace_back(&engine().Clone(*image, image->parent()));
}

void ScrollingTextScript::SetTextObjPositions() {
  for (size_t i = 0; i < intervalObjsList.size(); ++i) {
    if (engine::Node* n = intervalObjsList[i].Get()) {
      n->transform().position = {layout.ImageX(static_cast<int>(i), currentMainTextXOffset), 0, 0};
    }
  }
  for (size_t i = 0; i < textObjsList.size(); ++i) {
    if (engine::Node* n = textObjsList[i].Get()) {
      n->transform().position = {layout.TextX(static_cast<int>(i), currentMainTextXOffset), 0, 0};
    }
  }
}

void ScrollingTextScript::Update() {
  // inMotion stays false until the first Show, so nothing moves before the layout has been
  // measured.
  if (!isWorking || !inMotion) return;
  currentMainTextXOffset = layout.Advance(currentMainTextXOffset, static_cast<float>(engine().clock().delta()), scrollSpeed);
  SetTextObjPositions();
}

}  // namespace HintsManager
