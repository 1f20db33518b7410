#include "management/recordviews/CLigneHisto.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"

bool CLigneHisto::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r || r[kTypeLigne] != kLigneArticle) return false;
  if (m_article && !m_article->IsEmpty() &&
      std::strncmp(reinterpret_cast<const char*>(r + kCodeArticle), m_article->GetString(),
                   static_cast<size_t>(m_article->GetLength())) != 0)
    return false;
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
  GetCalcul().CalcLigneDevise(reinterpret_cast<const double*>(h + CPiece::kTauxTVA),
                              reinterpret_cast<const double*>(h + CPiece::kTauxTPF),
                              RecordGet<double>(h, CPiece::kTauxDevise), true);
}
