#include "sim/config_assets_helper.h"

#include "sim/game.h"

namespace Sim::ConfigAssetsHelper {
namespace {

// The reference when the asset it names is in the database with the right type.
template <class T, class Field>
lockstep::AssetRef<T> Lookup(const Frame& frame, Field field) {
  const ConfigAssets* set = frame.FindAsset(frame.Settings().ConfigAssets);
  if (!set) return {};
  const lockstep::AssetRef<T> ref = set->*field;
  return frame.FindAsset(ref) ? ref : lockstep::AssetRef<T>{};
}

}  // namespace

AssetRefGameConfig GetGameConfig(const Frame& frame) { return Lookup<GameConfig>(frame, &ConfigAssets::GameConfig); }

AssetRefTurnConfig GetStartCountdownConfig(const Frame& frame) {
  return Lookup<TurnConfig>(frame, &ConfigAssets::StartCountdownConfig);
}

AssetRefTurnConfig GetPlayTurnConfig(const Frame& frame) {
  return Lookup<TurnConfig>(frame, &ConfigAssets::PlayTurnConfig);
}

}  // namespace Sim::ConfigAssetsHelper
