/*
 * Reads the recorded throws into memory once and hands them out as shared, read-only data.
 * Instance finds or creates the single cache in DDC, Load starts the reading, and GetData picks a
 * throw by dice count and number. Both lists keep a null entry for a file that failed, so throw n
 * stays at index n - 1. A request for such a gap is served by a later throw.
 */
#include "play/dice/dice_data_cache.h"

#include <string>
#include <variant>

#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/world.h"

DiceDataCache* DiceDataCache::Instance() {
  if (DDC) return DDC;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (DiceDataCache* found = e->FindComponent<DiceDataCache>(true)) return DDC = found;
  engine::Node& holder = e->CreateNode("DiceDataCache");
  // The loaded throws outlive a scene change this way and need not be read again.
  e->KeepAcrossScenes(holder);
  DDC = &holder.Add<DiceDataCache>();
  return DDC;
}

void DiceDataCache::Awake() {
  // A cache placed in a scene registers itself; a second one does not displace the first.
  if (!DDC) DDC = this;
}

void DiceDataCache::OnDestroy() {
  // Cleared only by the registered cache, so that Instance does not return a destroyed object.
  if (DDC == this) DDC = nullptr;
}

void DiceDataCache::Load() {
  if (started_) return;
  // Set before the routine starts, so repeated calls cannot fill the lists twice.
  started_ = true;
  StartRoutine(Loading());
}

engine::Routine DiceDataCache::Loading() {
  const std::filesystem::path folder = engine().options().assets_dir / "throws";
  for (int n = 1; n <= Globals::MAX_SAMPLE; ++n) {
    for (const int count : {5, 6}) {
      std::optional<DiceData> data = LoadData(folder, count, n);
      (count == 5 ? cache5 : cache6).push_back(data ? std::make_shared<const DiceData>(std::move(*data)) : nullptr);
    }
  }
  // The loop above has no pause and reads every file in one go. IsLoaded follows a frame later and
  // also turns true when files were missing.
  co_await engine::nextFrame();
  IsLoaded = true;
}

std::optional<DiceData> DiceDataCache::LoadData(const std::filesystem::path& folder, int diceCount, int sampleNr) {
  // Throw 3 is f3.dat for five dice and s3.dat for six.
  const std::filesystem::path path = folder / ((diceCount == 5 ? "f" : "s") + std::to_string(sampleNr) + ".dat");
  const std::optional<std::string> text = core::ReadWholeFile(path);
  if (!text) {
    Debug::LogWarning("Cannot find file: " + path.string());
    return std::nullopt;
  }
  auto result = ReadThrow(*text, diceCount == 5);
  if (auto* fault = std::get_if<ThrowFault>(&result)) {
    Debug::LogError("Wurf verworfen: " + path.string() + ": " + fault->Text());
    return std::nullopt;
  }
  return std::move(std::get<DiceData>(result));
}

DiceDataCache::Entry DiceDataCache::GetData(int diceCount, int sampleNr) {
  const std::vector<Entry>& list = diceCount == 5 ? cache5 : cache6;
  const int size = static_cast<int>(list.size());
  // The number must fit both lists, not just the one asked for.
  if (sampleNr <= 0 || sampleNr > static_cast<int>(cache5.size()) || sampleNr > static_cast<int>(cache6.size())) {
    services::EventParams params{{"ddata_sampleNr", std::to_string(sampleNr)},
                                 {"ddata_size5", std::to_string(cache5.size())},
                                 {"ddata_size6", std::to_string(cache6.size())}};
    if (World* w = World::getInstance()) w->AddEvent("ddata_GetData", std::move(params), true);
    // An empty list gives 0, and the search below then does not run at all.
    sampleNr = size > 0 ? Globals::random2(1, size) : 0;
  }
  // A throw that did not load gives way to the next one that did; every phone agrees.
  for (int step = 0; step < size; ++step) {
    // The search wraps round: with 10 throws and number 10 missing, step 1 gives (10 - 1 + 1) % 10
    // = 0, which is throw 1.
    const Entry& entry = list[static_cast<size_t>((sampleNr - 1 + step) % size)];
    if (entry && !entry->Empty()) {
      if (step > 0) Debug::LogWarning("Wurf " + std::to_string(sampleNr) + " fehlt, ersetzt durch " +
                                      std::to_string((sampleNr - 1 + step) % size + 1));
      return entry;
    }
  }
  // An empty throw stands in for null, so callers can use the result without a test.
  static const Entry kNone = std::make_shared<const DiceData>();
  Debug::LogWarning("Kein Wurf fuer " + std::to_string(diceCount) + " Wuerfel geladen");
  return kNone;
}
