/*
 * Subscribes to the two static popup events on construction and unsubscribes on destruction, so
 * answers count only within its scope.
 */
#pragma once
// Records every answer of the popup mailbox while it lives.
#include <vector>

#include "shell/popups/popup_alert_data.h"

struct AnswerLog {
  AnswerLog() {
    ok = PopupAlertData::okPressed.Subscribe([this](int answer) { answers.push_back(answer); });
    ignore = PopupAlertData::ignorePressed.Subscribe([this] { ++ignored; });
  }
  ~AnswerLog() {
    PopupAlertData::okPressed.Unsubscribe(ok);
    PopupAlertData::ignorePressed.Unsubscribe(ignore);
  }
  // The handlers hold this object's address, and a copy would unsubscribe the same tokens again.
  AnswerLog(const AnswerLog&) = delete;
  AnswerLog& operator=(const AnswerLog&) = delete;

  std::vector<int> answers;
  int ignored = 0;
  engine::Event<int>::Token ok = 0;
  engine::Event<>::Token ignore = 0;
};
