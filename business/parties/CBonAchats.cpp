#include "business/parties/CBonAchats.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstring>
#include <utility>

#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"

namespace {

constexpr uint8_t kTicket = 24;
// "Bon d'achat", "Chèque Cadeau", " N° %ld", "Avoir", "Tous".
constexpr unsigned kTexteBonAchat = 5833, kTexteChequeCadeau = 5859, kTexteNumero = 5463, kTexteAvoir = 5243,
                   kTexteTous = 5819;
// "Suppression impossible", "Le %s est rattaché au %s !".
constexpr unsigned kSuppressionImpossible = 6817, kTexteRattache = 4570;
// The state texts of the vouchers (0 to 6) and of the credit vouchers (0 to 3).
constexpr unsigned kTextesEtatsBon[] = {5097, 6650, 6651, 6652, 6653, 6654, 6670};
constexpr unsigned kTextesEtatsAvoir[] = {6668, 6653, 6669, 6670};

// Company settings.
constexpr int kSocFideliteSansRetour =
    dict::Societe::PointsSupprimeBon.offset;  // deleting a voucher gives no points back
constexpr int kSocValiditeAvoirs = dict::Societe::ValiditeNoteCreditMois.offset;  // uint16, months
constexpr int kSocChequesPerimesAcceptes = dict::Societe::AccepteChequesCadeauExpire.offset,
              kSocBonsPerimesAcceptes = dict::Societe::AccepteBonsAchatExpire.offset;

uint8_t Societe(int offset) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? societe[offset] : 0;
}

EDate Aujourdhui() {
  EDate today;
  today.Today();
  return today;
}

// A reference (prefix then number) that names something.
bool ReferenceDonnee(const uint8_t* r, int prefixe, int numero) {
  return r[prefixe] != 0 || RecordGet<int32_t>(r, numero) != 0;
}

void CopierTexte(uint8_t* r, int offset, int size, const Chaine& text) {
  std::memset(r + offset, 0, static_cast<size_t>(size));
  text.CopyToBuffer(reinterpret_cast<char*>(r + offset), size);
}

// Takes the record of key 0 `cle` once only: a second taker waits for the
// record's lock, then sees it taken.
template <typename Prendre>
bool PrendreUneFois(GDataTable& table, const void* cle, int taille, Prendre&& prendre) {
  return ChangerUneFois(table, cle, taille, true, std::forward<Prendre>(prendre));
}

// The use reference at `offset` (a prefix of `taille` characters, then
// the number at `numeroOffset`) names the ticket (`prefixe`, `numero`).
bool ReferenceDe(const uint8_t* r, int offset, int taille, int numeroOffset, const char* prefixe, int32_t numero) {
  Chaine lu(reinterpret_cast<const char*>(r + offset),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
  lu.TrimRightChar(' ');
  Chaine attendu(prefixe ? prefixe : "");
  attendu.TrimRightChar(' ');
  return lu == attendu && RecordGet<int32_t>(r, numeroOffset) == numero;
}

}  // namespace

// --- CBonAchats --------------------------------------------------------------

CBonAchats::CBonAchats() : GDataTable(kTableId) {}

EDate CBonAchats::GetAujourdhui() const { return Aujourdhui(); }

Chaine CBonAchats::LibelleType(uint8_t type) {
  if (type == kBonAchat) return Libelle(kTexteBonAchat);
  if (type == kChequeCadeau) return Libelle(kTexteChequeCadeau);
  return Chaine();
}

bool CBonAchats::IsNumeroDepasse(const uint8_t* cle) {
  SetKeyRange(0, cle, 1, nullptr, 0);
  const bool depasse = GetLast() >= 0 && RecordGet<int32_t>(cle, kNumBon) < RecordGet<int32_t>(Record(), kNumBon);
  Unlock();
  SetKeyRange(static_cast<const sKeyRange*>(nullptr));
  return depasse;
}

bool CBonAchats::EstPayable() {
  const uint8_t* r = Record();
  const uint8_t type = r[kTypeBon];
  if (type != kBonAchat && type != kChequeCadeau) return true;
  switch (RecordGet<int32_t>(r, kEtatBon)) {
    case kVendu: return true;
    case kPerime: return Societe(type == kBonAchat ? kSocBonsPerimesAcceptes : kSocChequesPerimesAcceptes) != 0;
    default: return false;
  }
}

bool CBonAchats::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  switch (GetFilterKind()) {
    case kFiltrePayables: return EstPayable();
    case kFiltreVendables: {
      const int32_t valeur = GetFilter() ? RecordGet<int32_t>(static_cast<const uint8_t*>(GetFilter()), 0) : 0;
      return Record()[kTypeBon] == valeur && RecordGet<int32_t>(Record(), kEtatBon) == kNouveau;
    }
    default: return true;
  }
}

Chaine CBonAchats::GetLibelleBon() const {
  Chaine numero;
  numero.FormatId(kTexteNumero, static_cast<long>(RecordGet<int32_t>(Record(), kNumBon)));
  return LibelleType(Record()[kTypeBon]) + numero;
}

void CBonAchats::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  EDate validite;
  CSociete::AjouterMoisDate(validite, RecordGet<EDate>(r, kDateEmission), RecordGet<uint16_t>(r, kDureeValidite));
  RecordPut(r, kDateValidite, validite);
  CopierTexte(r, kLibelleBon, kTailleLibelleBon, GetLibelleBon());
  const int32_t etat = RecordGet<int32_t>(r, kEtatBon);
  if (validite < GetAujourdhui() && (etat == kNouveau || etat == kVendu || etat == kPerime))
    RecordPut<int32_t>(r, kEtatBon, kPerime);
  const int32_t nouvel = RecordGet<int32_t>(r, kEtatBon);
  if (nouvel >= 0 && nouvel < static_cast<int32_t>(std::size(kTextesEtatsBon)))
    CopierTexte(r, kLibelleEtat, kTailleRecord - kLibelleEtat, Libelle(kTextesEtatsBon[nouvel]));
}

bool CBonAchats::IsSupprimable(QWidget* parent, bool message) {
  const uint8_t* r = Record();
  CPiece pieces;
  long trouve = -1;
  for (auto [prefixe, numero] : {std::pair{kVentePrefixe, kVenteNumero}, std::pair{kReglPrefixe, kReglNumero}}) {
    if (!ReferenceDonnee(r, prefixe, numero)) continue;
    const Chaine code = parties::Texte(r, prefixe, 4);
    trouve = pieces.GetPiece(kTicket, code.GetString(), RecordGet<int32_t>(r, numero));
    if (trouve >= 0) break;
  }
  if (trouve < 0) return true;
  if (message && parent) {
    Chaine texte;
    texte.FormatId(kTexteRattache, LibelleType(r[kTypeBon]).GetString(), pieces.GetTitrePiece(false).GetString());
    EAppServices::ShowTaskMessage(parent, Libelle(kSuppressionImpossible), EAppServices::kTaskButtonOk, texte,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

bool CBonAchats::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const bool ouverte = !IsInTransaction();
  if (ouverte && !StartTransaction()) return false;
  bool ok = true;
  const uint8_t* r = Record();
  if (r[kTypeBon] == kBonAchat && r[kCodeClient] != 0 && Societe(CSociete::kFideliteActive) &&
      !Societe(kSocFideliteSansRetour)) {
    char code[CClient::kCodeSize];
    parties::CopierCode(code, reinterpret_cast<const char*>(r + kCodeClient), CClient::kCodeSize);
    const EDate emission = RecordGet<EDate>(r, kDateEmission);
    const int16_t programme = RecordGet<int16_t>(r, kCodeFidelite);
    CClient clients;
    const long cpos = clients.GetEqual(0, code, sizeof code);
    if (cpos >= 0 && clients.Lock(cpos, true) >= 0 && clients.RePos(cpos) >= 0) {
      const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
      CFidelite programmes;
      if (c[CClient::kFidelite] && !(RecordGet<EDate>(c, CClient::kDateFinFidelite) < emission) &&
          programmes.GetEqual(0, &programme, sizeof programme) >= 0) {
        const auto* p = static_cast<const uint8_t*>(programmes.GetBuffer());
        ok = clients.MajFidelite(CFidelite::Programme(p), emission, RecordGet<int32_t>(r, kNumBon), nullptr, true) &&
             clients.Update(cpos) >= 0;
      }
    }
    clients.Unlock();
  }
  ok = ok && GDataTable::DeleteOne(pos);
  if (!ouverte) return ok;
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

bool CBonAchats::PrendreEnReglement(uint8_t type, int32_t numero, const char* prefixe, int32_t numeroPiece) {
  uint8_t cle[kTailleCle] = {type};
  RecordPut(cle, kNumBon, numero);
  return PrendreUneFois(*this, cle, sizeof cle, [&](uint8_t* r) {
    if (!EstPayable()) return false;
    std::memset(r + kReglPrefixe, 0, kTailleRegl);
    std::strncpy(reinterpret_cast<char*>(r + kReglPrefixe), prefixe, 3);
    RecordPut(r, kReglNumero, numeroPiece);
    RecordPut<int32_t>(r, kEtatBon, kReglementEnCours);
    return true;
  });
}

bool CBonAchats::RendreReglement(uint8_t type, int32_t numero, const char* prefixe, int32_t numeroPiece,
                                 int32_t etatAvant) {
  uint8_t cle[kTailleCle] = {type};
  RecordPut(cle, kNumBon, numero);
  return PrendreUneFois(*this, cle, sizeof cle, [&](uint8_t* r) {
    if (!ReferenceDe(r, kReglPrefixe, dict::BonAchats::ReglPrefixe.width, kReglNumero, prefixe, numeroPiece))
      return false;
    std::memset(r + kReglPrefixe, 0, kTailleRegl);
    RecordPut<int32_t>(r, kEtatBon, etatAvant);
    return true;
  });
}

void CBonAchats::RemplirComboEtats(QComboBox* combo, bool sansNouveau) {
  if (!combo) return;
  combo->clear();
  combo->addItem(ToQString(Libelle(kTexteTous)), -1);
  for (int etat = sansNouveau ? 1 : 0; etat < static_cast<int>(std::size(kTextesEtatsBon)); ++etat)
    combo->addItem(ToQString(Libelle(kTextesEtatsBon[etat])), etat);
  combo->setCurrentIndex(0);
}

// --- CAvoirs -----------------------------------------------------------------

CAvoirs::CAvoirs() : GDataTable(kTableId) {}

EDate CAvoirs::GetAujourdhui() const { return Aujourdhui(); }

bool CAvoirs::PrendreEnReglement(uint32_t numero, const char* prefixe, int32_t numeroPiece) {
  return PrendreUneFois(*this, &numero, sizeof numero, [&](uint8_t* r) {
    // An expired credit note shows its state once read again.
    if (RecordGet<int32_t>(r, kEtatAvoir) != kEmis) return false;
    std::memset(r + kUtilPrefixe, 0, kTailleReference);
    std::strncpy(reinterpret_cast<char*>(r + kUtilPrefixe), prefixe, 3);
    RecordPut(r, kUtilNumero, numeroPiece);
    RecordPut<int32_t>(r, kEtatAvoir, kReglementEnCours);
    return true;
  });
}

bool CAvoirs::RendreReglement(uint32_t numero, const char* prefixe, int32_t numeroPiece) {
  return PrendreUneFois(*this, &numero, sizeof numero, [&](uint8_t* r) {
    if (!ReferenceDe(r, kUtilPrefixe, dict::Avoirs::UtilPrefixe.width, kUtilNumero, prefixe, numeroPiece))
      return false;
    std::memset(r + kUtilPrefixe, 0, kTailleReference);
    RecordPut<int32_t>(r, kEtatAvoir, kEmis);
    return true;
  });
}

std::vector<long> CAvoirs::EmisPar(const char* prefixe, int32_t numeroPiece) {
  uint8_t cle[dict::Avoirs::EmisPrefixe.width + sizeof numeroPiece] = {};
  std::memcpy(cle, prefixe, strnlen(prefixe, dict::Avoirs::EmisPrefixe.width - 1));
  std::memcpy(cle + dict::Avoirs::EmisPrefixe.width, &numeroPiece, sizeof numeroPiece);
  std::vector<long> positions;
  SetKeyRange(kCleEmission, cle, sizeof cle, cle, sizeof cle);
  for (long p = GetFirst(kCleEmission); p >= 0; p = GetNext()) positions.push_back(p);
  SetKeyRange(kCleEmission, nullptr, 0, nullptr, 0);
  return positions;
}

bool CAvoirs::IsNumeroDepasse(uint32_t numero) {
  SetKeyRange(static_cast<const sKeyRange*>(nullptr));
  const bool depasse = GetLast(0) >= 0 && numero < RecordGet<uint32_t>(Record(), kNumAvoir);
  Unlock();
  return depasse;
}

long CAvoirs::Insert() {
  CSociete societe;
  int32_t numero = 0;
  if (!societe.GetNumeroAvoir(numero, true, false)) return -1;
  RecordPut(Record(), kNumAvoir, static_cast<uint32_t>(numero));
  return GDataTable::Insert();
}

bool CAvoirs::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const auto numero = static_cast<int32_t>(RecordGet<uint32_t>(Record(), kNumAvoir));
  const bool ouverte = !IsInTransaction();
  if (ouverte && !StartTransaction()) return false;
  CSociete societe;
  const bool ok = GDataTable::DeleteOne(pos) && societe.SetDernierNumeroAvoir(numero);
  if (!ouverte) return ok;
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

Chaine CAvoirs::GetLibelleAvoir() const {
  Chaine numero;
  numero.FormatId(kTexteNumero, static_cast<long>(RecordGet<uint32_t>(Record(), kNumAvoir)));
  return Libelle(kTexteAvoir) + numero;
}

bool CAvoirs::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  return GetFilterKind() != kFiltreEmis || RecordGet<int32_t>(Record(), kEtatAvoir) == kEmis;
}

void CAvoirs::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  CopierTexte(r, kLibelleAvoir, kTailleLibelleAvoir, GetLibelleAvoir());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int mois = societe ? RecordGet<uint16_t>(societe, kSocValiditeAvoirs) : 0;
  EDate validite;
  CSociete::AjouterMoisDate(validite, RecordGet<EDate>(r, kDateAvoir), mois);
  RecordPut(r, kDateValidite, validite);
  if (validite < GetAujourdhui() && RecordGet<int32_t>(r, kEtatAvoir) != kUtilise)
    RecordPut<int32_t>(r, kEtatAvoir, kPerime);
  const int32_t etat = RecordGet<int32_t>(r, kEtatAvoir);
  if (etat >= 0 && etat < static_cast<int32_t>(std::size(kTextesEtatsAvoir)))
    CopierTexte(r, kLibelleEtat, kTailleLibelleEtat, Libelle(kTextesEtatsAvoir[etat]));
}

TRALON_TABLE_CLASS(CBonAchats);
TRALON_TABLE_CLASS(CAvoirs);
