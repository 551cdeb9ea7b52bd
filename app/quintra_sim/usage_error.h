#pragma once
// Bad arguments or input: the tool says why and exits with code 2.
#include <stdexcept>
#include <string>

namespace quintra_sim {

struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace quintra_sim
