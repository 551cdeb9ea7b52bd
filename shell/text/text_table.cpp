/*
 * Parses the JSON into a table in stages: size, document, "items" array, then each item. A failure
 * in the first three returns an empty table, while a bad item costs only itself.
 */
#include "shell/text/text_table.h"

#include <nlohmann/json.hpp>

#include "shell/debug.h"

namespace shell {
namespace {

void Complain(std::string_view file_label, const std::string& what) {
  Debug::LogError("Text file " + std::string(file_label) + ": " + what);
}

}  // namespace

TextTable ParseTextTable(std::string_view json, std::string_view file_label) {
  TextTable table;
  if (json.size() > kMaxTextFileBytes) {
    Complain(file_label, "larger than " + std::to_string(kMaxTextFileBytes) + " bytes, not read");
    return table;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which the next check
  // catches.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    Complain(file_label, "not a JSON object");
    return table;
  }
  const auto items = document.find("items");
  if (items == document.end() || !items->is_array()) {
    Complain(file_label, "no \"items\" array");
    return table;
  }
  size_t index = 0;
  for (const nlohmann::json& item : *items) {
    // The number counts from 0 and rises for skipped items too, so it matches the position in the
    // file.
    const std::string where = "item " + std::to_string(index++);
    if (!item.is_object()) {
      Complain(file_label, where + " is not an object, skipped");
      continue;
    }
    const auto key = item.find("key");
    const auto value = item.find("value");
    // The end checks come first because a missing member's iterator must not be dereferenced.
    if (key == item.end() || value == item.end() || !key->is_string() || !value->is_string()) {
      Complain(file_label, where + " lacks a text \"key\" or \"value\", skipped");
      continue;
    }
    const auto [it, added] = table.emplace(key->get<std::string>(), value->get<std::string>());
    if (!added) Complain(file_label, "key \"" + it->first + "\" repeats, the first text stays");
  }
  return table;
}

}  // namespace shell
