/*
 * The option values live in the static Prefs fields, and the toggles and icons are drawn from
 * them. Start takes a snapshot of the values and draws the widgets while noHaptic mutes the
 * handlers; after that each option press writes its field, changes the icon, plays a sound and
 * saves. Back compares the snapshot with the current values for the report and returns to the
 * opener that Awake recorded. OnDestroy stores the theme number and ends the subscriptions.
 */
#include "shell/screens/settings/settings_ui.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "shell/components/theme_table.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

namespace {

// Scene keys of each option: toggle, icon and the two pictures.
constexpr std::array<std::string_view, SettingsUI::kOptions> kToggleKeys = {
    "autoRoll", "showBestmove", "help", "sound", "vibrations", "speed", "diceAnim"};
// The key tables run in the order of SettingsUI::Option, whose value is the index into each of
// them. A new option needs its entry at the same position in every table and a case in FieldOf.
constexpr std::array<std::string_view, SettingsUI::kOptions> kIconKeys = {
    "iconautoRoll", "iconshowBestmove", "iconhelp", "iconsound", "iconvibrations", "iconspeed", "icondicesAnim"};
constexpr std::array<std::string_view, SettingsUI::kOptions> kPictureKeys = {
    "sprautoRoll", "sprshowBestmove", "sprhelp", "sprsound", "sprvibrations", "sprspeed", "sprdicesAnim"};

// Returns a reference, so the same lookup serves for reading in ShownOn and for writing in
// PressOption. DiceAnims is the option that reaches the default.
int32_t& FieldOf(SettingsUI::Option option) {
  switch (option) {
    case SettingsUI::AutoRoll: return Prefs::autoRoll;
    case SettingsUI::Bestmove: return Prefs::showBestmove;
    case SettingsUI::Help: return Prefs::helpLevel;
    case SettingsUI::Sound: return Prefs::sound;
    case SettingsUI::Vibrationen: return Prefs::vibrationen;
    case SettingsUI::Speed: return Prefs::animSpeed;
    default: return Prefs::diceanimation;
  }
}

// The points preview is shown while the help level is 0.
bool ShownOn(SettingsUI::Option option) {
  const int32_t value = FieldOf(option);
  return option == SettingsUI::Help ? value == 0 : value != 0;
}

}  // namespace

void SettingsUI::Configure(engine::Params& params) {
  for (size_t i = 0; i < kOptions; ++i) {
    toggles_[i] = engine::NodeRef(params.NodeAt(kToggleKeys[i]));
    icons_[i] = engine::NodeRef(params.NodeAt(kIconKeys[i]));
    const std::vector<std::string> pictures = params.Strings(kPictureKeys[i]);
    // An absent key is accepted and leaves both pictures empty, in which case ShowIcon keeps the
    // sprite from the scene. A key that is present with another count is reported.
    if (pictures.size() == 2) pictures_[i] = {pictures[0], pictures[1]};
    else if (params.Has(kPictureKeys[i])) params.Error(kPictureKeys[i], "needs two pictures, off and on");
  }
  const std::vector<engine::Node*> themes = params.Nodes("theme");
  if (themes.size() != theme.size()) params.Error("theme", "needs three theme toggles");
  // The second bound keeps a list that is too short from being read past its end.
  for (size_t i = 0; i < theme.size() && i < themes.size(); ++i) theme[i] = engine::NodeRef(themes[i]);
  panelAd = engine::NodeRef(params.NodeAt("panelAd"));
  anim = engine::NodeRef(params.NodeAt("anim"));
}

void SettingsUI::Awake() {
  W = World::getInstance();
  // Mutes the toggle handlers until Start has drawn the stored values.
  noHaptic = true;
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  if (!W) return;
  W->hintspaused = true;
  W->context().hooks.showBanner();
  // Coming back from the manual keeps the opener of this visit.
  if (W->oldscreen != Globals::Old_Settings) W->settingsOpener = W->oldscreen == Globals::Old_Profil ? Globals::Old_Profil : Globals::Old_Hauptmenu;
  // Has to follow the test above, which relies on the previous value. Opened from the profile,
  // settingsOpener becomes Old_Profil; after a trip to the manual oldscreen is still Old_Settings,
  // so the opener is left alone and Back still leads to the profile.
  W->oldscreen = Globals::Old_Settings;
  if (MenuManager* bar = MenuManager::instance) bar->ShowSettings();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &SettingsUI::onPressed);
  invited_token_ = World::onInvited.Subscribe(this, &SettingsUI::onInvited);
  shell::SetNodeActive(panelAd, true);
}

void SettingsUI::Start() {
  // The snapshot that ReportSettings compares with; it has to be taken before the handlers are let
  // through.
  old_sofort = Prefs::autoRoll;
  old_bestenzug = Prefs::showBestmove;
  old_visuelle = Prefs::helpLevel;
  old_sfx = Prefs::sound;
  old_vibrationen = Prefs::vibrationen;
  old_animspeed = Prefs::animSpeed;
  old_theme = Prefs::theme;
  ShowEinstellungen();
  // From here on a toggle change counts as a press by the user. Lifted any earlier, the drawing
  // above could be taken for presses, with sounds and saves.
  noHaptic = false;
}

void SettingsUI::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // Stored once per visit, whichever way the screen is left.
  if (W && W->context().store) {
    W->context().store->SetInt(Prefs::kThemeKey, Prefs::theme);
    W->context().store->Save();
  }
}

void SettingsUI::ShowIcon(Option option, bool on) {
  engine::Node* icon = icons_[option].Get();
  ui::Image* image = icon ? icon->Get<ui::Image>() : nullptr;
  const std::string& picture = pictures_[option][on ? 1 : 0];
  // A missing node, image or picture name leaves the icon as it is.
  if (image && !picture.empty()) image->SetSprite(picture);
}

void SettingsUI::ShowEinstellungen() {
  for (size_t i = 0; i < kOptions; ++i) {
    const auto option = static_cast<Option>(i);
    const bool on = ShownOn(option);
    if (engine::Node* t = toggles_[i].Get()) {
      if (auto* toggle = t->Get<ui::Toggle>()) toggle->SetIsOn(on);
    }
    ShowIcon(option, on);
  }
  // Themes count from 1 and the array from 0: theme 3 selects theme[2]. A stored number outside 1
  // to 3 selects no toggle and leaves the theme table untouched.
  if (Prefs::theme >= 1 && Prefs::theme <= 3) {
    if (engine::Node* t = theme[static_cast<size_t>(Prefs::theme - 1)].Get()) {
      if (auto* toggle = t->Get<ui::Toggle>()) toggle->SetIsOn(true);
    }
    if (W && W->themeTable) W->themeTable->SetTheme(Prefs::theme);
  }
}

void SettingsUI::PressOption(Option option, bool on) {
  if (noHaptic) return;
  // Help is stored the other way round, matching ShownOn: switching it on writes helpLevel 0,
  // switching it off writes 1. The other options write 1 for on and 0 for off.
  FieldOf(option) = option == Help ? (on ? 0 : 1) : (on ? 1 : 0);
  ShowIcon(option, on);
  if (option == Speed) {
    // This screen's own animation takes the new speed at once instead of at the next opening.
    shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  }
  // The value is in place before the sound: switching sound off is silent.
  if (W) W->playSound(on ? Sounds::Switch_On : Sounds::Switch_Off);
  Prefs::SavePrefs();
}

void SettingsUI::PressTheme(int n, bool on) {
  if (noHaptic || !W) return;
  // A toggle going off only makes a sound; the theme is set by the toggle that goes on.
  if (!on) {
    W->playSound(Sounds::Switch_Off);
    return;
  }
  if (engine::SettingsStore* store = W->context().store) store->SetInt("olduser_theme_changed", 1);
  // Without a theme table the number is still put into Prefs, from where OnDestroy stores it.
  if (W->themeTable) W->themeTable->SetTheme(n);
  else Prefs::theme = n;
  W->playSound(Sounds::Switch_On);
}

void SettingsUI::PressGDPROptions() {
  if (noHaptic || !W) return;
  W->AddEvent("GDPROptions clicked", {{"value", "1"}}, true);
  // Toggle callbacks that arrive during the hook's call are ignored; the flag does not cover
  // anything that happens after the call returns.
  noHaptic = true;
  Debug::Log("GDPR Options pressed");
  W->context().hooks.editConsent();
  noHaptic = false;
}

void SettingsUI::ReportSettings() {
  if (!W) return;
  services::EventParams params = {{"Settings_Pressed", "1"}};
  // These pairs and kNames share one index, so their order has to match.
  const std::pair<int, int> changes[] = {{old_sofort, Prefs::autoRoll},     {old_bestenzug, Prefs::showBestmove},
                                         {old_visuelle, Prefs::helpLevel},  {old_sfx, Prefs::sound},
                                         {old_vibrationen, Prefs::vibrationen}, {old_animspeed, Prefs::animSpeed}};
  constexpr std::array<const char*, 6> kNames = {"Autoroll_changed", "ShowBestmove_changed", "ShowPoints_changed",
                                                 "Sound_changed",    "Vibrations_changed",   "Animspeed_changed"};
  for (size_t i = 0; i < kNames.size(); ++i) {
    // Only the difference between start and end counts: sound 1 at the start and 0 now adds
    // Sound_changed, while switching it off and on again adds nothing.
    if (changes[i].first != changes[i].second) params.emplace_back(kNames[i], "1");
  }
  // Unlike the options, which send a plain "1", the theme sends its new number.
  if (old_theme != Prefs::theme) params.emplace_back("Theme_changed", std::to_string(Prefs::theme));
  W->AddEvent("EventSettingspressed", std::move(params), true);
}

void SettingsUI::Trigger(std::string_view trigger) {
  shell::TriggerAnimation(anim, trigger);
}

// Codes other than 0, 3 and 4 leave the screen where it is.
void SettingsUI::onPressed(int code) {
  switch (code) {
    case 0: Trigger("PROFIL"); break;
    case 3: Trigger("RULES"); break;
    case 4: Trigger("BACK"); break;
    default: break;
  }
}

void SettingsUI::Profil() {
  if (W) W->OpenProfileHub("UI_Settings");
}

// oldscreen stays Old_Settings here, which is what brings the manual back to this screen. No
// report is sent on this way out.
void SettingsUI::Manual() {
  if (W) W->SwitchScreen("UI_Settings", "UI_Manual");
}

void SettingsUI::Back() {
  if (!W) return;
  // The report goes out before the switch, while the screen and its snapshot are certainly still
  // there.
  ReportSettings();
  if (W->settingsOpener == Globals::Old_Profil) {
    W->SwitchScreen("UI_Settings", "UI_Profil");
    return;
  }
  W->SwitchScreen("UI_Settings", "UI_Hauptmenu");
  W->ShowHauptmenu();
}

void SettingsUI::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void SettingsUI::SetTouchBlock(int n) { block_.FromAnimation(n); }
