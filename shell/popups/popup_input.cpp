/*
 * Sets up the input field from the mailbox on Awake and delivers one answer. Answer lets only the
 * first press through. OK leaves the typed text in World and raises its length, while Cancel
 * clears that text and raises -1. For a password, Deliver wipes World's copy, the field and the
 * mailbox's starting text after the handlers have run.
 */
#include "shell/popups/popup_input.h"

#include "platform/engine/params.h"
#include "platform/ui/input_field.h"
#include "platform/core/utf8.h"
#include "shell/debug.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_buttons.h"
#include "shell/node_helpers.h"
#include "shell/hub/world.h"

using shell::SetNodeText;

namespace {

ui::InputField* FieldOf(const engine::NodeRef& node) {
  engine::Node* n = node.Get();
  return n ? n->Get<ui::InputField>() : nullptr;
}

}  // namespace

void PopupInput::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  headline_ = ref("headline");
  body_ = ref("text");
  field_ = ref("field");
  ok_ = ref("ok");
  cancel_ = ref("cancel");
  row_ = ref("buttons");
}

void PopupInput::Awake() {
  blur_.Begin(PopupAlertData::blur);
  shell::ShowAnswerButtons(ok_, cancel_, row_);

  SetNodeText(headline_, PopupAlertData::headline);
  // The mailbox's text becomes the field's placeholder below, so the body label stays empty.
  SetNodeText(body_, "");
  if (ui::InputField* field = FieldOf(field_)) {
    field->SetPassword(PopupAlertData::password);
    field->SetCharacterLimit(PopupAlertData::maxchars);
    field->SetText(PopupAlertData::inputtext);
    field->SetPlaceholder(PopupAlertData::text);
  }
}

bool PopupInput::Answer() {
  if (answered_) return false;
  answered_ = true;
  blur_.End();
  return true;
}

void PopupInput::OnDestroy() {
  blur_.End();
  block_.Release();
}

void PopupInput::Deliver(int answer) {
  PopupAlertData::gookPressed(answer);
  if (!PopupAlertData::password) return;
  // The callers have read it inside their handlers; nothing keeps a password after that.
  if (World* world = World::getInstance()) world->userinput.clear();
  // OK has already asked for the unload by now, so the field is looked up again and may be gone.
  if (ui::InputField* field = FieldOf(field_)) field->SetText("");
  PopupAlertData::inputtext.clear();
  PopupAlertData::password = false;
}

void PopupInput::OK() {
  if (!Answer()) return;
  ui::InputField* field = FieldOf(field_);
  // Copied before the unload, which may take the field with it. An empty or missing field answers
  // 0, so Cancel's -1 stays distinct.
  const std::string typed = field ? field->text() : std::string();
  World* world = World::getInstance();
  if (world) {
    world->userinput = typed;
    world->UnloadSceneHolding("UI_PopupInput", node());
  }
  Deliver(static_cast<int>(core::utf8::Length(typed)));
}

void PopupInput::Cancel() {
  if (!Answer()) return;
  Debug::Log("Cancel Pressed in Alert");
  World* world = World::getInstance();
  if (world) world->userinput.clear();
  Deliver(-1);
  if (world) world->UnloadSceneHolding("UI_PopupInput", node());
}

void PopupInput::SetTouchBlock(int on) { block_.FromAnimation(on); }
