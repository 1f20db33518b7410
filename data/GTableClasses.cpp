#include "data/GTableClasses.h"

#include <map>

namespace GTableClasses {
namespace {

std::map<uint32_t, Maker>& Classes() {
  static std::map<uint32_t, Maker> classes;
  return classes;
}

}  // namespace

bool Register(uint32_t id, Maker make) {
  Classes().emplace(id, make);
  return true;
}

Maker Find(uint32_t id) {
  const auto it = Classes().find(id);
  return it == Classes().end() ? nullptr : it->second;
}

}  // namespace GTableClasses
