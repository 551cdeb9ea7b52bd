/*
 * Turns messages into bit-stream blocks and back. One Serialize overload per message type handles
 * both directions, so the order of its calls is the wire format and writer and reader cannot drift
 * apart. EncodeMessage sizes the buffer, writes the type and then the body; DecodeMessage reads
 * the type, picks the matching struct and fills it through the same overload. Errors collect in
 * the stream and are checked once at the end, where they become an empty buffer or no message.
 */
#include "platform/lockstep/protocol.h"

#include <type_traits>

#include "platform/core/bit_stream.h"

namespace lockstep {

namespace {

// These numbers are the first 8 bits of a block, so both ends of a link must agree on them.
enum class MessageType : uint32_t { Join = 1, Start = 2, Input = 3, Tick = 4, Checksum = 5 };

// Bytes over max fail the stream before anything of them is written. The limits passed for
// settings and player data, 16384, fit the 16-bit count.
void SerializeBytes(core::BitStream& stream, std::vector<uint8_t>& bytes, size_t max) {
  uint32_t count = static_cast<uint32_t>(bytes.size());
  if (stream.Writing() && count > max) {
    stream.Fail(core::BitStreamError::TooLong);
    return;
  }
  if (stream.Writing()) {
    stream.WriteBits(count, 16);
  } else {
    count = stream.ReadBits(16);
    // Checked before the resize, so a forged or damaged count cannot cause a large allocation: a
    // count of 100 needs 800 bits still in the stream.
    if (count > max || size_t{count} * 8 > stream.BitsLeft()) {
      stream.Fail(core::BitStreamError::CountTooLarge);
      return;
    }
    bytes.resize(count);
  }
  if (stream.Writing()) {
    stream.WriteBytes(bytes);
  } else {
    stream.ReadBytes(bytes);
  }
}

// One presence flag comes first; an absent item costs nothing more, and reading one clears
// whatever the optional held.
void SerializeItem(core::BitStream& stream, std::optional<WireItem>& item, size_t max) {
  bool present = item.has_value();
  stream.Serialize(present);
  if (!present) {
    item.reset();
    return;
  }
  if (!item) item.emplace();
  stream.Serialize(item->sequence);
  SerializeBytes(stream, item->bytes, max);
}

void Serialize(core::BitStream& stream, JoinMessage& m) {
  stream.Serialize(m.player_count);
  stream.Serialize(m.local_player_count);
  SerializeBytes(stream, m.settings, kMaxSettingsBytes);
}

void Serialize(core::BitStream& stream, StartMessage& m) {
  stream.Serialize(m.player_count);
  stream.Serialize(m.first_slot);
  stream.Serialize(m.local_player_count);
  stream.Serialize(m.present_slots);
  SerializeBytes(stream, m.settings, kMaxSettingsBytes);
}

void Serialize(core::BitStream& stream, InputMessage& m) {
  // The kind travels as a single bool. When writing, the assignment below changes nothing; when
  // reading, it sets the kind from the flag, which also selects the size limit for the bytes.
  bool player_data = m.kind == InputKind::PlayerData;
  stream.Serialize(player_data);
  m.kind = player_data ? InputKind::PlayerData : InputKind::Command;
  stream.Serialize(m.local_index);
  stream.Serialize(m.sequence);
  stream.Serialize(m.tick);
  SerializeBytes(stream, m.bytes, player_data ? kMaxPlayerDataBytes : kMaxCommandBytes);
}

void Serialize(core::BitStream& stream, TickMessage& m) {
  stream.Serialize(m.tick);
  // No slot count is sent: all kMaxPlayers slots go out in order, so both ends must be built with
  // the same value.
  for (WireSlot& slot : m.slots) {
    stream.Serialize(slot.absent);
    SerializeItem(stream, slot.command, kMaxCommandBytes);
    SerializeItem(stream, slot.player_data, kMaxPlayerDataBytes);
  }
}

void Serialize(core::BitStream& stream, ChecksumMessage& m) {
  stream.Serialize(m.slot);
  stream.Serialize(m.tick);
  stream.Serialize(m.checksum);
}

template <class M>
constexpr MessageType TypeOf() {
  if constexpr (std::is_same_v<M, JoinMessage>) return MessageType::Join;
  if constexpr (std::is_same_v<M, StartMessage>) return MessageType::Start;
  if constexpr (std::is_same_v<M, InputMessage>) return MessageType::Input;
  if constexpr (std::is_same_v<M, TickMessage>) return MessageType::Tick;
  if constexpr (std::is_same_v<M, ChecksumMessage>) return MessageType::Checksum;
}

// Room for the fixed fields of any message besides its byte strings.
constexpr size_t kHeaderBytes = 256;

size_t BytesNeeded(const Message& message) {
  return std::visit(
      [](const auto& m) -> size_t {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, JoinMessage> || std::is_same_v<M, StartMessage>) {
          return kHeaderBytes + m.settings.size();
        } else if constexpr (std::is_same_v<M, InputMessage>) {
          return kHeaderBytes + m.bytes.size();
        } else if constexpr (std::is_same_v<M, TickMessage>) {
          size_t n = kHeaderBytes;
          for (const WireSlot& slot : m.slots) {
            // The 16 bytes per slot are room for its flags, sequences and counts. A tick with six
            // empty slots reserves 256 + 6 * 16 = 352 bytes.
            n += 16 + (slot.command ? slot.command->bytes.size() : 0) + (slot.player_data ? slot.player_data->bytes.size() : 0);
          }
          return n;
        } else {
          return kHeaderBytes;
        }
      },
      message);
}

}  // namespace

void EncodeMessage(Message message, std::vector<uint8_t>& out) {
  // The writer clears what it writes into; the buffer keeps its room for the next message.
  out.resize(BytesNeeded(message));
  auto stream = core::BitStream::Writer(out);
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        stream.WriteBits(static_cast<uint32_t>(TypeOf<M>()), 8);
        Serialize(stream, m);
      },
      message);
  // Cuts the estimate down to the bytes really used; a failed write leaves the buffer empty, which
  // is how the caller learns of it.
  out.resize(stream.Ok() ? stream.BytesUsed() : 0);
}

std::vector<uint8_t> EncodeMessage(Message message) {
  std::vector<uint8_t> out;
  EncodeMessage(std::move(message), out);
  return out;
}

std::optional<Message> DecodeMessage(std::span<const uint8_t> bytes) {
  auto stream = core::BitStream::Reader(bytes);
  const auto type = static_cast<MessageType>(stream.ReadBits(8));
  // Generic over the message struct: the default-constructed argument in each case below selects
  // the Serialize overload.
  auto read = [&](auto message) -> std::optional<Message> {
    Serialize(stream, message);
    // A well-formed message ends within its last byte.
    if (!stream.Ok() || stream.BitsLeft() >= 8) return std::nullopt;
    return Message(std::move(message));
  };
  switch (type) {
    case MessageType::Join: return read(JoinMessage{});
    case MessageType::Start: return read(StartMessage{});
    case MessageType::Input: return read(InputMessage{});
    case MessageType::Tick: return read(TickMessage{});
    case MessageType::Checksum: return read(ChecksumMessage{});
  }
  // Reached when the type number matches no enumerator.
  return std::nullopt;
}

}  // namespace lockstep
