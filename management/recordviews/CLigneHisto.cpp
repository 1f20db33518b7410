#include "management/recordviews/CLigneHisto.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"

bool CLigneHisto::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r || r[kTypeLigne] != kLigneArticle) return false;
  return !m_devise || m_devise->IsEmpty() ||
         Chaine(reinterpret_cast<const char*>(r + kCodeDevise), kTailleCodeDevise, true) == *m_devise;
}

void CLigneHisto::CalcExtensions() {
  CLigne::CalcExtensions();
  m_trouvee = false;
  if (!m_piece) return;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  const Chaine prefixe(reinterpret_cast<const char*>(r + kPrefixe), kTaillePrefixe, true);
  if (m_piece->GetPiece(r[kTypePiece], prefixe.GetString(), RecordGet<int32_t>(r, kNumPiece)) < 0) return;
  m_trouvee = true;
  const auto* h = static_cast<const uint8_t*>(m_piece->GetBuffer());
  SetEntete(h);
  // The header's rates, copied out of the record where they are not aligned.
  double tva[10], tpf[10];
  std::memcpy(tva, h + CPiece::kTauxTVA, sizeof tva);
  std::memcpy(tpf, h + CPiece::kTauxTPF, sizeof tpf);
  GetCalcul().CalcLigneDevise(tva, tpf, RecordGet<double>(h, CPiece::kTauxDevise), true);
}
