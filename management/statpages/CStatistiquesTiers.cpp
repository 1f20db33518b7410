#include "management/statpages/CStatistiquesTiers.h"

#include "business/catalogue/RecordBytes.h"
#include "dict/Fourn.h"

namespace {

// Period dates as the pages give them: both empty, the twelve months up to
// today's.
void PeriodeTiers(EDate& start, EDate& end) {
  if (start.IsValid() && end.IsValid()) return;
  EDate today;
  today.Today();
  end = EDate(today.GetYear(), today.GetMonth(), today.GetLastDayOfMonth());
  start = EDate(today.GetYear(), today.GetMonth(), 1);
  start.SetNbMonths(-11);
}

double Lire(const uint8_t* r, const CStatTiers::Chiffre& c, int offset) {
  return c.entier ? RecordGet<int32_t>(r, offset) : RecordGet<double>(r, offset);
}

}  // namespace

void CStatistiquesClient::InitBuffer() {
  m_stats.InitBuffer();
  m_record = SStatFiche{};
}

bool CStatistiquesClient::CalcStats(const uint8_t* record, const Chaine&, const EDate& debut, const EDate& fin) {
  EDate start = debut, end = fin;
  PeriodeTiers(start, end);
  m_stats.InitBuffer();
  const bool trouve = m_stats.CalcStats(record, start, end);
  m_record = SStatFiche{};
  const auto* r = static_cast<const uint8_t*>(m_stats.GetBuffer());
  if (!r) return trouve;
  const auto periode = [r](int ca, int marge, int nombre) {
    SStatPeriode p;
    p.ca = RecordGet<double>(r, ca);
    p.marge = RecordGet<double>(r, marge);
    p.nombre = RecordGet<int32_t>(r, nombre);
    p.passages = RecordGet<int32_t>(r, nombre);
    return p;
  };
  for (int s = 0; s < 12; ++s)
    m_record.mois[s] = periode(CStatCli::kSerieCA + 8 * s, CStatCli::kSerieMarge + 8 * s, CStatCli::kSerieNbPieces + 4 * s);
  m_record.report = periode(CStatCli::kAvantCA, CStatCli::kAvantMarge, CStatCli::kAvantNbPieces);
  m_record.total = periode(CStatCli::kFinCA, CStatCli::kFinMarge, CStatCli::kFinNbPieces);
  return trouve;
}

CStatistiquesTable::CStatistiquesTable(std::unique_ptr<CStatTiers> table, int codeOffset)
    : m_table(std::move(table)), m_codeOffset(codeOffset) {}

CStatistiquesFamille::CStatistiquesFamille(bool clients)
    : CStatistiquesTable(clients ? std::unique_ptr<CStatTiers>(std::make_unique<CStatFamCli>())
                                 : std::make_unique<CStatFamFrn>(),
                         0) {}

CStatistiquesFournisseur::CStatistiquesFournisseur()
    : CStatistiquesTable(std::make_unique<CStatFrn>(), dict::Fourn::Code.offset) {}

void CStatistiquesTable::InitBuffer() {
  m_table->InitBuffer();
  m_record = SStatFiche{};
}

bool CStatistiquesTable::CalcStats(const uint8_t* record, const Chaine&, const EDate& debut, const EDate& fin) {
  m_record = SStatFiche{};
  if (!record) return false;
  EDate start = debut, end = fin;
  PeriodeTiers(start, end);
  CStatTiers& table = *m_table;
  const CStatTiers::Disposition& d = table.GetDisposition();
  const Chaine code(reinterpret_cast<const char*>(record) + m_codeOffset, d.largeurCode, true);
  table.InitBuffer();
  const bool trouve = table.CalcStats(code, start, end);
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  if (!r) return trouve;
  // The figures in order: turnover (purchases), margin, count.
  const auto periode = [&](int quel, int s) {
    SStatPeriode p;
    double* cibles[] = {&p.ca, &p.marge, &p.nombre};
    for (int k = 0; k < d.nombre; ++k) {
      const CStatTiers::Chiffre& c = d.chiffres[k];
      const int offset = quel == 0 ? c.avant : quel == 1 ? c.fin : c.serie + (c.entier ? 4 : 8) * s;
      *cibles[k] = Lire(r, c, offset);
    }
    p.passages = static_cast<int32_t>(p.nombre);
    return p;
  };
  for (int s = 0; s < 12; ++s) m_record.mois[s] = periode(2, s);
  m_record.report = periode(0, 0);
  m_record.total = periode(1, 0);
  return trouve;
}
