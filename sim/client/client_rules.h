#pragma once
// Where the client model reads the rule options of the running or next match. The shell
// registers its settings record as the source (the client model sits below the shell and
// cannot include it); every client operation that needs options takes them as a defaulted
// argument evaluated at the call, so tests and callers may also pass them explicitly.
#include <functional>

#include "sim/rule_options.h"

namespace ClientRules {

using Source = std::function<Sim::RuleOptions()>;

// An empty source restores the classic defaults.
void SetSource(Source source);
Sim::RuleOptions Current();

}  // namespace ClientRules
