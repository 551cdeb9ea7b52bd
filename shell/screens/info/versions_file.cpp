/*
 * Reads a small text file by line position into two strings, with each line cleaned and capped on
 * the way.
 */
#include "shell/screens/info/versions_file.h"

#include <fstream>

#include "shell/debug.h"

namespace shell {
namespace {

constexpr size_t kMaxLine = 200;

std::string ReadLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return {};
  // A file with CRLF endings leaves the '\r' behind after getline: "1.2\r" becomes "1.2".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  return line;
}

}  // namespace

BuildVersions ReadVersionsFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Debug::Log("Cannot find file: " + file.string());
    return {};
  }
  BuildVersions versions;
  versions.engine = ReadLine(in);
  versions.date = ReadLine(in);
  Debug::Log("Build_date: " + versions.date);
  return versions;
}

}  // namespace shell
