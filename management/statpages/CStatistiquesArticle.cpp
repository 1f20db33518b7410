#include "management/statpages/CStatistiquesArticle.h"

#include "business/catalogue/RecordBytes.h"
#include "dict/StatArt.h"

namespace {

namespace S = dict::StatArt;

// A quantity and its value at `offset` (the value 8 bytes further).
SStatQteVal Paire(const uint8_t* r, int offset) {
  return SStatQteVal{RecordGet<double>(r, offset), RecordGet<double>(r, offset + 8)};
}

double Montant(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

}  // namespace

void CStatistiquesArticle::InitBuffer() {
  m_stats.InitBuffer();
  m_record = SStatFiche{};
}

bool CStatistiquesArticle::CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start,
                                     const EDate& end) {
  const bool trouve = m_stats.CalcStats(article, depot, start, end);
  Lire();
  return trouve;
}

bool CStatistiquesArticle::CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end) {
  const bool trouve = m_stats.CalcStatsAllDepots(article, start, end);
  Lire();
  return trouve;
}

void CStatistiquesArticle::CalcPMP() {
  m_stats.CalcPrixMoyen();
  m_record.pmp = Montant(static_cast<const uint8_t*>(m_stats.GetBuffer()), S::CoutUniteMoyen.offset);
}

void CStatistiquesArticle::Lire() {
  m_record = SStatFiche{};
  const auto* r = static_cast<const uint8_t*>(m_stats.GetBuffer());
  if (!r) return;
  // The series' slots hold the months of a period of twelve months in the
  // order of the calendar.
  for (int s = 0; s < CStatAnnee::kMois; ++s) {
    SStatPeriode& mois = m_record.mois[s];
    mois.entrees = Paire(r, S::RRangStockEntrees.At(2 * s));
    mois.sorties = Paire(r, S::SortiesMensuel.At(2 * s));
    mois.cmdClient = Paire(r, S::CdesClientMensuel.At(2 * s));
    mois.cmdFourn = Paire(r, S::CdesFournMensuel.At(2 * s));
    mois.qteVendue = Montant(r, S::VenduQteMois.At(2 * s));
    mois.ca = Montant(r, S::SerieMontantVentesNet.At(s));
    mois.marge = Montant(r, S::SerieMarge.At(s));
    mois.nombre = Montant(r, S::SerieMontantVentes.At(s));
  }
  SStatPeriode& report = m_record.report;
  report.entrees = Paire(r, S::QteEntrees2.offset);
  report.sorties = Paire(r, S::QteSorties.offset);
  report.cmdClient = Paire(r, S::QteCdesClient.offset);
  report.cmdFourn = Paire(r, S::QteCdesFourn2.offset);
  report.qteVendue = Montant(r, S::QteVentes2.offset);
  report.ca = Montant(r, S::MontantVentesNet3.offset);
  report.marge = Montant(r, S::Marge3.offset);
  report.nombre = Montant(r, S::MontantVentes3.offset);
  SStatPeriode& total = m_record.total;
  total.entrees = Paire(r, S::QteEntrees.offset);
  total.sorties = Paire(r, S::Sorties.offset);
  total.cmdClient = Paire(r, S::QteCdeClient.offset);
  total.cmdFourn = Paire(r, S::QteCdesFourn.offset);
  total.qteVendue = Montant(r, S::QteVentes.offset);
  total.ca = Montant(r, S::MontantVentesNet2.offset);
  total.marge = Montant(r, S::Marge2.offset);
  total.nombre = Montant(r, S::MontantVentes2.offset);
  m_record.inventaire = Paire(r, S::QteInventaire2.offset);
  m_record.pmp = Montant(r, S::CoutUniteMoyen.offset);
}

void CStatistiquesArticle::Lire(StockFigures& f) const {
  f = StockFigures{};
  const auto* r = static_cast<const uint8_t*>(m_stats.GetBuffer());
  if (!r) return;
  f.stockFinal = Montant(r, S::QteStock.offset);
  f.valeurFinale = Montant(r, S::Stock.offset);
  // Each month's stock: the inventory that applies, what came and went
  // before the period, then month by month.
  double stock = Montant(r, S::QteInventaire2.offset) + Montant(r, S::AvantQteSortiesQte.offset);
  double valeur = Montant(r, S::AppliqueInventaire.offset) + Montant(r, S::Entrees2.offset) -
                  Montant(r, S::Sorties3.offset);
  for (int s = 0; s < CStatAnnee::kMois; ++s) {
    const SStatQteVal entrees = Paire(r, S::RRangStockEntrees.At(2 * s));
    const SStatQteVal sorties = Paire(r, S::SortiesMensuel.At(2 * s));
    f.entrees[s] = entrees.qte;
    f.valEntrees[s] = entrees.val;
    f.sorties[s] = sorties.qte;
    f.valSorties[s] = sorties.val;
    stock += entrees.qte - sorties.qte;
    valeur += entrees.val - sorties.val;
    f.stock[s] = stock;
    f.valStock[s] = valeur;
  }
}

bool CStatistiquesArticle::CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start,
                                     const EDate& end, StockFigures& figures) {
  const bool trouve = m_stats.CalcStats(article, depot, start, end);
  Lire(figures);
  return trouve;
}

bool CStatistiquesArticle::CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end,
                                              StockFigures& figures) {
  const bool trouve = m_stats.CalcStatsAllDepots(article, start, end);
  Lire(figures);
  return trouve;
}
