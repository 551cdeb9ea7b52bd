/*
 * Turns one counted ad event into an analytics event carrying the network's name; without a World
 * nothing is sent.
 */
#include "engagement/adverts/ad_statistics.h"

#include "engagement/adverts/plexivo_records.h"
#include "shell/hub/world.h"

void AdStatistics::Send(const std::string& event, int32_t network) {
  parameters_.clear();
  parameters_.emplace_back("AdNetwork", Plexivo::AdNetworkName(network));
  if (World* w = World::getInstance()) w->AddEvent(event, parameters_, false);
}
