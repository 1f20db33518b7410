#include "business/parties/CStatCli.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <utility>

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
constexpr int16_t kVentesClients = 20;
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

CStatCli::CStatCli()
    : GDataTable(kTableId), m_tableauBord(dict::TableauBord::kTableId), m_familles(dict::StatFamCli::kTableId) {
  const EAppServices* app = EAppServices::Get();
  if (!app || !app->IsFrontOffice()) m_jours = std::make_unique<GDataTable>(dict::StatEch::kTableId);
  // Each record is read to be written again: beside other transactions,
  // with its row held to the end of the transaction.
  for (GDataTable* table : {static_cast<GDataTable*>(this), &m_tableauBord, &m_familles, m_jours.get()})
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

bool CStatCli::MajStatPiece(const EDate& date, double ht, double ttc, double marge, bool ajout) {
  if (!Relire(*this, m_positionClient)) return false;
  const int m = date.GetMonth() - 1;
  if (m < 0 || m >= kMoisParAn) {
    Unlock();
    return false;
  }
  const double sens = ajout ? 1 : -1;
  const int32_t un = ajout ? 1 : -1;
  uint8_t* r = Record();
  AjouterStatCli(r, kCAMois + 8 * m, sens * ht);
  AjouterStatCli(r, kCATTCMois + 8 * m, sens * ttc);
  AjouterStatCli(r, kMargeMois + 8 * m, sens * marge);
  Compter(r, kNbPiecesMois + 4 * m, un);
  const bool ok = Update(m_positionClient) >= 0;
  Unlock();
  if (!ok) return false;

  if (Relire(m_tableauBord, m_positionTableauBord)) {
    auto* t = static_cast<uint8_t*>(m_tableauBord.GetBuffer());
    AjouterStatCli(t, dict::TableauBord::MoisSerie.At(m), sens * ht);
    AjouterStatCli(t, dict::TableauBord::MoisSerie2.At(m), sens * marge);
    AjouterStatCli(t, dict::TableauBord::MoisSerie3.At(m), sens * ttc);
    m_tableauBord.Update(m_positionTableauBord);
    m_tableauBord.Unlock();
    if (Relire(m_familles, m_positionFamille)) {
      namespace f = dict::StatFamCli;
      auto* s = static_cast<uint8_t*>(m_familles.GetBuffer());
      Compter(s, f::NumeroPiecesMois.offset + 4 * m, un);
      AjouterStatCli(s, f::TaxeHTCAMois.offset + 8 * m, sens * ht);
      AjouterStatCli(s, f::TaxeTTCCAMois.offset + 8 * m, sens * ttc);
      AjouterStatCli(s, f::MargeMois.offset + 8 * m, sens * marge);
      m_familles.Update(m_positionFamille);
      m_familles.Unlock();
    }
  }

  if (m_jours && Relire(*m_jours, m_positionJour)) {
    namespace e = dict::StatEch;
    auto* j = static_cast<uint8_t*>(m_jours->GetBuffer());
    // Rounded to the amounts' decimals: a day whose documents all went
    // holds exactly zero, not what the additions left over.
    const int decimales = EAppServices::CurrentDecimals().amounts;
    for (const auto& [offset, value] : {std::pair{e::TaxeHTCA.offset, ht}, {e::TaxeTTCCA.offset, ttc}}) {
      double total = RecordGet<double>(j, offset) + sens * value;
      RoundToDecimals(total, decimales);
      RecordPut(j, offset, total);
    }
    if (RecordGet<double>(j, e::TaxeHTCA.offset) == 0 && RecordGet<double>(j, e::TotalEch.offset) == 0)
      m_jours->DeleteOne(m_positionJour);
    else
      m_jours->Update(m_positionJour);
    m_jours->Unlock();
  }
  return true;
}

void CStatCli::RazFigures() {
  uint8_t* r = Record();
  if (r) std::memset(r + kStocke, 0, kPeriodeNbPieces + 4 - kStocke);
}

bool CStatCli::CalcStats(const uint8_t* client, const EDate& debut, const EDate& fin) {
  bool trouve = false;
  double avantCA = 0, avantMarge = 0, periodeCA = 0, periodeMarge = 0;
  int32_t avantNb = 0, periodeNb = 0;
  if (client && !(fin < debut)) {
    // The period's whole months, from the start's month to the end's.
    const int premier = Mois(debut.GetYear(), debut.GetMonth());
    const int dernier = Mois(fin.GetYear(), fin.GetMonth());
    char code[kCodeClientSize] = {};
    std::memcpy(code, client, strnlen(reinterpret_cast<const char*>(client), kCodeClientSize - 1));
    SetKeyRange(0, code, sizeof code, code, sizeof code);
    for (long p = GetFirst(0); p >= 0; p = GetNext()) {
      const uint8_t* r = Record();
      const int annee = RecordGet<int16_t>(r, kAnnee);
      if (annee > fin.GetYear()) continue;
      trouve = true;
      for (int m = 1; m <= kMoisParAn; ++m) {
        const int mois = Mois(annee, m);
        const double ca = RecordGet<double>(r, kCAMois + 8 * (m - 1));
        const double marge = RecordGet<double>(r, kMargeMois + 8 * (m - 1));
        const int32_t nb = RecordGet<int32_t>(r, kNbPiecesMois + 4 * (m - 1));
        if (mois < premier) {
          avantCA += ca;
          avantMarge += marge;
          avantNb += nb;
        } else if (mois <= dernier) {
          periodeCA += ca;
          periodeMarge += marge;
          periodeNb += nb;
        }
      }
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  uint8_t* r = Record();
  if (!r) return false;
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
