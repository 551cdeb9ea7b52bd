#pragma once
// Which shown texts of a scene do not fit their boxes at the size they are drawn at.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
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

}  // namespace shell_test
