#pragma once
// What the benchmarks of a headless program share: a temporary data folder and a backend
// login that is finished at once.
#include <filesystem>
#include <random>
#include <string>

#include "shell/backend_login.h"

namespace bench_support {

struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quintra-bench-" + std::to_string(std::random_device{}()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
};

class NoLogin final : public BackendLogin {
 public:
  void Update(bool, double) override {}
  bool loginOK() const override { return true; }
  bool loggedIn() const override { return false; }
  bool HasInternet() const override { return false; }
  std::string backendId() const override { return ""; }
  bool analyticsReady() const override { return true; }
};

}  // namespace bench_support
