/*
 * Checks how a picture text and a number are mapped to an avatar resource path, with the computer
 * player's picture as the answer for everything unknown.
 */
#include "shell/avatar_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

struct AvatarCase {
  std::string text;
  int number;
  std::string path;
};

TEST(AvatarPath, OnlyExistingPicturesAreSelected) {
  // The number counts only when the text is empty: 7.png with number 4 gives the fallback, not
  // picture 04. Pictures run from 01 to 08, and the text needs both digits before its extension,
  // so avatar_07.png gives 07 and avatar_09.png the fallback.
  const std::vector<AvatarCase> cases = {
      {"https://example.org/avatars/avatar_07.png", 3, "Avatar/avatar_normal_07"},
      {"avatar_01.jpg", 0, "Avatar/avatar_normal_01"},
      {"08.png", 0, "Avatar/avatar_normal_08"},
      {"", 3, "Avatar/avatar_normal_03"},
      {"", 8, "Avatar/avatar_normal_08"},
      {"", 0, "Avatar/avatar_normal_ai"},
      // Texts from other players that name no picture of ours.
      {"avatar_09.png", 0, "Avatar/avatar_normal_ai"},
      {"avatar_00.png", 0, "Avatar/avatar_normal_ai"},
      {"../../etc/passwd", 0, "Avatar/avatar_normal_ai"},
      {"x/../.png", 0, "Avatar/avatar_normal_ai"},
      {"7.png", 4, "Avatar/avatar_normal_ai"},
      {"a", 4, "Avatar/avatar_normal_ai"},
      {"\xff\xfe\x01\x02\x03\x04\x05", 0, "Avatar/avatar_normal_ai"},
      {"", 9, "Avatar/avatar_normal_ai"},
      {"", -1, "Avatar/avatar_normal_ai"},
      {"", 1000, "Avatar/avatar_normal_ai"},
  };
  for (const AvatarCase& c : cases) EXPECT_EQ(AvatarResourcePath(c.text, c.number), c.path) << c.text << " " << c.number;
}

}  // namespace
}  // namespace shell
