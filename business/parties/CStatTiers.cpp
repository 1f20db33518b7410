#include "business/parties/CStatTiers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"
#include "dict/Fourn.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "dict/TableauBord.h"

TRALON_TABLE_CLASS(CStatFamCli);
TRALON_TABLE_CLASS(CStatFamFrn);
TRALON_TABLE_CLASS(CStatFrn);

namespace {

constexpr int kMoisTiers = 12;
// The width of a month's label, the same in the three party tables.
constexpr int kLibelleTiers = dict::StatFrn::LibelleEmplacement.width;
static_assert(kLibelleTiers == dict::StatFamCli::LibelleEmplacement.width &&
              kLibelleTiers == dict::StatFamFrn::LibelleEmplacement.width);
// The dashboard's kind of the suppliers' purchases.
constexpr int16_t kAchatsFournisseurs = 9;

int RangMois(int annee, int mois) { return annee * kMoisTiers + mois - 1; }

double LireChiffre(const uint8_t* r, const CStatTiers::Chiffre& c, int offset) {
  return c.entier ? RecordGet<int32_t>(r, offset) : RecordGet<double>(r, offset);
}
void EcrireChiffre(uint8_t* r, const CStatTiers::Chiffre& c, int offset, double value) {
  if (c.entier)
    RecordPut<int32_t>(r, offset, static_cast<int32_t>(value));
  else
    RecordPut<double>(r, offset, value);
}
int Pas(const CStatTiers::Chiffre& c) { return c.entier ? 4 : 8; }

namespace FC = dict::StatFamCli;
namespace FF = dict::StatFamFrn;
namespace SF = dict::StatFrn;

constexpr CStatTiers::Disposition kFamCli{
    FC::CodeFamClient.width,
    FC::Annee.offset,
    FC::FinTaxeHTCA.offset,
    {{FC::TaxeHTCAMois.offset, false, FC::FinTaxeHTCA.offset, FC::CAAchats.offset, FC::CAAchatsPeriode.offset,
      FC::EmplacementCASerieMois.offset},
     {FC::MargeMois.offset, false, FC::FinMargePeriode.offset, FC::Marge.offset, FC::MargePeriode.offset,
      FC::EmplacementMargeSerieMois.offset},
     {FC::NumeroPiecesMois.offset, true, FC::FinNumeroPeriodePieces.offset, FC::NumeroPieces.offset,
      FC::NumeroPeriodePieces.offset, FC::EmplacementNbSerieMois.offset}},
    3,
    FC::LibelleEmplacement.offset,
    true};
constexpr CStatTiers::Disposition kFamFrn{
    FF::CodeFamFourn.width,
    FF::Annee.offset,
    FF::FinTaxeHTCA.offset,
    {{FF::TaxeHTAchatsMois.offset, false, FF::FinTaxeHTCA.offset, FF::CAAchats.offset, FF::CAAchatsPeriode.offset,
      FF::EmplacementSerieMoisDouze.offset}},
    1,
    FF::LibelleEmplacement.offset,
    false};
constexpr CStatTiers::Disposition kFrn{
    SF::CodeFourn.width,
    SF::Annee.offset,
    SF::TotalPeriode.offset,
    {{SF::TaxeHTAchatsMois.offset, false, SF::TotalPeriode.offset, SF::CAAchats.offset, SF::CAAchatsPeriode.offset,
      SF::ValeursMensuel0.offset}},
    1,
    SF::LibelleEmplacement.offset,
    false};

// The record at `pos` locked and read again; false, unlocked, when either
// fails.
bool RelireTiers(GDataTable& table, long pos) {
  if (pos < 0 || table.Lock(pos, true) < 0) return false;
  if (table.RePos(pos) >= 0) return true;
  table.Unlock();
  return false;
}
// Adds `montant` to the double at `offset` of the record at `pos` (none
// positioned: nothing), locked, then written.
bool AjouterTiers(GDataTable& table, long pos, int offset, double montant) {
  if (pos < 0) return true;
  if (!RelireTiers(table, pos)) return false;
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  RecordPut<double>(r, offset, RecordGet<double>(r, offset) + montant);
  const bool ok = table.Update(pos) >= 0;
  table.Unlock();
  return ok;
}

}  // namespace

CStatTiers::CStatTiers(int id, const Disposition& disposition) : GDataTable(id), m_disposition(disposition) {
  // The computed figures after the year record are never stored; each
  // record is read to be written again, its row held to the end of the
  // transaction.
  SetStoredLength(disposition.stocke);
  LockRowsRead(true);
}

CStatFamCli::CStatFamCli() : CStatTiers(kTableId, kFamCli) {}
CStatFamFrn::CStatFamFrn() : CStatTiers(kTableId, kFamFrn) {}
CStatFrn::CStatFrn() : CStatTiers(kTableId, kFrn), m_tableauBord(dict::TableauBord::kTableId) {
  m_tableauBord.LockRowsRead(true);
}

void CStatTiers::SetRangeCode(const Chaine& code) {
  std::vector<uint8_t> cle(static_cast<size_t>(m_disposition.largeurCode), 0);
  RecordPutText(cle.data(), 0, m_disposition.largeurCode, code.GetString());
  SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), cle.data(), static_cast<int>(cle.size()));
}

long CStatTiers::Positionner(const Chaine& code, int annee, bool create) {
  if (code.IsEmpty() || !Record()) return -1;
  std::vector<uint8_t> cle(static_cast<size_t>(m_disposition.annee + 2), 0);
  RecordPutText(cle.data(), 0, m_disposition.largeurCode, code.GetString());
  RecordPut<int16_t>(cle.data(), m_disposition.annee, static_cast<int16_t>(annee));
  return GetOrInsert(0, cle.data(), static_cast<int>(cle.size()), create, [&] {
    InitBuffer();
    std::memcpy(Record(), cle.data(), cle.size());
  });
}

bool CStatTiers::CalcStats(const Chaine& code, const EDate& debut, const EDate& fin) {
  const Disposition& d = m_disposition;
  uint8_t* r = Record();
  if (!r) return false;
  bool trouve = false;
  if (!code.IsEmpty() && !(fin < debut)) {
    const int premier = RangMois(debut.GetYear(), debut.GetMonth()), dernier = RangMois(fin.GetYear(), fin.GetMonth());
    // The reads fill the buffer: what it computed before is kept aside.
    const std::vector<uint8_t> calcule(r + d.stocke, r + GetSizeBuffer());
    double avant[3] = {}, periode[3] = {}, serie[3][kMoisTiers] = {};
    int premiereAnnee = fin.GetYear() + 1;
    SetRangeCode(code);
    for (long p = GetFirst(0); p >= 0; p = GetNext()) {
      const uint8_t* lu = Record();
      const int annee = RecordGet<int16_t>(lu, d.annee);
      if (annee > fin.GetYear()) continue;
      trouve = true;
      premiereAnnee = std::min(premiereAnnee, annee);
      for (int m = 1; m <= kMoisTiers; ++m) {
        const int rang = RangMois(annee, m), slot = kMoisTiers - 1 - (dernier - rang);
        for (int k = 0; k < d.nombre; ++k) {
          const Chiffre& c = d.chiffres[k];
          const double v = LireChiffre(lu, c, c.mois + Pas(c) * (m - 1));
          if (rang < premier)
            avant[k] += v;
          else if (rang <= dernier)
            periode[k] += v;
          if (slot >= 0 && slot < kMoisTiers) serie[k][slot] = v;
        }
      }
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    r = Record();
    std::memcpy(r + d.stocke, calcule.data(), calcule.size());
    if (trouve) {
      premiereAnnee = std::min(premiereAnnee, debut.GetYear());
      for (int k = 0; k < d.nombre; ++k) {
        const Chiffre& c = d.chiffres[k];
        EcrireChiffre(r, c, c.avant, avant[k]);
        EcrireChiffre(r, c, c.periode, periode[k]);
        EcrireChiffre(r, c, c.fin, avant[k] + periode[k]);
      }
      for (int s = kMoisTiers - 1; s >= 0; --s) {
        const int rang = dernier - (kMoisTiers - 1 - s);
        if (rang / kMoisTiers < premiereAnnee) break;
        for (int k = 0; k < d.nombre; ++k)
          EcrireChiffre(r, d.chiffres[k], d.chiffres[k].serie + Pas(d.chiffres[k]) * s, serie[k][s]);
        RecordPutText(r, d.libelles + kLibelleTiers * s, kLibelleTiers,
                      EDate(rang / kMoisTiers, rang % kMoisTiers + 1, 1).DateToString(EDate::formatMonthYear).GetString());
      }
    }
  }
  if (d.arrondir) {
    const int decimales = EAppServices::CurrentDecimals().amounts;
    for (int k = 0; k < d.nombre; ++k) {
      const Chiffre& c = d.chiffres[k];
      if (c.entier) continue;
      for (int offset : {c.avant, c.fin}) RecordPut(r, offset, RoundedToDecimals(RecordGet<double>(r, offset), decimales));
    }
  }
  return trouve;
}

void CStatTiers::RazFigures() {
  uint8_t* r = Record();
  if (!r) return;
  for (int k = 0; k < m_disposition.nombre; ++k) {
    const Chiffre& c = m_disposition.chiffres[k];
    for (int offset : {c.fin, c.avant, c.periode}) EcrireChiffre(r, c, offset, 0);
    for (int s = 0; s < kMoisTiers; ++s) EcrireChiffre(r, c, c.serie + Pas(c) * s, 0);
  }
}

void CStatTiers::AjouterStats(const uint8_t* autre) {
  uint8_t* r = Record();
  if (!r || !autre) return;
  std::memcpy(r + m_disposition.libelles, autre + m_disposition.libelles, static_cast<size_t>(kLibelleTiers * kMoisTiers));
  for (int k = 0; k < m_disposition.nombre; ++k) {
    const Chiffre& c = m_disposition.chiffres[k];
    const auto ajouter = [&](int offset) { EcrireChiffre(r, c, offset, LireChiffre(r, c, offset) + LireChiffre(autre, c, offset)); };
    for (int offset : {c.fin, c.avant, c.periode}) ajouter(offset);
    for (int s = 0; s < kMoisTiers; ++s) ajouter(c.serie + Pas(c) * s);
  }
}

bool CStatTiers::HasFigures() const {
  const uint8_t* r = Record();
  if (!r) return false;
  for (int k = 0; k < m_disposition.nombre; ++k) {
    const Chiffre& c = m_disposition.chiffres[k];
    if (LireChiffre(r, c, c.avant) != 0 || LireChiffre(r, c, c.periode) != 0) return true;
  }
  return false;
}

bool CStatTiers::HasActivity() const {
  const uint8_t* r = Record();
  if (!r) return false;
  for (int k = 0; k < m_disposition.nombre; ++k) {
    const Chiffre& c = m_disposition.chiffres[k];
    if (LireChiffre(r, c, c.periode) != 0) return true;
  }
  return false;
}

// --- the suppliers' bookings -----------------------------------------------------

bool CStatFrn::SeekStat(const uint8_t* fournisseur, int annee, bool create) {
  m_position = m_positionTableauBord = m_positionFamille = -1;
  if (!fournisseur) return false;
  const Chaine code(reinterpret_cast<const char*>(fournisseur + dict::Fourn::Code.offset), dict::Fourn::Code.width, true);
  m_position = Positionner(code, annee, create);
  if (m_position < 0) return false;
  int16_t cle[] = {kAchatsFournisseurs, static_cast<int16_t>(annee)};
  m_positionTableauBord = m_tableauBord.GetOrInsert(0, cle, sizeof cle, create, [&] {
    m_tableauBord.InitBuffer();
    std::memcpy(m_tableauBord.GetBuffer(), cle, sizeof cle);
  });
  const Chaine famille(reinterpret_cast<const char*>(fournisseur + dict::Fourn::CodeFamille.offset),
                       dict::Fourn::CodeFamille.width, true);
  if (!famille.IsEmpty()) m_positionFamille = m_familles.SeekStat(famille, annee, create);
  return true;
}

bool CStatFrn::MajStatPiece(int mois, double montant, bool ajout) {
  if (m_position < 0 || mois < 1 || mois > 12) return false;
  if (!StartTransaction()) return false;
  if (MajEnTransaction(mois, ajout ? montant : -montant) && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

bool CStatFrn::MajEnTransaction(int mois, double montant) {
  const int m = mois - 1;
  return AjouterTiers(*this, m_position, SF::TaxeHTAchatsMois.At(m), montant) &&
         AjouterTiers(m_tableauBord, m_positionTableauBord, dict::TableauBord::MoisSerie.At(m), montant) &&
         AjouterTiers(m_familles, m_positionFamille, FF::TaxeHTAchatsMois.At(m), montant);
}
