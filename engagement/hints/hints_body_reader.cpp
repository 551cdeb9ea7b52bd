/*
 * Turns the hints JSON into a HintsBody in one pass. StrictJsonReader calls BodyHandler as it
 * meets tokens: key() picks the slot the next value belongs to, the value calls store it there,
 * and Open() and Close() push and pop a frame per container, so slot_ and frames_ together say
 * where the walk stands. Presets may follow the hints in the text, so joining the two waits for
 * Result(), which must run once, after the whole text was read, because it moves the collected
 * data out.
 */
#include "engagement/hints/hints_body_reader.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engagement/content/bounded_json.h"
#include "engagement/content/strict_json_reader.h"
#include "shell/debug.h"

namespace HintsManager {
namespace {

using nlohmann::json;

enum class Field {
  kActiveAndroid,
  kActiveIOS,
  kPreset,
  kPriority,
  kMinLaunchNr,
  kMaxLaunchNr,
  kMinGameVer,
  kMaxGameVer,
  kMinHour,
  kMaxHour,
  kMinDate,
  kMaxDate,
  kMessage,
  kIgnored,
};

Field HintField(std::string_view key) {
  static const std::map<std::string_view, Field, std::less<>> kFields = {
      {"activeAndroid", Field::kActiveAndroid}, {"activeIOS", Field::kActiveIOS},
      {"preset", Field::kPreset},               {"priority", Field::kPriority},
      {"minLaunchNr", Field::kMinLaunchNr},     {"maxLaunchNr", Field::kMaxLaunchNr},
      {"minGameVersion", Field::kMinGameVer},   {"maxGameVersion", Field::kMaxGameVer},
      {"minHour", Field::kMinHour},             {"maxHour", Field::kMaxHour},
      {"minDate", Field::kMinDate},             {"maxDate", Field::kMaxDate},
      {"message", Field::kMessage},
  };
  auto it = kFields.find(key);
  return it == kFields.end() ? Field::kIgnored : it->second;
}

// The index found here is also the index into messages_. An unlisted code gives -1, which key()
// must turn into kIgnored before messages_ is indexed.
int LangIndex(std::string_view key) {
  auto it = std::find(LANG_CODES.begin(), LANG_CODES.end(), key);
  return it == LANG_CODES.end() ? -1 : static_cast<int>(it - LANG_CODES.begin());
}

// Null for fields that hold no text. The default case of Assign() dereferences the result
// untested, so a new non-text field needs its own case there.
std::string* TextField(Hint& hint, Field field) {
  switch (field) {
    case Field::kPreset: return &hint.presetName;
    case Field::kMinGameVer: return &hint.minGameVer;
    case Field::kMaxGameVer: return &hint.maxGameVer;
    case Field::kMinDate: return &hint.minDate;
    case Field::kMaxDate: return &hint.maxDate;
    default: return nullptr;
  }
}

// A field's value; null stands for a value of no scalar kind (an object or array).
// A repeated key overwrites, as the last member of that name is the one that counts.
void Assign(Hint& hint, Field field, const json* value) {
  // Absent switches become true and absent numbers -1, which Fill() takes as unset. A value of the
  // wrong kind thus clears what an earlier member of the same name set: priority 3 followed by
  // priority [] ends as -1.
  switch (field) {
    case Field::kActiveAndroid: hint.activeAndroid = content::ReadBool(value).value_or(true); return;
    case Field::kActiveIOS: hint.activeiOS = content::ReadBool(value).value_or(true); return;
    case Field::kPriority: hint.priority = content::ReadInt(value).value_or(-1); return;
    case Field::kMinLaunchNr: hint.minLaunchNr = content::ReadInt(value).value_or(-1); return;
    case Field::kMaxLaunchNr: hint.maxLaunchNr = content::ReadInt(value).value_or(-1); return;
    case Field::kMinHour: hint.minHour = content::ReadFloat(value).value_or(-1); return;
    case Field::kMaxHour: hint.maxHour = content::ReadFloat(value).value_or(-1); return;
    case Field::kMessage: hint.messages.emplace(); return;
    case Field::kIgnored: return;
    default: *TextField(hint, field) = content::ReadText(value).value_or(""); return;
  }
}

// Where the next value goes.
enum class Slot {
  kDocument,
  kIgnored,
  kSettings,
  kSettingActive,
  kSettingAndroid,
  kSettingRandom,
  kPresets,
  kHintsList,
  kHintEntry,
  kHintField,
  kMessageText,
};

// The container a frame stands for.
enum class Frame { kSkipped, kTop, kSettings, kPresets, kHintsList, kHint, kMessage };

// Fills the definition as the reader walks the text, keeping only what it takes.
class BodyHandler {
 public:
  bool null() { return Scalar(json()); }
  bool boolean(bool v) { return Scalar(json(v)); }
  bool number_integer(json::number_integer_t v) { return Scalar(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Scalar(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return Scalar(json(v)); }
  // Copied, not moved: the reader keeps its grown buffer for the next string.
  bool string(std::string& v) {
    // Strings go straight to their target without building a json value. For a number or a switch
    // they read as absent, so "priority": "3" gives -1.
    if (slot_ == Slot::kHintField && TextField(*hint_, field_) != nullptr) {
      *TextField(*hint_, field_) = v;
    } else if (slot_ == Slot::kMessageText) {
      messages_[lang_] = v;
    } else {
      return Value(nullptr);  // no slot but those takes a string
    }
    return Done();
  }
  bool start_object(size_t) { return Open(/*object=*/true); }
  bool start_array(size_t) { return Open(/*object=*/false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    // A key comes only inside an object, so a frame is open here. The frame decides its meaning:
    // "activeAndroid" switches the whole set under kSettings but a single hint under kHint.
    switch (frames_.back()) {
      case Frame::kTop:
        slot_ = k == "HintsSettings" ? Slot::kSettings : k == "Hints" ? Slot::kHintsList : Slot::kIgnored;
        break;
      case Frame::kSettings:
        slot_ = k == "active"          ? Slot::kSettingActive
                : k == "activeAndroid" ? Slot::kSettingAndroid
                : k == "randomOrder"   ? Slot::kSettingRandom
                : k == "presets"       ? Slot::kPresets
                                       : Slot::kIgnored;
        break;
      case Frame::kPresets:
        preset_name_ = k;
        slot_ = Slot::kHintEntry;
        break;
      case Frame::kHint:
        field_ = HintField(k);
        slot_ = Slot::kHintField;
        break;
      case Frame::kMessage:
        lang_ = LangIndex(k);
        slot_ = lang_ < 0 ? Slot::kIgnored : Slot::kMessageText;
        break;
      default: slot_ = Slot::kIgnored; break;
    }
    return true;
  }

  HintsBody Result() &&;

 private:
  bool Scalar(const json& v) { return Value(&v); }

  // A scalar value (or null for a value of no kind the slot takes) for the current slot.
  bool Value(const json* v) {
    switch (slot_) {
      // A scalar where a container belongs still counts as present but empty: "HintsSettings": 5
      // passes the presence test in Result() and leaves the switches at their defaults.
      case Slot::kSettings: StartSettings(); break;
      case Slot::kSettingActive: settings_.active = content::ReadBool(v); break;
      case Slot::kSettingAndroid: settings_.android = content::ReadBool(v); break;
      case Slot::kSettingRandom: settings_.random = content::ReadBool(v); break;
      case Slot::kPresets: StartPresets(); break;
      case Slot::kHintsList: StartHintsList(); break;
      case Slot::kHintEntry:
        // An explicit null makes a record switched off on both platforms, while another scalar
        // leaves one with default values. In the hints list both take a place and count toward
        // kMaxHints.
        if (Hint* hint = StartEntry(); hint != nullptr && v != nullptr && v->is_null()) {
          hint->activeAndroid = false;
          hint->activeiOS = false;
        }
        break;
      case Slot::kHintField: Assign(*hint_, field_, v); break;
      case Slot::kMessageText: messages_[lang_] = content::ReadText(v); break;
      default: break;
    }
    return Done();
  }

  // After a value: an array's next element goes where this one went.
  bool Done() {
    // Closing a hint can leave slot_ at the last field read inside it. Without this reset the next
    // hint of the array would be taken for a field of the one before.
    if (!frames_.empty() && frames_.back() == Frame::kHintsList) {
      slot_ = Slot::kHintEntry;
    } else if (!frames_.empty() && frames_.back() == Frame::kSkipped) {
      slot_ = Slot::kIgnored;
    }
    return true;
  }

  // Resets the target of the current slot, then chooses the frame. A container of the wrong kind,
  // or in a slot that takes none, stays kSkipped, and its whole content is then read past as
  // kIgnored.
  bool Open(bool object) {
    Frame frame = Frame::kSkipped;
    switch (slot_) {
      case Slot::kDocument:
        if (object) frame = Frame::kTop;
        saw_document_object_ = object;
        break;
      case Slot::kSettings:
        StartSettings();
        if (object) frame = Frame::kSettings;
        break;
      case Slot::kPresets:
        StartPresets();
        if (object) frame = Frame::kPresets;
        break;
      case Slot::kHintsList:
        StartHintsList();
        if (!object) frame = Frame::kHintsList;
        break;
      case Slot::kHintEntry:
        if (Hint* hint = StartEntry(); hint != nullptr && object) {
          // Points into hints_ or the presets map and holds while this hint is open, since no
          // other entry starts inside it. The next emplace_back may move the vector, so the
          // pointer must not be used after that.
          hint_ = hint;
          frame = Frame::kHint;
        }
        break;
      case Slot::kHintField:
        // Done even when the container is then skipped, so the last of repeated keys wins. For
        // kMessage it also creates the list Close() appends to.
        Assign(*hint_, field_, nullptr);
        if (object && field_ == Field::kMessage) {
          messages_.fill(std::nullopt);
          frame = Frame::kMessage;
        }
        break;
      case Slot::kMessageText: messages_[lang_].reset(); break;
      default: break;
    }
    frames_.push_back(frame);
    slot_ = frame == Frame::kHintsList ? Slot::kHintEntry : Slot::kIgnored;
    return true;
  }

  bool Close() {
    const Frame closed = frames_.back();
    frames_.pop_back();
    if (closed == Frame::kMessage) {
      // Texts are added in LANG_CODES order, not in document order, so which message comes first
      // does not depend on how the file was written. The moved-from buffers are emptied by fill()
      // when the next message object opens.
      for (size_t i = 0; i < LANG_CODES.size(); ++i) {
        if (messages_[i]) hint_->messages->emplace_back(LANG_CODES[i], std::move(*messages_[i]));
      }
    }
    return Done();
  }

  void StartSettings() {
    // A repeated "HintsSettings" replaces the earlier one whole, presets included, instead of
    // merging with it.
    settings_ = SettingsState{};
    settings_.present = true;
  }
  void StartPresets() { settings_.presets.emplace(); }
  void StartHintsList() {
    hints_present_ = true;
    hints_.clear();
    hints_seen_ = 0;
  }
  // The record a hint entry fills, fresh; none past the cap.
  Hint* StartEntry() {
    if (frames_.back() == Frame::kPresets) return &((*settings_.presets)[preset_name_] = Hint{});
    // Counting goes on past the cap for the warning in Result(). The 1000th entry compares 999 and
    // is kept; the 1001st compares 1000, gets null and is skipped.
    if (hints_seen_++ >= kMaxHints) return nullptr;
    return &hints_.emplace_back();
  }

  struct SettingsState {
    bool present = false;
    std::optional<bool> active;
    std::optional<bool> android;
    std::optional<bool> random;
    std::optional<std::map<std::string, Hint, std::less<>>> presets;
  };

  std::vector<Frame> frames_;
  Slot slot_ = Slot::kDocument;
  bool saw_document_object_ = false;
  SettingsState settings_;
  bool hints_present_ = false;
  std::vector<Hint> hints_;
  size_t hints_seen_ = 0;
  std::string preset_name_;
  Hint* hint_ = nullptr;
  Field field_ = Field::kIgnored;
  int lang_ = -1;
  std::array<std::optional<std::string>, LANG_CODES.size()> messages_;
};

// Copies to the hint what it left unset; its own values win. A minLaunchNr of -1 with a preset's 5
// becomes 5, while the hint's own 0 stays 0. Messages are taken as one list, not per language, and
// the platform switches are not inherited.
void Fill(const Hint& preset, Hint& hint) {
  if (hint.minLaunchNr < 0) hint.minLaunchNr = preset.minLaunchNr;
  if (hint.maxLaunchNr < 0) hint.maxLaunchNr = preset.maxLaunchNr;
  if (hint.priority < 0) hint.priority = preset.priority;
  if (hint.minGameVer.empty()) hint.minGameVer = preset.minGameVer;
  if (hint.maxGameVer.empty()) hint.maxGameVer = preset.maxGameVer;
  if (hint.minDate.empty()) hint.minDate = preset.minDate;
  if (hint.maxDate.empty()) hint.maxDate = preset.maxDate;
  if (hint.minHour <= -1) hint.minHour = preset.minHour;
  if (hint.maxHour <= -1) hint.maxHour = preset.maxHour;
  if ((!hint.messages || hint.messages->empty()) && preset.messages) hint.messages = preset.messages;
}

HintsBody BodyHandler::Result() && {
  HintsBody body;
  if (!saw_document_object_ || !settings_.present || !hints_present_) return body;
  body.success = true;
  HintsSettingsSet& set = body.set;
  set.active = settings_.active.value_or(true);
  if (!set.active) return body;
  // Looked at only when "active" is true, so "activeAndroid" can switch the set off but not on.
  if (settings_.android) {
    set.active = *settings_.android;
    if (!set.active) return body;
  }
  set.randomizeOrder = settings_.random.value_or(false);
  if (hints_seen_ > kMaxHints) {
    Debug::LogWarning("HintsScript.ReadHintsBody: only the first " + std::to_string(kMaxHints) + " of " +
                      std::to_string(hints_seen_) + " hints are read.");
  }
  // Only the presets the hints name are kept, in the order the hints first name them.
  std::vector<std::string> preset_names;
  // The names must be collected before hints_ is moved into the set below.
  for (const Hint& hint : hints_) {
    if (!hint.presetName.empty() &&
        std::find(preset_names.begin(), preset_names.end(), hint.presetName) == preset_names.end()) {
      preset_names.push_back(hint.presetName);
    }
  }
  set.hints = std::move(hints_);
  if (settings_.presets) {
    // When a presets map exists, each named preset gets a record, found or not: an unknown name
    // logs an error and gets default values, so the lookup further down still succeeds. Without
    // the map that lookup fails and the hint stays unfilled.
    set.presets.emplace();
    for (const std::string& name : preset_names) {
      Hint preset;
      if (auto it = settings_.presets->find(name); it != settings_.presets->end()) {
        preset = std::move(it->second);
      } else {
        Debug::LogError("HintsScript.ReadHintsBody: could not find node HintsSettings / presets / " + name + ".");
      }
      preset.name = name;
      set.presets->push_back(std::move(preset));
    }
  }
  for (Hint& hint : set.hints) {
    if (hint.presetName.empty()) continue;
    Hint preset;
    if (GetHintWithName(set.presets, hint.presetName, preset)) {
      Fill(preset, hint);
    } else {
      Debug::LogError("HintsScript.ReadHintsBody: could not find preset with name " + hint.presetName);
    }
    if (hint.priority < 0) hint.priority = 0;
  }
  return body;
}

}  // namespace

const std::string* Hint::Message(std::string_view code) const {
  if (!messages) return nullptr;
  for (const auto& [key, text] : *messages) {
    if (key == code) return &text;
  }
  return nullptr;
}

bool GetHintWithName(const std::optional<std::vector<Hint>>& presets, std::string_view name, Hint& out) {
  out = Hint{};
  if (!presets || name.empty()) return false;
  auto it = std::find_if(presets->begin(), presets->end(), [&](const Hint& h) { return h.name == name; });
  if (it == presets->end()) return false;
  out = *it;
  return true;
}

std::optional<HintsBody> ReadHintsBody(std::string_view text, size_t max_bytes) {
  if (text.size() > max_bytes) return std::nullopt;
  BodyHandler handler;
  // A text that breaks off halfway gives nothing, not the hints read so far.
  if (!content::StrictJsonReader(text, content::kMaxJsonDepth).Read(handler)) return std::nullopt;
  return std::move(handler).Result();
}

}  // namespace HintsManager
