#pragma once
// A bounded bit stream that either writes or reads, so one Serialize function per type
// serves both directions. Bits go into each byte from the least significant bit up.
// Encodings: int32 32 bits; bool 1 bit; 64-bit values two 32-bit words, low word first;
// an int32 array a presence bit (1 = present), a 16-bit count and 32 bits per element;
// a text a null bit (1 = no text), a 16-bit byte count and its UTF-8 bytes.
// Nothing here throws or grows without bound: any failure sets error() once, later
// operations do nothing, and reads then yield zeros. The caller checks Ok().
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fixed_point.h"

namespace core {

enum class BitStreamError {
  None,
  EndOfData,        // a read went past the last bit
  CountTooLarge,    // an array or text count promises more than the data holds
  BufferFull,       // a write went past the buffer
  TooLong,          // an array or text longer than a 16-bit count can carry
  BadValue,         // a value that reads but lies outside what its format allows
};

const char* ToString(BitStreamError error);

class BitStream {
 public:
  static constexpr size_t kMaxCount = 0xFFFF;

  // Writing mode over a caller's buffer of fixed size.
  static BitStream Writer(std::span<uint8_t> buffer);
  // Reading mode over bytes the caller keeps alive.
  static BitStream Reader(std::span<const uint8_t> bytes);

  bool Writing() const { return writing_; }
  bool Reading() const { return !writing_; }
  bool Ok() const { return error_ == BitStreamError::None; }
  BitStreamError Error() const { return error_; }
  // Marks the stream failed from outside (a value that reads but makes no sense).
  void Fail(BitStreamError error);

  size_t BitPosition() const { return bit_pos_; }
  size_t BitCapacity() const { return capacity_bits_; }
  size_t BitsLeft() const { return capacity_bits_ - bit_pos_; }
  // Whole bytes touched so far: what a writer hands on.
  size_t BytesUsed() const { return (bit_pos_ + 7) / 8; }
  std::vector<uint8_t> WrittenBytes() const;

  void WriteBits(uint32_t value, int count);
  uint32_t ReadBits(int count);
  // Bytes, each as WriteBits(byte, 8) would put it, a whole byte at a time.
  void WriteBytes(std::span<const uint8_t> bytes);
  void ReadBytes(std::span<uint8_t> bytes);

  // Write or read by mode.
  void Serialize(int32_t& value);
  void Serialize(uint32_t& value);
  void Serialize(bool& value);
  void Serialize(int64_t& value);
  void Serialize(uint64_t& value);
  void Serialize(FP& value);
  void Serialize(std::optional<std::vector<int32_t>>& array);
  void Serialize(std::optional<std::string>& text);

 private:
  BitStream(uint8_t* write_buffer, const uint8_t* read_buffer, size_t bytes, bool writing);
  bool Reserve(size_t bits);
  bool ReadCount(size_t bytes_per_element, uint32_t& count);

  uint8_t* write_ = nullptr;
  const uint8_t* read_ = nullptr;
  size_t capacity_bits_ = 0;
  size_t bit_pos_ = 0;
  bool writing_ = false;
  BitStreamError error_ = BitStreamError::None;
};

}  // namespace core
