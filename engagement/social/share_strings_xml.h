#pragma once
// The share modules' text resources: XML whose elements carry a key in "name" and the
// text as content. The small reader takes every child of the root element whatever its
// name; the standard reader every element named "string" anywhere in the document.
// A repeated key is logged and the first text kept; an element without "name" ends the
// read (the texts before it stay).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace share_texts {

enum class Reader { Light, Standard };

struct ReadOptions {
  Reader reader = Reader::Light;
  // Also turn "&amp;" (left over from a doubly escaped text) into "&".
  bool amp = false;
  // Called with each key and cleaned text, for the modules' debug logging.
  std::function<void(const std::string& key, const std::string& text)> each;
  // Names the resource in log lines.
  std::string source;
};

// Backslash + double quote and backslash + single quote become plain quotes.
std::string CleanStringValueByReplacements(std::string_view text, bool amp = false);

// Adds to `out`; false when the text is not XML or the read ended early.
bool ReadShareStrings(std::string_view xml, const ReadOptions& options, std::map<std::string, std::string>& out);

}  // namespace share_texts
