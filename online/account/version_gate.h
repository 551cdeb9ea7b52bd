#pragma once
// Whether this app may use the backend whose title data names a minimum version: each
// of major, minor and patch is compared by itself (app 3.0.0 against 2.3.0 is refused,
// since 0 is below 3). An empty server version passes, and so does a part that is not a
// whole number, so a malformed value cannot lock every player out.
#include <string_view>

namespace online {

bool VersionAllows(std::string_view app_version, std::string_view server_version);

}  // namespace online
