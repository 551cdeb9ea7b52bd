#pragma once
// The twenty recorded throws, read once at start-up from assets/throws and kept for the
// whole run: ten for five dice (f1.dat..f10.dat) and ten for six (s1.dat..s10.dat).
// A file that is missing or refused leaves an empty entry; a roll never gets one.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "play/dice/throw_file.h"

class DiceDataCache : public engine::Behaviour {
 public:
  using Entry = std::shared_ptr<const DiceData>;

  static inline DiceDataCache* DDC = nullptr;
  // The cache of the running engine; made in the persistent scene on first use.
  static DiceDataCache* Instance();

  std::vector<Entry> cache5, cache6;  // throw n at n - 1; null: that file did not load
  bool IsLoaded = false;

  void Awake() override;
  void OnDestroy() override;

  // Starts the loading routine (once).
  void Load();
  // One file of the folder, checked; nothing (logged with the reason) when it is
  // missing or refused.
  static std::optional<DiceData> LoadData(const std::filesystem::path& folder, int diceCount, int sampleNr);
  // The throw to replay. A number outside the lists is reported ("ddata_GetData") and
  // replaced by a random one; a throw that did not load gives way to the next one of
  // that dice count that did (wrapping); with none, an empty throw.
  Entry GetData(int diceCount, int sampleNr);

 private:
  engine::Routine Loading();
  bool started_ = false;
};
