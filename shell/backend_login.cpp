/*
 * Runs one login attempt across frames: the first call with texts ready starts the probe, that
 * call and later ones poll it, and finished_ ends it for good.
 */
#include "shell/backend_login.h"

#include "shell/debug.h"

void DesktopBackendLogin::Update(bool texts_ready, double now) {
  if (finished_ || !texts_ready) return;
  if (!started_) {
    started_ = true;
    if (address_.empty()) {
      Debug::LogAPP("Kein Backend eingestellt: Login fehlgeschlagen");
      finished_ = true;
      return;
    }
    // The deadline is fixed once here, so later frames cannot extend it.
    probe_.Start(address_, now + timeout_);
  }
  using State = services::TcpProbe::State;
  const State state = probe_.Poll(now);
  if (state == State::Pending) return;
  reached_ = state == State::Reached;
  finished_ = true;
  Debug::LogAPP(reached_ ? "Backend erreichbar, aber ohne Login-Protokoll: Login fehlgeschlagen"
                                  : "Backend nicht erreichbar: Login fehlgeschlagen");
}
