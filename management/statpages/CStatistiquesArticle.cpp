#include "management/statpages/CStatistiquesArticle.h"

#include "business/catalogue/CStatArtEtatStock.h"

#include "business/catalogue/RecordBytes.h"
#include "dict/StatArt.h"

namespace {

namespace S = dict::StatArt;

// A quantity and its value at `offset` (the value 8 bytes further).
SStatQteVal PaireStatArt(const uint8_t* r, int offset) {
  return SStatQteVal{RecordGet<double>(r, offset), RecordGet<double>(r, offset + 8)};
}

double MontantStatArt(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

// Where the figures of one period lie in the buffer: four pairs, then the
// sold quantity, the turnover, the margin and the number of pieces.
struct ChampsPeriode {
  int entrees, sorties, cmdClient, cmdFourn, vendu, ca, marge, nombre;
};
const ChampsPeriode kChampsReport{S::QteEntrees2.offset,       S::QteSorties.offset,    S::QteCdesClient.offset,
                            S::QteCdesFourn2.offset,     S::QteVentes2.offset,    S::MontantVentesNet3.offset,
                            S::Marge3.offset,            S::MontantVentes3.offset};
const ChampsPeriode kChampsTotal{S::QteEntrees.offset,        S::Sorties.offset,       S::QteCdeClient.offset,
                           S::QteCdesFourn.offset,      S::QteVentes.offset,     S::MontantVentesNet2.offset,
                           S::Marge2.offset,            S::MontantVentes2.offset};
// Slot `s` of the series.
ChampsPeriode ChampsMois(int s) {
  return {S::RRangStockEntrees.At(2 * s), S::SortiesMensuel.At(2 * s), S::CdesClientMensuel.At(2 * s),
          S::CdesFournMensuel.At(2 * s),  S::VenduQteMois.At(2 * s),   S::SerieMontantVentesNet.At(s),
          S::SerieMarge.At(s),            S::SerieMontantVentes.At(s)};
}

SStatPeriode PeriodeStatArt(const uint8_t* r, const ChampsPeriode& c) {
  SStatPeriode p;
  p.entrees = PaireStatArt(r, c.entrees);
  p.sorties = PaireStatArt(r, c.sorties);
  p.cmdClient = PaireStatArt(r, c.cmdClient);
  p.cmdFourn = PaireStatArt(r, c.cmdFourn);
  p.qteVendue = MontantStatArt(r, c.vendu);
  p.ca = MontantStatArt(r, c.ca);
  p.marge = MontantStatArt(r, c.marge);
  p.nombre = MontantStatArt(r, c.nombre);
  return p;
}

}  // namespace

CStatistiquesArticle::CStatistiquesArticle(bool joursDesBornes)
    : m_stats(joursDesBornes ? std::make_unique<CStatArtEtatStock>() : std::make_unique<CStatArt>()),
      m_joursDesBornes(joursDesBornes) {}

CStatistiquesArticle::~CStatistiquesArticle() = default;

void CStatistiquesArticle::InitBuffer() {
  m_stats->InitBuffer();
  m_record = SStatFiche{};
}

bool CStatistiquesArticle::CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start,
                                     const EDate& end) {
  const bool trouve = m_stats->CalcStats(article, depot, start, end);
  Lire();
  return trouve;
}

bool CStatistiquesArticle::CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end) {
  const bool trouve = m_stats->CalcStatsAllDepots(article, start, end);
  Lire();
  return trouve;
}

void CStatistiquesArticle::CalcPMP() {
  m_stats->CalcPrixMoyen();
  m_record.pmp = MontantStatArt(static_cast<const uint8_t*>(m_stats->GetBuffer()), S::CoutUniteMoyen.offset);
}

void CStatistiquesArticle::Lire() {
  m_record = SStatFiche{};
  const auto* r = static_cast<const uint8_t*>(m_stats->GetBuffer());
  if (!r) return;
  // The series' slots hold the months of a period of twelve months in the
  // order of the calendar.
  for (int s = 0; s < CStatAnnee::kMois; ++s) m_record.mois[s] = PeriodeStatArt(r, ChampsMois(s));
  m_record.report = PeriodeStatArt(r, kChampsReport);
  m_record.total = PeriodeStatArt(r, kChampsTotal);
  m_record.inventaire = PaireStatArt(r, S::QteInventaire2.offset);
  m_record.pmp = MontantStatArt(r, S::CoutUniteMoyen.offset);
}

void CStatistiquesArticle::Lire(StockFigures& f) const {
  f = StockFigures{};
  const auto* r = static_cast<const uint8_t*>(m_stats->GetBuffer());
  if (!r) return;
  f.stockFinal = MontantStatArt(r, S::QteStock.offset);
  f.valeurFinale = MontantStatArt(r, S::Stock.offset);
  // Each month's stock: the inventory that applies, what came and went
  // before the period, then month by month.
  double stock = MontantStatArt(r, S::QteInventaire2.offset) + MontantStatArt(r, S::AvantQteSortiesQte.offset);
  double valeur = MontantStatArt(r, S::AppliqueInventaire.offset) + MontantStatArt(r, S::Entrees2.offset) -
                  MontantStatArt(r, S::Sorties3.offset);
  for (int s = 0; s < CStatAnnee::kMois; ++s) {
    const SStatQteVal entrees = PaireStatArt(r, S::RRangStockEntrees.At(2 * s));
    const SStatQteVal sorties = PaireStatArt(r, S::SortiesMensuel.At(2 * s));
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
  const bool trouve = m_stats->CalcStats(article, depot, start, end);
  Lire(figures);
  return trouve;
}

bool CStatistiquesArticle::CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end,
                                              StockFigures& figures) {
  const bool trouve = m_stats->CalcStatsAllDepots(article, start, end);
  Lire(figures);
  return trouve;
}
