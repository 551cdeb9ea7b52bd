/*
 * Gives the engine tests one place to observe callbacks: a component journals its calls under its
 * node's name, and tests search or count those lines afterwards. The journal is never emptied
 * here, so a test that counts entries clears it before it builds its engine's scenes.
 */
#pragma once
// A behaviour that writes every call it gets into a shared journal, and an engine set
// up over the fixture assets.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace engine_test {

// Being inline with a local static, this yields the same vector in each test source that includes
// it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Probe : public engine::Clonable<Probe> {
 public:
  void Configure(engine::Params& p) override { label = p.String("label", ""); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  // Counted instead of journalled, so running more frames adds no lines.
  void Update() override { ++updates; }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Ping(int n) { Log("Ping " + std::to_string(n)); }
  void Log(const std::string& what) { Journal().push_back(Name() + ":" + what); }
  std::string Name() const { return label.empty() ? node().name() : label; }

  std::string label;
  int updates = 0;
};

inline engine::EngineOptions FixtureOptions() {
  engine::EngineOptions o;
  o.assets_dir = QUINTRA_ENGINE_FIXTURES;
  return o;
}

inline void RegisterProbe(engine::Engine& e) { e.registry().Register<Probe>("Probe").Method("Ping", &Probe::Ping); }

}  // namespace engine_test
