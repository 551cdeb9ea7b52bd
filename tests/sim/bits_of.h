#pragma once
// How many bits a block's Serialize writes.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bit_stream.h"
#include "sim/block_error.h"

namespace Sim::testing {

template <class Block>
size_t BitsOf(Block block) {
  std::vector<uint8_t> buffer(Block::kBufferSize);
  auto stream = core::BitStream::Writer(buffer);
  EXPECT_EQ(block.Serialize(stream), BlockError::None);
  return stream.BitPosition();
}

}  // namespace Sim::testing
