#pragma once
// The ordered rows of a client score card, and their saved form.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/client/category.h"

class CategoryList {
 public:
  std::vector<Category> list;

  void Add(Category row) { list.push_back(std::move(row)); }

  // The saved rows, an array of seven-number rows. One bad row rejects the whole card,
  // so a damaged saved game never continues with a card that lacks rows.
  static std::optional<CategoryList> FromJSON(const nlohmann::json& rows);
  nlohmann::json GetJSON() const;
};
