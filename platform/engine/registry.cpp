/*
 * Holds two maps, factories by name and names with methods by C++ type; a lookup that misses
 * returns null or an empty view instead of adding an entry.
 */
#include "platform/engine/registry.h"

namespace engine {

void Registry::AddKind(const std::type_info& type, std::string name, Factory factory) {
  // The name is copied here first because the next line moves it away.
  kinds_[std::type_index(type)].name = name;
  factories_[std::move(name)] = std::move(factory);
}

void Registry::AddMethod(const std::type_info& type, std::string name, Method method) {
  kinds_[std::type_index(type)].methods[std::move(name)] = std::move(method);
}

std::unique_ptr<Behaviour> Registry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

const Registry::Method* Registry::FindMethod(const std::type_info& type, std::string_view method) const {
  auto kind = kinds_.find(std::type_index(type));
  if (kind == kinds_.end()) return nullptr;
  auto it = kind->second.methods.find(method);
  // The pointer leads into a map node, so later registrations do not move it.
  return it == kind->second.methods.end() ? nullptr : &it->second;
}

std::string_view Registry::NameOf(const std::type_info& type) const {
  auto kind = kinds_.find(std::type_index(type));
  return kind == kinds_.end() ? std::string_view() : std::string_view(kind->second.name);
}

}  // namespace engine
