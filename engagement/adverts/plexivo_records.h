#pragma once
// What the ad kit is handed and what it sends back: the initialisation data (turned
// into the configuration JSON, members in field order) and the three records of its
// messages, each read from the kit's JSON with its text form for the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plexivo {

enum class PlacementSize : int32_t {
  Banner320x53 = 0,
  Banner768x90 = 1,
  Banner300x250 = 2,
  Fullscreen = 3,
  MultiSizeBanner = 6,
  Rewarded = 7,
  Banner320x50 = 8,
  BannerAuto = 10,
};
enum class BannerAlignment : int32_t { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3, BottomCenter = 4, BottomRight = 5 };
enum class ManagedConsentState : int32_t { Unknown = 0, Withheld = 1, Custom = 2, Obtained = 3 };
enum class PlacementContentGravity : int32_t { Top, Bottom, Center };

// The ad networks by the numbers the kit sends. Their names are the analytics text; 24,
// the game engine maker's own network, has no name here and goes as its number.
std::string AdNetworkName(int32_t network);
std::string_view ManagedConsentStateName(ManagedConsentState state);
// "Withheld", "Custom", "Obtained"; any other text is Unknown.
ManagedConsentState ManagedConsentStateOf(std::string_view text);

struct PlexivoConsent {
  enum class ConsentTypes : int32_t { ManagedCMPGoogle = 0, ManagedCMPOgury = 1, ManagedCMPSourcePoint = 2, Simple = 3, Vendor = 4, None = 5 };
  enum class NonIABConsentType : int32_t { Obtained = 0, Unknown = 1, Withheld = 2 };
  enum class ShowIfNeededSettingType : int32_t { Always = 0, Never = 1, ServerSideControl = 2 };

  ConsentTypes Type = ConsentTypes::None;
  NonIABConsentType NonIABConsent = NonIABConsentType::Unknown;
  std::vector<int32_t> VendorConsentObtainedNetworks;
  std::vector<int32_t> NoConsentNetworkStopSet;
  NonIABConsentType ConsentForDornavi = NonIABConsentType::Unknown;
  std::string AssetKeyCMPOgury;
  ShowIfNeededSettingType ShowIfNeededSetting = ShowIfNeededSettingType::ServerSideControl;
  int32_t SourcePointAccountId = -1;
  int32_t SourcePointPropertyId = -1;
  std::string SourcePointPropertyName;
  std::string SourcePointPMId;
};

struct PlexivoConfiguration {
  enum class PlatformType : int32_t { Android = 0, Huawei = 1 };

  std::string AlternativeBundleId;
  bool ConsentRequired = true;
  std::string InitialRules;
  bool ShouldCacheRules = true;
  bool ShouldSkipRules = false;
  bool ShouldReportUsingAlternativeBundleId = true;
  int32_t TestModeAccountId = 0;
  bool UseDebugShake = true;
  bool UseGeoLocation = false;
  PlatformType Platform = PlatformType::Android;
  PlexivoConsent Consent;
  std::function<void(const std::string&)> OnReportsSentDelegate;

  std::string ToJson() const;
};

struct PlexivoStatisticsData {
  std::string PlacementName;
  int32_t AdNetwork = -1;
  static std::optional<PlexivoStatisticsData> FromJson(std::string_view text);
  std::string ToString() const;
};

struct PlexivoImpressionData {
  std::string PlacementName, BannerSize, MediationTypeName, MediationType, AdNetworkName, NetworkKey;
  int32_t AdNetwork = -1;
  double Price = 0;
  std::string CurrencyCode, Precision;
  static std::optional<PlexivoImpressionData> FromJson(std::string_view text);
  std::string ToString() const;
};

// The same ten values, read-only.
class PlexivoImpression {
 public:
  explicit PlexivoImpression(PlexivoImpressionData data) : data_(std::move(data)) {}
  const std::string& PlacementName() const { return data_.PlacementName; }
  const std::string& BannerSize() const { return data_.BannerSize; }
  const std::string& MediationTypeName() const { return data_.MediationTypeName; }
  const std::string& MediationType() const { return data_.MediationType; }
  const std::string& AdNetworkName() const { return data_.AdNetworkName; }
  const std::string& NetworkKey() const { return data_.NetworkKey; }
  int32_t AdNetwork() const { return data_.AdNetwork; }
  double Price() const { return data_.Price; }
  const std::string& CurrencyCode() const { return data_.CurrencyCode; }
  const std::string& Precision() const { return data_.Precision; }

 private:
  PlexivoImpressionData data_;
};

struct PlexivoReward {
  std::string Name, Value;
};

struct PlexivoIncentiveData {
  std::string PlacementName;
  std::optional<PlexivoReward> Reward;
  static std::optional<PlexivoIncentiveData> FromJson(std::string_view text);
  std::string ToString() const;
};

}  // namespace Plexivo
