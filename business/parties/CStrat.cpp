#include "business/parties/CStrat.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatCli.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

constexpr int16_t kNumero = 1;
constexpr uint8_t kDevisStrat = 20, kPremiereVente = 21, kDerniereVente = 24;
constexpr int kModeBasique = 1, kModeAvance = 2;

int ModeStatuts() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int mode = societe ? societe[CSociete::kModeStatuts] : 0;
  return mode > kModeAvance ? kModeAvance : mode;
}

bool ProspectInactif() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[CSociete::kStatutsProspectInactif];
}

void PoserResultat(uint8_t* client, int16_t statut) { RecordPut(client, CClient::kStatutInitial, statut); }

}  // namespace

CStrat::CStrat() : GDataTable(kTableId) {}

EDate CStrat::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CStrat::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  RecordPut(r, kNumStrat, kNumero);
  r[kAvecPeriodes] = 1;
  r[kAvecSeuils] = 1;
}

void CStrat::CompleterDefauts() {
  uint8_t* r = Record();
  for (int i = 0; i < kNbPeriodes * kNbSeuils; ++i)
    if (RecordGet<int16_t>(r, kStatutGrille + 2 * i) == 0) RecordPut(r, kStatutGrille + 2 * i, kAucun);
  if (RecordGet<int16_t>(r, kStatutDefaut) == 0) RecordPut(r, kStatutDefaut, kAucun);
}

long CStrat::LireStrategie() {
  const long pos = GetEqual(0, &kNumero, sizeof kNumero);
  if (pos < 0) {
    InitBuffer();
    CompleterDefauts();
  }
  return pos;
}

long CStrat::EcrireStrategie(const void* image) {
  const long pos = LireStrategie();
  // Not waited for: the caller may hold a transaction open.
  if (pos >= 0 && Lock(pos, false) < 0) return -1;
  std::memcpy(Record(), image, kImageSize);
  RecordPut(Record(), kNumStrat, kNumero);
  long written;
  if (pos < 0) {
    CompleterDefauts();
    written = Insert();
  } else {
    written = Update(pos);
  }
  Unlock();
  return written;
}

void CStrat::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  const EDate today = GetAujourdhui();
  for (int p = 0; p < kNbPeriodes; ++p) {
    EDate debut = today;
    debut.SetNbMonths(-RecordGet<uint16_t>(r, kNbMoisPeriode + 2 * p));
    RecordPut(r, kDebutPeriode + 4 * p, debut);
  }
}

int16_t CStrat::Grille(int periode, int seuil) const {
  return RecordGet<int16_t>(Record(), kStatutGrille + 8 * periode + 2 * seuil);
}

void CStrat::Classer(uint8_t* client, bool appliquer) {
  const uint8_t* s = Record();
  const EDate today = GetAujourdhui();
  const EDate fin(today.GetYear(), today.GetMonth(), today.GetLastDayOfMonth());
  CStatCli stats;
  const auto* figures = static_cast<const uint8_t*>(stats.GetBuffer());
  auto caPeriode = [&](int p) {
    EDate debut = fin;
    debut.SetNbMonths(-RecordGet<uint16_t>(s, kNbMoisPeriode + 2 * p));
    return stats.CalcStats(client, debut, fin) ? RecordGet<double>(figures, CStatCli::kPeriodeCA) : 0.0;
  };
  auto seuil = [&](int t) { return RecordGet<double>(s, kSeuilCA + 8 * t); };
  bool applique = false;
  int16_t resultat = 0;
  if (s[kAvecPeriodes] && s[kAvecSeuils]) {
    for (int t = 0; t < kNbSeuils; ++t) {
      // A threshold counts only above the one before it.
      if (t > 0 && !(seuil(t) > seuil(t - 1))) continue;
      for (int p = 0; p < kNbPeriodes; ++p) {
        if (caPeriode(p) >= seuil(t)) {
          resultat = Grille(p, t);
          applique = true;
          break;
        }
      }
    }
  } else if (s[kAvecPeriodes]) {
    for (int p = 0; p < kNbPeriodes && !applique; ++p) {
      if (caPeriode(p) != 0) {
        resultat = Grille(p, 0);
        applique = true;
      }
    }
  } else {
    double total = 0;
    if (stats.CalcStats(client, EDate(today.GetYear(), today.GetMonth(), 1), fin))
      total = RecordGet<double>(figures, CStatCli::kFinCA);
    RoundToDecimals(total, EAppServices::CurrentDecimals().amounts);
    // As over the periods, an unset threshold after a set one counts for
    // nothing: a threshold left at 0 would otherwise always win.
    for (int t = 0; t < kNbSeuils; ++t) {
      if (t > 0 && !(seuil(t) > seuil(t - 1))) continue;
      if (seuil(t) <= total) {
        resultat = Grille(0, t);
        applique = true;
      }
    }
  }
  if (!applique) {
    if (!ProspectInactif()) return;
    resultat = RecordGet<int16_t>(s, kStatutDefaut);
  }
  PoserResultat(client, resultat);
  if (appliquer && RecordGet<int16_t>(client, CClient::kStatut) == kInactif) RecordPut(client, CClient::kStatut, resultat);
}

void CStrat::MajStatutPiece(uint8_t* client, uint8_t typePiece) {
  const int mode = ModeStatuts();
  const bool existe = LireStrategie() >= 0;
  if (mode == kModeAvance && !existe) return;
  if (typePiece >= kPremiereVente && typePiece <= kDerniereVente) {
    PoserResultat(client, kAucun);
    if (mode == kModeAvance) {
      Classer(client, true);
    } else if (mode == kModeBasique) {
      PoserResultat(client, kClient);
      const int16_t statut = RecordGet<int16_t>(client, CClient::kStatut);
      if (statut == kProspect || statut == kInactif) RecordPut(client, CClient::kStatut, kClient);
    }
  } else if (RecordGet<int16_t>(client, CClient::kStatut) == kInactif) {
    PoserResultat(client, kProspect);
    RecordPut(client, CClient::kStatut, kProspect);
  }
}

void CStrat::ClasserClient(uint8_t* client, const EDate& prospect, const EDate& inactif) {
  const int mode = ModeStatuts();
  PoserResultat(client, kAucun);
  if (mode != kModeBasique && mode != kModeAvance) return;
  LireStrategie();
  bool fini = false;
  if (ProspectInactif()) {
    if (inactif.IsValid() && !ExistePieceClient(client, inactif, true)) {
      PoserResultat(client, kInactif);
      fini = true;
    } else if (prospect.IsValid() && !ExistePieceClient(client, prospect, false)) {
      PoserResultat(client, kProspect);
      fini = true;
    } else if (mode == kModeAvance) {
      if (!prospect.IsValid() && !ExistePieceClient(client, EDate(), false))
        PoserResultat(client, kProspect);
      else
        Classer(client, false);
      fini = true;
    }
  } else if (mode == kModeAvance) {
    Classer(client, false);
    fini = true;
  }
  if (!fini) PoserResultat(client, ExistePieceClient(client, EDate(), false) ? kClient : kProspect);
}

bool CStrat::ExistePieceClient(const uint8_t* client, const EDate& depuis, bool devis) const {
  const EDate today = GetAujourdhui();
  GDataTable pieces(CPiece::kTableId);
  char cle[1 + CPiece::kTailleCodeTiers] = {};
  std::memcpy(cle + 1, client + CClient::kCode, strnlen(reinterpret_cast<const char*>(client), CClient::kCodeSize - 1));
  for (uint8_t type = devis ? kDevisStrat : kPremiereVente; type <= kDerniereVente; ++type) {
    cle[0] = static_cast<char>(type);
    pieces.SetKeyRange(2, cle, sizeof cle, cle, sizeof cle);
    for (long p = pieces.GetFirst(2); p >= 0; p = pieces.GetNext()) {
      const EDate date = RecordGet<EDate>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kDatePiece);
      if ((!depuis.IsValid() || date >= depuis) && date <= today) return true;
    }
  }
  return false;
}

TRALON_TABLE_CLASS(CStrat);
