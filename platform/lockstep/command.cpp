/*
 * Turns commands into bytes and back through a table of prototypes, where the position is the
 * type's wire index. Both directions run the command's own Serialize after the index, and the
 * stream's Ok state decides whether the result is used.
 */
#include "platform/lockstep/command.h"

#include <array>
#include <typeinfo>

namespace lockstep {

CommandRegistry::CommandRegistry(std::vector<std::unique_ptr<CommandBase>> table) : table_(std::move(table)) {}

int32_t CommandRegistry::IndexOf(const CommandBase& command) const {
  for (size_t i = 0; i < table_.size(); ++i) {
    const CommandBase* entry = table_[i].get();
    // Compares exact dynamic types, so a class derived from a registered one does not match; with
    // duplicates, the lowest index wins.
    if (entry && typeid(*entry) == typeid(command)) return static_cast<int32_t>(i);
  }
  return -1;
}

std::optional<std::vector<uint8_t>> CommandRegistry::Encode(const CommandBase& command) const {
  int32_t index = IndexOf(command);
  if (index < 0) return std::nullopt;
  std::array<uint8_t, kMaxCommandBytes> buffer{};
  auto stream = core::BitStream::Writer(buffer);
  stream.Serialize(index);
  // Serialize is one function for both directions, so it is not const: write a copy.
  command.Clone()->Serialize(stream);
  if (!stream.Ok()) return std::nullopt;
  return stream.WrittenBytes();
}

std::shared_ptr<const DecodedCommand> CommandRegistry::Decode(std::span<const uint8_t> bytes) const {
  if (bytes.size() > kMaxCommandBytes) return nullptr;
  auto stream = core::BitStream::Reader(bytes);
  int32_t index = -1;
  stream.Serialize(index);
  // The index comes from the wire, so its range and a null entry are checked before the table is
  // used.
  if (!stream.Ok() || index < 0 || static_cast<size_t>(index) >= table_.size() || !table_[static_cast<size_t>(index)]) {
    return nullptr;
  }
  auto decoded = std::make_shared<DecodedCommand>();
  decoded->index = index;
  decoded->bytes.assign(bytes.begin(), bytes.end());
  // Reading fills a clone, leaving the shared prototype unchanged for the next command.
  decoded->command = table_[static_cast<size_t>(index)]->Clone();
  decoded->command->Serialize(stream);
  if (!stream.Ok()) return nullptr;
  return decoded;
}

}  // namespace lockstep
