#include "reports/payments/ModeCriteria.h"

#include <algorithm>
#include <cstring>

#include "base/Chaine.h"
#include "business/documents/CModeRegl.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionRanges.h"

namespace {

template <size_t N>
void BorneMode(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  text.CopyToBuffer(to, static_cast<int>(N) - 1, 0);
}

}  // namespace

CriteresModes CriteresDeLaPage(const COptionModeRegl& page) {
  CriteresModes c;
  BorneMode(c.modeDe, COptionRanges::GetBound(page.GetCodeFrom()));
  BorneMode(c.modeA, COptionRanges::GetBound(page.GetCodeTo()));
  BorneMode(c.libelleDe, COptionRanges::GetBound(page.GetLabelFrom()));
  BorneMode(c.libelleA, COptionRanges::GetBound(page.GetLabelTo()));
  c.type = static_cast<uint8_t>(page.TypeModeRegl);
  return c;
}

bool ModeAccepte(CModeRegl& modes, const char* code, const CriteresModes& c) {
  char key[CModeRegl::kTailleCode] = {};
  std::strncpy(key, code, sizeof key - 1);
  if (modes.GetEqual(0, key, sizeof key) < 0) return false;
  const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
  const auto n = static_cast<size_t>(CModeRegl::kTailleCode);
  if (c.modeDe[0] && std::strncmp(key, c.modeDe, n) < 0) return false;
  if (c.modeA[0] && std::strncmp(key, c.modeA, n) > 0) return false;
  const Chaine label(reinterpret_cast<const char*>(m + CModeRegl::kLibelle), CModeRegl::kTailleLibelle, true);
  if (c.libelleDe[0] && label.CompareNoCase(c.libelleDe) < 0) return false;
  if (c.libelleA[0] && label.CompareNoCase(c.libelleA) > 0) return false;
  return c.type == COptionModeRegl::kAllTypes || m[CModeRegl::kNature] == c.type;
}
