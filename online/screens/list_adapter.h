#pragma once
// The item list behind a recycling list view: the screen keeps the items here, and the
// fill function makes a row show the item that comes into view. Each row's "Button" is
// wired once, when its row is first filled, to `pressed` with the row's current item.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_list.h"

namespace online {

// Remembers which item a recycled row shows.
class ListRow : public engine::Clonable<ListRow> {
 public:
  int index = -1;
};

template <class Item>
class ListAdapter {
 public:
  using Fill = std::function<void(engine::Node& row, const Item& item)>;
  using Pressed = std::function<void(engine::Node& row, const Item& item)>;

  void Attach(engine::Node* list_node, Fill fill, Pressed pressed = nullptr) {
    list_ = engine::NodeRef(list_node);
    fill_ = std::move(fill);
    pressed_ = std::move(pressed);
    if (ui::ScrollList* view = list()) {
      view->SetBinder([this](engine::Node& row, int index) { Bind(row, index); });
    }
  }
  ui::ScrollList* list() const {
    engine::Node* n = list_.Get();
    return n ? n->Get<ui::ScrollList>() : nullptr;
  }
  engine::Node* content() const {
    engine::Node* n = list_.Get();
    return n ? n->FindChild("Content") : nullptr;
  }

  void SetItems(std::vector<Item> items) {
    Data = std::move(items);
    Changed();
  }
  void AddItemsAt(size_t index, const std::vector<Item>& items) {
    Data.insert(Data.begin() + static_cast<std::ptrdiff_t>(std::min(index, Data.size())), items.begin(), items.end());
    Changed();
  }
  void RemoveItemsFrom(size_t index, size_t count) {
    if (index >= Data.size()) return;
    const size_t end = std::min(Data.size(), index + count);
    Data.erase(Data.begin() + static_cast<std::ptrdiff_t>(index), Data.begin() + static_cast<std::ptrdiff_t>(end));
    Changed();
  }
  void Clear() { RemoveItemsFrom(0, Data.size()); }

  std::vector<Item> Data;

 private:
  void Changed() {
    if (ui::ScrollList* view = list()) {
      view->SetCount(static_cast<int>(Data.size()));
      view->Layout();
    }
  }
  void Bind(engine::Node& row, int index) {
    if (index < 0 || index >= static_cast<int>(Data.size())) return;
    ListRow* holder = row.Get<ListRow>();
    if (!holder) holder = &row.Add<ListRow>();
    holder->index = index;
    if (engine::Node* b = row.FindChild("Button"); b && pressed_) {
      if (auto* button = b->Get<ui::Button>(); button && !button->clicked.HasSubscribers()) {
        button->clicked.Subscribe([this, ref = engine::NodeRef(&row)] {
          engine::Node* r = ref.Get();
          ListRow* h = r ? r->Get<ListRow>() : nullptr;
          if (h && h->index >= 0 && h->index < static_cast<int>(Data.size())) pressed_(*r, Data[static_cast<size_t>(h->index)]);
        });
      }
    }
    if (fill_) fill_(row, Data[static_cast<size_t>(index)]);
  }

  engine::NodeRef list_;
  Fill fill_;
  Pressed pressed_;
};

}  // namespace online
