#pragma once
// Which shown texts of a scene do not fit their boxes at the size they are drawn at.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/testing/driver.h"
#include "platform/ui/text.h"

namespace shell_test {

// The ten languages of the text files, as the system reports them.
inline const std::vector<std::string> kLanguages = {"da", "de", "en", "es", "fr", "it", "nl", "pt", "ru", "sv"};

inline std::vector<std::string> UnfitTexts(engine::Engine& engine, std::string_view scene) {
  std::vector<std::string> unfit;
  engine.ForEachNode([&](engine::Node& n) {
    if (!n.ActiveInHierarchy() || !n.scene() || n.scene()->name() != scene) return;
    const auto* text = n.Get<ui::Text>();
    if (text && !text->FitsBox()) unfit.push_back(n.name() + ": \"" + text->text() + "\"");
  });
  return unfit;
}

// Lets virtual time pass without drawing (drawing offscreen is what makes these runs
// slow); text is measured with the canvas again afterwards.
inline void UndrawnSeconds(testkit::Driver& d, double seconds) {
  gfx::Canvas* canvas = d.engine().canvas();
  d.engine().SetCanvas(nullptr);
  d.Seconds(seconds);
  d.engine().SetCanvas(canvas);
}

inline bool UndrawnUntil(testkit::Driver& d, const std::function<bool()>& done) {
  gfx::Canvas* canvas = d.engine().canvas();
  d.engine().SetCanvas(nullptr);
  const bool ok = d.RunUntil(done);
  d.engine().SetCanvas(canvas);
  return ok;
}

}  // namespace shell_test
