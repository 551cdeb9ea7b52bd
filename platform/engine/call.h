#pragma once
// A call that scene data binds to an event (a button's click, a toggle's change, the
// end of an input): a message to the behaviours of a target node. The target is found
// in the same scene or template when it is loaded; a name that is not there is looked
// up among the loaded scenes when the call is made, so a screen can reach a persistent
// node. With a fixed argument the event's own value is not passed.
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/value.h"

namespace engine {

struct Call {
  NodeRef target;
  std::string target_name;
  std::string method;
  Value arg;

  // True when some behaviour answered; a call nobody answers is logged.
  bool Invoke(Engine& engine, const Value& event_value = {}) const;
};

void InvokeAll(const std::vector<Call>& calls, Engine& engine, const Value& event_value = {});

}  // namespace engine
