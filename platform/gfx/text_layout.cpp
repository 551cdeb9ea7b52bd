/*
 * Breaks text in stages: newlines give paragraphs, paragraphs are filled greedily with words, and
 * a word wider than a whole line is cut between code points. Finished lines go into one shared
 * list, while the line still being filled is carried from word to word.
 */
#include "platform/gfx/text_layout.h"

#include "platform/core/utf8.h"

namespace gfx {
namespace {

// The parts are views into text; adjacent separators give empty parts, and empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Splits a word too wide for a line into pieces that fit, at least one code point each;
// all but the last piece are finished lines.
void BreakWord(std::string_view word, float max_width, const MeasureLine& measure, std::vector<std::string>& lines,
               std::string& current) {
  size_t start = 0;
  size_t end = 0;
  while (end < word.size()) {
    const size_t next = end + core::utf8::SequenceLength(word.substr(end));
    // The end > start test lets a code point wider than the line stand alone instead of producing
    // an empty piece.
    if (end > start && measure(word.substr(start, next - start)) > max_width) {
      lines.emplace_back(word.substr(start, end - start));
      start = end;
    }
    end = next;
  }
  current.assign(word.substr(start));
}

void WrapParagraph(std::string_view paragraph, float max_width, const MeasureLine& measure,
                   std::vector<std::string>& lines) {
  std::string current;
  bool has_word = false;
  for (std::string_view word : Split(paragraph, ' ')) {
    if (word.empty()) continue;
    // With one unit per character and a width of 5, "ab cdefghi" gives "ab", then "cdefg", and
    // leaves "hi" for the next word to join.
    std::string candidate = has_word ? current + ' ' + std::string(word) : std::string(word);
    if (measure(candidate) <= max_width) {
      current = std::move(candidate);
    } else {
      if (has_word) lines.push_back(std::move(current));
      current.clear();
      if (measure(word) <= max_width) {
        current.assign(word);
      } else {
        BreakWord(word, max_width, measure, lines, current);
      }
    }
    has_word = true;
  }
  // Also pushed when no word was found, so a blank paragraph still takes a line.
  lines.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, float max_width, const MeasureLine& measure) {
  std::vector<std::string> lines;
  for (std::string_view paragraph : Split(text, '\n')) {
    if (max_width > 0) {
      WrapParagraph(paragraph, max_width, measure, lines);
    } else {
      lines.emplace_back(paragraph);
    }
  }
  return lines;
}

}  // namespace gfx
