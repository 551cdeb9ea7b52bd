/*
 * Turns requests and answers into single text lines and back. ParseRequest and ParseAnswer share
 * SplitWords, which hands quoted arguments to ReadQuoted; Quote is the writing side, and its
 * escapes must stay among those ReadQuoted takes. Parse failures come back as a text or an empty
 * optional. The functions keep no state between calls.
 */
#include "platform/drive/line_protocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace drive {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Mirrors what SplitWords refuses or splits on in a bare word; empty text needs quotes too, or the
// argument would vanish between the spaces.
bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return true;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsControl(c) || c == ' ' || c == '"' || c == '\\') return true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one quoted argument starting after its opening quote; `at` ends after the
// closing quote. An error text when it does not read.
std::string ReadQuoted(std::string_view line, size_t& at, std::string& out) {
  while (at < line.size()) {
    const char c = line[at++];
    if (c == '"') return {};
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last byte has nothing to escape, so the quote counts as not closed.
    if (at >= line.size()) break;
    const char e = line[at++];
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // Both digits are bounds-checked before either is used, so a line ending in \x4 gives the
        // error; \x41 gives 4 * 16 + 1 = 65, the letter A.
        const int high = at < line.size() ? HexDigit(line[at]) : -1;
        const int low = at + 1 < line.size() ? HexDigit(line[at + 1]) : -1;
        if (high < 0 || low < 0) return "a \\x escape needs two hex digits";
        out += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default: return std::string("unknown escape \\") + e;
    }
  }
  return "a quote is not closed";
}

// The words of a line; what is wrong with it otherwise.
std::variant<std::vector<std::string>, std::string> SplitWords(std::string_view line, size_t max_bytes,
                                                               size_t max_words) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > max_bytes) return "the line is longer than " + std::to_string(max_bytes) + " bytes";
  // Raw control bytes are refused inside quotes too, so they reach an argument only through
  // escapes.
  for (const char c : line) {
    if (IsControl(static_cast<unsigned char>(c))) return std::string("the line holds a control character");
  }
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    // max_words counts the verb, so with a limit of 9 the tenth word is refused as more than 8
    // arguments.
    if (words.size() >= max_words) return "more than " + std::to_string(max_words - 1) + " arguments";
    std::string word;
    if (line[at] == '"') {
      ++at;
      if (std::string error = ReadQuoted(line, at, word); !error.empty()) return error;
      // Refuses "a"b, which would otherwise become two words with no space between them.
      if (at < line.size() && line[at] != ' ') return std::string("a quoted argument runs into the next");
    } else {
      while (at < line.size() && line[at] != ' ') {
        if (line[at] == '"' || line[at] == '\\') return std::string("quotes and backslashes need a quoted argument");
        word += line[at++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

std::variant<Request, std::string> ParseRequest(std::string_view line) {
  auto split = SplitWords(line, kMaxLineBytes, kMaxArguments + 1);
  if (auto* error = std::get_if<std::string>(&split)) return std::move(*error);
  auto& words = std::get<std::vector<std::string>>(split);
  // A line of spaces also yields no words; the check must come before front().
  if (words.empty()) return std::string("an empty line");
  Request request{std::move(words.front()), {}};
  request.arguments.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  return request;
}

std::string Quote(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string out = "\"";
  for (const char ch : text) {
    // The unsigned cast keeps UTF-8 bytes from 0x80 up from comparing as negative, and so as
    // control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (IsControl(c)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string FormatRequest(const Request& request) {
  std::string line = Quote(request.verb);
  for (const std::string& argument : request.arguments) line += " " + Quote(argument);
  return line;
}

std::string FormatOk(std::string_view value) { return value.empty() ? "ok" : "ok " + Quote(value); }

std::string FormatError(std::string_view message) {
  std::string line = "error ";
  // The range is fixed before the loop, while line holds only the 6 bytes of the prefix, so at
  // most 65530 bytes of the message follow.
  for (const char c : message.substr(0, kMaxAnswerBytes - line.size())) {
    line += IsControl(static_cast<unsigned char>(c)) ? ' ' : c;
  }
  return line;
}

std::optional<Answer> ParseAnswer(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxAnswerBytes) return std::nullopt;
  if (line == "ok") return Answer{true, {}};
  if (line == "error") return Answer{false, {}};
  if (line.starts_with("error ")) return Answer{false, std::string(line.substr(6))};
  if (!line.starts_with("ok ")) return std::nullopt;
  // A limit of one word makes "ok a b" no answer, while ok "" reads as an empty value.
  const auto split = SplitWords(line.substr(3), kMaxAnswerBytes, 1);
  const auto* words = std::get_if<std::vector<std::string>>(&split);
  if (!words || words->size() != 1) return std::nullopt;
  return Answer{true, words->front()};
}

std::optional<long long> ReadInteger(std::string_view text, long long low, long long high) {
  long long value = 0;
  // from_chars skips no spaces and takes no plus sign, and the end check refuses trailing text, so
  // "+5" and "5x" give nothing; overflow is reported through ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> ReadSeconds(std::string_view text, double low, double high) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "nan" and "inf"; a NaN would pass both range comparisons, hence the isfinite
  // test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace drive
