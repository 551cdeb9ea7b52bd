// The ad manager and the kit binding against a kit that records every call: the set-up
// with its configuration, the consent routine, "PLXFirsttime", the counted messages and
// the master switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_app.h"
#include "engagement/adverts/plexivo_binding.h"
#include "engagement/adverts/plexivo_manager.h"
#include "shell/globals.h"

namespace engage_test {
namespace {

using Strings = std::vector<std::string>;

// Each test starts the shell with a recording kit in place of a real one and looks at both
// directions of the binding. Outgoing calls are noted with their arguments and checked by order or
// by count; a return value can be set in the kit's answers. Incoming messages are sent by the test
// and take effect as frames run, so the driver is stepped before a result is read. The manager,
// the binding and Globals are reached through static members, so their state is not tied to a
// test's local objects.
constexpr std::string_view kConfiguration =
    R"({"AlternativeBundleId":"","ConsentRequired":true,"InitialRules":"","ShouldCacheRules":true,)"
    R"("ShouldSkipRules":false,"ShouldReportUsingAlternativeBundleId":true,"TestModeAccountId":0,"UseDebugShake":true,)"
    R"("UseGeoLocation":false,"Platform":0,"Consent":{"Type":0,"NonIABConsent":1,"VendorConsentObtainedNetworks":[],)"
    R"("NoConsentNetworkStopSet":[],"ConsentForDornavi":1,"AssetKeyCMPOgury":"","ShowIfNeededSetting":2,)"
    R"("SourcePointAccountId":-1,"SourcePointPropertyId":-1,"SourcePointPropertyName":"","SourcePointPMId":""}})";

// Writes an argument the way the expected lines spell it: a bool as true or false, a number in
// decimal. Anything else, such as a map, becomes a fixed word, so its contents are not compared.
std::string ArgText(const services::AdKitArg& a) {
  if (const auto* t = std::get_if<std::string>(&a)) return *t;
  if (const auto* n = std::get_if<int32_t>(&a)) return std::to_string(*n);
  if (const auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  return "(map)";
}

// Gives the first calls as one line each, the method followed by its arguments, such as
// "plexivoCreatePlacement Quintra_Banner 10". With fewer calls recorded than asked for, the list
// is shorter, and the comparison fails without reading past the end.
Strings Calls(const services::RecordingAdKit& kit, size_t count) {
  Strings out;
  for (size_t i = 0; i < kit.calls.size() && i < count; ++i) {
    std::string line = kit.calls[i].method;
    for (const auto& a : kit.calls[i].args) line += " " + ArgText(a);
    out.push_back(line);
  }
  return out;
}

// Adds the comparison itself, 1 or 0, for each recorded call. The whole name has to match, so a
// longer method name with the same beginning is not counted.
int CountOf(const services::RecordingAdKit& kit, std::string_view method) {
  int n = 0;
  for (const auto& c : kit.calls) n += c.method == method;
  return n;
}

TEST(PlexivoManager, SetsTheKitUpInOrderWithTheConfiguration) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  const services::RecordingAdKit& kit = app.services.ad_kit;
  // The configuration is compared as one string, so a change in the order or spacing of its keys
  // fails the test as surely as a changed value.
  Strings expected = {"plexivoInit PlexivoBinding " + std::string(kConfiguration)};
  // The debug-shake call is expected only in a live build, where it comes between the set-up and
  // the first placement.
  if (Globals::IS_LIVE_VERSION) expected.push_back("plexivoSetDebugShakeEnabled true");
  for (const std::string& line : Strings{"plexivoCreatePlacement Quintra_Banner 10", "plexivoCreatePlacement Quintra_Fullscreen 3",
                                         "plexivoCreatePlacement Quintra_Fullscreen_Start 3",
                                         "plexivoStartPlacementAutoReload Quintra_Banner",
                                         "plexivoStartPlacementAutoReload Quintra_Fullscreen",
                                         "plexivoStartPlacementAutoReload Quintra_Fullscreen_Start",
                                         "plexivoSetPlacementAlignment Quintra_Banner 4"})
    expected.push_back(line);
  // Only as many calls as expected are compared, since the main menu adds its own calls for the
  // banner afterwards.
  EXPECT_EQ(Calls(kit, expected.size()), expected);
  EXPECT_FALSE(PlexivoBinding::ScriptLogEnabled);
  // The main menu shows the banner once it is up.
  EXPECT_GE(CountOf(kit, "plexivoAddPlacementToView"), 1);
  EXPECT_EQ(CountOf(kit, "plexivoShowConsentDialogIfNeeded"), 0) << "the kit did not ask";
}

TEST(PlexivoManager, TwoConsentRequestsWithinTheWaitGiveOneDialog) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  services::RecordingAdKit& kit = app.services.ad_kit;
  kit.SendMessage("OnManagedConsentNeedsUserInterface");
  // Three frames let the message arrive but are too short for the wait to end, so consentShown is
  // still set when the second request comes in.
  app.driver().Frames(3);
  EXPECT_TRUE(PlexivoManager::Instance->consentShown);
  kit.SendMessage("OnManagedConsentNeedsUserInterface");
  // Half a second outlasts the wait. The request made during it has been absorbed, and the cleared
  // flag lets the next one start a new wait.
  app.driver().Seconds(0.5);
  EXPECT_EQ(CountOf(kit, "plexivoShowConsentDialogIfNeeded"), 1);
  EXPECT_FALSE(PlexivoManager::Instance->consentShown);
  kit.SendMessage("OnManagedConsentNeedsUserInterface");
  app.driver().Seconds(0.5);
  EXPECT_EQ(CountOf(kit, "plexivoShowConsentDialogIfNeeded"), 2) << "a later request asks again";
}

TEST(PlexivoManager, OnlyObtainedOrCustomMarkTheFirstTimeAndOnlyOnce) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  services::RecordingAdKit& kit = app.services.ad_kit;
  // Sends one result of the consent dialog, runs a frame so that it is handled, and returns what
  // is stored under the key. "(missing)" means that nothing has been written. The calls build on
  // each other, as the store is not reset between them.
  const auto answer = [&](const char* state) {
    kit.SendMessage("OnManagedConsentCMPFinished", state);
    app.driver().Frames(1);
    return app.Stored("PLXFirsttime");
  };
  EXPECT_EQ(answer("Withheld"), "(missing)");
  EXPECT_EQ(answer("Unknown"), "(missing)");
  EXPECT_EQ(answer("obtained"), "(missing)") << "names are read as written";
  EXPECT_EQ(answer("Custom"), "1");
  // A stored 0 counts as not yet marked, just like a missing key, so the next accepted answer must
  // turn it into 1.
  app.store.SetInt("PLXFirsttime", 0);
  EXPECT_EQ(answer("Obtained"), "1");
  // 5 is a value the code under test would not write here, so finding it unchanged shows that the
  // key was left alone, not set to 1 again.
  app.store.SetInt("PLXFirsttime", 5);
  EXPECT_EQ(answer("Obtained"), "5") << "set only while it is 0";
}

TEST(PlexivoBinding, CountedMessagesBecomeAnalyticsEventsOfTheirPlacement) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  services::RecordingAdKit& kit = app.services.ad_kit;
  struct Case {
    const char* message;
    std::string argument;
    Strings events;  // "name AdNetwork"
  };
  // Builds the message body with the network as a bare number: data("Quintra_Banner", 1) gives
  // {"PlacementName":"Quintra_Banner","AdNetwork":1}. A case further down puts the number in
  // quotes and must be ignored.
  const auto data = [](const char* placement, int network) {
    return std::string(R"({"PlacementName":")") + placement + R"(","AdNetwork":)" + std::to_string(network) + "}";
  };
  // Only view impressions and clicks of the three known placements become events, and both
  // fullscreen placements share one prefix. A network with a name is reported by it, as 1 by
  // ADMOB; -1, 24 and 99 have none and are passed on as numbers. Other messages, unknown
  // placements and bodies with missing or wrongly typed fields give no event.
  const std::vector<Case> cases = {
      {"countedVimpression", data("Quintra_Banner", 1), {"Banner_VImpression ADMOB"}},
      {"countedClick", data("Quintra_Banner", -1), {"Banner_Click -1"}},
      {"countedVimpression", data("Quintra_Fullscreen", 0), {"Fullscreen_VImpression ADCOLONY"}},
      {"countedVimpression", data("Quintra_Fullscreen_Start", 26), {"Fullscreen_VImpression VUNGLE2"}},
      {"countedClick", data("Quintra_Fullscreen_Start", 24), {"Fullscreen_Click 24"}},
      {"countedClick", data("Quintra_Fullscreen", 99), {"Fullscreen_Click 99"}},
      {"countedVimpression", data("Other_Placement", 1), {}},
      {"countedImpression", data("Quintra_Banner", 1), {}},
      {"countedRequest", data("Quintra_Banner", 1), {}},
      {"countedAdSpace", "Quintra_Banner", {}},
      {"countedMediationCycle", "Quintra_Fullscreen", {}},
      {"countedVimpression", "{not json", {}},
      {"countedVimpression", R"({"PlacementName":"Quintra_Banner","AdNetwork":"1"})", {}},
      {"countedVimpression", R"({"AdNetwork":1})", {}},
      {"countedSomethingElse", data("Quintra_Banner", 1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + c.argument);
    // The start of the app and the case before may have left events, so both records are emptied
    // and what is found next belongs to this message.
    app.services.analytics.events.clear();
    app.services.attribution.events.clear();
    kit.SendMessage(c.message, c.argument);
    app.driver().Frames(1);
    Strings events;
    for (const auto& e : app.services.analytics.events) {
      // Asserted first because both parameters are read by index: the network comes first, the
      // backend id second.
      ASSERT_EQ(e.params.size(), 2u);
      EXPECT_EQ(e.params[1], (std::pair<std::string, std::string>{"backendid", "B-1"}));
      events.push_back(e.name + " " + e.params[0].second);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_TRUE(app.services.attribution.events.empty()) << "never to attribution";
  }
}

TEST(PlexivoBinding, AnswersOfTheKitAndTheirDefaults) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  services::RecordingAdKit& kit = app.services.ad_kit;
  EXPECT_EQ(PlexivoBinding::GetVersion(), "unknown");
  EXPECT_FALSE(PlexivoManager::Instance->ShowInterstitial());
  kit.answers["plexivoGetVersion"] = std::string("9.1");
  // A key with a placement's name after the colon answers for that placement alone, which is why
  // the start advert still gets false below. A key without one answers for the method whatever the
  // placement.
  kit.answers["plexivoShowPlacement:Quintra_Fullscreen"] = true;
  kit.answers["plexivoCreatePlacement"] = std::string("320x50");
  EXPECT_EQ(PlexivoBinding::GetVersion(), "9.1");
  EXPECT_TRUE(PlexivoManager::Instance->ShowInterstitial());
  EXPECT_FALSE(PlexivoManager::Instance->ShowStartAd()) << "answers per placement";
  EXPECT_EQ(PlexivoBinding::CreatePlacement("P", PlexivoBinding::PlacementSize::Banner320x50, nullptr), (std::pair{320, 50}));
  // The size must be a number, one x and another number, with nothing after it. "320x50x"
  // therefore gives {0, 0} and not the 320 by 50 at its beginning.
  for (const char* bad : {"320*50", "x50", "320x", "axb", "320x50x"}) {
    kit.answers["plexivoCreatePlacement"] = std::string(bad);
    EXPECT_EQ(PlexivoBinding::CreatePlacement("P", PlexivoBinding::PlacementSize::Banner320x50, nullptr), (std::pair{0, 0})) << bad;
  }
  // A message the binding does not know is dropped; the known one still arrives.
  int had = 0;
  PlexivoBinding::OnHaveAdDelegate = [&](const std::string&) { ++had; };
  kit.SendMessage("OnHaveAd", "Quintra_Banner");
  kit.SendMessage("OnSomethingNew", "x");
  app.driver().Frames(1);
  EXPECT_EQ(had, 1);
}

TEST(PlexivoManager, TheMasterSwitchOffLeavesTheKitAlone) {
  // The switch is global and takes effect while the app starts, so it is turned off before the
  // ShellApp is created and turned on again only after the block has destroyed it.
  Globals::PLEXIVO_AN = false;
  {
    shell_test::ShellApp app;
    ASSERT_TRUE(app.WaitForMainMenu());
    const services::RecordingAdKit& kit = app.services.ad_kit;
    EXPECT_EQ(CountOf(kit, "plexivoInit"), 0);
    EXPECT_EQ(CountOf(kit, "plexivoCreatePlacement"), 0);
    EXPECT_FALSE(PlexivoManager::Instance->ShowInterstitial());
    EXPECT_FALSE(PlexivoManager::Instance->ShowStartAd());
    // Even a direct request to show the banner must not add it to the view. Removing it is the one
    // call expected to get through with the switch off.
    PlexivoManager::Instance->ShowPlexivo();
    EXPECT_EQ(CountOf(kit, "plexivoAddPlacementToView"), 0);
    EXPECT_GE(CountOf(kit, "plexivoRemovePlacementFromView"), 1);
    EXPECT_EQ(CountOf(kit, "plexivoShowPlacement"), 0);
  }
  Globals::PLEXIVO_AN = true;
}

}  // namespace
}  // namespace engage_test
