// throw_recorder --scene UI_Game.json --out DIR [--file NAME --seed N]
// Records the twenty throw files f1.dat..f10.dat (five dice) and s1.dat..s10.dat (six)
// into DIR, each from the first seed of its own series whose throw passes every rule,
// and lists the seeds in DIR/seeds.txt. With --file and --seed it records that one
// file from that seed, which reproduces a committed file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/core/atomic_file.h"
#include "tools/throw_recorder/physics_throw.h"

namespace {

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s --scene SCENE.json --out DIR [--file NAME.dat --seed N]\n", program);
  return 2;
}

// For "s10.dat" the digits are the 7 - 5 = 2 characters after the first, giving six dice and
// number 10. diceCount may be set even when the name is refused, so use the outputs only after
// true.
bool ParseFileName(const std::string& name, int& diceCount, int& number) {
  if (name.size() < 6 || (name[0] != 'f' && name[0] != 's') || name.substr(name.size() - 4) != ".dat") return false;
  diceCount = name[0] == 'f' ? 5 : 6;
  const std::string digits = name.substr(1, name.size() - 5);
  // These tests come before stoi, which would throw on text without digits; two digits at most
  // also rule out overflow.
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  number = std::stoi(digits);
  return number >= 1 && number <= 10;
}

// The series a file's seeds come from.
uint64_t SeedOf(int diceCount, int number, int attempt) {
  // f3 at attempt 7 gives 503 * 10000 + 7 = 5030007. The series stay apart as long as attempt is
  // below 10000. Changing this formula changes which throws a full run records.
  return static_cast<uint64_t>(diceCount * 100 + number) * 10000u + static_cast<uint64_t>(attempt);
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  // The returned text is empty on success and the error message otherwise.
  const std::string error = core::WriteFileAtomically(path, text);
  if (error.empty()) return true;
  std::fprintf(stderr, "throw_recorder: %s\n", error.c_str());
  return false;
}

// Records, checks with the game's own reader, writes; the line for seeds.txt.
std::optional<std::string> Record(const recorder::TableLayout& table, const std::filesystem::path& out,
                                  const std::string& name, int diceCount, uint64_t seed, std::string& reason) {
  const recorder::ThrowSettings settings;
  const std::optional<DiceData> data = recorder::RecordThrow(table, diceCount, seed, settings, reason);
  if (!data) return std::nullopt;
  const std::string text = data->ToJSON();
  // The check runs on the very text to be written and before the write, so a refused throw leaves
  // no file and only costs the caller one seed.
  const auto reread = ReadThrow(text, diceCount == 5);
  if (const auto* fault = std::get_if<ThrowFault>(&reread)) {
    reason = "refused once written: " + fault->Text();
    return std::nullopt;
  }
  // This exits instead of returning nothing, because nothing means a refused throw and would send
  // the caller on through more seeds with the same path.
  if (!Write(out / name, text)) std::exit(1);
  char line[160];
  // The fields follow the heading that main puts at the top of seeds.txt; change both together.
  // Die 0 is thrown in each recording, so its sample count stands for all thrown dice.
  std::snprintf(line, sizeof line, "%s %llu %.4f %zu %zu\n", name.c_str(), static_cast<unsigned long long>(seed),
                static_cast<double>(data->time), data->dice[0].size(), text.size());
  return std::string(line);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, out, file;
  long long seed = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so a last argument standing alone is a usage error.
    if (i + 1 >= argc) return Usage(argv[0]);
    const std::string value = argv[++i];
    if (arg == "--scene") scene = value;
    else if (arg == "--out") out = value;
    else if (arg == "--file") file = value;
    else if (arg == "--seed") seed = std::atoll(value.c_str());
    else return Usage(argv[0]);
  }
  // --file and --seed go together: with only --file the test reads false != true and usage is
  // printed. A negative seed counts as not given.
  if (scene.empty() || out.empty() || file.empty() != (seed < 0)) return Usage(argv[0]);
  std::string error;
  const auto table = recorder::ReadTableLayout(scene, error);
  if (!table) {
    std::fprintf(stderr, "throw_recorder: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  if (!file.empty()) {
    int diceCount = 0, number = 0;
    if (!ParseFileName(file, diceCount, number)) return Usage(argv[0]);
    std::string reason;
    // The number in the name only has to be valid here; the seed is taken from the command line as
    // it stands, and there is no second try.
    const auto line = Record(*table, out, file, diceCount, static_cast<uint64_t>(seed), reason);
    if (!line) {
      std::fprintf(stderr, "throw_recorder: seed %lld: %s\n", seed, reason.c_str());
      return 1;
    }
    std::fputs(line->c_str(), stdout);
    return 0;
  }

  std::string seeds = "# file seed seconds samples-per-die bytes\n";
  for (const int diceCount : {5, 6}) {
    for (int number = 1; number <= 10; ++number) {
      const std::string name = std::string(diceCount == 5 ? "f" : "s") + std::to_string(number) + ".dat";
      std::optional<std::string> line;
      // Attempts 0 to 199 are tried in the same order on each run, and the first that passes ends
      // the search.
      for (int attempt = 0; attempt < 200 && !line; ++attempt) {
        std::string reason;
        line = Record(*table, out, name, diceCount, SeedOf(diceCount, number, attempt), reason);
        if (!line) std::fprintf(stderr, "%s seed %llu redrawn: %s\n", name.c_str(),
                                static_cast<unsigned long long>(SeedOf(diceCount, number, attempt)), reason.c_str());
      }
      // Giving up here returns before seeds.txt is written, while the throws already recorded stay
      // in the directory.
      if (!line) {
        std::fprintf(stderr, "throw_recorder: no seed gave %s a throw that passes\n", name.c_str());
        return 1;
      }
      std::fputs(line->c_str(), stdout);
      seeds += *line;
    }
  }
  // The list goes out last, once all twenty throws are on disk.
  return Write(std::filesystem::path(out) / "seeds.txt", seeds) ? 0 : 1;
}
