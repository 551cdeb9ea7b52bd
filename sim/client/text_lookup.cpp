/*
 * Keeps one process-wide callback that Register replaces and Get asks on every call; an empty
 * answer counts as an unknown key.
 */
#include "sim/client/text_lookup.h"

#include <utility>

namespace TextLookup {
namespace {

Lookup& Registered() {
  static Lookup lookup;
  return lookup;
}

}  // namespace

void Register(Lookup lookup) { Registered() = std::move(lookup); }

std::string Get(std::string_view key) {
  if (!Registered()) return std::string(key);
  std::string text = Registered()(key);
  return text.empty() ? std::string(key) : text;
}

}  // namespace TextLookup
