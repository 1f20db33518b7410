#include "framework/quenti/EBIC.h"

#include <cstring>

#include "base/AsciiChars.h"

namespace {

bool IsAlnum(char c) { return IsAsciiUpper(c) || (c >= '0' && c <= '9'); }

bool All(const char* part, int length, bool (*test)(char)) {
  if (static_cast<int>(std::strlen(part)) != length) return false;
  for (int i = 0; i < length; ++i)
    if (!test(part[i])) return false;
  return true;
}

// The main office is written "XXX" or left out.
Chaine BranchOrMain(const Chaine& branch) { return branch.IsEmpty() ? Chaine("XXX") : branch; }

}  // namespace

void EBIC::SetText(const Chaine& text) {
  Chaine compact(text);
  compact.RemoveChars(" \t");
  compact.MakeUpper();
  // The parts would hold its first 11 characters and pass for a whole BIC.
  if (compact.GetLength() > 11) {
    Clear();
    return;
  }
  compact.Left(4).CopyToBuffer(m_bank, kBankWidth, 0);
  compact.Mid(4, 2).CopyToBuffer(m_country, kCountryWidth, 0);
  compact.Mid(6, 2).CopyToBuffer(m_location, kLocationWidth, 0);
  compact.Mid(8, 3).CopyToBuffer(m_branch, kBranchWidth, 0);
}

void EBIC::Clear() { *this = EBIC(); }

Chaine EBIC::GetText() const { return GetBank() + GetCountry() + GetLocation() + GetBranch(); }

bool EBIC::IsEmpty() const { return !m_bank[0] && !m_country[0] && !m_location[0] && !m_branch[0]; }

bool EBIC::IsValid() const {
  return All(m_bank, 4, IsAsciiUpper) && All(m_country, 2, IsAsciiUpper) && All(m_location, 2, IsAlnum) &&
         (!m_branch[0] || All(m_branch, 3, IsAlnum));
}

bool EBIC::operator==(const EBIC& other) const {
  return GetBank() == other.GetBank() && GetCountry() == other.GetCountry() &&
         GetLocation() == other.GetLocation() && BranchOrMain(GetBranch()) == BranchOrMain(other.GetBranch());
}
