/*
 * Turns untrusted text into a JSON document and reads single values from it without exceptions.
 * ParseBoundedJson checks size and nesting before the parser runs; the asset functions add a fixed
 * size limit and insist on an object at the top. Member and the Read functions accept a null node
 * and answer with nothing, so lookups can be chained and tested once at the end.
 */
#include "engagement/content/bounded_json.h"

#include "platform/core/atomic_file.h"
#include "shell/debug.h"

#include <cmath>
#include <limits>

namespace content {

namespace {

// The deepest nesting of arrays and objects, counted outside strings; a text that is no
// JSON may count wrong, which the parser then refuses anyway.
bool NestsWithin(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Depth 32 still passes and the 33rd open bracket ends the scan.
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, size_t max_bytes) {
  if (text.size() > max_bytes || !NestsWithin(text, kMaxJsonDepth)) return std::nullopt;
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

const nlohmann::json* Member(const nlohmann::json* node, std::string_view key) {
  if (node == nullptr || !node->is_object()) return nullptr;
  auto it = node->find(key);
  // The pointer leads into the caller's document and is valid only while that document lives
  // unchanged.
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
  // Unsigned must be tested first, because is_number_integer is also true for it;
  // 18446744073709551615 read as int64_t would turn into -1.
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
    // The range is checked before the cast, which is undefined for values that do not fit. 3.0
    // gives 3, while 3.5 and 1e10 give nothing.
    if (!std::isfinite(v) || v != std::floor(v) || v < kLow || v > kHigh) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

std::optional<float> ReadFloat(const nlohmann::json* node) {
  if (node == nullptr || !node->is_number()) return std::nullopt;
  const double v = node->get<double>();
  // Checked as a double, since 1e39 has no finite float to be cast to.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<std::string> ReadText(const nlohmann::json* node) {
  if (node == nullptr) return std::nullopt;
  // Taken directly, because dump() would add quotes and escapes.
  if (node->is_string()) return node->get<std::string>();
  if (node->is_number() || node->is_boolean()) return node->dump();
  return std::nullopt;
}

std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, std::string_view what) {
  auto document = ParseBoundedJson(text, 64 * 1024);
  // Valid JSON whose top is an array or a bare value is refused too.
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
  // An absent member, or one that is null, an array or an object, leaves the default in the field.
  if (auto text = ReadText(Member(&document, key))) field = std::move(*text);
}

}  // namespace content
