#include "management/statpages/EDataStats.h"

#include <cstring>

#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "management/statpages/IStatistiquesFiche.h"

namespace {

// The figures of a month grid's row: "Report" first, the twelve months,
// then "Total".
const SStatPeriode* PeriodeOf(const SStatFiche& record, int row) {
  if (row == 0) return &record.report;
  if (row >= 1 && row <= 12) return &record.mois[row - 1];
  if (row == 13) return &record.total;
  return nullptr;
}

}  // namespace

Chaine EDataStatsCA::TexteQuantite(double quantite, bool heures, int decimals) {
  if (quantite == 0) return Chaine();
  if (heures) return FormatHoursMinutes(quantite);
  Chaine text = FormatAmount(quantite, decimals, false);
  DecimalPointToComma(text, 0);
  return text;
}

void EDataStatsCA::LoadBuffer(int row) {
  m_row = Row{};
  const SStatPeriode* periode = m_stats ? PeriodeOf(m_stats->GetRecord(), row) : nullptr;
  if (!periode) return;
  const Chaine text = TexteQuantite(periode->qteVendue, m_heures && m_heures(), m_decimals);
  std::strncpy(m_row.quantite, text.GetString(), sizeof(m_row.quantite) - 1);
  m_row.ca = periode->ca;
  m_row.marge = periode->marge;
  m_row.nombre = periode->nombre;
  if (m_enK && m_enK()) {
    m_row.ca /= 1000;
    m_row.marge /= 1000;
  }
}

void EDataStatsStock::Mouvements(const SStatPeriode& periode, Row& row) const {
  const auto pick = [this](const SStatQteVal& figure) { return m_valeurs ? figure.val : figure.qte; };
  row.entrees = pick(periode.entrees);
  row.sorties = pick(periode.sorties);
  row.cmdClient = pick(periode.cmdClient);
  row.cmdFourn = pick(periode.cmdFourn);
}

void EDataStatsStock::LoadBuffer(int row) {
  m_row = Row{};
  if (!m_stats || row < 0 || row >= kRows) return;
  const SStatFiche& record = m_stats->GetRecord();
  const double inventaire = m_valeurs ? record.inventaire.val : record.inventaire.qte;
  if (row == 14) {
    Mouvements(record.total, m_row);
    m_row.stock = m_row.entrees - m_row.sorties + inventaire;
    m_row.virtuel = m_row.stock + m_row.cmdFourn - m_row.cmdClient;
    return;
  }
  // The stocks run from the inventory through the carried-forward block
  // and each month up to this row.
  double stock = inventaire;
  double virtuel = inventaire;
  for (int r = 1; r <= row; ++r) {
    Row figures{};
    Mouvements(r == 1 ? record.report : record.mois[r - 2], figures);
    stock += figures.entrees - figures.sorties;
    virtuel += figures.entrees - figures.sorties + figures.cmdFourn - figures.cmdClient;
    if (r == row) m_row = figures;
  }
  m_row.stock = stock;
  m_row.virtuel = virtuel;
}

void EDataStatsCli::LoadBuffer(int row) {
  m_row = Row{};
  const SStatPeriode* periode = m_stats ? PeriodeOf(m_stats->GetRecord(), row) : nullptr;
  if (!periode) return;
  m_row.ca = periode->ca;
  m_row.marge = periode->marge;
  m_row.passages = periode->passages;
  if (m_enK && m_enK()) {
    m_row.ca /= 1000;
    m_row.marge /= 1000;
  }
}

void EDataStatEtatStock::LoadBuffer(int row) {
  m_row = Row{};
  if (!m_rows || row < 0 || row >= GetRowCount()) return;
  m_row = (*m_rows)[static_cast<size_t>(row)];
  m_row.libelle[0] = 0;
}

namespace {
void Ajouter(SStatQteVal& somme, const SStatQteVal& figure) {
  somme.qte += figure.qte;
  somme.val += figure.val;
}

void Ajouter(SStatPeriode& somme, const SStatPeriode& p) {
  Ajouter(somme.entrees, p.entrees);
  Ajouter(somme.sorties, p.sorties);
  Ajouter(somme.cmdClient, p.cmdClient);
  Ajouter(somme.cmdFourn, p.cmdFourn);
  somme.qteVendue += p.qteVendue;
  somme.ca += p.ca;
  somme.marge += p.marge;
  somme.nombre += p.nombre;
  somme.passages += p.passages;
}
}  // namespace

void Cumuler(SStatFiche& somme, const SStatFiche& figures) {
  for (int m = 0; m < 12; ++m) Ajouter(somme.mois[m], figures.mois[m]);
  Ajouter(somme.report, figures.report);
  Ajouter(somme.total, figures.total);
  Ajouter(somme.inventaire, figures.inventaire);
}
