#pragma once
// Behaviour kinds by name, so scene files can attach them, and the methods of each
// kind that scene data and animation events may call by name.
//
//   registry.Register<Hauptmenu>("Hauptmenu")
//       .Method("AllReady", &Hauptmenu::AllReady)
//       .Method("SetTouchBlock", &Hauptmenu::SetTouchBlock);   // void(int)
//
// Methods take nothing, or one bool, int, float, double or text argument.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/engine/behaviour.h"
#include "platform/engine/value.h"

namespace engine {

class Registry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  using Method = std::function<void(Behaviour&, const Value&)>;

  template <class T>
  class Entry {
   public:
    Entry(Registry& registry) : registry_(registry) {}

    Entry& Method(std::string name, void (T::*fn)()) {
      registry_.AddMethod(typeid(T), std::move(name), [fn](Behaviour& b, const Value&) { (static_cast<T&>(b).*fn)(); });
      return *this;
    }
    template <class Arg>
    Entry& Method(std::string name, void (T::*fn)(Arg)) {
      registry_.AddMethod(typeid(T), std::move(name), [fn](Behaviour& b, const Value& v) {
        using A = std::remove_cvref_t<Arg>;
        T& self = static_cast<T&>(b);
        if constexpr (std::is_same_v<A, bool>) {
          (self.*fn)(v.AsBool());
        } else if constexpr (std::is_same_v<A, int>) {
          (self.*fn)(v.AsInt());
        } else if constexpr (std::is_floating_point_v<A>) {
          (self.*fn)(static_cast<A>(v.AsDouble()));
        } else {
          const std::string text = v.AsString();
          (self.*fn)(text);
        }
      });
      return *this;
    }

   private:
    Registry& registry_;
  };

  // A kind made by its default constructor.
  template <class T>
  Entry<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    AddKind(typeid(T), std::move(name), [] { return std::make_unique<T>(); });
    return Entry<T>(*this);
  }

  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  std::unique_ptr<Behaviour> Create(std::string_view name) const;
  const Method* FindMethod(const std::type_info& type, std::string_view method) const;
  // The registered name of a kind, empty when it has none.
  std::string_view NameOf(const std::type_info& type) const;

 private:
  struct Kind {
    std::string name;
    std::map<std::string, Method, std::less<>> methods;
  };
  void AddKind(const std::type_info& type, std::string name, Factory factory);
  void AddMethod(const std::type_info& type, std::string name, Method method);

  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::type_index, Kind> kinds_;
};

}  // namespace engine
