/*
 * Chooses the share module's language code and fills one table of texts from that language's XML
 * file. Configure has to run before Awake, because the language and the reader flag it sets decide
 * which file is read and how. Lookups then go to the table and log a warning when a key is
 * missing, while the static Translate methods find the live manager themselves and cope without
 * one.
 */
#include "engagement/share_language_manager.h"

#include <array>

#include "engagement/social/share_strings_xml.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/text.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace ShareModule {
namespace {

// English is left out because it is the fallback of GetCountryCode; AllCountryCodes adds it at the
// end.
constexpr std::array<std::string_view, 12> kCodes = {"nl", "fr", "de", "hu", "it", "ja",
                                                     "pl", "pt", "ru", "es", "sv", "tr"};

// The enum's languages as ISO 639 codes; AUTO is the device's.
constexpr std::array<std::string_view, 12> kLanguages = {"", "nl", "en", "fr", "de", "it", "id",
                                                         "pt", "ru", "es", "sv", "da"};

}  // namespace

std::string ShareLanguageManager::GetCountryCode(std::string_view system_language) {
  for (std::string_view code : kCodes) {
    // The match is exact, so "DE" or "pt-BR" falls through to "en", as does "id", although
    // Indonesian is one of the enum's choices.
    if (system_language == code) return std::string(code);
  }
  return "en";
}

const std::vector<std::string>& ShareLanguageManager::AllCountryCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> all(kCodes.begin(), kCodes.end());
    all.emplace_back("en");
    return all;
  }();
  return codes;
}

ShareLanguageManager* ShareLanguageManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<ShareLanguageManager>() : nullptr;
}

void ShareLanguageManager::Configure(engine::Params& params) {
  isEnabledLightXml = params.Bool("isEnabledLightXml", isEnabledLightXml);
  isEnabledDebugLog = params.Bool("isEnabledDebugLog", isEnabledDebugLog);
  const int language = params.Int("gameLanguage", 0);
  // GetGameLanguage uses the enum value as an index into kLanguages, so a number outside the table
  // must not be stored. The earlier gameLanguage stays and the error is reported.
  if (language >= 0 && language < static_cast<int>(kLanguages.size())) {
    gameLanguage = static_cast<ShareGameLanguages>(language);
  } else {
    params.Error("gameLanguage", "expected 0 to 11");
  }
}

void ShareLanguageManager::Awake() {
  // Only the object that wins the claim loads texts; another one returns with its table as it was.
  if (!engine().ClaimSingle(*this)) return;
  engine().KeepAcrossScenes(node());
  const auto file = engine().options().assets_dir / DEFAULT_FB_SHARE_FOLDER_PATH / (GetFBShareFileName() + ".xml");
  const auto text = core::ReadWholeFile(file);
  if (!text) {
    // With no file the table stays as it is, so lookups return their fallback or an empty string.
    Debug::LogError("ShareLanguageManager: no share texts at " + file.string());
    return;
  }
  Read(*text, isEnabledLightXml);
}

std::string ShareLanguageManager::GetGameLanguage() const {
  // The order of kLanguages must follow the enum: GERMAN is 4, and entry 4 is "de".
  if (gameLanguage != ShareGameLanguages::AUTO) return std::string(kLanguages[static_cast<size_t>(gameLanguage)]);
  // The attached() test comes first so that a manager outside an engine can still answer, with an
  // empty string for AUTO.
  const ShellContext* context = attached() ? engine().FindService<ShellContext>() : nullptr;
  return context && context->services.device ? context->services.device->SystemLanguage() : std::string();
}

std::string ShareLanguageManager::GetCountryCode() const { return GetCountryCode(GetGameLanguage()); }

bool ShareLanguageManager::Read(std::string_view xml, bool light) {
  share_texts::ReadOptions options;
  options.reader = light ? share_texts::Reader::Light : share_texts::Reader::Standard;
  options.source = "FBShareTexts";
  if (isEnabledDebugLog) {
    options.each = [light](const std::string& key, const std::string& text) {
      Debug::LogFormat("{}{} value: {}", light ? "Language node: key: " : "LanguageElement: key", key, text);
    };
  }
  // Collected in a map of its own first, since ReadShareStrings takes a plain std::map and
  // dictionary has a transparent comparator.
  std::map<std::string, std::string> read;
  const bool complete = share_texts::ReadShareStrings(xml, options, read);
  if (isEnabledDebugLog && !light) Debug::LogFormat("Language count: {}", read.size());
  // emplace never replaces, so a key from an earlier document keeps its text when a second one is
  // read. The merge also happens after a read that ended early: the entries before the stop are
  // usable even though the result is false.
  for (auto& [key, text] : read) dictionary.emplace(key, std::move(text));
  return complete;
}

bool ShareLanguageManager::InitWithLightXml(std::string_view xml) { return Read(xml, true); }
bool ShareLanguageManager::InitWithStandardXml(std::string_view xml) { return Read(xml, false); }

std::string ShareLanguageManager::CleanStringValueByReplacements(std::string_view text) {
  return share_texts::CleanStringValueByReplacements(text);
}

std::string ShareLanguageManager::GetLangString(std::string_view key) const {
  // The transparent comparator lets the string_view be looked up without building a std::string.
  auto it = dictionary.find(key);
  if (it != dictionary.end()) return it->second;
  Debug::LogWarningFormat("GetLangString method failed for key: {}. Empty string is used", key);
  return "";
}

std::string ShareLanguageManager::GetLangStringWithDefault(std::string_view key, std::string_view fallback) const {
  auto it = dictionary.find(key);
  if (it != dictionary.end()) return it->second;
  Debug::LogWarningFormat("GetLangStringWithDefault method failed for key: {}. Default value: {} is used", key, fallback);
  return std::string(fallback);
}

bool ShareLanguageManager::TranslateText(ui::Text* widget, std::string_view key) {
  const ShareLanguageManager* live = Instance();
  const std::string text = live ? live->GetLangString(key) : std::string();
  // An empty text counts as a failure, whether the key is missing, its text is empty or no manager
  // is live; the widget then keeps what it shows.
  if (!text.empty() && widget) {
    widget->SetText(text);
    return true;
  }
  Debug::LogWarningFormat("TranslateText method failed for key: {}", key);
  return false;
}

bool ShareLanguageManager::TranslateTextWithDefault(ui::Text* widget, std::string_view key, std::string_view fallback) {
  const ShareLanguageManager* live = Instance();
  const std::string text = live ? live->GetLangStringWithDefault(key, fallback) : std::string(fallback);
  // Unlike TranslateText, this sets even an empty text, and only a null widget makes it fail.
  // Without a manager the fallback is used directly.
  if (widget) {
    widget->SetText(text);
    return true;
  }
  Debug::LogWarningFormat("TranslateTextWithDefault method failed for key: {}. {} label is null", key, key);
  return false;
}

}  // namespace ShareModule
