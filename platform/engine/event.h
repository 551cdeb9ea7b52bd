#pragma once
// A multicast event: handlers subscribe and unsubscribe, raising calls them in
// subscription order. A handler subscribed twice is called twice; unsubscribing removes
// the most recent matching subscription and does nothing when there is none. Raising
// calls the handlers that were subscribed when it began, so handlers may unsubscribe
// themselves (or others) while it runs. Copies start empty.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Event() = default;
  // A copy (a cloned behaviour's) starts without subscribers: they subscribed to the
  // original and never unsubscribe from the copy.
  Event(const Event&) {}
  Event& operator=(const Event&) {
    handlers_.clear();
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // A free handler; the token unsubscribes it.
  Token Subscribe(Handler handler) { return Add({}, std::move(handler)); }

  // A member function of an object; unsubscribing with the same object and member
  // function removes it, as a token would.
  template <class T>
  Token Subscribe(T* object, void (T::*method)(Args...)) {
    return Add(KeyOf(object, method), [object, method](Args... args) { (object->*method)(args...); });
  }

  void Unsubscribe(Token token) {
    auto it = std::find_if(handlers_.rbegin(), handlers_.rend(), [&](const auto& h) { return h->token == token; });
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }

  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    const std::string key = KeyOf(object, method);
    auto it = std::find_if(handlers_.rbegin(), handlers_.rend(), [&](const auto& h) { return h->key == key; });
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }

  void Clear() { handlers_.clear(); }
  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t SubscriberCount() const { return handlers_.size(); }

  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& h : snapshot) h->handler(args...);
  }

 private:
  struct Entry {
    Token token;
    std::string key;
    Handler handler;
  };

  template <class T, class M>
  static std::string KeyOf(T* object, M method) {
    std::string key(sizeof(object) + sizeof(method), '\0');
    std::memcpy(key.data(), &object, sizeof(object));
    std::memcpy(key.data() + sizeof(object), &method, sizeof(method));
    return key;
  }

  Token Add(std::string key, Handler handler) {
    const Token token = ++last_token_;
    handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(key), std::move(handler)}));
    return token;
  }

  std::vector<std::shared_ptr<Entry>> handlers_;
  Token last_token_ = 0;
};

}  // namespace engine
