#pragma once
// Hands the game's events to the view: handlers subscribe to one event type on behalf of
// an owner (any object's address) and end when the owner unsubscribes, which it may do
// from inside a handler. A handler subscribed during a dispatch first sees the next event.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/lockstep/type_list.h"

namespace lockstep {

// The game's id of an event (each event type's static ID), for logs and tables.
template <class Event>
int EventIdOf(const Event& event) {
  return std::visit([](const auto& e) { return static_cast<int>(std::decay_t<decltype(e)>::ID); }, event);
}

template <class G>
class EventDispatcher {
 public:
  using Event = typename G::Event;

  template <class E, class Handler>
  void Subscribe(const void* owner, Handler&& handler) {
    constexpr size_t kIndex = AlternativeIndex<E>();
    subscriptions_.push_back(Subscription{
        owner, kIndex, true, [h = std::function<void(const E&)>(std::forward<Handler>(handler))](const Event& event) {
          h(std::get<kIndex>(event));
        }});
  }
  // Ends every subscription of the owner.
  void Unsubscribe(const void* owner) {
    for (auto& s : subscriptions_) {
      if (s.owner == owner) s.live = false;
    }
    if (depth_ == 0) Compact();
  }
  // Ends the owner's subscriptions to E only.
  template <class E>
  void Unsubscribe(const void* owner) {
    for (auto& s : subscriptions_) {
      if (s.owner == owner && s.index == AlternativeIndex<E>()) s.live = false;
    }
    if (depth_ == 0) Compact();
  }
  size_t SubscriptionCount(const void* owner) const {
    size_t n = 0;
    for (const auto& s : subscriptions_) n += s.live && s.owner == owner ? 1 : 0;
    return n;
  }

  // Calls every live handler of the event's type, in subscription order.
  void Dispatch(const Event& event) {
    ++depth_;
    const size_t count = subscriptions_.size();
    for (size_t i = 0; i < count; ++i) {
      // Copied: a handler may subscribe and so move the list.
      if (!subscriptions_[i].live || subscriptions_[i].index != event.index()) continue;
      auto call = subscriptions_[i].call;
      call(event);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Subscription {
    const void* owner;
    size_t index;
    bool live;
    std::function<void(const Event&)> call;
  };

  template <class E>
  static constexpr size_t AlternativeIndex() {
    return VariantIndex<E>(static_cast<Event*>(nullptr));
  }
  template <class E, class... Ts>
  static constexpr size_t VariantIndex(std::variant<Ts...>*) {
    return IndexOf<E, TypeList<Ts...>>::kValue;
  }
  void Compact() {
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.live; });
  }

  std::vector<Subscription> subscriptions_;
  int depth_ = 0;
};

}  // namespace lockstep
