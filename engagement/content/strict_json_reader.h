#pragma once
// A strict JSON reader (RFC 8259: no comments, no trailing commas, UTF-8 checked, one
// value and nothing after it but blanks up to the end or a NUL byte; a leading byte-order
// mark is skipped) that hands
// each value to a handler as it goes, in the shape of nlohmann-json's SAX interface, so a
// large file is read without building a document tree. It accepts exactly the texts
// nlohmann's parser accepts and reports the same values, and refuses nesting deeper than
// max_depth. Any handler call returning false ends the read with false.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <locale.h>

namespace content {

class StrictJsonReader {
 public:
  StrictJsonReader(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  template <typename Handler>
  bool Read(Handler& handler) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!Value(handler, 0)) return false;
    Blanks();
    return pos_ == text_.size() || text_[pos_] == '\0';
  }

 private:
  template <typename Handler>
  bool Value(Handler& handler, int depth) {
    Blanks();
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case '{': return Object(handler, depth + 1);
      case '[': return Array(handler, depth + 1);
      case '"': return String() && handler.string(buffer_);
      case 't': return Word("true") && handler.boolean(true);
      case 'f': return Word("false") && handler.boolean(false);
      case 'n': return Word("null") && handler.null();
      default: return Number(handler);
    }
  }

  template <typename Handler>
  bool Object(Handler& handler, int depth) {
    if (depth > max_depth_ || !handler.start_object(static_cast<size_t>(-1))) return false;
    ++pos_;
    Blanks();
    if (Take('}')) return handler.end_object();
    do {
      Blanks();
      if (!At('"') || !String() || !handler.key(buffer_)) return false;
      Blanks();
      if (!Take(':') || !Value(handler, depth)) return false;
      Blanks();
    } while (Take(','));
    return Take('}') && handler.end_object();
  }

  template <typename Handler>
  bool Array(Handler& handler, int depth) {
    if (depth > max_depth_ || !handler.start_array(static_cast<size_t>(-1))) return false;
    ++pos_;
    Blanks();
    if (Take(']')) return handler.end_array();
    do {
      if (!Value(handler, depth)) return false;
      Blanks();
    } while (Take(','));
    return Take(']') && handler.end_array();
  }

  // Whole numbers that fit 64 bits come as integers (signed when written with '-'),
  // all others as doubles; a number too large for a double is refused.
  template <typename Handler>
  bool Number(Handler& handler) {
    const size_t start = pos_;
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    bool whole = true;
    if (Take('.')) {
      whole = false;
      if (!Digits()) return false;
    }
    if (Take('e') || Take('E')) {
      whole = false;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (whole) {
      if (*first == '-') {
        int64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) return handler.number_integer(v);
      } else {
        uint64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) return handler.number_unsigned(v);
      }
    }
    buffer_.assign(first, last);
    const double v = strtod_l(buffer_.c_str(), nullptr, CLocale());
    return std::isfinite(v) && handler.number_float(v, buffer_);
  }

  // The string at pos_ (its opening quote) decoded into buffer_.
  bool String() {
    buffer_.clear();
    ++pos_;
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (!Escape()) return false;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        const size_t run = pos_;
        while (++pos_ < text_.size() && Plain(static_cast<unsigned char>(text_[pos_]))) {
        }
        buffer_.append(text_.data() + run, pos_ - run);
      } else if (!Utf8Sequence()) {
        return false;
      }
    }
    return false;
  }

  static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

  bool Escape() {
    if (++pos_ >= text_.size()) return false;
    const char c = text_[pos_++];
    switch (c) {
      case '"': case '\\': case '/': buffer_.push_back(c); return true;
      case 'b': buffer_.push_back('\b'); return true;
      case 'f': buffer_.push_back('\f'); return true;
      case 'n': buffer_.push_back('\n'); return true;
      case 'r': buffer_.push_back('\r'); return true;
      case 't': buffer_.push_back('\t'); return true;
      case 'u': break;
      default: return false;
    }
    int32_t code = Hex4();
    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (!Take('\\') || !Take('u')) return false;
      const int32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(code);
    return true;
  }

  int32_t Hex4() {
    if (text_.size() - pos_ < 4) return -1;
    int32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      int digit = -1;
      if (h >= '0' && h <= '9') digit = h - '0';
      if (h >= 'a' && h <= 'f') digit = h - 'a' + 10;
      if (h >= 'A' && h <= 'F') digit = h - 'A' + 10;
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }

  void AppendUtf8(int32_t code) {
    if (code < 0x80) {
      buffer_.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      buffer_.push_back(static_cast<char>(0xC0 | (code >> 6)));
      buffer_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      buffer_.push_back(static_cast<char>(0xE0 | (code >> 12)));
      buffer_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      buffer_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      buffer_.push_back(static_cast<char>(0xF0 | (code >> 18)));
      buffer_.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      buffer_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      buffer_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // A well-formed UTF-8 sequence of two to four bytes (no overlong forms, no
  // surrogates, nothing past U+10FFFF), copied as it stands.
  bool Utf8Sequence() {
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    int follow = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text_.size() - pos_ <= static_cast<size_t>(follow)) return false;
    for (int i = 1; i <= follow; ++i) {
      const auto b = static_cast<unsigned char>(text_[pos_ + i]);
      if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
    }
    buffer_.append(text_.data() + pos_, follow + 1);
    pos_ += follow + 1;
    return true;
  }

  bool Digits() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool Word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool At(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) {
    if (!At(c)) return false;
    ++pos_;
    return true;
  }

  void Blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Numbers are read the same whatever locale the process runs in.
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
  }

  std::string_view text_;
  int max_depth_;
  size_t pos_ = 0;
  std::string buffer_;
};

}  // namespace content
