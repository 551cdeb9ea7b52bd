/*
 * Turns the configuration into the kit's JSON and reads the kit's JSON back into records, with
 * name lookups for networks and consent states. Each FromJson takes the same path: Parse yields an
 * object or null, then Text and Int copy members into a record that starts with its defaults. One
 * member of the wrong kind rejects the whole record with nullopt, so a caller does not see a
 * half-filled one. Missing and null members are accepted, and unknown ones are ignored. The
 * ToString forms are for reading and are not parsed here.
 */
#include "engagement/adverts/plexivo_records.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <sstream>

namespace Plexivo {
namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// The position is the network number, so the order must stay: inserting or removing an entry would
// rename all that follow. ADMOB is 1, TEADS 23 and VUNGLE2 26.
constexpr std::array<std::string_view, 27> kNetworks = {
    "ADCOLONY", "ADMOB",    "RTB2",     "AMAZONHB",  "APPLOVIN", "APPLOVINMAX", "APPNEXUS",  "BLUESTACK", "CRITEOSDK",
    "DFP",      "DFPDIRECT", "EMPTY",   "FACEBOOK",  "FEEDAD",   "HUAWEI",      "INMOBI",    "IRONSOURCE", "MINTEGRAL",
    "OGURY",    "PUBNATIVE", "SMAATO",  "SMARTAD",   "SMARTADSERVERDIRECT", "TEADS", "", "YOC", "VUNGLE2"};

json Parse(std::string_view text) {
  // The kit's records are small; anything else is not one of them.
  if (text.size() > 64 * 1024) return json();
  // The false turns exceptions off: malformed text gives a discarded value, which is not an object
  // and so becomes null below, like a top-level array or number.
  const json root = json::parse(text, nullptr, false);
  return root.is_object() ? root : json();
}

// A member that is present must have the right kind; a missing one keeps its default.
bool Text(const json& root, const char* key, std::string& out) {
  // The contains test has to come first, because operator[] on a const json must not be given a
  // missing key. Returning true here means "nothing wrong", not "found"; out is left as it was.
  if (!root.contains(key) || root[key].is_null()) return true;
  if (!root[key].is_string()) return false;
  out = root[key].get<std::string>();
  return true;
}

bool Int(const json& root, const char* key, int32_t& out) {
  if (!root.contains(key) || root[key].is_null()) return true;
  // A number written with a fraction is refused even when whole: 5 passes, 5.0 does not.
  if (!root[key].is_number_integer()) return false;
  const auto v = root[key].get<int64_t>();
  // Checked at 64 bits before narrowing, so 2147483648 is refused instead of wrapping to a
  // negative number in the cast.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

std::string AdNetworkName(int32_t network) {
  // The range is tested before the index is used. 1 gives "ADMOB", while -1, 24 and 27 come back
  // as "-1", "24" and "27".
  if (network >= 0 && network < static_cast<int32_t>(kNetworks.size()) && !kNetworks[network].empty())
    return std::string(kNetworks[network]);
  return std::to_string(network);
}

std::string_view ManagedConsentStateName(ManagedConsentState state) {
  switch (state) {
    case ManagedConsentState::Withheld: return "Withheld";
    case ManagedConsentState::Custom: return "Custom";
    case ManagedConsentState::Obtained: return "Obtained";
    default: return "Unknown";
  }
}

ManagedConsentState ManagedConsentStateOf(std::string_view text) {
  // Compares against ManagedConsentStateName, so each spelling lives in one place. The match is
  // exact, including case: "obtained" gives Unknown.
  for (auto s : {ManagedConsentState::Withheld, ManagedConsentState::Custom, ManagedConsentState::Obtained}) {
    if (text == ManagedConsentStateName(s)) return s;
  }
  return ManagedConsentState::Unknown;
}

// Enums are written as their numbers, so renumbering one changes what the kit receives.
// OnReportsSentDelegate is a callback and is not written.
std::string PlexivoConfiguration::ToJson() const {
  // ordered_json keeps the order of insertion; plain json would sort the members by name.
  ordered consent;
  consent["Type"] = static_cast<int32_t>(Consent.Type);
  consent["NonIABConsent"] = static_cast<int32_t>(Consent.NonIABConsent);
  consent["VendorConsentObtainedNetworks"] = Consent.VendorConsentObtainedNetworks;
  consent["NoConsentNetworkStopSet"] = Consent.NoConsentNetworkStopSet;
  consent["ConsentForDornavi"] = static_cast<int32_t>(Consent.ConsentForDornavi);
  consent["AssetKeyCMPOgury"] = Consent.AssetKeyCMPOgury;
  consent["ShowIfNeededSetting"] = static_cast<int32_t>(Consent.ShowIfNeededSetting);
  consent["SourcePointAccountId"] = Consent.SourcePointAccountId;
  consent["SourcePointPropertyId"] = Consent.SourcePointPropertyId;
  consent["SourcePointPropertyName"] = Consent.SourcePointPropertyName;
  consent["SourcePointPMId"] = Consent.SourcePointPMId;
  ordered root;
  root["AlternativeBundleId"] = AlternativeBundleId;
  root["ConsentRequired"] = ConsentRequired;
  root["InitialRules"] = InitialRules;
  root["ShouldCacheRules"] = ShouldCacheRules;
  root["ShouldSkipRules"] = ShouldSkipRules;
  root["ShouldReportUsingAlternativeBundleId"] = ShouldReportUsingAlternativeBundleId;
  root["TestModeAccountId"] = TestModeAccountId;
  root["UseDebugShake"] = UseDebugShake;
  root["UseGeoLocation"] = UseGeoLocation;
  root["Platform"] = static_cast<int32_t>(Platform);
  root["Consent"] = std::move(consent);
  // Without an indent argument the text is a single line. dump throws if a string member is not
  // valid UTF-8.
  return root.dump();
}

std::optional<PlexivoStatisticsData> PlexivoStatisticsData::FromJson(std::string_view text) {
  const json root = Parse(text);
  PlexivoStatisticsData d;
  // The null test is needed: contains answers false on a null value, so Text and Int would both
  // succeed and unreadable text would pass as a record full of defaults.
  if (root.is_null() || !Text(root, "PlacementName", d.PlacementName) || !Int(root, "AdNetwork", d.AdNetwork))
    return std::nullopt;
  return d;
}

std::string PlexivoStatisticsData::ToString() const {
  return "PlexivoStatisticsData PlacementName: " + PlacementName + " AdNetwork: " + std::to_string(AdNetwork);
}

std::optional<PlexivoImpressionData> PlexivoImpressionData::FromJson(std::string_view text) {
  const json root = Parse(text);
  PlexivoImpressionData d;
  if (root.is_null()) return std::nullopt;
  // Stops at the first member of the wrong kind. Members before it are already filled in, but d is
  // then thrown away.
  const bool ok = Text(root, "PlacementName", d.PlacementName) && Text(root, "BannerSize", d.BannerSize) &&
                  Text(root, "MediationTypeName", d.MediationTypeName) && Text(root, "MediationType", d.MediationType) &&
                  Text(root, "AdNetworkName", d.AdNetworkName) && Text(root, "NetworkKey", d.NetworkKey) &&
                  Int(root, "AdNetwork", d.AdNetwork) && Text(root, "CurrencyCode", d.CurrencyCode) &&
                  Text(root, "Precision", d.Precision);
  if (!ok) return std::nullopt;
  if (root.contains("Price") && !root["Price"].is_null()) {
    // Whole numbers and fractions are both accepted, so 2 becomes 2.0, but the text "2" rejects
    // the record.
    if (!root["Price"].is_number()) return std::nullopt;
    d.Price = root["Price"].get<double>();
  }
  return d;
}

std::string PlexivoImpressionData::ToString() const {
  std::ostringstream price;
  // A stream prints six significant digits, so 0.0012345678 shows as 0.00123457; std::to_string
  // would cut it to 0.001235.
  price << Price;
  return "PlexivoImpressionData PlacementName: " + PlacementName + " BannerSize: " + BannerSize +
         " MediationTypeName: " + MediationTypeName + " MediationType: " + MediationType +
         " AdNetworkName: " + AdNetworkName + " NetworkKey: " + NetworkKey + " AdNetwork: " + std::to_string(AdNetwork) +
         " Price: " + price.str() + " CurrencyCode: " + CurrencyCode + " Precision: " + Precision;
}

std::optional<PlexivoIncentiveData> PlexivoIncentiveData::FromJson(std::string_view text) {
  const json root = Parse(text);
  PlexivoIncentiveData d;
  if (root.is_null() || !Text(root, "PlacementName", d.PlacementName)) return std::nullopt;
  // A missing or null Reward leaves the optional empty, whereas an empty object gives a reward
  // that is present with empty texts.
  if (root.contains("Reward") && !root["Reward"].is_null()) {
    const json& reward = root["Reward"];
    PlexivoReward r;
    // Value is read as text, so a reward whose Value is a bare number rejects the whole record.
    if (!reward.is_object() || !Text(reward, "Name", r.Name) || !Text(reward, "Value", r.Value)) return std::nullopt;
    d.Reward = std::move(r);
  }
  return d;
}

std::string PlexivoIncentiveData::ToString() const {
  std::string text = "PlacementName: " + PlacementName;
  if (Reward) text += " Reward.Name: " + Reward->Name + " Reward.Value: " + Reward->Value;
  return text;
}

}  // namespace Plexivo
