/*
 * Packs values into a caller's buffer bit by bit and unpacks them in the same order. The Serialize
 * overloads choose by mode or hand on to one another, and end in WriteBits, ReadBits or their byte
 * versions. Those ask Reserve for room before moving bit_pos_, so a refused call leaves the
 * position where it was. Once an error is set, Reserve refuses everything.
 */
#include "platform/core/bit_stream.h"

#include <algorithm>
#include <cstring>

namespace core {

const char* ToString(BitStreamError error) {
  switch (error) {
    case BitStreamError::None: return "no error";
    case BitStreamError::EndOfData: return "read past the end of the data";
    case BitStreamError::CountTooLarge: return "count larger than the data that is left";
    case BitStreamError::BufferFull: return "write past the end of the buffer";
    case BitStreamError::TooLong: return "array or text longer than 65535";
    case BitStreamError::BadValue: return "value outside what the format allows";
  }
  return "unknown error";
}

BitStream::BitStream(uint8_t* write_buffer, const uint8_t* read_buffer, size_t bytes, bool writing)
    : write_(write_buffer), read_(read_buffer), capacity_bits_(bytes * 8), writing_(writing) {}

BitStream BitStream::Writer(std::span<uint8_t> buffer) {
  // WriteBits ORs its bits into the buffer, so old content would corrupt them.
  std::fill(buffer.begin(), buffer.end(), uint8_t{0});
  return BitStream(buffer.data(), nullptr, buffer.size(), true);
}

BitStream BitStream::Reader(std::span<const uint8_t> bytes) {
  return BitStream(nullptr, bytes.data(), bytes.size(), false);
}

void BitStream::Fail(BitStreamError error) {
  // Keeps the first error, which later ones would otherwise hide.
  if (error_ == BitStreamError::None) error_ = error;
}

std::vector<uint8_t> BitStream::WrittenBytes() const {
  if (!writing_) return {};
  return std::vector<uint8_t>(write_, write_ + BytesUsed());
}

bool BitStream::Reserve(size_t bits) {
  if (!Ok()) return false;
  // Comparing with the bits left avoids adding to the position, a sum that a huge request could
  // wrap.
  if (bits > BitsLeft()) {
    Fail(writing_ ? BitStreamError::BufferFull : BitStreamError::EndOfData);
    return false;
  }
  return true;
}

void BitStream::WriteBits(uint32_t value, int count) {
  if (!writing_ || count <= 0 || !Reserve(static_cast<size_t>(count))) return;
  // At most 32 bits from any offset: they touch at most five bytes.
  const int offset = static_cast<int>(bit_pos_ % 8);
  // `count` must not exceed 32. The mask drops higher bits, so they cannot spill into the next
  // value. Writing 5 in 4 bits at offset 3 gives 5 << 3 = 40, within one byte; the widest case,
  // offset 7 plus 32 bits, needs 39 bits and so a 64-bit word.
  const uint64_t bits = (uint64_t{value} & ((uint64_t{1} << count) - 1u)) << offset;
  uint8_t* out = write_ + bit_pos_ / 8;
  const int bytes = (offset + count + 7) / 8;
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(out[i] | (bits >> (8 * i)));
  bit_pos_ += static_cast<size_t>(count);
}

uint32_t BitStream::ReadBits(int count) {
  if (writing_ || count <= 0 || !Reserve(static_cast<size_t>(count))) return 0;
  const int offset = static_cast<int>(bit_pos_ % 8);
  const uint8_t* in = read_ + bit_pos_ / 8;
  const int bytes = (offset + count + 7) / 8;
  uint64_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= uint64_t{in[i]} << (8 * i);
  bit_pos_ += static_cast<size_t>(count);
  // Shifts out the bits before the position and masks those after the value: byte 40 at offset 3
  // with count 4 gives back 5.
  return static_cast<uint32_t>((bits >> offset) & ((uint64_t{1} << count) - 1u));
}

void BitStream::Serialize(uint32_t& value) {
  if (writing_) {
    WriteBits(value, 32);
  } else {
    value = ReadBits(32);
  }
}

void BitStream::WriteBytes(std::span<const uint8_t> bytes) {
  if (!writing_ || !Reserve(bytes.size() * 8) || bytes.empty()) return;
  uint8_t* out = write_ + bit_pos_ / 8;
  // With an offset, n bytes touch n + 1 buffer bytes. Reserve covers the extra one: the capacity
  // is a whole number of bytes, so a byte that holds the last reserved bit lies inside the buffer.
  const unsigned offset = bit_pos_ % 8;
  bit_pos_ += bytes.size() * 8;
  if (offset == 0) {
    std::memcpy(out, bytes.data(), bytes.size());
    return;
  }
  // Each byte straddles two: its low bits fill this one, its high bits start the next.
  for (const uint8_t byte : bytes) {
    *out = static_cast<uint8_t>(*out | (byte << offset));
    *++out = static_cast<uint8_t>(byte >> (8 - offset));
  }
}

void BitStream::ReadBytes(std::span<uint8_t> bytes) {
  if (writing_ || !Reserve(bytes.size() * 8)) {
    // Clears the caller's bytes, so earlier content is not taken for data.
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    return;
  }
  if (bytes.empty()) return;
  const uint8_t* in = read_ + bit_pos_ / 8;
  const unsigned offset = bit_pos_ % 8;
  bit_pos_ += bytes.size() * 8;
  if (offset == 0) {
    std::memcpy(bytes.data(), in, bytes.size());
    return;
  }
  for (uint8_t& byte : bytes) {
    // At offset 3, the upper five bits of this byte become the low bits and the lower three of the
    // next become the high ones.
    byte = static_cast<uint8_t>((in[0] >> offset) | (in[1] << (8 - offset)));
    ++in;
  }
}

void BitStream::Serialize(int32_t& value) {
  // Serves both modes: a writer sends the copy and gets it back unchanged, a reader replaces it.
  // The 64-bit and FP overloads work the same way.
  auto bits = static_cast<uint32_t>(value);
  Serialize(bits);
  value = static_cast<int32_t>(bits);
}

void BitStream::Serialize(bool& value) {
  if (writing_) {
    WriteBits(value ? 1u : 0u, 1);
  } else {
    value = ReadBits(1) != 0;
  }
}

void BitStream::Serialize(uint64_t& value) {
  auto low = static_cast<uint32_t>(value);
  auto high = static_cast<uint32_t>(value >> 32);
  Serialize(low);
  Serialize(high);
  value = (static_cast<uint64_t>(high) << 32) | low;
}

void BitStream::Serialize(int64_t& value) {
  auto bits = static_cast<uint64_t>(value);
  Serialize(bits);
  value = static_cast<int64_t>(bits);
}

void BitStream::Serialize(FP& value) {
  int64_t raw = value.Raw();
  Serialize(raw);
  value = FP::FromRaw(raw);
}

bool BitStream::ReadCount(size_t bytes_per_element, uint32_t& count) {
  count = ReadBits(16);
  if (!Ok()) return false;
  // Checked before the caller allocates, so a corrupt count cannot claim more memory than the
  // input backs: 100 elements of 4 bytes need 3200 bits left.
  if (static_cast<size_t>(count) * bytes_per_element * 8 > BitsLeft()) {
    Fail(BitStreamError::CountTooLarge);
    return false;
  }
  return true;
}

void BitStream::Serialize(std::optional<std::vector<int32_t>>& array) {
  bool present = array.has_value();
  if (writing_) {
    if (present && array->size() > kMaxCount) {
      // Fails before the presence bit goes out, so nothing of the array is written.
      Fail(BitStreamError::TooLong);
      return;
    }
    Serialize(present);
    if (!present) return;
    WriteBits(static_cast<uint32_t>(array->size()), 16);
    for (int32_t& v : *array) Serialize(v);
    return;
  }
  Serialize(present);
  if (!Ok() || !present) {
    array.reset();
    return;
  }
  uint32_t count = 0;
  if (!ReadCount(4, count)) {
    array.reset();
    return;
  }
  std::vector<int32_t> values(count);
  for (int32_t& v : values) Serialize(v);
  array = std::move(values);
}

void BitStream::Serialize(std::optional<std::string>& text) {
  bool is_null = !text.has_value();
  if (writing_) {
    if (!is_null && text->size() > kMaxCount) {
      Fail(BitStreamError::TooLong);
      return;
    }
    Serialize(is_null);
    if (is_null) return;
    WriteBits(static_cast<uint32_t>(text->size()), 16);
    WriteBytes(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
    return;
  }
  Serialize(is_null);
  // A failed read leaves is_null false, as though a text followed, so Ok() must be tested too.
  if (!Ok() || is_null) {
    text.reset();
    return;
  }
  uint32_t count = 0;
  if (!ReadCount(1, count)) {
    text.reset();
    return;
  }
  std::string value(count, '\0');
  ReadBytes(std::span(reinterpret_cast<uint8_t*>(value.data()), value.size()));
  text = std::move(value);
}

}  // namespace core
