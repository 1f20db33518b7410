// Comparison of texts in the collation order of a locale.
#include <unicode/coll.h>
#include <unicode/uloc.h>

#include <memory>
#include <string>

#include "base/Chaine.h"
#include "base/CodePage.h"
#include "base/ELoc.h"
#include "base/LocaleCollator.h"

namespace {

// The comparison flags of the system's text comparison.
constexpr unsigned kIgnoreCase = 0x1;
constexpr unsigned kIgnoreAccents = 0x2;
constexpr unsigned kIgnoreSymbols = 0x4;

std::unique_ptr<icu::Collator> MakeCollator(unsigned flags, uint32_t lcid) {
  if (lcid == 0x400 || lcid == 0x800 || lcid == 0xFFFFFFFFu) lcid = ELoc::GetFormatLCID();
  char name[ULOC_FULLNAME_CAPACITY] = "";
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
  if (U_FAILURE(status)) name[0] = 0;
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(name), status));
  if (U_FAILURE(status) || !collator) return nullptr;
  if ((flags & kIgnoreAccents) && (flags & kIgnoreCase)) {
    collator->setStrength(icu::Collator::PRIMARY);
  } else if (flags & kIgnoreAccents) {
    collator->setStrength(icu::Collator::PRIMARY);
    collator->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
  } else if (flags & kIgnoreCase) {
    collator->setStrength(icu::Collator::SECONDARY);
  }
  if (flags & kIgnoreSymbols) collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
  return collator;
}

}  // namespace

int Chaine::CompareLocale(const Chaine& other, unsigned flags, uint32_t lcid) const {
  if (m_pchData == other.m_pchData) return 0;
  std::unique_ptr<icu::Collator> collator = MakeCollator(flags, lcid);
  if (!collator) return Compare(other);
  const std::u16string a = Cp1252ToWide(m_pchData, GetLength());
  const std::u16string b = Cp1252ToWide(other.m_pchData, other.GetLength());
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), status);
  if (U_FAILURE(status)) return Compare(other);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

struct LocaleCollator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

LocaleCollator::LocaleCollator(unsigned flags, uint32_t lcid) : m_impl(std::make_unique<Impl>()) {
  m_impl->collator = MakeCollator(flags, lcid);
}

LocaleCollator::~LocaleCollator() = default;

int LocaleCollator::Compare(const Chaine& a, const Chaine& b) const {
  if (!m_impl->collator) return a.Compare(b);
  const std::u16string wa = Cp1252ToWide(a.GetString(), a.GetLength());
  const std::u16string wb = Cp1252ToWide(b.GetString(), b.GetLength());
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = m_impl->collator->compare(wa.data(), static_cast<int32_t>(wa.size()), wb.data(),
                                                      static_cast<int32_t>(wb.size()), status);
  if (U_FAILURE(status)) return a.Compare(b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}
