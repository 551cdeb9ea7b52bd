#include "engagement/content/bounded_json.h"

#include "platform/core/atomic_file.h"
#include "shell/debug.h"

#include <cmath>
#include <limits>

namespace content {

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, size_t max_bytes) {
  if (text.size() > max_bytes) return std::nullopt;
  bool too_deep = false;
  // The parser keeps its own stack, so a deep text costs memory, not recursion; the
  // callback only marks it.
  nlohmann::json::parser_callback_t limit = [&too_deep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth >= kMaxJsonDepth) too_deep = true;
    return !too_deep;
  };
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
  if (too_deep || parsed.is_discarded()) return std::nullopt;
  return parsed;
}

const nlohmann::json* Member(const nlohmann::json* node, std::string_view key) {
  if (node == nullptr || !node->is_object()) return nullptr;
  auto it = node->find(key);
  return it == node->end() ? nullptr : &*it;
}

std::optional<bool> ReadBool(const nlohmann::json* node) {
  if (node == nullptr || !node->is_boolean()) return std::nullopt;
  return node->get<bool>();
}

std::optional<int32_t> ReadInt(const nlohmann::json* node) {
  if (node == nullptr) return std::nullopt;
  constexpr auto kLow = std::numeric_limits<int32_t>::min();
  constexpr auto kHigh = std::numeric_limits<int32_t>::max();
  if (node->is_number_unsigned()) {
    const auto v = node->get<uint64_t>();
    return v <= static_cast<uint64_t>(kHigh) ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
  }
  if (node->is_number_integer()) {
    const auto v = node->get<int64_t>();
    return v >= kLow && v <= kHigh ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
  }
  if (node->is_number_float()) {
    const double v = node->get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < kLow || v > kHigh) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

std::optional<float> ReadFloat(const nlohmann::json* node) {
  if (node == nullptr || !node->is_number()) return std::nullopt;
  const double v = node->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<std::string> ReadText(const nlohmann::json* node) {
  if (node == nullptr) return std::nullopt;
  if (node->is_string()) return node->get<std::string>();
  if (node->is_number() || node->is_boolean()) return node->dump();
  return std::nullopt;
}

std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, std::string_view what) {
  auto document = ParseBoundedJson(text, 64 * 1024);
  if (!document || !document->is_object()) {
    Debug::LogWarning(std::string(what) + ": the asset is no JSON object; the defaults are used.");
    return std::nullopt;
  }
  return document;
}

std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, std::string_view what) {
  const auto text = core::ReadWholeFile(file);
  if (!text) {
    Debug::LogFremdSDK(std::string(what) + ": no asset; the defaults are used.");
    return std::nullopt;
  }
  return ParseJsonAsset(*text, what);
}

void TakeText(const nlohmann::json& document, std::string_view key, std::string& field) {
  if (auto text = ReadText(Member(&document, key))) field = std::move(*text);
}

}  // namespace content
