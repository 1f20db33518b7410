#include "management/variants/CStatArtMasterCumul.h"

bool CStatArtMasterCumul::Sommer(const std::function<bool(const uint8_t*)>& calculer) {
  m_record = SStatFiche{};
  if (!m_articles || !m_variantes) return true;
  for (const std::vector<uint8_t>& article : m_variantes()) {
    if (article.empty()) continue;
    m_articles->InitBuffer();
    if (calculer(article.data())) Cumuler(m_record, m_articles->GetRecord());
  }
  return true;
}

bool CStatArtMasterCumul::CalcStats(const uint8_t* /*record*/, const Chaine& depot, const EDate& start,
                                    const EDate& end) {
  return Sommer([&](const uint8_t* article) { return m_articles->CalcStats(article, depot, start, end); });
}

bool CStatArtMasterCumul::CalcStatsAllDepots(const uint8_t* /*record*/, const EDate& start, const EDate& end) {
  return Sommer([&](const uint8_t* article) { return m_articles->CalcStatsAllDepots(article, start, end); });
}

void CStatArtMasterCumul::CalcPMP() {
  const double stock = m_record.inventaire.qte + m_record.total.entrees.qte - m_record.total.sorties.qte;
  const double valeur = m_record.inventaire.val + m_record.total.entrees.val - m_record.total.sorties.val;
  m_record.pmp = stock > 0 && valeur > 0 ? valeur / stock : 0;
}
