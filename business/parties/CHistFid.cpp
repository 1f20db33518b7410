#include "business/parties/CHistFid.h"

#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/BonAchats.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"

namespace {

// The gift vouchers and credit notes, read at their dictionary offsets.
constexpr int kBonsHistFid = dict::BonAchats::kTableId;
constexpr int kBonType = dict::BonAchats::TypeBon.offset, kBonNumeroHistFid = dict::BonAchats::NumBon.offset,
              kBonFidelite = dict::BonAchats::CodeFidelite.offset, kBonEtat = dict::BonAchats::EtatBon.offset;
constexpr int kCleBonNumero = 0, kCleBonReglement = 5;
constexpr uint8_t kBonAchat = 1;
constexpr int32_t kBonVenduOuOffert = 3, kBonPerime = 6;

// The document double the turnover discount is taken on.
constexpr int kPieceBaseRemiseCumul = dict::Piece::BaseFid.offset;

// "Bon d'achat", "Remise", "Article offert", "Remise sur CA".
constexpr unsigned kTextesGainHistFid[] = {5833, 7023, 7021, 7022};
// "Purge des historiques de fidélité".
constexpr unsigned kTitrePurge = 25401;

Chaine Document(const uint8_t* r, int prefixe, int numero) {
  Chaine text;
  text.Format("%s %ld", parties::Texte(r, prefixe, 4).GetString(), static_cast<long>(RecordGet<int32_t>(r, numero)));
  return text;
}

void EcrireHistFid(uint8_t* r, int offset, int size, const Chaine& text) {
  std::memset(r + offset, 0, static_cast<size_t>(size));
  text.CopyToBuffer(reinterpret_cast<char*>(r + offset), size);
}

bool Utilise(const uint8_t* r) { return RecordGet<int32_t>(r, CHistFid::kNumeroUtilisation) != 0 || r[CHistFid::kPrefixeUtilisation]; }

}  // namespace

CHistFid::CHistFid() : GDataTable(kTableId) {}

bool CHistFid::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  return GetFilterKind() == 0 || !Utilise(Record());
}

void CHistFid::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  EcrireHistFid(r, kTextePiece, kTexteSize, Document(r, kPrefixePiece, kNumeroPiece));
  EcrireHistFid(r, kTexteUtilisation, kTexteSize,
         r[kPrefixeUtilisation] && RecordGet<int32_t>(r, kNumeroUtilisation) ? Document(r, kPrefixeUtilisation, kNumeroUtilisation)
                                                                              : Chaine());
  Chaine gain;
  const int32_t type = RecordGet<int32_t>(r, kTypeGain);
  if (type >= 0 && type <= 3) gain = Libelle(kTextesGainHistFid[type]);
  if (type == 0 && RecordGet<int32_t>(r, kNumBon) != 0) {
    Chaine numero;
    numero.Format(" n° %ld", static_cast<long>(RecordGet<int32_t>(r, kNumBon)));
    gain += numero;
  }
  EcrireHistFid(r, kTexteGain, kTexteGainSize, gain);
}

void CHistFid::Cle(uint8_t (&cle)[kTailleCle], const char* client, int16_t programme, const char* prefixe,
                   int32_t numero) {
  std::memset(cle, 0, sizeof cle);
  parties::CopierCode(reinterpret_cast<char*>(cle), client, kCodeClientSize);
  std::memcpy(cle + kCodeClientSize, &programme, sizeof programme);
  if (prefixe) std::strncpy(reinterpret_cast<char*>(cle + kCodeClientSize + 2), prefixe, 3);
  std::memcpy(cle + kCodeClientSize + 6, &numero, sizeof numero);
}

bool CHistFid::Ajouter(const uint8_t* piece, const uint8_t* programme) {
  InitBuffer();
  uint8_t* r = Record();
  std::memcpy(r + kCodeClient, piece + CPiece::kCodeTiers, kCodeClientSize - 1);
  RecordPut(r, kDatePiece, RecordGet<EDate>(piece, CPiece::kDatePiece));
  std::memcpy(r + kPrefixePiece, piece + CPiece::kPrefixePiece, 4);
  RecordPut(r, kNumeroPiece, RecordGet<int32_t>(piece, CPiece::kNumeroPiece));
  RecordPut(r, kTypeGain, RecordGet<int32_t>(programme, CFidelite::kTypeGain));
  RecordPut(r, kCodeFidelite, RecordGet<int16_t>(programme, CFidelite::kCodeFidelite));
  RecordPut(r, kSeuil, RecordGet<double>(programme, CFidelite::kSeuil));
  return Insert() >= 0;
}

int CHistFid::CompterNonUtilises(const char* client, int16_t programme) {
  Cle(m_cle, client, programme, nullptr, 0);
  SetKeyRange(kCleUtilisation, m_cle, kTailleCle, m_cle, kTailleCle);
  int nombre = 0;
  for (long p = GetFirst(kCleUtilisation); p >= 0; p = GetNext())
    if (RecordGet<int32_t>(Record(), kNumBon) == 0) ++nombre;
  SetKeyRange(kCleUtilisation, nullptr, 0, nullptr, 0);
  return nombre;
}

bool CHistFid::Enregistrer(const uint8_t* piece, const uint8_t* programme, int nombre) {
  const int16_t code = RecordGet<int16_t>(programme, CFidelite::kCodeFidelite);
  if (code == 0) return true;
  if (nombre > 1) {
    char client[kCodeClientSize];
    parties::CopierCode(client, reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), kCodeClientSize);
    nombre -= CompterNonUtilises(client, code);
  }
  if (nombre <= 0) return true;
  if (!StartTransaction()) return false;
  bool ok = true;
  for (int i = 0; i < nombre && ok; ++i) ok = Ajouter(piece, programme);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

void CHistFid::EcrireValeur(const uint8_t* programme, const uint8_t* piece) {
  const int decimales = EAppServices::CurrentDecimals().amounts;
  Chaine valeur;
  switch (RecordGet<int32_t>(programme, CFidelite::kTypeGain)) {
    case CFidelite::kGainBon:
      valeur.Format("%.*f", decimales, RecordGet<double>(programme, CFidelite::kValeurGain));
      break;
    case CFidelite::kGainRemise:
      valeur.Format("%.*f", decimales, RecordGet<double>(piece, CPiece::kMontantRemiseTTC));
      break;
    case CFidelite::kGainRemiseCumul: {
      double montant =
          RecordGet<double>(piece, kPieceBaseRemiseCumul) * RecordGet<double>(programme, CFidelite::kValeurGain) / 100;
      RoundToDecimals(montant, decimales);
      valeur.Format("%.15g", montant);
      break;
    }
    default:
      return;
  }
  CFidelite programmes;
  valeur = valeur.Left(kValeurGainSize - 1) + " " + programmes.SymboleDevise();
  EcrireHistFid(Record(), kValeurGain, kValeurGainSize, valeur);
}

bool CHistFid::MarquerUtilisation(const uint8_t* programme, const char* client, const uint8_t* piece, int32_t bon,
                                  bool utilisation, bool suppression) {
  if (!client && !piece) return true;
  char code[kCodeClientSize];
  parties::CopierCode(code, client ? client : reinterpret_cast<const char*>(piece + CPiece::kCodeTiers),
                      kCodeClientSize);
  const int16_t numero = RecordGet<int16_t>(programme, CFidelite::kCodeFidelite);
  if (utilisation) {
    Cle(m_cle, code, numero, nullptr, 0);
    SetKeyRange(kCleUtilisation, m_cle, kTailleCle, m_cle, kTailleCle);
    long trouve = -1;
    for (long p = GetFirst(kCleUtilisation); p >= 0 && trouve < 0; p = GetNext()) {
      const int32_t porte = RecordGet<int32_t>(Record(), kNumBon);
      if (porte == 0 || porte == bon) trouve = p;
    }
    SetKeyRange(kCleUtilisation, nullptr, 0, nullptr, 0);
    if (trouve < 0) return true;
    if (Lock(trouve, true) < 0 || RePos(trouve) < 0) return false;
    uint8_t* r = Record();
    if (piece) {
      std::memcpy(r + kPrefixeUtilisation, piece + CPiece::kPrefixePiece, 4);
      RecordPut(r, kNumeroUtilisation, RecordGet<int32_t>(piece, CPiece::kNumeroPiece));
      RecordPut(r, kDateUtilisation, RecordGet<EDate>(piece, CPiece::kDatePiece));
      EcrireValeur(programme, piece);
    }
    RecordPut(r, kNumBon, bon);
    const bool ok = Update(trouve) >= 0;
    Unlock();
    return ok;
  }
  if (!piece) return true;
  Cle(m_cle, code, numero, reinterpret_cast<const char*>(piece + CPiece::kPrefixePiece),
      RecordGet<int32_t>(piece, CPiece::kNumeroPiece));
  SetKeyRange(kCleUtilisation, m_cle, kTailleCle, m_cle, kTailleCle);
  bool ok = true;
  if (suppression) {
    ok = DeleteLoop() >= 0;
  } else {
    // Each change takes the record out of the range: read again from the start.
    for (long p = GetFirst(kCleUtilisation); p >= 0 && ok; p = GetFirst(kCleUtilisation)) {
      ok = Lock(p, true) >= 0 && RePos(p) >= 0;
      if (!ok) break;
      uint8_t* r = Record();
      std::memset(r + kPrefixeUtilisation, 0, 4);
      RecordPut<int32_t>(r, kNumeroUtilisation, 0);
      EDate vide;
      vide.SetEmpty();
      RecordPut(r, kDateUtilisation, vide);
      std::memset(r + kValeurGain, 0, kValeurGainSize);
      RecordPut(r, kNumBon, bon);
      ok = Update(p) >= 0;
      Unlock();
    }
  }
  SetKeyRange(kCleUtilisation, nullptr, 0, nullptr, 0);
  return ok;
}

bool CHistFid::MarquerBonsUtilises(uint8_t* piece, bool utilisation) {
  GDataTable bons(kBonsHistFid);
  bons.SetKeyRange(kCleBonReglement, piece + CPiece::kPrefixePiece, 8, piece + CPiece::kPrefixePiece, 8);
  CFidelite programmes;
  bool trouve = false;
  for (long p = bons.GetFirst(kCleBonReglement); p >= 0; p = bons.GetNext()) {
    const auto* bon = static_cast<const uint8_t*>(bons.GetBuffer());
    trouve = true;
    const int16_t code = RecordGet<int16_t>(bon, kBonFidelite);
    if (code == 0 || programmes.GetEqual(0, &code, sizeof code) < 0) continue;
    MarquerUtilisation(static_cast<const uint8_t*>(programmes.GetBuffer()), nullptr, piece,
                       RecordGet<int32_t>(bon, kBonNumeroHistFid), utilisation, false);
    RecordPut(piece, CPiece::kFideliteUtilisee, code);
  }
  return trouve;
}

bool CHistFid::SupprimerPiece(const uint8_t* piece) {
  const int filtre = GetFilterKind();
  void* contexte = GetFilter();
  SetFilter(contexte, 1);
  char code[kCodeClientSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), kCodeClientSize);
  bool ok = StartTransaction();
  if (ok) {
    CFidelite programmes;
    // Through the voucher table, so that a voucher's own deletion rules run.
    CBonAchats bons;
    for (long f = programmes.GetFirst(0); f >= 0 && ok; f = programmes.GetNext()) {
      const int16_t numero = RecordGet<int16_t>(static_cast<const uint8_t*>(programmes.GetBuffer()), CFidelite::kCodeFidelite);
      Cle(m_cle, code, numero, reinterpret_cast<const char*>(piece + CPiece::kPrefixePiece),
          RecordGet<int32_t>(piece, CPiece::kNumeroPiece));
      SetKeyRange(kCleGain, m_cle, kTailleCle, m_cle, kTailleCle);
      for (long p = GetFirst(kCleGain); p >= 0 && ok; p = GetNext()) {
        const int32_t numBon = RecordGet<int32_t>(Record(), kNumBon);
        if (numBon == 0) continue;
        uint8_t cle[5] = {kBonAchat};
        std::memcpy(cle + 1, &numBon, sizeof numBon);
        if (bons.GetEqual(kCleBonNumero, cle, sizeof cle) < 0) continue;
        const int32_t etat = RecordGet<int32_t>(static_cast<const uint8_t*>(bons.GetBuffer()), kBonEtat);
        if (etat == kBonVenduOuOffert || etat == kBonPerime) ok = bons.DeleteOne();
      }
      if (ok) ok = DeleteLoop() >= 0;
      SetKeyRange(kCleGain, nullptr, 0, nullptr, 0);
    }
    if (ok) ok = CloseTransaction();
    if (!ok) AbortTransaction();
  }
  SetFilter(contexte, filtre);
  return ok;
}

bool CHistFid::ExisteFidelite(int16_t programme) { return GetEqual(kCleProgramme, &programme, sizeof programme) >= 0; }

long CHistFid::Purger(Progression* progression) {
  const long total = GetNbDatas(true);
  if (progression) progression->Commencer(Libelle(kTitrePurge), total);
  if (!StartTransaction()) return -1;
  std::set<std::string> vus;
  long supprimes = 0;
  bool ok = true;
  for (long p = GetFirst(0); p >= 0 && ok; p = GetNext()) {
    const uint8_t* r = Record();
    if (progression) {
      Chaine etape;
      etape.Format("%s %ld", parties::Texte(r, kCodeClient, kCodeClientSize).GetString(), p);
      progression->Etape(etape);
    }
    std::string stocke(reinterpret_cast<const char*>(r), kTailleStockee);
    if (vus.insert(std::move(stocke)).second) continue;
    ok = DeleteOne(p);
    if (ok) ++supprimes;
  }
  if (ok && CloseTransaction()) return supprimes;
  AbortTransaction();
  return -1;
}
