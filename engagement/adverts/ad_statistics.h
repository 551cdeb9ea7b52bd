#pragma once
// The kit's counted events for one placement, and the two listeners the game uses: of
// all counts they turn viewable impressions and clicks into analytics events (never to
// the attribution service), with the network's name.
#include <cstdint>
#include <string>

#include "platform/services/event_params.h"

class IPlexivoStatisticsListener {
 public:
  virtual ~IPlexivoStatisticsListener() = default;
  virtual void CountedAdSpace() {}
  virtual void CountedRequest(int32_t /*network*/) {}
  virtual void CountedResponse(int32_t /*network*/) {}
  virtual void CountedImpression(int32_t /*network*/) {}
  virtual void CountedVimpression(int32_t network) = 0;
  virtual void CountedNimpression(int32_t /*network*/) {}
  virtual void CountedDirectDealImpression(int32_t /*network*/) {}
  virtual void CountedClick(int32_t network) = 0;
  virtual void CountedMediationCycle() {}
};

// Sends "<prefix>_VImpression" and "<prefix>_Click".
class AdStatistics : public IPlexivoStatisticsListener {
 public:
  void CountedVimpression(int32_t network) override { Send(vimpression_, network); }
  void CountedClick(int32_t network) override { Send(click_, network); }

 protected:
  AdStatistics(std::string vimpression, std::string click) : vimpression_(std::move(vimpression)), click_(std::move(click)) {}

 private:
  void Send(const std::string& event, int32_t network);
  std::string vimpression_;
  std::string click_;
  // Cleared and filled again for every event.
  services::EventParams parameters_;
};

class BannerStats final : public AdStatistics {
 public:
  BannerStats() : AdStatistics("Banner_VImpression", "Banner_Click") {}
};

class InterstitialStats final : public AdStatistics {
 public:
  InterstitialStats() : AdStatistics("Fullscreen_VImpression", "Fullscreen_Click") {}
};
