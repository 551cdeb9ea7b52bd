// The ad-kit binding's message router: every message name the kit may send, and a few it
// never does, with any text. A message is acted on or logged and dropped, never a crash.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engagement/adverts/plexivo_binding.h"
#include "tests/fuzz/block_round_trip.h"

namespace {

// The first input byte modulo 24 picks the name, so byte 25 gives entry 1; reordering the list
// changes what saved inputs exercise.
constexpr std::array<std::string_view, 24> kMessages = {
    "OnHaveAd",          "OnHaveAdOnMultiSizeBanner",      "OnNoAd",
    "OnPauseForAd",      "OnResumeAfterAd",                "OnShowingEmpty",
    "OnUserEarnedIncentive", "OnObtainedAdRules",          "OnManagedConsentNeedsUserInterface",
    "OnManagedConsentCMPFinished", "OnManagedConsentCMPFailedToLoad", "OnManagedConsentCMPFailedToShow",
    "countedAdSpace",    "countedMediationCycle",          "countedRequest",
    "countedResponse",   "countedImpression",              "countedVimpression",
    "countedNimpression", "countedDirectDealImpression",   "countedClick",
    "onReportsSent",     "didCountImpression",             "countedSomethingNew"};

class Counting final : public IPlexivoStatisticsListener {
 public:
  void CountedVimpression(int32_t network) override { sum += network; }
  void CountedClick(int32_t network) override { sum -= network; }
  // Kept across inputs, and 64 bits wide so that adding up arbitrary 32-bit network numbers does
  // not soon overflow.
  int64_t sum = 0;
};

}  // namespace

// libFuzzer calls this once before the first input, so the handlers set here serve the whole run.
// Without them, routed messages would have no listener or delegate of this harness to reach.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  const auto listener = std::make_shared<Counting>();
  for (const char* placement : {"Quintra_Banner", "Quintra_Fullscreen", "Quintra_Fullscreen_Start"})
    PlexivoBinding::statisticsListeners[placement] = listener;
  PlexivoBinding::impressionActions["Quintra_Banner"] = [](const Plexivo::PlexivoImpression& i) {
    // An action registered for one placement must only receive that placement's impressions; any
    // other name stops the run.
    if (i.PlacementName() != "Quintra_Banner") __builtin_trap();
  };
  PlexivoBinding::OnHaveAdDelegate = [](const std::string&) {};
  // The text is thrown away; the call is there to run the formatting on data taken from the input.
  PlexivoBinding::OnUserEarnedIncentiveDelegate = [](const Plexivo::PlexivoIncentiveData& d) { (void)d.ToString(); };
  PlexivoBinding::OnManagedConsentCMPFinishedDelegate = [](Plexivo::ManagedConsentState) {};
  PlexivoBinding::OnObtainedAdRulesDelegate = [](bool) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to pick a message with, and size - 1 below would wrap round to a
  // huge length. A single byte is enough: it routes its message with an empty argument.
  if (size == 0) return 0;
  const std::string_view message = kMessages[data[0] % kMessages.size()];
  const std::string_view argument(reinterpret_cast<const char*>(data + 1), size - 1);
  PlexivoBinding::Route(message, argument);
  return 0;
}
