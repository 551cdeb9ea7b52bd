/*
 * Picks the list's words by language code and turns an achievement's state into one short text.
 * The words are views of string literals, so references and views handed out stay valid for the
 * whole run.
 */
#include "platform/achievements_list/list_texts.h"

#include <array>
#include <utility>

namespace achievements_list {
namespace {

// English must stay first, because TextsFor falls back to the front entry.
constexpr std::array<std::pair<std::string_view, ListTexts>, 10> kTexts = {{
    {"en", {"Achievements", "Unlocked", "Locked", "{steps} of {total}", "Close"}},
    {"de", {"Erfolge", "Freigeschaltet", "Gesperrt", "{steps} von {total}", "Schließen"}},
    {"da", {"Præstationer", "Låst op", "Låst", "{steps} af {total}", "Luk"}},
    {"es", {"Logros", "Desbloqueado", "Bloqueado", "{steps} de {total}", "Cerrar"}},
    {"fr", {"Succès", "Débloqué", "Verrouillé", "{steps} sur {total}", "Fermer"}},
    {"it", {"Obiettivi", "Sbloccato", "Bloccato", "{steps} di {total}", "Chiudi"}},
    {"nl", {"Prestaties", "Ontgrendeld", "Vergrendeld", "{steps} van {total}", "Sluiten"}},
    {"pt", {"Conquistas", "Desbloqueada", "Bloqueada", "{steps} de {total}", "Fechar"}},
    {"ru", {"Достижения", "Получено", "Не получено", "{steps} из {total}", "Закрыть"}},
    {"sv", {"Prestationer", "Upplåst", "Låst", "{steps} av {total}", "Stäng"}},
}};

// Replaces the first occurrence only, and leaves a text without the mark unchanged.
void Replace(std::string& text, std::string_view mark, const std::string& value) {
  if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
}

}  // namespace

const ListTexts& TextsFor(std::string_view language) {
  for (const auto& [code, texts] : kTexts) {
    // Codes match exactly: "de" finds German, while "de-AT" or "DE" gets English.
    if (code == language) return texts;
  }
  return kTexts.front().second;
}

std::string ProgressText(const ListTexts& texts, int32_t steps, int32_t total, bool unlocked) {
  // Unlocked wins over the numbers. Otherwise a total of 0 or 1 has no steps worth showing and
  // reads as locked, while 3 steps of 10 in German become "3 von 10".
  if (unlocked) return std::string(texts.unlocked);
  if (total <= 1) return std::string(texts.locked);
  std::string text(texts.steps_of);
  Replace(text, "{steps}", std::to_string(steps));
  Replace(text, "{total}", std::to_string(total));
  return text;
}

}  // namespace achievements_list
