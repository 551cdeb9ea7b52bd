/*
 * Delivers calls bound in scene data: finds the target node, sends it the message and logs a
 * warning when either fails.
 */
#include "platform/engine/call.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace engine {

bool Call::Invoke(Engine& engine, const Value& event_value) const {
  Node* node = target.Get();
  // The name is tried only when the reference yields no node, so a node found at load takes
  // precedence over a namesake elsewhere.
  if (!node && !target_name.empty()) node = engine.Find(target_name, true);
  if (!node) {
    core::log::Warning("engine", "call \"" + method + "\": target node \"" + target_name + "\" is gone or missing");
    return false;
  }
  const int answered = node->SendMessage(method, arg.IsEmpty() ? event_value : arg);
  if (answered == 0) core::log::Warning("engine", "call \"" + method + "\": nothing on \"" + node->Path() + "\" answers it");
  return answered > 0;
}

void InvokeAll(const std::vector<Call>& calls, Engine& engine, const Value& event_value) {
  for (const auto& c : calls) c.Invoke(engine, event_value);
}

}  // namespace engine
