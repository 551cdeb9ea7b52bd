#pragma once
// The player's advert consent as the desktop kit keeps it: one small file in the data
// folder, written atomically. A missing or damaged file means the answer is unknown.
#include <filesystem>
#include <string_view>

namespace adkit {

// Numbers and names as the kit reports them.
enum class Consent { Unknown = 0, Withheld = 1, Custom = 2, Obtained = 3 };

std::string_view ConsentName(Consent consent);
Consent ReadConsent(const std::filesystem::path& file);
// False (logged) when the file could not be written.
bool WriteConsent(const std::filesystem::path& file, Consent consent);

}  // namespace adkit
