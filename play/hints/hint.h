#pragma once
// One toast of the play screen: its text, already in the player's language, and how it
// queues behind others.
#include <string>

struct Hint {
  enum class Type { Normal = 0, Urgent = 1, Irrelevant = 2 };
  std::string text;
  Type type = Type::Normal;
};
