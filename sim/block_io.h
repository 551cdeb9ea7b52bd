#pragma once
// Writing and reading whole blocks over a bounded buffer, shared by the settings and
// player blocks: a block that fails is logged and yields nothing, never a part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/core/log.h"
#include "sim/block_error.h"

namespace Sim::detail {

inline void Report(BlockError* out, BlockError error) {
  if (out) *out = error;
}

// Block must offer BlockError Serialize(core::BitStream&).
template <size_t kBufferSize, class Block>
std::optional<std::vector<uint8_t>> WriteBlock(std::string_view name, Block block, BlockError* error) {
  std::vector<uint8_t> buffer(kBufferSize);
  auto stream = core::BitStream::Writer(buffer);
  BlockError result = block.Serialize(stream);
  if (result == BlockError::None && !stream.Ok()) result = BlockError::Stream;
  Report(error, result);
  if (result != BlockError::None) {
    core::log::Error("Simulation", std::string(name) + " not written: " + Describe(result, stream.Error()));
    return std::nullopt;
  }
  return stream.WrittenBytes();
}

template <size_t kBufferSize, class Block>
std::optional<Block> ReadBlock(std::string_view name, std::span<const uint8_t> bytes, BlockError* error) {
  if (bytes.size() > kBufferSize) {
    Report(error, BlockError::TooLarge);
    core::log::Warning("Simulation", std::string(name) + " rejected: " + ToString(BlockError::TooLarge));
    return std::nullopt;
  }
  auto stream = core::BitStream::Reader(bytes);
  Block block;
  BlockError result = block.Serialize(stream);
  if (result == BlockError::None && !stream.Ok()) result = BlockError::Stream;
  Report(error, result);
  if (result != BlockError::None) {
    core::log::Warning("Simulation", std::string(name) + " rejected: " + Describe(result, stream.Error()));
    return std::nullopt;
  }
  return block;
}

}  // namespace Sim::detail
