#pragma once
// The alerts the account screens open through the hub: a text key or a literal text
// with one OK button, optionally with a handler for that one answer (every subscriber
// hears every answer, so the handler drops itself when the first one comes).
#include <functional>
#include <string>
#include <string_view>

namespace online {

void AlertKey(std::string_view key, std::function<void(int)> then = nullptr);
void AlertText(const std::string& text, std::function<void(int)> then = nullptr);
// The text of a key with "{0}" replaced by the argument.
std::string FormatKey(std::string_view key, std::string_view argument);
void TouchBlock(bool on);

}  // namespace online
