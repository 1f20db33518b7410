#pragma once
// LocaleCollator: texts compared in the collation order of a locale, for
// what is shown to users (lists, combos); keys keep their byte order. One
// object serves many comparisons, as a sort needs.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"

class LocaleCollator {
 public:
  // `flags` and `lcid` as Chaine::CompareLocale (0x400: the formatting
  // locale). Without a collator for the locale, texts compare by bytes.
  explicit LocaleCollator(unsigned flags = 0, uint32_t lcid = 0x400);
  ~LocaleCollator();
  LocaleCollator(const LocaleCollator&) = delete;
  LocaleCollator& operator=(const LocaleCollator&) = delete;

  // -1, 0 or 1.
  int Compare(const Chaine& a, const Chaine& b) const;
  bool operator()(const Chaine& a, const Chaine& b) const { return Compare(a, b) < 0; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
