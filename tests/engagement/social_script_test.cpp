// The share manager in the running shell: placeholders from its settings asset, the
// address of every channel, the no-app answer, its share texts per language, and the
// picture operations.
#include <gtest/gtest.h>

#include <filesystem>

#include "engagement/social_script.h"
#include "percent_decode.h"
#include "platform/services/address_opener.h"
#include "shell/bridge/links.h"
#include "shell_app.h"
#include "platform/gfx/picture.h"

namespace {

using SocialManager::SocialScript;

// Takes what a desktop takes (http, https, mailto) and keeps every address.
struct CheckingOpener final : services::AddressOpener {
  // The address is stored before the answer is worked out, so refused addresses can be checked
  // too. With refuse_all set, even an https address gets false.
  bool Open(std::string_view address) override {
    opened.emplace_back(address);
    return services::IsOpenableAddress(address) && !refuse_all;
  }
  std::vector<std::string> opened;
  bool refuse_all = false;
};

// Runs a whole shell around the share manager, with the opener above in place of the desktop's.
// The lambda builds the options inside the initializer because the prepare hook must capture this
// object.
struct SocialApp {
  explicit SocialApp(std::string language = "en", testkit::DriverOptions::Drawing drawing =
                                                      testkit::DriverOptions::Drawing::Recording)
      : app([&] {
          shell_test::AppOptions options;
          options.language = language;
          options.drawing = drawing;
          options.prepare = [this](ShellContext& context, engine::SettingsStore&) {
            context.services.address_opener = &opener;
            context.data_dir = app_data_dir;
          };
          return options;
        }()) {
    // The shell runs two frames before a test asks for SocialScript::Instance().
    app.driver().Frames(2);
  }
  SocialScript& social() { return SocialScript::Instance(); }

  // The order of these members matters. The hook reads opener and app_data_dir, and the shell
  // keeps a pointer to opener, so both must be built before app and destroyed after it.
  CheckingOpener opener;
  std::filesystem::path app_data_dir;
  shell_test::ShellApp app;
};

TEST(SocialScriptApp, EveryTokenInThreeLetterSizesIsFilledFromTheSettings) {
  SocialApp a;
  SocialScript& social = a.social();
  const shell::Links links = shell::LoadLinks(QUINTRA_TEST_ASSETS);
  struct Case {
    const char* token;
    std::string value;
  };
  const std::vector<Case> cases = {{"@Gametitle", "Quintra"},
                                   {"@NrOfLanguages", "10"},
                                   {"@LanguagesList", social.settings().languagesList},
                                   {"@VeloraGamesSite", links.maker_site},
                                   {"@GameSite", links.game_site},
                                   {"@PlayerName", "test-device"},
                                   {"@OpponentName", "Opponent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::string upper(c.token), lower(c.token), mixed(c.token);
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // Index 0 is the "@", so this flips the first letter and raises the second: "@Gametitle"
    // becomes "@gAmetitle". That matches neither the token as written nor its upper or lower form.
    mixed[1] = static_cast<char>(std::islower(mixed[1]) ? std::toupper(mixed[1]) : std::tolower(mixed[1]));
    mixed[2] = static_cast<char>(std::toupper(mixed[2]));
    const std::string text = std::string(c.token) + "|" + upper + "|" + lower + "|" + mixed;
    // Three spellings are filled, and the mixed one is left in the text. The match is therefore
    // against three fixed forms and does not ignore case in general.
    EXPECT_EQ(social.ApplyAllRegex(text), c.value + "|" + c.value + "|" + c.value + "|" + mixed);
  }
  EXPECT_EQ(social.ApplyAllRegex("@RankNr"), "@RankNr");
}

TEST(SocialScriptApp, EachChannelsAddressAndItsNoAppAnswer) {
  SocialApp a;
  SocialScript& social = a.social();
  struct Case {
    const char* channel;
    const char* prefix;
    const char* blank;  // how a blank reaches the app
    // How often the no-app answer is expected. The opener takes mailto and https, so those give 0,
    // while it refuses "tg" and "line", which give 1. The mail call takes no callback, so its 0
    // holds in any case.
    int no_app;
  };
  const Case cases[] = {
      {"mail", "mailto:?subject=", "%20", 0}, {"twitter", "https://twitter.com/intent/tweet?text=", "+", 0},
      {"whatsapp", "https://api.whatsapp.com/send?text=", "+", 0}, {"telegram", "tg://msg?text=", "+", 1},
      {"line", "line://msg/text/", "%20", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    int no_app = 0;
    const auto count = [&] { ++no_app; };
    // The upper-case token shows that each channel fills placeholders before it encodes the text:
    // "Quintra" must stand in the address, joined by that channel's form of a blank.
    const std::string text = "Play @GAMETITLE now";
    const std::string channel = c.channel;
    if (channel == "mail") social.SendInviteMail(text, "b", "");
    if (channel == "twitter") social.SendTwitterMessage(text, count);
    if (channel == "whatsapp") social.SendWhatsAppMessage(text, count);
    if (channel == "telegram") social.SendTelegram(text, count);
    if (channel == "line") social.SendLine(text, count);
    ASSERT_FALSE(a.opener.opened.empty());
    const std::string& address = a.opener.opened.back();
    EXPECT_TRUE(address.starts_with(c.prefix)) << address;
    EXPECT_NE(address.find(std::string("Play") + c.blank + "Quintra" + c.blank + "now"), std::string::npos) << address;
    EXPECT_EQ(no_app, 0) << "no answer before half a second";
    // The answer comes half a second after the share, so 0.6 seconds is just enough to see it or
    // to be sure that it stays away.
    a.app.driver().Seconds(0.6);
    EXPECT_EQ(no_app, c.no_app);
  }
}

TEST(SocialScriptApp, LeavingTheAppSuppressesTheAnswerButOnlyAfterTheShare) {
  SocialApp a;
  SocialScript& social = a.social();
  engine::Engine& e = a.app.driver().engine();
  // Refusing everything makes even the https address of WhatsApp fail, so only a switch to another
  // app can hold the answer back.
  a.opener.refuse_all = true;
  int no_app = 0;
  // A focus change before the share counts for nothing: the flag is reset on opening.
  e.SetFocused(false);
  e.SetFocused(true);
  social.SendWhatsAppMessage("x", [&] { ++no_app; });
  a.app.driver().Seconds(0.6);
  EXPECT_EQ(no_app, 1);
  // The other app takes over within the half second.
  social.SendWhatsAppMessage("x", [&] { ++no_app; });
  // The pause falls 0.2 seconds into the wait. Resuming at once does not undo it: having left the
  // app at all is enough to drop the answer, so the count stays 1.
  a.app.driver().Seconds(0.2);
  e.SetPaused(true);
  e.SetPaused(false);
  a.app.driver().Seconds(0.6);
  EXPECT_EQ(no_app, 1);
  // This call answers at once, without the half-second wait, so the count is checked with no time
  // passing.
  social.SendIMessage("x", [&] { ++no_app; });
  EXPECT_EQ(no_app, 2) << "there is no such app here";
}

TEST(SocialScriptApp, ShareTextsOfEveryCodeAndTheirLanguage) {
  // The language is set through the start options, so each code gets a shell of its own. The empty
  // code stands for a device that reports none.
  for (const char* iso : {"", "zh", "nl", "fr", "de", "id", "it", "ja", "ko", "pl", "pt", "ru", "es", "th", "tr", "sv"}) {
    SCOPED_TRACE(iso);
    SocialApp a(iso);
    SocialScript& social = a.social();
    const std::string code = SocialScript::CountryCodeOfLanguage(iso);
    EXPECT_EQ(social.GetCountryCode(), code);
    for (const char* key : {"mail_title", "mail_body", "fb_share", "twitter", "whatsapp", "imessage", "telegram", "line"}) {
      EXPECT_FALSE(social.GetLangString(std::string(key) + "_generic").empty()) << key;
    }
    // The reader is chosen when the texts are read, so the flag needs ReInitLanguageValues after
    // it. All 32 texts must come back in each language, even where the code falls back to English.
    social.isEnabledLightXml = false;
    social.ReInitLanguageValues();
    EXPECT_EQ(social.socialTranslationsDict.size(), 32u) << "the standard reader reads the same";
  }
  EXPECT_EQ(SocialScript::CountryCodeOfLanguage("sv"), "en") << "a Swedish device gets the English texts";
  EXPECT_EQ(SocialScript::CountryCodeOfLanguage("zh"), "zh-rCN");
  // An instance outside the shell shows that the code follows from gameLanguage alone.
  SocialScript standalone;
  standalone.gameLanguage = SocialScript::GameLanguages::THAI;
  EXPECT_EQ(standalone.GetCountryCode(), "th");
  EXPECT_EQ(SocialScript::SuffixOf(7), "_generic");
  EXPECT_EQ(SocialScript::Suffix(SocialScript::ShareMethod::SUMMUP_ONLINE), "_result_online");
}

TEST(SocialScriptApp, PrefilledSharesUseTheModulesTexts) {
  SocialApp a("de");
  SocialScript& social = a.social();
  ASSERT_TRUE(social.SendInviteMailPreFilled(SocialScript::ShareMethod::NORMAL));
  const std::string& mail = a.opener.opened.back();
  const size_t body = mail.find("&body=");
  EXPECT_EQ(menu_test::PercentDecode(mail.substr(16, body - 16)), "Spiel Quintra mit mir");
  ASSERT_TRUE(social.SendTwitterMessagePreFilled(SocialScript::ShareMethod::STATISTICS));
  // The text after the fixed prefix is decoded whole. Blanks go out as "+" on this channel, so
  // PercentDecode has to turn those back as well as the percent codes.
  EXPECT_EQ(menu_test::PercentDecode(a.opener.opened.back().substr(std::string(SocialScript::kTwitterIntent).size())),
            "Meine Statistik in Quintra: Kannst du sie schlagen? https://www.veloragames.example/quintra");
  // Removing a text shows that a gap in a translation does not stop the share: the call still
  // returns true and opens the bare address.
  social.socialTranslationsDict.erase("twitter_stats");
  ASSERT_TRUE(social.SendTwitterMessagePreFilled(SocialScript::ShareMethod::STATISTICS));
  EXPECT_EQ(a.opener.opened.back(), std::string(SocialScript::kTwitterIntent)) << "a missing key gives an empty text";
}

TEST(SocialScriptPictures, AddImageToTextureBlendsByAlphaInsideTheTarget) {
  const auto picture = [](int w, int h, std::array<uint8_t, 4> pixel) {
    gfx::Picture p(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) std::copy(pixel.begin(), pixel.end(), p.At(x, y));
    }
    return p;
  };
  struct Case {
    std::array<uint8_t, 4> target, image, result;
  };
  // The image's share of the colour is its alpha over the target's alpha, at most 1. In the second
  // case 100 / 200 = 0.5, so red goes from 100 to 150 and green from 100 to 50, while the target
  // keeps its alpha of 200.
  const Case cases[] = {
      {{10, 20, 30, 100}, {200, 100, 0, 200}, {200, 100, 0, 200}},  // e <= f: the image's colour
      {{100, 100, 100, 200}, {200, 0, 0, 100}, {150, 50, 50, 200}},  // g = 0.5
      {{100, 100, 100, 200}, {200, 0, 0, 0}, {100, 100, 100, 200}},  // a clear pixel is skipped
  };
  for (const Case& c : cases) {
    gfx::Picture target = picture(4, 4, c.target);
    // The 2 by 2 image at (1, 1) covers columns and rows 1 to 2, so (0, 0) lies outside and must
    // keep its colour.
    SocialScript::AddImageToTexture(picture(2, 2, c.image), target, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(target.At(1, 1), target.At(1, 1) + 4), std::vector<uint8_t>(c.result.begin(), c.result.end()));
    EXPECT_EQ(std::vector<uint8_t>(target.At(0, 0), target.At(0, 0) + 4), std::vector<uint8_t>(c.target.begin(), c.target.end()));
  }
  // Past the edges the image moves inside; negative places count as 0.
  gfx::Picture target = picture(4, 4, {0, 0, 0, 0});
  // A 2-wide image in a 4-wide target can start at column 2 at the latest, so 3 becomes 2, and row
  // -5 becomes 0. The image then fills columns 2 to 3 of rows 0 to 1, which leaves (1, 0) clear.
  SocialScript::AddImageToTexture(picture(2, 2, {9, 9, 9, 255}), target, 3, -5);
  EXPECT_EQ(target.At(2, 0)[3], 255);
  EXPECT_EQ(target.At(3, 1)[0], 9);
  EXPECT_EQ(target.At(1, 0)[3], 0);
  gfx::Picture small = picture(2, 2, {0, 0, 0, 0});
  SocialScript::AddImageToTexture(picture(3, 3, {9, 9, 9, 255}), small, 0, 0);
  EXPECT_EQ(small.At(1, 1)[3], 255) << "a larger image is cut at the target";
}

TEST(SocialScriptPictures, ScreenshotAndTheTemporaryFile) {
  // Unlike the other tests, this one reads a picture back from the shell, so it asks for offscreen
  // drawing instead of the recording default.
  SocialApp a("en", testkit::DriverOptions::Drawing::Offscreen);
  SocialScript& social = a.social();
  bool called = false;
  // Saving runs as a routine over frames, so the callback and the picture are checked only after
  // two more frames.
  social.StartRoutine(social.SaveScreenshot([&] { called = true; }));
  a.app.driver().Frames(2);
  EXPECT_TRUE(called);
  ASSERT_TRUE(social.instagramTexture);
  EXPECT_EQ(social.instagramTexture->width, 540);
  EXPECT_EQ(social.instagramTexture->height, 960);

  const std::filesystem::path file = a.app.data->path / "TempScreenshot.png";
  social.screenshotTempFullFilename = file;
  // The screenshot is dropped first, so a picture found later can only come from the file.
  social.instagramTexture.reset();
  social.StartRoutine(social.LoadTempScreenshot());
  EXPECT_FALSE(social.instagramTexture) << "no file yet";
  gfx::Picture red(3, 2);
  // A pixel takes four bytes, so these set red and alpha of all 3 x 2 = 6 pixels. Without the
  // alpha they would be clear.
  for (int i = 0; i < 6; ++i) red.rgba[static_cast<size_t>(i) * 4] = 255, red.rgba[static_cast<size_t>(i) * 4 + 3] = 255;
  ASSERT_TRUE(gfx::SavePicturePng(red, file));
  social.StartRoutine(social.LoadTempScreenshot());
  ASSERT_TRUE(social.instagramTexture);
  // Equal bytes show that the way through the PNG keeps the colours, the alpha and the order of
  // the rows.
  EXPECT_EQ(social.instagramTexture->rgba, red.rgba);
}

}  // namespace
