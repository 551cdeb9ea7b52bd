/*
 * Opens a scrolling list of achievements on request and keeps it above the screens until it is
 * closed. Attach leaves the service and language in an engine-wide ListHost and hands the service
 * an opener; the component that the template brings in reads both back in Awake. It copies the
 * lines once, binds rows from that copy, and holds the overlay input from Awake to OnDestroy.
 */
#include "platform/achievements_list/achievements_list.h"

#include "platform/achievements_list/list_texts.h"
#include "platform/engine/engine.h"
#include "platform/engine/overlay_input.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"

namespace achievements_list {
namespace {

constexpr std::string_view kTemplate = "achievements/list";
constexpr gfx::Color kUnlockedColor{46, 125, 79, 255};
constexpr gfx::Color kOpenColor{110, 110, 110, 255};

// Carries Attach's arguments to Awake, which takes none. The service is held by plain pointer, so
// it must outlive the lists opened from it.
struct ListHost {
  services::LocalAchievements* achievements = nullptr;
  std::string language;
};

ui::Text* TextOf(const engine::Node* node) { return node ? node->Get<ui::Text>() : nullptr; }

void SetText(const engine::Node* node, std::string_view text) {
  if (ui::Text* t = TextOf(node)) t->SetText(std::string(text));
}

void Open(engine::Engine& engine) {
  // A request while the list is already open does nothing, so two lists never stack.
  if (engine.FindComponent<AchievementsList>()) return;
  if (engine::Node* list = engine.Instantiate(kTemplate)) engine.KeepAcrossScenes(*list);
}

}  // namespace

void Attach(engine::Engine& engine, services::LocalAchievements& achievements, std::string language) {
  ListHost& host = engine.Service<ListHost>();
  host.achievements = &achievements;
  host.language = std::move(language);
  engine.registry().Register<AchievementsList>("AchievementsList").Method("Close", &AchievementsList::Close);
  // The lambda keeps a reference to the engine and runs later, whenever the service is asked for
  // its screen.
  achievements.SetScreenOpener([&engine] { Open(engine); });
}

void AchievementsList::Awake() {
  const ListHost& host = engine().Service<ListHost>();
  language_ = host.language;
  if (host.achievements) lines_ = host.achievements->Lines(language_);
  const ListTexts& texts = TextsFor(language_);
  SetText(node().FindDescendant("AchievementsListHeading"), texts.heading);
  SetText(node().FindDescendant("AchievementsListCloseText"), texts.close);
  if (engine::Node* rows = node().FindDescendant("AchievementsListRows")) {
    if (auto* list = rows->Get<ui::ScrollList>()) {
      // The binder captures this and reads lines_, which is filled above; setting it before the
      // count means that rows have a way to get their texts as soon as they exist.
      list->SetBinder([this](engine::Node& row, int index) { Bind(row, index); });
      list->SetCount(static_cast<int>(lines_.size()));
    }
  }
  engine().Service<engine::OverlayInput>().Hold(this, kOverlayOrder, true);
}

void AchievementsList::Bind(engine::Node& row, int index) const {
  // Checks the sign before the cast, since -1 as size_t would be a huge number.
  if (index < 0 || static_cast<size_t>(index) >= lines_.size()) return;
  const services::AchievementLine& line = lines_[static_cast<size_t>(index)];
  SetText(row.FindDescendant("AchievementTitle"), line.title);
  if (ui::Text* progress = TextOf(row.FindDescendant("AchievementProgress"))) {
    progress->SetText(ProgressText(TextsFor(language_), line.steps, line.total, line.unlocked));
    progress->SetColor(line.unlocked ? kUnlockedColor : kOpenColor);
  }
}

void AchievementsList::Update() {
  if (!engine().input().back_pressed()) return;
  // A back press closes the list only while it is the topmost holder; with the ad kit holding at
  // 5000 against 4000 here, the press is not the list's.
  if (engine().Service<engine::OverlayInput>().OnTop(this)) Close();
}

// The hold ends when the node is gone, at the end of the frame, so the back key that
// closed the list reaches nothing below it.
void AchievementsList::Close() { engine().Destroy(node()); }

// Releases the hold taken in Awake under the same owner and order, however the node came to be
// destroyed.
void AchievementsList::OnDestroy() { engine().Service<engine::OverlayInput>().Hold(this, kOverlayOrder, false); }

}  // namespace achievements_list
