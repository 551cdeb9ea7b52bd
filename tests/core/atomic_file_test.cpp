/*
 * Checks that an atomic write creates missing parent folders, replaces old content and leaves no
 * ".tmp" file, with an empty string meaning success and any other text an error.
 */
#include "platform/core/atomic_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace core {
namespace {

TEST(AtomicFile, WritesReplacesAndLeavesNoTemporary) {
  // The process id keeps test runs in parallel out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("quintra_atomic_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "nested" / "settings.json";
  EXPECT_EQ(WriteFileAtomically(file, "first"), "");
  EXPECT_EQ(ReadWholeFile(file), "first");
  EXPECT_EQ(WriteFileAtomically(file, "second"), "");
  EXPECT_EQ(ReadWholeFile(file), "second");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  EXPECT_FALSE(ReadWholeFile(dir / "missing").has_value());
  EXPECT_NE(WriteFileAtomically(dir / "nested", "a folder is in the way"), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace core
