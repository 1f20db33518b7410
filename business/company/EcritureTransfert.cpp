#include "business/company/EcritureTransfert.h"

#include "business/catalogue/RecordBytes.h"

CleEcriture::CleEcriture(const uint8_t* ligne) {
  int at = 0;
  for (const entree_compta::SegmentCle& segment : entree_compta::kSegmentsCle) {
    std::memcpy(m_octets + at, ligne + segment.offset, segment.width);
    at += segment.width;
  }
}

Chaine EcritureTransfert::Texte(int offset, int width) const {
  return Chaine(reinterpret_cast<const char*>(m_octets + offset), width, true);
}

void EcritureTransfert::SetTexte(int offset, int width, const Chaine& text) {
  RecordPutText(m_octets, offset, width, text.GetString());
}

double EcritureTransfert::Montant(int offset) const { return RecordGet<double>(m_octets, offset); }

void EcritureTransfert::SetMontant(int offset, double value) { RecordPut<double>(m_octets, offset, value); }

sDate EcritureTransfert::Date(int offset) const { return RecordGet<sDate>(m_octets, offset); }

void EcritureTransfert::SetDate(int offset, const sDate& date) { RecordPut<sDate>(m_octets, offset, date); }

Chaine EcritureTransfert::Analytique(int n) const {
  return Texte(entree_compta::kAnalytique + (n - 1) * entree_compta::kTailleAnalytique, entree_compta::kTailleAnalytique);
}

void EcritureTransfert::SetAnalytique(int n, const Chaine& code) {
  SetTexte(entree_compta::kAnalytique + (n - 1) * entree_compta::kTailleAnalytique, entree_compta::kTailleAnalytique,
           code);
}
