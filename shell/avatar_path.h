#pragma once
// The resource path of an avatar picture. Avatar texts come from other players' data,
// so only the numbers of pictures that exist select one; anything else shows the
// computer player's picture.
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kAvatarPrefix = "Avatar/avatar_normal_";

// With a text: the two characters six and five places before its end (a picture file
// name "..07.png" gives "07"). Without a text: the number. "01" to "08" select that
// picture; every other text or number (and 0) gives "Avatar/avatar_normal_ai".
std::string AvatarResourcePath(std::string_view avatar_text, int number);

}  // namespace shell
