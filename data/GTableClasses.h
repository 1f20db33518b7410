#pragma once
// The classes of the data tables, by dictionary id. Each table class with
// rules of its own registers itself where it is defined
// (TRALON_TABLE_CLASS), so that the application's table factory builds it
// for its id without keeping a list of its own.
#include <cstdint>
#include <memory>

#include "data/GDataTable.h"

namespace GTableClasses {

using Maker = std::unique_ptr<GDataTable> (*)();

// Binds `id` to `make`; the first registration of an id stays. Returns true.
bool Register(uint32_t id, Maker make);
// The maker registered for `id`, or null.
Maker Find(uint32_t id);

template <class T>
std::unique_ptr<GDataTable> Make() {
  return std::make_unique<T>();
}

}  // namespace GTableClasses

#define TRALON_TABLE_CLASS_ID(Class, id) \
  [[maybe_unused]] static const bool kTableClassRegistered_##Class = GTableClasses::Register((id), &GTableClasses::Make<Class>)
// Registers `Class` (a GDataTable with a default constructor) for its
// dictionary id `Class::kTableId`.
#define TRALON_TABLE_CLASS(Class) TRALON_TABLE_CLASS_ID(Class, Class::kTableId)
