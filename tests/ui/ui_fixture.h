#pragma once
// A driver over the widget fixture scenes, and a behaviour that notes what the scene's
// calls deliver.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/testing/driver.h"

namespace ui_test {

class Clicks : public engine::Behaviour {
 public:
  void Clicked(const std::string& what) { log.push_back("click " + what); }
  void Edited(const std::string& text) { log.push_back("edit " + text); }
  void Switched(bool on) { log.push_back(on ? "on" : "off"); }
  std::vector<std::string> log;
};

inline testkit::DriverOptions Options(const char* scene) {
  testkit::DriverOptions o;
  o.assets_dir = QUINTRA_UI_FIXTURES;
  o.setup = [scene](engine::Engine& e) {
    e.registry().Register<Clicks>("Clicks")
        .Method("Clicked", &Clicks::Clicked)
        .Method("Edited", &Clicks::Edited)
        .Method("Switched", &Clicks::Switched);
    e.scenes().Load(scene);
  };
  return o;
}

}  // namespace ui_test
