#pragma once
// Reading downloaded and cached JSON: a size cap checked before parsing, a nesting cap,
// and field readers that treat a value of the wrong kind, out of its field's range or
// not finite as absent, so no outside file can throw or crash its reader.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

inline constexpr int kMaxJsonDepth = 32;

// Nothing when the text is larger than max_bytes, not JSON, or nested deeper than
// kMaxJsonDepth.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, size_t max_bytes);

// The member `key` of an object; null when `node` is no object or has no such member.
const nlohmann::json* Member(const nlohmann::json* node, std::string_view key);

std::optional<bool> ReadBool(const nlohmann::json* node);
// Whole numbers within int32 (a float only when it is whole).
std::optional<int32_t> ReadInt(const nlohmann::json* node);
// Finite numbers within float's range.
std::optional<float> ReadFloat(const nlohmann::json* node);
// A string as it is; a number or bool as its JSON text ("1.3"); else nothing.
std::optional<std::string> ReadText(const nlohmann::json* node);

// Settings assets: the document of a JSON file among the assets (nothing, logged as
// `what`, when it is missing or not JSON), and a text member taken over a default.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, std::string_view what);
std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, std::string_view what);
void TakeText(const nlohmann::json& document, std::string_view key, std::string& field);

}  // namespace content
