/*
 * Composes share messages and hands them to other apps as addresses. Setup loads the settings and
 * the language's texts once. A pre-filled send looks up a text by channel prefix and share-type
 * suffix; the plain send then fills in the placeholders, escapes the result, appends it to the
 * channel's address and passes it to the opener. The flag leftApp ties the messenger sends to the
 * pause and focus events: it is cleared before opening and read half a second later by Detect. The
 * picture routines stand apart and share instagramTexture.
 */
#include "engagement/social_script.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engagement/social/share_strings_xml.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/services/address_opener.h"
#include "platform/services/platform_plugin.h"
#include "shell/bridge/links.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace SocialManager {
namespace {

std::string Cased(std::string_view text, int (*convert)(int)) {
  std::string out(text);
  // The character goes through unsigned char because toupper and tolower are undefined for
  // negative values, which bytes above 127 can be in a plain char.
  std::transform(out.begin(), out.end(), out.begin(), [convert](unsigned char c) { return static_cast<char>(convert(c)); });
  return out;
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
  // An empty token is found at every position, so the loop below would not end.
  if (token.empty()) return;
  // The search resumes behind the inserted value, so a value that contains its own token is not
  // expanded again: replacing "a" by "aa" in "aba" gives "aabaa" and stops.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
}

// The enum's languages as ISO 639 codes, in enum order; AUTO is the device's.
constexpr std::array<std::string_view, 16> kLanguages = {"",   "zh", "nl", "en", "fr", "de", "id", "it",
                                                         "ja", "ko", "pl", "pt", "ru", "es", "th", "tr"};

}  // namespace

// An engine must be current. Setup is called here directly so that the settings and texts are
// ready on return; loaded_ makes the call from Awake harmless, whichever of the two comes first.
SocialScript& SocialScript::Instance() {
  engine::Engine& engine = *engine::Engine::Current();
  if (SocialScript* live = engine.FindSingle<SocialScript>(); live && live->loaded_) return *live;
  engine::Node& node = engine.CreateNode("SocialScript");
  engine.KeepAcrossScenes(node);
  SocialScript& script = node.Add<SocialScript>();
  script.Setup();
  return script;
}

void SocialScript::Awake() {
  // A manager whose claim is refused stops here, without reading settings or texts.
  if (!engine().ClaimSingle(*this)) return;
  engine().KeepAcrossScenes(node());
  Setup();
}

void SocialScript::Setup() {
  if (loaded_) return;
  // Set before the work starts, so the settings and texts are loaded once even though both
  // Instance and Awake call Setup.
  loaded_ = true;
  engine().ClaimSingle(*this);
  const std::filesystem::path& assets = engine().options().assets_dir;
  const shell::Links links = shell::LoadLinks(assets);
  SocialSettings asset = SocialSettings::CreateOrLoad(assets, "SocialManager/SocialSettings");
  // The asset's own sites win; the links file fills in just the empty ones.
  if (asset.veloraGamesSite.empty()) asset.veloraGamesSite = links.maker_site;
  if (asset.gameSite.empty()) asset.gameSite = links.game_site;
  // Without a ShellContext opener_ stays null, so Open returns false for each address, and the
  // product name keeps the struct's default.
  if (auto* context = engine().FindService<ShellContext>()) {
    opener_ = context->services.address_opener;
    if (const services::DeviceInfo* device = context->services.device) {
      asset.productName = device->ProductName();
      asset.deviceName = device->DeviceName();
    }
    if (!context->data_dir.empty()) screenshotTempFullFilename = context->data_dir / screenshotTempFilename;
  }
  ReInitLanguageValues();
  LoadEditorSettings(asset);
}

// Copies everything from the asset except rankNrRegex, which keeps the value settings_ already
// had.
void SocialScript::LoadEditorSettings(const SocialSettings& asset) {
  const std::string rank = settings_.rankNrRegex;
  settings_ = asset;
  settings_.rankNrRegex = rank;
}

// Texts

std::string SocialScript::GetGameLanguage() const {
  // The enum value is the index into kLanguages, so both must keep the same order and length:
  // GERMAN is 5, which gives "de".
  if (gameLanguage != GameLanguages::AUTO) return std::string(kLanguages[static_cast<size_t>(gameLanguage)]);
  // Outside an engine, or without a device service, the result is empty, which
  // CountryCodeOfLanguage turns into "en".
  const ShellContext* context = attached() ? engine().FindService<ShellContext>() : nullptr;
  return context && context->services.device ? context->services.device->SystemLanguage() : std::string();
}

// The code is compared whole. "zh" has a file code of its own, "zh-rCN"; a code that is not
// listed, such as "sv", gets the English texts.
std::string SocialScript::CountryCodeOfLanguage(std::string_view iso_code) {
  if (iso_code == "zh") return "zh-rCN";
  for (std::string_view code : {"nl", "fr", "de", "id", "it", "ja", "ko", "pl", "pt", "ru", "es", "th", "tr"}) {
    if (iso_code == code) return std::string(code);
  }
  return "en";
}

std::string SocialScript::GetCountryCode() const { return CountryCodeOfLanguage(GetGameLanguage()); }

bool SocialScript::DoesFileExist(const std::filesystem::path& path) {
  // Passing an error_code makes a file system failure come back as false instead of an exception.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void SocialScript::ReInitLanguageValues() {
  // The old texts go before the file is read, so a missing file leaves no texts rather than those
  // of the previous language. Lookups then give an empty string or the caller's fallback.
  socialTranslationsDict.clear();
  if (!attached()) return;
  const auto file = engine().options().assets_dir / "SocialTranslations" / (GetCountryCode() + "_social_strings.xml");
  const auto xml = core::ReadWholeFile(file);
  if (!xml) {
    Debug::LogError("SocialScript: no share texts at " + file.string());
    return;
  }
  LoadTexts(*xml);
}

bool SocialScript::LoadTexts(std::string_view xml) {
  share_texts::ReadOptions options;
  options.reader = isEnabledLightXml ? share_texts::Reader::Light : share_texts::Reader::Standard;
  options.amp = true;
  options.source = "SocialTranslations";
  if (isEnabledDebugLog) {
    options.each = [light = isEnabledLightXml](const std::string& key, const std::string& text) {
      Debug::Log((light ? "Language node: key: " : "LanguageElement: key") + key + " value: " + text);
    };
  }
  // The reader takes a map with the default comparator, while the dictionary uses std::less<> so
  // that a string_view can be looked up without building a string. The two types differ, hence the
  // detour through a second map.
  std::map<std::string, std::string> read;
  const bool complete = share_texts::ReadShareStrings(xml, options, read);
  if (isEnabledDebugLog && !isEnabledLightXml) Debug::Log("Language count: " + std::to_string(read.size()));
  // emplace does not overwrite, so a key that is already in the dictionary keeps its text; call
  // ReInitLanguageValues to replace texts. What was read before an early end is added too, even
  // though false is returned.
  for (auto& [key, text] : read) socialTranslationsDict.emplace(key, std::move(text));
  return complete;
}

std::string SocialScript::GetLangString(std::string_view key) const {
  auto it = socialTranslationsDict.find(key);
  if (it != socialTranslationsDict.end()) return it->second;
  Debug::Log("GetLangString method failed for key: " + std::string(key) + ". Empty string is used");
  return "";
}

std::string SocialScript::GetLangStringWithDefault(std::string_view key, std::string_view fallback) const {
  auto it = socialTranslationsDict.find(key);
  if (it != socialTranslationsDict.end()) return it->second;
  Debug::Log("GetLangStringWithDefault method failed for key: " + std::string(key) + ". Default value: " +
             std::string(fallback) + " is used");
  return std::string(fallback);
}

std::string_view SocialScript::Suffix(ShareMethod type) { return SuffixOf(static_cast<int>(type)); }

// Takes a plain number so that 0 and any value outside the enum fall to "_generic". Type 3 with
// the prefix "mail_title" makes the key "mail_title_result_online".
std::string_view SocialScript::SuffixOf(int type) {
  switch (type) {
    case 1: return "_stats";
    case 2: return "_result_offline";
    case 3: return "_result_online";
    default: return "_generic";
  }
}

// Placeholders

std::string SocialScript::ApplyAllLetterSizes(std::string_view text, std::string_view token, std::string_view value) {
  // Three spellings are replaced: for "@GameSite" also "@GAMESITE" and "@gamesite". Another mix,
  // such as "@Gamesite", stays in the text.
  std::string out(text);
  ReplaceAll(out, token, value);
  ReplaceAll(out, Cased(token, ::toupper), value);
  ReplaceAll(out, Cased(token, ::tolower), value);
  return out;
}

std::string SocialScript::ApplyAppName(std::string_view text) const {
  return ApplyAllLetterSizes(text, settings_.appNameRegex,
                             settings_.appName.empty() ? settings_.productName : settings_.appName);
}

std::string SocialScript::ApplyLanguagesNr(std::string_view text) const {
  return ApplyAllLetterSizes(text, settings_.languagesNrRegex, std::to_string(settings_.supportedLanguagesNr));
}

std::string SocialScript::ApplyLanguagesList(std::string_view text) const {
  return ApplyAllLetterSizes(text, settings_.languagesListRegex, settings_.languagesList);
}

std::string SocialScript::ApplyVeloraGamesSite(std::string_view text) const {
  return ApplyAllLetterSizes(text, settings_.veloraGamesSiteRegex, settings_.veloraGamesSite);
}

std::string SocialScript::ApplyGameSite(std::string_view text) const {
  return ApplyAllLetterSizes(text, settings_.gameSiteRegex, settings_.gameSite);
}

std::string SocialScript::ApplyUsername(std::string_view text) {
  // The fallback is stored in the settings, which is why this method is not const. Once filled,
  // playerName no longer follows deviceName.
  if (settings_.playerName.empty()) settings_.playerName = settings_.deviceName;
  return ApplyAllLetterSizes(text, settings_.usernameRegex, settings_.playerName);
}

std::string SocialScript::ApplyOpponentName(std::string_view text) {
  if (settings_.opponentName.empty()) settings_.opponentName = "Opponent";
  return ApplyAllLetterSizes(text, settings_.opponentNameRegex, settings_.opponentName);
}

// Each step works on the output of the one before, so the order matters when a value itself holds
// a placeholder: "@GameSite" inside the languages list is still filled in, while "@Gametitle"
// inside the player's name stays, since the title step has already run.
std::string SocialScript::ApplyAllRegex(std::string_view text) {
  std::string out = ApplyAppName(text);
  out = ApplyLanguagesNr(out);
  out = ApplyLanguagesList(out);
  out = ApplyVeloraGamesSite(out);
  out = ApplyGameSite(out);
  out = ApplyUsername(out);
  return ApplyOpponentName(out);
}

std::string SocialScript::MyEscapeURL(std::string_view text) { return services::EscapeQueryValue(text); }

std::string SocialScript::EscapeURL(std::string_view text) {
  std::string out = services::EscapeQueryValue(text);
  // Has to follow the escaping, which writes blanks as %20: "a b" becomes "a%20b" and then "a+b".
  ReplaceAll(out, "%20", "+");
  return out;
}

std::string SocialScript::EscapeURI(std::string_view text) {
  static constexpr std::string_view kKept = "-_.~!*'();:@&=+$,/?#[]";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep isalnum defined and the shift below within 0 to 15. Text in UTF-8 is
  // escaped byte by byte: "é" is C3 A9 and becomes "%C3%A9". A '%' is not among the kept
  // characters, so it becomes "%25".
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

std::string SocialScript::TurnSlashToBr(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks for a backslash followed by the letter n or r, not for a real line break. Each pair
    // gives its own "<br>", so the four characters \r\n give two. A backslash at the very end is
    // copied.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
      out += "<br>";
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Works on real line feeds, unlike TurnSlashToBr; a carriage return stays in the text.
std::string SocialScript::TurnNewLineToBr(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "\n", "<br>");
  return out;
}

// Opening

bool SocialScript::Open(const std::string& address) { return opener_ != nullptr && opener_->Open(address); }

bool SocialScript::OpenAndDetect(const std::string& address, const NoAppCallback& no_app) {
  // Cleared before opening, so that a pause or focus event during the opening itself still counts
  // as leaving.
  leftApp = false;
  const bool opened = Open(address);
  // A desktop's opener that took the address has handed it to an app, which may well
  // open behind the game's window without taking the focus.
  if (opened) leftApp = true;
  // Outside an engine no routine can wait, so the answer is given at once from the opener's
  // result.
  if (attached()) {
    StartRoutine(Detect(no_app));
  } else if (!leftApp && no_app) {
    no_app();
  }
  return opened;
}

// The callback is taken by value because the routine outlives the call that started it; a
// reference could dangle by the time the wait ends.
engine::Routine SocialScript::Detect(NoAppCallback no_app) {
  co_await engine::seconds(kDetectionSeconds);
  // Read after the wait, so OnPause and OnFocus have had half a second to set the flag.
  if (!leftApp && no_app) no_app();
  co_await engine::nextFrame();
}

bool SocialScript::SendInviteMail(std::string_view subject, std::string_view body, std::string_view recipients) {
  Debug::Log("SendInviteMail called with inviteMailSubject = " + std::string(subject) + ", inviteMailBody = " +
             std::string(body) + ", inviteMailRecipments = " + std::string(recipients));
  // Subject and body get their placeholders filled here; the recipients go on as given, and
  // SendEmail itself fills in nothing.
  return SendEmail(ApplyAllRegex(subject), ApplyAllRegex(body), recipients);
}

bool SocialScript::SendEmail(std::string_view subject, std::string_view body, std::string_view receiver) {
  Debug::Log("SendEmail called with subject = " + std::string(subject) + ", body = " + std::string(body) +
             ", receiver = " + std::string(receiver));
  // The recipients are escaped too: a '?' or '&' in them must not start a second query.
  return Open("mailto:" + MyEscapeURL(receiver) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

// NORMAL uses the keys "mail_title_generic" and "mail_body_generic". A missing text leaves its
// part of the mail empty and does not stop the send. No recipient is passed, so the address part
// is empty.
bool SocialScript::SendInviteMailPreFilled(ShareMethod type) {
  return SendInviteMail(GetLangString("mail_title" + std::string(Suffix(type))),
                        GetLangString("mail_body" + std::string(Suffix(type))), "");
}

bool SocialScript::SendTwitterMessage(std::string_view body, const NoAppCallback&, const void*) {
  // Placeholders are filled before the escaping so that inserted names and page addresses are
  // escaped with the rest of the text. The other senders keep the same order.
  const std::string address = std::string(kTwitterIntent) + EscapeURL(ApplyAllRegex(body));
  Debug::Log("SocialScript.TryOpenTwitterUrl attempting to open url: " + address);
  leftApp = false;
  return Open(address);
}

bool SocialScript::SendTwitterMessagePreFilled(ShareMethod type, const NoAppCallback& no_app, const void* image) {
  return SendTwitterMessage(GetLangString("twitter" + std::string(Suffix(type))), no_app, image);
}

bool SocialScript::SendTwitterUrlMessage(std::string_view body, const NoAppCallback& no_app) {
  return SendTwitterMessage(body, no_app);
}

bool SocialScript::SendTwitterUrlMessagePreFilled(ShareMethod type, const NoAppCallback& no_app) {
  return SendTwitterMessagePreFilled(type, no_app);
}

bool SocialScript::SendWhatsAppMessage(std::string_view body, const NoAppCallback& no_app) {
  return OpenAndDetect(std::string(kWhatsAppSend) + EscapeURL(ApplyAllRegex(body)), no_app);
}

bool SocialScript::SendWhatsAppMessagePreFilled(ShareMethod type, const NoAppCallback& no_app) {
  return SendWhatsAppMessage(GetLangString("whatsapp" + std::string(Suffix(type))), no_app);
}

bool SocialScript::SendTelegram(std::string_view body, const NoAppCallback& no_app) {
  const std::string address = std::string(kTelegram) + EscapeURL(ApplyAllRegex(body));
  Debug::Log("SocialScript.TryOpenTelegram Attempting to call url: " + address);
  return OpenAndDetect(address, no_app);
}

bool SocialScript::SendTelegramPreFilled(ShareMethod type, const NoAppCallback& no_app) {
  return SendTelegram(GetLangString("telegram" + std::string(Suffix(type))), no_app);
}

bool SocialScript::SendLine(std::string_view body, const NoAppCallback& no_app) {
  // The text is part of the path here, not a query value, so a blank has to be %20; a '+' would
  // stand for itself.
  const std::string address = std::string(kLine) + EscapeURI(ApplyAllRegex(body));
  Debug::Log("SocialScript.TryOpenLine Attempting to call url: " + address);
  return OpenAndDetect(address, no_app);
}

bool SocialScript::SendLinePreFilled(ShareMethod type, const NoAppCallback& no_app) {
  return SendLine(GetLangString("line" + std::string(Suffix(type))), no_app);
}

bool SocialScript::SendKakao(std::string_view body, const NoAppCallback&) {
  // The base comes from the settings and the text is appended directly, so it must end where the
  // text belongs, as the default does with "?text=".
  const std::string address = settings_.kakaoShareUrl + EscapeURI(ApplyAllRegex(body));
  Debug::Log("SocialScript.TryOpenKakao Attempting to call url: " + address);
  leftApp = false;
  return Open(address);
}

bool SocialScript::SendKakaoPreFilled(ShareMethod type, const NoAppCallback& no_app) {
  // Uses the same "imessage" texts as SendIMessagePreFilled, so editing them changes both.
  return SendKakao(GetLangString("imessage" + std::string(Suffix(type))), no_app);
}

// The expanded text is dropped, but the call can still fill an empty playerName or opponentName in
// the settings.
void SocialScript::SendIMessage(std::string_view body, const NoAppCallback& no_app) {
  Debug::Log("SocialScript.SendIMEssage called.");
  (void)ApplyAllRegex(body);
  if (no_app) no_app();
}

void SocialScript::SendIMessagePreFilled(ShareMethod type, const NoAppCallback& no_app) {
  SendIMessage(GetLangString("imessage" + std::string(Suffix(type))), no_app);
}

// No address is built; as in SendIMessage, what can remain of the expansion is the names stored in
// the settings.
void SocialScript::FBSendShareMessage(std::string_view title, std::string_view body) {
  (void)ApplyAllRegex(title);
  (void)ApplyAllRegex(body);
}

void SocialScript::FBSendShareMessagePreFilled(ShareMethod type) {
  (void)ApplyAllRegex(GetLangString("fb_share" + std::string(Suffix(type))));
}

// Pictures

engine::Routine SocialScript::SaveScreenshot(std::function<void()> callback) {
  // Waits for the end of the frame so that the canvas is read after drawing.
  co_await engine::endOfFrame();
  Debug::Log("SocialScript.SaveScreenshot");
  const gfx::Canvas* canvas = engine().canvas();
  std::optional<gfx::Picture> screen = canvas ? canvas->ReadPixels() : std::nullopt;
  // Without a canvas or readable pixels instagramTexture keeps its earlier picture. The callback
  // runs either way, so it is no sign of success.
  if (screen) {
    gfx::Picture copy(screen->width, screen->height);
    AddImageToTexture(*screen, copy, 0, 0);
    instagramTexture = std::move(copy);
  }
  if (callback) callback();
}

engine::Routine SocialScript::LoadTempScreenshot() {
  const std::string path = screenshotTempFullFilename.string();
  if (DoesFileExist(screenshotTempFullFilename)) {
    Debug::Log("TextureScript.LoadTempScreenshot: Found file under: " + path);
    // A screenshot of the whole screen may be larger than a downloaded picture.
    if (auto picture = gfx::LoadPng(screenshotTempFullFilename, {.max_bytes = 64 << 20, .max_side = 8192})) {
      // A file that is missing or fails to load leaves the earlier picture in place.
      instagramTexture = std::move(*picture);
    }
  } else {
    Debug::Log("TextureScript.LoadTempScreenshot: Could not find file under: " + path);
  }
  // The body awaits nothing, so this statement is what makes the function a coroutine.
  co_return;
}

gfx::Picture& SocialScript::AddImageToTexture(const gfx::Picture& image, gfx::Picture& target, int x, int y) {
  // Shifts the image back inside the target: 40 wide at x = 80 in a target of 100 would end at
  // 120, so x becomes 60.
  if (x + image.width >= target.width) x = target.width - image.width;
  if (y + image.height >= target.height) y = target.height - image.height;
  // An image larger than the target gets a negative position above: 150 wide in 100 gives -50. It
  // is set to 0, and the loop bounds then cut off the right and lower parts.
  x = std::max(x, 0);
  y = std::max(y, 0);
  for (int iy = 0; iy < image.height && y + iy < target.height; ++iy) {
    for (int ix = 0; ix < image.width && x + ix < target.width; ++ix) {
      const uint8_t* src = image.At(ix, iy);
      const int f = src[3];
      // A fully transparent source pixel leaves the target's colour and alpha as they were.
      if (f == 0) continue;
      uint8_t* dst = target.At(x + ix, y + iy);
      const int e = dst[3];
      // A source pixel at least as opaque as the target's replaces its colour outright, even when
      // both are half transparent; mixing happens just where the target is more opaque.
      if (e <= f) {
        std::copy(src, src + 3, dst);
      } else {
        // Here e is greater than f, and f is at least 1, so the division is defined. With f = 51
        // and e = 255, g is 0.2: a target value of 100 and a source value of 200 give 80 + 40 +
        // 0.5, stored as 120. The 0.5 rounds to the nearest whole number.
        const float g = std::clamp(static_cast<float>(f) / static_cast<float>(e), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
          dst[c] = static_cast<uint8_t>(static_cast<float>(dst[c]) * (1 - g) + static_cast<float>(src[c]) * g + 0.5f);
        }
      }
      // The larger alpha is kept, so drawing does not make a target pixel more transparent.
      dst[3] = static_cast<uint8_t>(std::max(e, f));
    }
  }
  return target;
}

}  // namespace SocialManager
