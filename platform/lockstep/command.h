#pragma once
// Commands: what a player's phone asks of the simulation, at most one per player slot
// and tick. The game derives its commands from CommandBase (or Command<Derived>) and
// registers one instance of each type, by index, in its command table. On the wire and
// in the frame's checksum a command is its table index (32 bits) followed by its payload
// as its Serialize writes it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/bit_stream.h"

namespace lockstep {

// The largest encoded command, index included.
inline constexpr size_t kMaxCommandBytes = 1024;

class CommandBase {
 public:
  virtual ~CommandBase() = default;
  // Writes or reads the payload, by the stream's mode. A read of bad data must leave
  // the stream failed (or call stream.Fail) rather than trust the data; the engine then
  // drops the command.
  virtual void Serialize(core::BitStream& stream) = 0;
  virtual std::unique_ptr<CommandBase> Clone() const = 0;
};

// Supplies Clone for a command type that is copyable.
template <class Derived>
class Command : public CommandBase {
 public:
  std::unique_ptr<CommandBase> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// A command as it arrived in a tick: its wire bytes and the command read from them.
// Frames share these, never change them.
struct DecodedCommand {
  int32_t index = -1;
  std::vector<uint8_t> bytes;
  std::unique_ptr<CommandBase> command;
};

class CommandRegistry {
 public:
  CommandRegistry() = default;
  // Index i of the table is command type i. The instances serve as prototypes that
  // reading clones; entries that are null are skipped (their index stays unused).
  explicit CommandRegistry(std::vector<std::unique_ptr<CommandBase>> table);

  size_t Size() const { return table_.size(); }
  // The table index of the command's dynamic type, -1 when it is not registered.
  int32_t IndexOf(const CommandBase& command) const;

  // Index and payload; nothing when the type is not registered or the encoding does
  // not fit kMaxCommandBytes.
  std::optional<std::vector<uint8_t>> Encode(const CommandBase& command) const;
  // Null when the index is unknown or the payload does not read.
  std::shared_ptr<const DecodedCommand> Decode(std::span<const uint8_t> bytes) const;

 private:
  std::vector<std::unique_ptr<CommandBase>> table_;
};

}  // namespace lockstep
