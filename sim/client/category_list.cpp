/*
 * Converts a card to and from a JSON array, one element per row in list order, leaving the checks
 * of a row to Category.
 */
#include "sim/client/category_list.h"

std::optional<CategoryList> CategoryList::FromJSON(const nlohmann::json& rows) {
  if (!rows.is_array()) return std::nullopt;
  CategoryList card;
  for (const nlohmann::json& saved : rows) {
    std::optional<Category> row = Category::FromJSON(saved);
    if (!row) return std::nullopt;
    card.Add(std::move(*row));
  }
  // An empty array yields an empty card.
  return card;
}

nlohmann::json CategoryList::GetJSON() const {
  nlohmann::json rows = nlohmann::json::array();
  for (const Category& row : list) rows.push_back(row.GetJSON());
  return rows;
}
