#pragma once
// The driven game's line protocol: one request per line on standard input, one answer
// per line on standard output. A request is a verb and its arguments, separated by
// spaces; an argument with spaces, quotes or backslashes is written in double quotes with
// \" \\ \n \t escapes. An answer is "ok", "ok VALUE" (VALUE one quoted argument) or
// "error MESSAGE" (plain text to the end of the line). Both ends use these functions, so
// what one writes the other reads.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drive {

inline constexpr size_t kMaxLineBytes = 4096;
// Answers carry lists (checksums by tick), so they may be longer than requests.
inline constexpr size_t kMaxAnswerBytes = 65536;
inline constexpr size_t kMaxArguments = 8;

struct Request {
  std::string verb;
  std::vector<std::string> arguments;
};

// A request, or what is wrong with the line (too long, control characters, an open
// quote, an unknown escape, too many arguments, no verb).
std::variant<Request, std::string> ParseRequest(std::string_view line);
// One request line (without the newline) that ParseRequest reads back as it is.
std::string FormatRequest(const Request& request);

// One argument as the line carries it: bare when it needs no quotes.
std::string Quote(std::string_view text);

struct Answer {
  bool ok = false;
  std::string value;  // ok: the value, possibly empty; error: the message
};

// An empty value is the bare "ok".
std::string FormatOk(std::string_view value = {});
// Control characters become spaces; cut to fit one answer line.
std::string FormatError(std::string_view message);
// Nothing when the line is not an answer.
std::optional<Answer> ParseAnswer(std::string_view line);

// Whole numbers and seconds as request arguments, inside [low, high].
std::optional<long long> ReadInteger(std::string_view text, long long low, long long high);
std::optional<double> ReadSeconds(std::string_view text, double low, double high);

}  // namespace drive
