#include "business/documents/CTQstat.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"

namespace {

namespace T = dict::TQstat;
constexpr int kNbPeriodes = 4;
constexpr const char* kSemaine = "Semaine %i";

}  // namespace

CTQstat::CTQstat() : GDataTable(kTableId, nullptr, -1, 0, false) { ReadBlobs(true); }

int CTQstat::CreerIndex(const std::vector<uint32_t>& fields, uint32_t options) {
  return CreerIndex(fields, std::vector<uint32_t>(fields.size(), options));
}

int CTQstat::CreerIndex(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& options) {
  if (fields.empty() || options.size() != fields.size()) return -1;
  std::vector<uint32_t> flags(options);
  for (size_t i = 0; i + 1 < flags.size(); ++i) flags[i] |= 0x10;
  flags.back() &= ~0x10u;
  const std::vector<int> avant = GetKeyNumbers();
  if (!CreateIndex(fields, flags)) return -1;
  for (const int cle : GetKeyNumbers())
    if (std::find(avant.begin(), avant.end(), cle) == avant.end()) return cle;
  return -1;
}

void CTQstat::CalcExtensions() {
  GDataTable::CalcExtensions();
  if (!m_extensions) return;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  const int annee = RecordGet<uint16_t>(r, T::Annee.offset), mois = RecordGet<int16_t>(r, T::Mois.offset);
  std::memset(r + T::LibelleMois.offset, 0, T::LibelleMois.width);
  if (mois >= 1 && mois <= 12 && annee > 0 && RecordGet<int32_t>(r, T::NumeroDateEch.offset) == 0 &&
      RecordGet<double>(r, T::PositionDateEch.offset) == 0)
    RecordPutText(r, T::LibelleMois.offset, T::LibelleMois.width,
                  EDate(annee, mois, 1).DateToString(EDate::formatMonthYear).GetString());
  const double qte = RecordGet<double>(r, T::Qte.offset), cumul = RecordGet<double>(r, T::PositionCumulLigneCde.offset);
  if (qte != 0) RecordPut(r, T::Ratio.offset, RecordGet<double>(r, T::FenetreSurCA.offset) / qte);
  // The second ratio's dividend is the amount of the prints that fill the
  // eight bytes from offset 108.
  if (cumul != 0) RecordPut(r, T::Ratio2.offset, RecordGet<double>(r, T::GenreLigne.offset) / cumul);
  // The crossed statistics' averages, each only over a divisor.
  const double pieces = RecordGet<double>(r, T::NbPieces.offset);
  RecordPut(r, T::MoyenneUnite.offset, qte != 0 ? RecordGet<double>(r, T::MontantSurQte.offset) / qte : 0.0);
  RecordPut(r, T::MoyennePiece.offset, pieces != 0 ? RecordGet<double>(r, T::MontantSurPieces.offset) / pieces : 0.0);
  std::memset(r + T::LibelleSemaine.offset, 0, T::LibelleSemaine.width);
  const EDate semaine = RecordGet<EDate>(r, T::Date147.offset);
  if (semaine.IsValid()) {
    Chaine texte;
    texte.Format(kSemaine, semaine.GetWeek());
    RecordPutText(r, T::LibelleSemaine.offset, T::LibelleSemaine.width, texte.GetString());
  }
}

void CTQstat::ClearPeriods() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (r) std::memset(r + kPeriodes, 0, 8 * (kNbPeriodes + 1));
}

void CTQstat::CalcRatios(uint8_t* r) {
  for (int k = 0; k < kNbPeriodes - 1; ++k) {
    const double avant = RecordGet<double>(r, kPeriodes + 8 * k), apres = RecordGet<double>(r, kPeriodes + 8 * (k + 1));
    RecordPut(r, kRatios + 8 * k, avant == 0 || apres == 0 ? 0.0 : apres / avant - 1);
  }
}

void CTQstat::AjouterPeriodes(uint8_t* total) const {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r || !total) return;
  for (int k = 0; k <= kNbPeriodes; ++k)
    RecordPut(total, kPeriodes + 8 * k, RecordGet<double>(total, kPeriodes + 8 * k) + RecordGet<double>(r, kPeriodes + 8 * k));
  CalcRatios(total);
}

void CTQstat::SetPeriode(int32_t numero) {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  RecordPut(r, kNumeroPeriode, numero);
  CalcRatios(r);
}

long CTQstat::CumulLigne(int periode, const uint8_t* ligne, bool milliers, bool parDepot) {
  if (!ligne || periode < 0 || periode >= kNbPeriodes || !GetBuffer()) return -1;
  namespace L = dict::Ligne;
  // The row of the line's party, after its depot when the run groups by
  // depot.
  uint8_t cle[kTailleCode] = {};
  int debut = 0;
  if (parDepot) {
    RecordPutText(cle, 0, kTailleCodeDepot, reinterpret_cast<const char*>(ligne + L::CodeDepot.offset));
    debut = kTailleCodeDepot;
  }
  const int largeur = std::min(static_cast<int>(L::CodeTiers.width), kTailleCode - debut);
  RecordPutText(cle, debut, largeur, Chaine(reinterpret_cast<const char*>(ligne + L::CodeTiers.offset), L::CodeTiers.width, true).GetString());
  double montant = RecordGet<double>(ligne, L::MontantHTNet.offset);
  if (milliers) montant /= 1000;
  long pos = GetEqual(kCleCode, cle, sizeof cle);
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (pos < 0) {
    InitBuffer();
    r = static_cast<uint8_t*>(GetBuffer());
    std::memcpy(r + kCode, cle, sizeof cle);
    if (parDepot) std::memcpy(r + kCodeDepot, ligne + L::CodeDepot.offset, kTailleCodeDepot);
    ClearPeriods();
    RecordPut(r, kPeriodes + 8 * periode, montant);
    RecordPut(r, kTotal, montant);
    return Insert();
  }
  RecordPut(r, kPeriodes + 8 * periode, RecordGet<double>(r, kPeriodes + 8 * periode) + montant);
  RecordPut(r, kTotal, RecordGet<double>(r, kTotal) + montant);
  return Update(pos) >= 0 ? pos : -1;
}
