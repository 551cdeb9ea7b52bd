#pragma once
// The desktop's stand-in for the ad-mediation kit. It knows no game: it answers the
// kit's native methods by name, shows house adverts (the kit file's own pictures) in a
// banner slot at the bottom centre and in a fullscreen slot whose close button appears
// after 2 s, and asks for advert consent in a dialog of its own. Its overlay is drawn
// above every screen; while the dialog or a fullscreen advert shows, it holds the taps
// and the back key, the touch block of the game below notwithstanding.
//
// Consent rules: the answer lives in the kit's own file. While it is unknown the kit
// asks for the dialog (OnManagedConsentNeedsUserInterface) and loads nothing: no
// placement is ready, a fullscreen placement does not show, the banner slot stays
// empty. Once known, each placement with automatic reloading is ready 0.5 s later and
// again 0.5 s after each close. Obtained or Custom: the counted messages a mediation
// kit sends, network -1 (the house). Withheld: the same house adverts, nothing counted.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/adkit/consent_file.h"
#include "platform/adkit/kit_file.h"
#include "platform/services/ad_kit.h"

namespace engine {
class Engine;
}

namespace adkit {

class DesktopAdKit final : public services::AdKit {
 public:
  static constexpr double kReadySeconds = 0.5;
  static constexpr double kCloseAfterSeconds = 2.0;
  static constexpr int32_t kHouseNetwork = -1;
  static constexpr std::string_view kConsentFileName = "adkit_consent.json";
  // Its overlay's draw order (the template's sort_order): above every other overlay.
  static constexpr int kOverlayOrder = 5000;

  // `kit_file`: the assets' adkit/kit.json; an unreadable one leaves the kit without
  // adverts (logged). `language`: the consent dialog's.
  DesktopAdKit(std::filesystem::path consent_file, const std::filesystem::path& kit_file, std::string language);

  // Registers the overlay with the engine; it appears once the first scene is loaded.
  void Attach(engine::Engine& engine);

  services::AdKitAnswer Call(std::string_view method, const std::vector<services::AdKitArg>& args) override;

  // What the overlay shows and does; `now` is the engine's unscaled time.
  void Tick(double now);
  void Answer(Consent consent);
  void CloseFullscreen();
  void AdvertTapped(bool fullscreen);
  void BackPressed();

  struct View {
    bool dialog = false;
    ConsentTexts texts;
    std::string banner;      // picture, "" while the slot is empty
    std::string fullscreen;  // picture, "" while none shows
    bool close_shown = false;
  };
  View view() const;
  bool HoldsInput() const { return dialog_ || !showing_.empty(); }
  Consent consent() const { return consent_; }
  // Placements that were asked to load an advert, ever (none while consent is unknown).
  int requests() const { return requests_; }

 private:
  struct Placement {
    int32_t size = 0;
    bool in_view = false;
    bool auto_reload = false;
    bool loaded = false;
    bool banner_counted = false;
    double ready_at = -1;
    int32_t alignment = 0;
    size_t picture = 0;
  };
  bool Known() const { return consent_ != Consent::Unknown; }
  bool Counting() const { return consent_ == Consent::Obtained || consent_ == Consent::Custom; }
  bool IsFullscreen(const Placement& p) const;
  void Schedule(Placement& p, double delay);
  void Count(std::string_view message, std::string_view placement);
  void Message(std::string method, std::string argument = "");
  void OpenDialog();
  bool ShowFullscreen(const std::string& name);
  void Refresh();

  std::filesystem::path consent_file_;
  KitFile kit_;
  std::string language_;
  engine::Engine* engine_ = nullptr;
  std::string object_;
  Consent consent_ = Consent::Unknown;
  std::map<std::string, Placement, std::less<>> placements_;
  bool dialog_ = false;
  std::string showing_;
  double shown_at_ = 0;
  double now_ = 0;
  int requests_ = 0;
  bool paused_ = false;
};

}  // namespace adkit
