/*
 * Moves the static Prefs record to and from the settings store, driven by tables that tie each
 * stored key to a field, its defaults and its range. Init must come first: it sets the store that
 * loading and saving use, then either loads or writes first-run values. Loading reads raw values,
 * mends those out of range and saves again if any changed. Seat kinds have their own table and
 * their own save, apart from the other numbers. SetModus fills the active rule fields, and
 * GetRuleOptions hands them on as a snapshot; the remaining functions answer questions about the
 * seats and manage the saved match.
 */
#include "shell/prefs.h"

#include <algorithm>
#include <span>

#include "platform/core/utf8.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "sim/client/client_rules.h"
#include "sim/client/text_lookup.h"

namespace {

// Borrowed, not owned: Init keeps the address, so the store must outlive every later load and
// save.
engine::SettingsStore* g_store = nullptr;

// How a stored number outside its range is mended.
enum class Repair {
  Switch,   // 0 or 1: clamped
  NonZero,  // 0, or anything else meaning on: made 1
  Clamp,    // clamped into min..max
  Replace,  // outside min..max: the load default
};

// One stored number. loadDefault stands in for a key missing on a later run, while the two
// first-run values apply only when nothing was ever saved; they may differ, as for prevs_modus,
// which starts at 3 in English and 0 otherwise but loads as 0 when missing.
struct IntPref {
  std::string_view key;
  int32_t* field;
  int32_t loadDefault;
  int32_t firstRun;
  int32_t firstRunEnglish;
  Repair repair = Repair::Switch;
  int32_t min = 0;
  int32_t max = 1;

  // Returns the mended value and leaves the field alone. A stored 7 becomes 1 as a Switch, and -3
  // becomes 1 as NonZero but 0 as a Switch. With Clamp, a kiSkill of 5 becomes 2; with Replace, an
  // avatar of 9 becomes its default 4 rather than the nearest bound 8.
  int32_t Repaired(int32_t v) const {
    switch (repair) {
      case Repair::Switch: return std::clamp(v, 0, 1);
      case Repair::NonZero: return v == 0 ? 0 : 1;
      case Repair::Clamp: return std::clamp(v, min, max);
      case Repair::Replace: return v < min || v > max ? loadDefault : v;
    }
    return v;
  }
};

// Uses one value for all three defaults; rows whose defaults differ are written out in full in the
// table.
IntPref Switch(std::string_view key, int32_t* field, int32_t value) { return {key, field, value, value, value}; }
IntPref Ranged(std::string_view key, int32_t* field, int32_t value, Repair repair, int32_t min, int32_t max) {
  return {key, field, value, value, value, repair, min, max};
}
// Only 5 and 6 are kept; a stored 9 goes back to 5, not to the nearer 6.
IntPref DiceCount(std::string_view key, int32_t* field) { return Ranged(key, field, 5, Repair::Replace, 5, 6); }
IntPref Poker(std::string_view key, int32_t* field, int32_t value) {
  return Ranged(key, field, value, Repair::Clamp, 0, 3);
}

using P = Prefs;

// Every number SavePrefs writes, with its defaults and range.
const IntPref kPrefs[] = {
    Ranged("prevs_backendAvatar", &P::backendAvatar, 4, Repair::Replace, 1, 8),
    Switch("prevs_sound", &P::sound, 1),
    Switch("prevs_vibrationen", &P::vibrationen, 0),
    Switch("prevs_helpLevel", &P::helpLevel, 0),
    Ranged("prevs_kiSkill", &P::kiSkill, 1, Repair::Clamp, 0, 2),
    Switch("prevs_saveGameAvailable", &P::saveGameAvailable, 0),
    Switch("prevs_showBestmove", &P::showBestmove, 0),
    Switch("prevs_autoRoll", &P::autoRoll, 1),
    Switch("prevs_layout", &P::layout, 0),
    Switch("prevs_diceanimation", &P::diceanimation, 0),
    Switch("prevs_animspeed", &P::animSpeed, 1),
    Switch("prevs_caticons", &P::catIcons, 0),
    {"prevs_dicelook", &P::diceLook, 1, 0, 0},
    {"prevs_modus", &P::modus, 0, 0, 3, Repair::Clamp, 0, 3},
    DiceCount("prevs_settings_dicecount", &P::settings_diceCount),
    {"prevs_settings_waterfall", &P::settings_waterfall, 1, 0, 0, Repair::NonZero},
    {"prevs_settings_diffpairs", &P::settings_diffPairs, 0, 0, 0, Repair::NonZero},
    Switch("prevs_settings_1pair", &P::settings_1pair, 1),
    Switch("prevs_settings_2pair", &P::settings_2pair, 1),
    Switch("prevs_settings_3pair", &P::settings_3pair, 1),
    Poker("prevs_settings_poker", &P::settings_poker, 1),
    Switch("prevs_settings_bonus", &P::settings_bonus, 1),
    Switch("prevs_settings_fullhouse", &P::settings_fullhouse, 1),
    Switch("prevs_settings_quintra", &P::settings_quintra, 1),
    Switch("prevs_settings_drilling", &P::settings_drilling, 1),
    Switch("prevs_settings_vierling", &P::settings_vierling, 1),
    Switch("prevs_onepair", &P::onepair, 1),
    Switch("prevs_twopair", &P::twopair, 1),
    Switch("prevs_threepair", &P::threepair, 1),
    Switch("prevs_twotripple", &P::twotripple, 1),
    Switch("prevs_street_1to5", &P::street_is_1to5, 0),
    {"prevs_usersettings_waterfall", &P::usersettings_waterfall, 0, 1, 1, Repair::NonZero},
    DiceCount("prevs_usersettings_dicecount", &P::usersettings_diceCount),
    {"prevs_usersettings_diffpairs", &P::usersettings_diffPairs, 0, 0, 1, Repair::NonZero},
    Switch("prevs_usersettings_1pair", &P::usersettings_1pair, 1),
    Switch("prevs_usersettings_2pair", &P::usersettings_2pair, 1),
    Switch("prevs_usersettings_3pair", &P::usersettings_3pair, 1),
    Poker("prevs_usersettings_poker", &P::usersettings_poker, 1),
    Switch("prevs_usersettings_fullhouse", &P::usersettings_fullhouse, 1),
    Switch("prevs_usersettings_drilling", &P::usersettings_drilling, 1),
    Switch("prevs_usersettings_vierling", &P::usersettings_vierling, 1),
    {"prevs_usersettings_bonus", &P::usersettings_bonus, 1, 1, 0},
    {"prevs_usersettings_quintra", &P::usersettings_quintra, 1, 1, 0},
    Switch("prevs_useronepair", &P::useronepair, 0),
    Switch("prevs_usertwopair", &P::usertwopair, 0),
    Switch("prevs_userthreepair", &P::userthreepair, 0),
    Switch("prevs_usertwotripple", &P::usertwotripple, 0),
    Switch("prevs_userstreet_1to5", &P::userstreet_is_1to5, 0),
    Poker("prevs_userpoker", &P::userpoker, 0),
};

// Written by SaveGegner only.
const IntPref kSeatKinds[] = {
    Ranged("prevs_gegnerart0neu", &P::gegnerart[0], Globals::GEGNER_MENSCH, Repair::Clamp, 0, 2),
    Ranged("prevs_gegnerart1neu", &P::gegnerart[1], Globals::GEGNER_CPU, Repair::Clamp, 0, 2),
    Ranged("prevs_gegnerart2neu", &P::gegnerart[2], Globals::GEGNER_AUS, Repair::Clamp, 0, 2),
    Ranged("prevs_gegnerart3neu", &P::gegnerart[3], Globals::GEGNER_AUS, Repair::Clamp, 0, 2),
};

// Loaded here, written by the theme screen.
const IntPref kTheme = Ranged(Prefs::kThemeKey, &P::theme, 2, Repair::Clamp, 1, 3);

// One stored text. The default is kept as a key, not as text, so it is looked up anew whenever
// Default is called and follows the texts loaded at that time.
struct TextPref {
  std::string key;
  std::string* field;
  std::string defaultKey;  // the interface text that is the default; "" for an empty default
  bool emptyIsDefault = false;
  bool seatName = false;  // cut to Prefs::kMaxNameLength characters

  std::string Default() const { return defaultKey.empty() ? std::string() : TextLookup::Get(defaultKey); }
};

// Builds the table anew on each call. Seats count from 0 but keys from 1, so seat 0 uses
// prevs_opponentName1, prevs_aiName1 and prevs_opponentName1Input. Only player names turn an empty
// stored text back into the default, and only the three seat names are cut to length.
std::vector<TextPref> TextPrefs() {
  static const std::string_view kNameDefaults[] = {"GameSetup_Placeholder1", "Opponent_Name1", "Opponent_Name2",
                                                   "Opponent_Name3"};
  std::vector<TextPref> prefs;
  for (int32_t i = 0; i < Prefs::kSeats; ++i) {
    const std::string n = std::to_string(i + 1);
    const auto seat = static_cast<size_t>(i);
    prefs.push_back({"prevs_opponentName" + n, &P::playerName[seat], std::string(kNameDefaults[seat]), true, true});
    prefs.push_back({"prevs_aiName" + n, &P::aiName[seat], "Opponent_Name" + n, false, true});
    prefs.push_back({"prevs_opponentName" + n + "Input", &P::playerNameInput[seat], "", false, true});
  }
  prefs.push_back({"prevs_backendName", &P::backendName, "BACKEND_GUEST"});
  prefs.push_back({"prevs_saveGame", &P::saveGame, ""});
  return prefs;
}

// Null until Init has run; callers then return without touching the record, and the error is
// logged.
engine::SettingsStore* Store() {
  if (g_store == nullptr) Debug::LogError("Prefs: kein Einstellungsspeicher");
  return g_store;
}

// Overwrites each field with the stored number as it is; the range check is left to RepairInts.
void LoadInts(std::span<const IntPref> prefs, const engine::SettingsStore& store) {
  for (const IntPref& p : prefs) *p.field = store.GetInt(p.key, p.loadDefault);
}

// Hands the values to the store only; the caller still has to call Save.
void WriteInts(std::span<const IntPref> prefs, engine::SettingsStore& store) {
  for (const IntPref& p : prefs) store.SetInt(p.key, *p.field);
}

// Mends every field of the list; true when one changed.
bool RepairInts(std::span<const IntPref> prefs) {
  bool changed = false;
  for (const IntPref& p : prefs) {
    // A value already in range comes back unchanged, so a second pass over the same list reports
    // no change.
    const int32_t mended = p.Repaired(*p.field);
    if (mended == *p.field) continue;
    Debug::LogWarning("Prefs: " + std::string(p.key) + " = " + std::to_string(*p.field) + " ausserhalb des Bereichs, jetzt " +
                      std::to_string(mended));
    *p.field = mended;
    changed = true;
  }
  return changed;
}

// The rows of kPresets are filled by position, so a field added or moved here must be added or
// moved in each row too.
struct RulePreset {
  int32_t dice, waterfall, diffPairs, pair1, pair2, pair3, poker, bonus, fullhouse, quintra, drilling, vierling,
      onepair, twopair, threepair, twotripple;
};

// Indexed by mode number, so the order must stay MODUS_CLASSIC, MODUS_5, MODUS_6. The user mode
// has no row; SetModus handles it before it gets here.
constexpr RulePreset kPresets[] = {
    {5, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},  // classic
    {5, 1, 1, 0, 0, 0, 3, 0, 1, 0, 1, 1, 0, 0, 0, 0},  // five-dice preset
    {6, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1},  // six dice
};

}  // namespace

// The store is set first because both branches below go through Store(). The texts must be loaded
// by now, since name defaults are looked up in them.
void Prefs::Init(engine::SettingsStore& store, bool systemLanguageIsEnglish) {
  g_store = &store;
  ClientRules::SetSource(&Prefs::GetRuleOptions);
  // SavePrefs writes this key with every save, so its absence marks a first run.
  if (store.HasKey(kLanguageKey)) {
    LoadPrefs();
    return;
  }
  Debug::LogAPP("Prefs: erster Start, Standardwerte");
  // Only this table has values that depend on the system language; seat kinds and theme use
  // firstRun directly.
  for (const IntPref& p : kPrefs) *p.field = systemLanguageIsEnglish ? p.firstRunEnglish : p.firstRun;
  for (const IntPref& p : kSeatKinds) *p.field = p.firstRun;
  theme = kTheme.firstRun;
  for (const TextPref& p : TextPrefs()) *p.field = p.Default();
  SavePrefs();
  SaveGegner();
}

void Prefs::LoadPrefs() {
  // Replaces the whole record except the statistics, then mends it. Changes in memory that were
  // not saved are lost.
  engine::SettingsStore* store = Store();
  if (store == nullptr) return;
  LoadInts(kPrefs, *store);
  LoadInts(kSeatKinds, *store);
  theme = store->GetInt(kTheme.key, kTheme.loadDefault);
  for (const TextPref& p : TextPrefs()) {
    // Looked up once per text, because it serves as the missing-key value, as the mark of an uncut
    // default and as the replacement for an empty name.
    const std::string fallback = p.Default();
    *p.field = store->GetString(p.key, fallback);
    // What was stored is cut, the interface's own defaults never are.
    if (p.seatName && *p.field != fallback) *p.field = CutName(*p.field);
    // Comes after the cut, so a default put in here keeps its full length.
    if (p.emptyIsDefault && p.field->empty()) *p.field = fallback;
  }
  // Overrides whatever the table loaded, so the dice look is 0 after each load.
  diceLook = 0;
  // False means something was mended; both saves are needed because SavePrefs leaves out the seat
  // kinds.
  if (!CheckPrefs()) {
    SavePrefs();
    SaveGegner();
  }
  Debug::LogAPP("Prefs geladen");
}

bool Prefs::CheckPrefs() {
  bool changed = RepairInts(kPrefs);
  // RepairInts stands left of the || so that it runs even when an earlier list has changed; the
  // other way round, short-circuiting would skip this list.
  changed = RepairInts(kSeatKinds) || changed;
  changed = RepairInts(std::span(&kTheme, 1)) || changed;
  return !changed;
}

// Leaves out the seat kinds on purpose of the split tables: a match compacts them in memory, and
// saving here during one must not replace the stored setup.
void Prefs::SavePrefs() {
  engine::SettingsStore* store = Store();
  if (store == nullptr) return;
  WriteInts(kPrefs, *store);
  for (const TextPref& p : TextPrefs()) store->SetString(p.key, *p.field);
  store->SetInt(kLanguageKey, 1);
  store->Save();
}

void Prefs::SaveGegner() {
  engine::SettingsStore* store = Store();
  if (store == nullptr) return;
  WriteInts(kSeatKinds, *store);
  store->Save();
}

// Mended values stay in memory here; nothing is written back.
void Prefs::LoadGegner() {
  engine::SettingsStore* store = Store();
  if (store == nullptr) return;
  LoadInts(kSeatKinds, *store);
  RepairInts(kSeatKinds);
}

// Fills all three slots with six places each. Missing scores form a falling list: place 0 gets
// 200, place 1 gets 190 and place 5 gets 150.
void Prefs::LoadStatistics() {
  engine::SettingsStore* store = Store();
  if (store == nullptr) return;
  for (int32_t m = 0; m < kStatsSlots; ++m) {
    const auto slot = static_cast<size_t>(m);
    stats_games[slot] = store->GetInt(StatsCounterKey("games", m), 0);
    stats_gameswon[slot] = store->GetInt(StatsCounterKey("gameswon", m), 0);
    stats_quintra[slot] = store->GetInt(StatsCounterKey("quintra", m), 0);
    stats_bonus[slot] = store->GetInt(StatsCounterKey("bonus", m), 0);
    for (int32_t i = 0; i < kStatsPlaces; ++i) {
      const auto place = static_cast<size_t>(i);
      stats_name[slot][place] = store->GetString(StatsNameKey(m, i), "Velora Games");
      stats_punkte[slot][place] = store->GetInt(StatsPunkteKey(m, i), 200 - 10 * i);
    }
  }
}

// The slot follows the counter with no separator: "games" and slot 0 give "prevs_stats_games0".
std::string Prefs::StatsCounterKey(std::string_view counter, int32_t slot) {
  return "prevs_stats_" + std::string(counter) + std::to_string(slot);
}
// Slot comes before place: slot 1, place 5 gives "prevs_stats_name_1_5". The writer of the
// statistics must use the same order.
std::string Prefs::StatsNameKey(int32_t slot, int32_t place) {
  return "prevs_stats_name_" + std::to_string(slot) + "_" + std::to_string(place);
}
std::string Prefs::StatsPunkteKey(int32_t slot, int32_t place) {
  return "prevs_stats_punkte_" + std::to_string(slot) + "_" + std::to_string(place);
}

// Fills the active rules but leaves modus itself alone, so a caller that wants the choice
// remembered must set that field too. Nothing is saved here.
void Prefs::SetModus(int32_t m) {
  if (m == MODUS_USER) {
    settings_diceCount = usersettings_diceCount;
    settings_waterfall = usersettings_waterfall;
    settings_diffPairs = usersettings_diffPairs;
    settings_1pair = usersettings_1pair;
    settings_2pair = usersettings_2pair;
    settings_3pair = usersettings_3pair;
    settings_poker = usersettings_poker;
    settings_bonus = usersettings_bonus;
    settings_fullhouse = usersettings_fullhouse;
    settings_quintra = usersettings_quintra;
    settings_drilling = usersettings_drilling;
    settings_vierling = usersettings_vierling;
    onepair = useronepair;
    twopair = usertwopair;
    threepair = userthreepair;
    twotripple = usertwotripple;
    street_is_1to5 = userstreet_is_1to5;
    return;
  }
  // Keeps the index within the three preset rows; the user mode, 3, has already returned above.
  if (m < MODUS_CLASSIC || m > MODUS_6) return;
  const RulePreset& p = kPresets[m];
  settings_diceCount = p.dice;
  settings_waterfall = p.waterfall;
  settings_diffPairs = p.diffPairs;
  settings_1pair = p.pair1;
  settings_2pair = p.pair2;
  settings_3pair = p.pair3;
  settings_poker = p.poker;
  settings_bonus = p.bonus;
  settings_fullhouse = p.fullhouse;
  settings_quintra = p.quintra;
  settings_drilling = p.drilling;
  settings_vierling = p.vierling;
  onepair = p.onepair;
  twopair = p.twopair;
  threepair = p.threepair;
  twotripple = p.twotripple;
  // The presets have no column for this, so it is reset here; otherwise the user mode's value
  // would carry over.
  street_is_1to5 = 0;
}

// Online play passes the classic mode without storing it, so the player's own modus is back in
// force for the next local match.
void Prefs::SetModusForMatch(bool online) { SetModus(online ? MODUS_CLASSIC : modus); }

// Returns a copy of the active rules. Init registers this function as the rule source, so a new
// rule field must be copied here to reach the client model.
Sim::RuleOptions Prefs::GetRuleOptions() {
  Sim::RuleOptions o;
  o.settings_diceCount = settings_diceCount;
  o.settings_diffPairs = settings_diffPairs;
  o.settings_waterfall = settings_waterfall;
  o.settings_1pair = settings_1pair;
  o.settings_2pair = settings_2pair;
  o.settings_3pair = settings_3pair;
  o.settings_poker = settings_poker;
  o.settings_bonus = settings_bonus;
  o.settings_fullhouse = settings_fullhouse;
  o.settings_quintra = settings_quintra;
  o.settings_drilling = settings_drilling;
  o.settings_vierling = settings_vierling;
  o.street_is_1to5 = street_is_1to5;
  o.threepair = threepair;
  o.twopair = twopair;
  o.onepair = onepair;
  o.twotripple = twotripple;
  return o;
}

namespace {

int32_t CountKind(int32_t kind) {
  return static_cast<int32_t>(std::count(Prefs::gegnerart.begin(), Prefs::gegnerart.end(), kind));
}

// The place among the occupied seats of the n-th seat of that kind; 0 when there is none.
int32_t PlaceOf(int32_t kind, int32_t n) {
  // With seats human, off, CPU, CPU, the second CPU (n = 1) has place 2: the human and the first
  // CPU count before it, the empty seat does not. SeatOf gives 3 for the same player.
  int32_t occupied = 0;
  int32_t seen = 0;
  for (int32_t k : Prefs::gegnerart) {
    // seen rises only on seats of the wanted kind, since && skips the increment otherwise.
    if (k == kind && seen++ == n) return occupied;
    if (k != Globals::GEGNER_AUS) ++occupied;
  }
  return 0;
}

// The seat of the n-th seat of that kind, or -1.
int32_t SeatOf(int32_t kind, int32_t n) {
  int32_t seen = 0;
  for (int32_t seat = 0; seat < Prefs::kSeats; ++seat)
    if (Prefs::gegnerart[static_cast<size_t>(seat)] == kind && seen++ == n) return seat;
  return -1;
}

}  // namespace

// Cuts between characters rather than bytes, so a name with umlauts is not split inside one.
std::string Prefs::CutName(std::string_view name) { return std::string(core::utf8::Prefix(name, kMaxNameLength)); }

// The final 1 is the player: human, CPU and two seats off give 4 - 2 - 1 = 1.
int32_t Prefs::CountOpponents() { return kSeats - CountKind(Globals::GEGNER_AUS) - 1; }
int32_t Prefs::CountHumans() { return CountKind(Globals::GEGNER_MENSCH); }
int32_t Prefs::CountKIs() { return CountKind(Globals::GEGNER_CPU); }

bool Prefs::IsHumanPlayer(int32_t seat) {
  // The range is tested before the index is used, so a seat of -1 or 4 is simply not human.
  return seat >= 0 && seat < kSeats && gegnerart[static_cast<size_t>(seat)] == Globals::GEGNER_MENSCH;
}

// Gives a place among the occupied seats, not an index into the seat arrays. A result of 0 can
// also mean that there is no such player, so check the count first.
int32_t Prefs::GetHumanIndex(int32_t n) { return PlaceOf(Globals::GEGNER_MENSCH, n); }
int32_t Prefs::GetBotIndex(int32_t n) { return PlaceOf(Globals::GEGNER_CPU, n); }

std::string Prefs::GetHumanName(int32_t n) {
  // Names are stored by seat, so this needs SeatOf; the compacted place from GetHumanIndex would
  // pick the wrong name after an empty seat.
  const int32_t seat = SeatOf(Globals::GEGNER_MENSCH, n);
  return seat < 0 ? "HUMAN" : playerName[static_cast<size_t>(seat)];
}

std::string Prefs::GetAIName(int32_t n) {
  const int32_t seat = SeatOf(Globals::GEGNER_CPU, n);
  return seat < 0 ? "CPU" : aiName[static_cast<size_t>(seat)];
}

// For a multiplayer match it returns before anything is cleared or saved, even with save set.
void Prefs::ClearSaveGame(bool save, bool multiplayer) {
  if (multiplayer) return;
  saveGame.clear();
  saveGameAvailable = 0;
  if (save) SavePrefs();
}

void Prefs::StartNewGame(bool multiplayer) {
  // Clears without saving, so the SavePrefs below writes the emptied match and the new flag
  // together. For a local match SaveGameRunning is then true, but SaveGameAvailable stays false
  // until saveGame has content.
  ClearSaveGame(false, multiplayer);
  saveGameAvailable = 1;
  SavePrefs();
}
