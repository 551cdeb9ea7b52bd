#pragma once
// The desktop ad kit's overlay: the banner slot, the fullscreen slot and the consent
// dialog (template adkit/overlay), kept across scenes above every screen. It steps the
// kit's timers once a frame and shows what the kit's view says.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

namespace engine {
class Engine;
}

namespace adkit {

class DesktopAdKit;

// Makes the overlay's kind known and puts the overlay in once a scene is loaded.
void RegisterOverlay(engine::Engine& engine, DesktopAdKit& kit);

class AdKitOverlay : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

  void Accept();
  void Decline();
  void Close();
  void BannerTapped();
  void FullscreenTapped();

 private:
  DesktopAdKit* kit() const;
  void Show();
};

}  // namespace adkit
