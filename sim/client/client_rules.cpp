/*
 * Holds one process-wide callback and calls it again for each request, so no copy of the options
 * is kept here.
 */
#include "sim/client/client_rules.h"

#include <utility>

namespace ClientRules {
namespace {

Source& Registered() {
  static Source source;
  return source;
}

}  // namespace

void SetSource(Source source) { Registered() = std::move(source); }

Sim::RuleOptions Current() { return Registered() ? Registered()() : Sim::RuleOptions{}; }

}  // namespace ClientRules
