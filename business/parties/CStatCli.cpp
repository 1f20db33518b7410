#include "business/parties/CStatCli.h"
#include "data/GTableClasses.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/StatEch.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"

namespace {

constexpr int kStocke = CStatCli::kFinCA;
constexpr int kMoisParAn = 12;
// The dashboard's kind of the customers' sales.
constexpr int16_t kVentesClients = CTableauBord::kVentes;
constexpr int kFamilleSize = dict::StatFamCli::CodeFamClient.width;

int Mois(int annee, int mois) { return annee * kMoisParAn + mois - 1; }

// The record of key 0 = `cle`, inserted with zero figures when missing and
// `create`: its position, or -1.
long Positionner(GDataTable& table, const void* cle, int taille, bool create) {
  return table.GetOrInsert(0, cle, taille, create, [&] {
    table.InitBuffer();
    std::memcpy(table.GetBuffer(), cle, static_cast<size_t>(taille));
  });
}

// The record at `pos` locked and read again; false, unlocked, when either
// fails.
bool Relire(GDataTable& table, long pos) {
  if (pos < 0 || table.Lock(pos, true) < 0) return false;
  if (table.RePos(pos) >= 0) return true;
  table.Unlock();
  return false;
}

void AjouterStatCli(uint8_t* r, int offset, double value) { RecordPut(r, offset, RecordGet<double>(r, offset) + value); }

void Compter(uint8_t* r, int offset, int32_t value) { RecordPut(r, offset, RecordGet<int32_t>(r, offset) + value); }

}  // namespace

CStatEch::CStatEch() : GDataTable(kTableId) { LockRowsRead(true); }

CStatCli::CStatCli()
    : GDataTable(kTableId) {
  // The computed figures after the year record are never stored.
  SetStoredLength(kStocke);
  const EAppServices* app = EAppServices::Get();
  if (!app || !app->IsFrontOffice()) m_jours = std::make_unique<CStatEch>();
  // Each record is read to be written again: beside other transactions,
  // with its row held to the end of the transaction.
  for (GDataTable* table : {static_cast<GDataTable*>(this), static_cast<GDataTable*>(&m_tableauBord), static_cast<GDataTable*>(&m_familles), static_cast<GDataTable*>(m_jours.get())})
    if (table) table->LockRowsRead(true);
}

bool CStatCli::SeekStat(const uint8_t* client, const EDate& date, bool create) {
  m_positionClient = m_positionTableauBord = m_positionJour = m_positionFamille = -1;
  if (!client) return false;
  const auto annee = static_cast<int16_t>(date.GetYear());
  char cle[kCleAnneeSize] = {};
  std::memcpy(cle, client, strnlen(reinterpret_cast<const char*>(client), kCodeClientSize - 1));
  RecordPut<int16_t>(reinterpret_cast<uint8_t*>(cle), kAnnee, annee);
  m_positionClient = Positionner(*this, cle, sizeof cle, create);
  if (m_positionClient < 0) return false;

  uint8_t cleTableauBord[dict::TableauBord::Key0.length] = {};
  RecordPut<int16_t>(cleTableauBord, dict::TableauBord::Type.offset, kVentesClients);
  RecordPut<int16_t>(cleTableauBord, dict::TableauBord::Annee.offset, annee);
  m_positionTableauBord = Positionner(m_tableauBord, cleTableauBord, sizeof cleTableauBord, create);

  if (m_jours) m_positionJour = Positionner(*m_jours, &date, sizeof date, create);

  const auto* famille = reinterpret_cast<const char*>(client + dict::Client::CodeFamille.offset);
  const size_t longueur = strnlen(famille, kFamilleSize - 1);
  if (longueur > 0) {
    uint8_t cleFamille[dict::StatFamCli::Annee.End()] = {};
    std::memcpy(cleFamille, famille, longueur);
    RecordPut<int16_t>(cleFamille, dict::StatFamCli::Annee.offset, annee);
    m_positionFamille = Positionner(m_familles, cleFamille, sizeof cleFamille, create);
  }
  return true;
}

bool CStatCli::MajStatPiece(const EDate& date, double ht, double ttc, double marge, bool ajout,
                            bool transactionAppelant) {
  const int m = date.GetMonth() - 1;
  if (m_positionClient < 0 || m < 0 || m >= kMoisParAn) return false;
  if (transactionAppelant && IsInTransaction()) return MajStatPieceEnTransaction(m, date, ht, ttc, marge, ajout);
  if (!StartTransaction()) return false;
  const bool ok = MajStatPieceEnTransaction(m, date, ht, ttc, marge, ajout);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

bool CStatCli::MajStatPieceEnTransaction(int m, const EDate&, double ht, double ttc, double marge, bool ajout) {
  const double sens = ajout ? 1 : -1;
  const int32_t un = ajout ? 1 : -1;
  // Each record positioned is locked, changed and written, in the order
  // every station takes them.
  const auto changer = [](GDataTable& table, long pos, const auto& change) {
    if (pos < 0) return true;
    if (!Relire(table, pos)) return false;
    const bool garde = change(static_cast<uint8_t*>(table.GetBuffer()));
    const bool ok = garde ? table.Update(pos) >= 0 : table.DeleteOne(pos);
    table.Unlock();
    return ok;
  };
  if (!changer(*this, m_positionClient, [&](uint8_t* r) {
        AjouterStatCli(r, kCAMois + 8 * m, sens * ht);
        AjouterStatCli(r, kCATTCMois + 8 * m, sens * ttc);
        AjouterStatCli(r, kMargeMois + 8 * m, sens * marge);
        Compter(r, kNbPiecesMois + 4 * m, un);
        return true;
      }))
    return false;
  if (!changer(m_tableauBord, m_positionTableauBord, [&](uint8_t* t) {
        AjouterStatCli(t, dict::TableauBord::MoisSerie.At(m), sens * ht);
        AjouterStatCli(t, dict::TableauBord::MoisSerie2.At(m), sens * marge);
        AjouterStatCli(t, dict::TableauBord::MoisSerie3.At(m), sens * ttc);
        return true;
      }))
    return false;
  if (!changer(m_familles, m_positionFamille, [&](uint8_t* f) {
        namespace F = dict::StatFamCli;
        Compter(f, F::NumeroPiecesMois.offset + 4 * m, un);
        AjouterStatCli(f, F::TaxeHTCAMois.offset + 8 * m, sens * ht);
        AjouterStatCli(f, F::TaxeTTCCAMois.offset + 8 * m, sens * ttc);
        AjouterStatCli(f, F::MargeMois.offset + 8 * m, sens * marge);
        return true;
      }))
    return false;
  if (m_jours && !changer(*m_jours, m_positionJour, [&](uint8_t* j) {
        namespace E = dict::StatEch;
        // Rounded to the amounts' decimals: a day whose documents all went
        // holds exactly zero, not what the additions left over.
        const int decimales = EAppServices::CurrentDecimals().amounts;
        for (const auto& [offset, value] : {std::pair{E::TaxeHTCA.offset, ht}, {E::TaxeTTCCA.offset, ttc}}) {
          double total = RecordGet<double>(j, offset) + sens * value;
          RoundToDecimals(total, decimales);
          RecordPut(j, offset, total);
        }
        // A day without turnover nor due total has no record.
        return RecordGet<double>(j, E::TaxeHTCA.offset) != 0 || RecordGet<double>(j, E::TotalEch.offset) != 0;
      }))
    return false;
  return true;
}

void CStatCli::RazFigures() {
  uint8_t* r = Record();
  if (r) std::memset(r + kStocke, 0, kPeriodeNbPieces + 4 - kStocke);
}

void CStatCli::AjouterStats(const uint8_t* autre) {
  uint8_t* r = Record();
  if (!r || !autre) return;
  std::memcpy(r + kLibelles, autre + kLibelles, static_cast<size_t>(kLibelleSize * kMoisParAn));
  for (int offset : {kFinCA, kFinMarge, kAvantCA, kAvantMarge, kPeriodeCA, kPeriodeMarge})
    AjouterStatCli(r, offset, RecordGet<double>(autre, offset));
  for (int offset : {kFinNbPieces, kAvantNbPieces, kPeriodeNbPieces}) Compter(r, offset, RecordGet<int32_t>(autre, offset));
  for (int s = 0; s < kMoisParAn; ++s) {
    AjouterStatCli(r, kSerieCA + 8 * s, RecordGet<double>(autre, kSerieCA + 8 * s));
    AjouterStatCli(r, kSerieMarge + 8 * s, RecordGet<double>(autre, kSerieMarge + 8 * s));
    Compter(r, kSerieNbPieces + 4 * s, RecordGet<int32_t>(autre, kSerieNbPieces + 4 * s));
  }
}

bool CStatCli::HasFigures() const {
  const uint8_t* r = Record();
  if (!r) return false;
  for (int offset : {kAvantCA, kAvantMarge, kPeriodeCA, kPeriodeMarge})
    if (RecordGet<double>(r, offset) != 0) return true;
  return RecordGet<int32_t>(r, kAvantNbPieces) != 0 || RecordGet<int32_t>(r, kPeriodeNbPieces) != 0;
}

bool CStatCli::HasActivity() const {
  const uint8_t* r = Record();
  if (!r) return false;
  return RecordGet<double>(r, kPeriodeCA) != 0 || RecordGet<double>(r, kPeriodeMarge) != 0 ||
         RecordGet<int32_t>(r, kPeriodeNbPieces) != 0;
}

bool CStatCli::CalcStats(const uint8_t* client, const EDate& debut, const EDate& fin) {
  bool trouve = false;
  double avantCA = 0, avantMarge = 0, periodeCA = 0, periodeMarge = 0;
  int32_t avantNb = 0, periodeNb = 0;
  uint8_t* r = Record();
  if (!r) return false;
  // The twelve months of the series, slot 11 the period's last: their
  // figures as the records give them.
  struct Mois12 {
    double ca = 0, marge = 0;
    int32_t nb = 0;
  } serie[kMoisParAn];
  int premiereAnnee = fin.GetYear() + 1;
  if (client && !(fin < debut)) {
    // The period's whole months, from the start's month to the end's: 31
    // March to 30 April is two months.
    const int premier = Mois(debut.GetYear(), debut.GetMonth());
    const int dernier = Mois(fin.GetYear(), fin.GetMonth());
    char code[kCodeClientSize] = {};
    std::memcpy(code, client, strnlen(reinterpret_cast<const char*>(client), kCodeClientSize - 1));
    // The reads fill the buffer: what it computed before is kept aside.
    m_calcule.assign(r + kStocke, r + GetSizeBuffer());
    SetKeyRange(0, code, sizeof code, code, sizeof code);
    for (long p = GetFirst(0); p >= 0; p = GetNext()) {
      const uint8_t* lu = Record();
      const int annee = RecordGet<int16_t>(lu, kAnnee);
      if (annee > fin.GetYear()) continue;
      trouve = true;
      if (annee < premiereAnnee) premiereAnnee = annee;
      for (int m = 1; m <= kMoisParAn; ++m) {
        const int mois = Mois(annee, m);
        const double ca = RecordGet<double>(lu, kCAMois + 8 * (m - 1));
        const double marge = RecordGet<double>(lu, kMargeMois + 8 * (m - 1));
        const int32_t nb = RecordGet<int32_t>(lu, kNbPiecesMois + 4 * (m - 1));
        if (mois < premier) {
          avantCA += ca;
          avantMarge += marge;
          avantNb += nb;
        } else if (mois <= dernier) {
          periodeCA += ca;
          periodeMarge += marge;
          periodeNb += nb;
        }
        const int slot = kMoisParAn - 1 - (dernier - mois);
        if (slot >= 0 && slot < kMoisParAn) serie[slot] = Mois12{ca, marge, nb};
      }
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    r = Record();
    std::memcpy(r + kStocke, m_calcule.data(), m_calcule.size());
  }
  if (trouve) {
    RecordPut(r, kAvantCA, avantCA);
    RecordPut(r, kAvantMarge, avantMarge);
    RecordPut(r, kAvantNbPieces, avantNb);
    RecordPut(r, kPeriodeCA, periodeCA);
    RecordPut(r, kPeriodeMarge, periodeMarge);
    RecordPut(r, kPeriodeNbPieces, periodeNb);
    RecordPut(r, kFinCA, avantCA + periodeCA);
    RecordPut(r, kFinMarge, avantMarge + periodeMarge);
    RecordPut(r, kFinNbPieces, avantNb + periodeNb);
    // The years loaded reach back to the customer's first, or the start's.
    premiereAnnee = std::min(premiereAnnee, debut.GetYear());
    const int dernier = Mois(fin.GetYear(), fin.GetMonth());
    const uint32_t langue = ELoc::GetFormatLCID();
    if (dernier != m_moisLibelles || langue != m_langueLibelles) {
      for (int s = 0; s < kMoisParAn; ++s) {
        const int mois = dernier - (kMoisParAn - 1 - s);
        const Chaine libelle = EDate(mois / kMoisParAn, mois % kMoisParAn + 1, 1).DateToString(EDate::formatMonthYear);
        std::memset(m_libelles[s], 0, sizeof m_libelles[s]);
        std::strncpy(m_libelles[s], libelle.GetString(), kLibelleSize - 1);
      }
      m_moisLibelles = dernier;
      m_langueLibelles = langue;
    }
    for (int s = kMoisParAn - 1; s >= 0; --s) {
      const int mois = dernier - (kMoisParAn - 1 - s);
      const int annee = mois / kMoisParAn;
      if (annee < premiereAnnee) break;
      RecordPut(r, kSerieCA + 8 * s, serie[s].ca);
      RecordPut(r, kSerieMarge + 8 * s, serie[s].marge);
      RecordPut(r, kSerieNbPieces + 4 * s, serie[s].nb);
      std::memcpy(r + kLibelles + kLibelleSize * s, m_libelles[s], static_cast<size_t>(kLibelleSize));
    }
  }
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (int offset : {kAvantCA, kAvantMarge, kFinCA, kFinMarge}) {
    double value = RecordGet<double>(r, offset);
    RoundToDecimals(value, decimales);
    RecordPut(r, offset, value);
  }
  return trouve;
}

TRALON_TABLE_CLASS(CStatCli);
TRALON_TABLE_CLASS(CStatEch);
