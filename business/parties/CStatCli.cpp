#include "business/parties/CStatCli.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <utility>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

constexpr int kStocke = CStatCli::kFinCA;
constexpr int kMoisParAn = 12;

int Mois(int annee, int mois) { return annee * kMoisParAn + mois - 1; }

}  // namespace

CStatCli::CStatCli() : GDataTable(kTableId) {}

bool CStatCli::SeekStat(const uint8_t* client, const EDate& date, bool create) {
  m_positionClient = -1;
  if (!client) return false;
  char cle[kCleAnneeSize] = {};
  std::memcpy(cle, client, strnlen(reinterpret_cast<const char*>(client), kCodeClientSize - 1));
  RecordPut<int16_t>(reinterpret_cast<uint8_t*>(cle), kAnnee, static_cast<int16_t>(date.GetYear()));
  m_positionClient = GetEqual(0, cle, sizeof cle);
  if (m_positionClient < 0 && create) {
    InitBuffer();
    std::memcpy(Record(), cle, sizeof cle);
    m_positionClient = Insert();
  }
  return m_positionClient >= 0;
}

bool CStatCli::MajStatPiece(const EDate& date, double ht, double ttc, double marge, bool ajout) {
  if (m_positionClient < 0 || Lock(m_positionClient, true) < 0) return false;
  if (RePos(m_positionClient) < 0) {
    Unlock();
    return false;
  }
  uint8_t* r = Record();
  const int m = date.GetMonth() - 1;
  const double sens = ajout ? 1 : -1;
  for (const auto& [offset, value] : {std::pair{kCAMois, ht}, {kCATTCMois, ttc}, {kMargeMois, marge}})
    RecordPut(r, offset + 8 * m, RecordGet<double>(r, offset + 8 * m) + sens * value);
  RecordPut<int32_t>(r, kNbPiecesMois + 4 * m, RecordGet<int32_t>(r, kNbPiecesMois + 4 * m) + (ajout ? 1 : -1));
  const bool ok = Update(m_positionClient) >= 0;
  Unlock();
  return ok;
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
