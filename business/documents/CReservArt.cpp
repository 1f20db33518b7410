#include "business/documents/CReservArt.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <set>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

constexpr uint8_t kTypeTicket = 24;
constexpr uint8_t kLigneTicketReservation = 4;
// The line's deal text.
constexpr int kLigneTexteAffaire = dict::Ligne::TexteAffaire.offset;

const char* Texte(const uint8_t* record, int offset) { return reinterpret_cast<const char*>(record + offset); }

void CopierTexte(uint8_t* out, const uint8_t* in, int size) {
  std::memset(out, 0, static_cast<size_t>(size));
  std::strncpy(reinterpret_cast<char*>(out), reinterpret_cast<const char*>(in), static_cast<size_t>(size) - 1);
}

// Restores the open-only listing when the lookup that lifted it ends.
class ToutesReservations {
 public:
  explicit ToutesReservations(CReservArt& table) : m_table(table), m_avant(table.IsOuvertesSeulement()) {
    m_table.SetOuvertesSeulement(false);
  }
  ~ToutesReservations() { m_table.SetOuvertesSeulement(m_avant); }
  ToutesReservations(const ToutesReservations&) = delete;
  ToutesReservations& operator=(const ToutesReservations&) = delete;

 private:
  CReservArt& m_table;
  bool m_avant;
};

// The reservation look-ups running on this thread. A look-up reads lines and
// component lines, and reading recomputes their margins, which look for
// reservations in turn: the reserving ticket's component would find itself
// again and again. The amounts a look-up reads do not depend on margins, so
// while one runs, margins count no reservation.
thread_local int t_recherches = 0;

class RechercheEnCours {
 public:
  RechercheEnCours() { ++t_recherches; }
  ~RechercheEnCours() { --t_recherches; }
  RechercheEnCours(const RechercheEnCours&) = delete;
  RechercheEnCours& operator=(const RechercheEnCours&) = delete;
};

}  // namespace

CReservArt::CReservArt() : GDataTable(kTableId) { SetOuvertesSeulement(true); }

void CReservArt::SetOuvertesSeulement(bool on) {
  m_ouvertesSeulement = on ? 1 : 0;
  if (on) {
    const std::string cle = CleTicket("", 0);
    SetKeyRange(kCleRetrait, cle.data(), kTailleCleTicket, cle.data(), kTailleCleTicket);
  }
}

bool CReservArt::IsInFilter() {
  if (!m_ouvertesSeulement) return true;
  const uint8_t* r = Record();
  return r && RecordGet<int32_t>(r, kNumeroRetrait) == 0 && r[kPrefixeRetrait] == 0;
}

void CReservArt::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  for (auto [etat, libelle] : {std::pair{kAvisMail, kLibelleAvisMail}, std::pair{kAvisSMS, kLibelleAvisSMS}}) {
    Chaine texte;
    texte.LoadString(r[etat] == avisAucun          ? kTexteAucun
                     : r[etat] == avisAutomatique ? kTexteAutomatiser
                                                  : kTexteEffectuer);
    texte.CopyToBuffer(reinterpret_cast<char*>(r + libelle), kTailleLibelle, 0);
  }
}

std::string CReservArt::CleTicket(const char* prefixe, int32_t numero) {
  std::string cle(kTailleCleTicket, '\0');
  std::strncpy(cle.data(), prefixe ? prefixe : "", kTaillePrefixe - 1);
  std::memcpy(cle.data() + kTaillePrefixe, &numero, sizeof numero);
  return cle;
}

std::string CReservArt::CleClient(const char* client, const char* prefixe, int32_t numero, const char* article) {
  std::string cle(kTailleCleClient, '\0');
  std::strncpy(cle.data(), client, kTailleCodeTiers - 1);
  const std::string ticket = CleTicket(prefixe, numero);
  std::memcpy(cle.data() + kTailleCodeTiers, ticket.data(), ticket.size());
  std::strncpy(cle.data() + kTailleCodeTiers + kTailleCleTicket, article, kTailleCodeArticle - 1);
  return cle;
}

bool CReservArt::IsClientIgnore(const uint8_t* ligne) {
  const char* client = Texte(ligne, CLigne::kCodeTiers);
  if (client[0] == 0) return true;
  const EAppServices* app = EAppServices::Get();
  if (!app || !app->IsFrontOffice()) return false;
  const Chaine defaut = ERegValue(ERegKey("Ventes"), "Client par défaut").Get(Chaine());
  return !defaut.IsEmpty() && std::strncmp(defaut.GetString(), client, kTailleCodeTiers - 1) == 0;
}

bool CReservArt::CreerReservation(const uint8_t* ligne) {
  if (IsClientIgnore(ligne)) return false;
  InitBuffer();
  uint8_t* r = Record();
  if (!r) return false;
  CopierTexte(r + kCodeTiers, ligne + CLigne::kCodeTiers, kTailleCodeTiers);
  CopierTexte(r + kCodeArticle, ligne + CLigne::kCodeArticle, kTailleCodeArticle);
  CopierTexte(r + kTexte, ligne + kLigneTexteAffaire, kTailleTexte);
  RecordPut(r, kQuantite, RecordGet<double>(ligne, CLigne::kQuantite));
  RecordPut(r, kMontantTTC, RecordGet<double>(ligne, CLigne::kMontantTTC));
  RecordPut(r, kMontantReference, RecordGet<double>(ligne, CLigne::kQteSoldee));
  const EDate date = RecordGet<EDate>(ligne, CLigne::kDatePiece);
  const EDate livraison = RecordGet<EDate>(ligne, CLigne::kDateLivraison);
  RecordPut(r, kDateReservation, date);
  if (livraison > date) RecordPut(r, kDateLivraison, livraison);
  CopierTexte(r + kPrefixeTicket, ligne + CLigne::kPrefixe, kTaillePrefixe);
  RecordPut(r, kNumeroTicket, RecordGet<int32_t>(ligne, CLigne::kNumPiece));
  RecordPut(r, kMontantHTNet, RecordGet<double>(ligne, CLigne::kMontantHTNet));
  RecordPut(r, kMontantHT, RecordGet<double>(ligne, CLigne::kMontantHT));
  return Insert() >= 0;
}

void CReservArt::SetRangeClient(const uint8_t* ligne) {
  const std::string cle = CleClient(Texte(ligne, CLigne::kCodeTiers), "", 0, "");
  SetKeyRange(kCleClient, cle.data(), kTailleCodeTiers, cle.data(), kTailleCodeTiers);
}

long CReservArt::ChercherCorrespondance(const uint8_t* ligne) {
  const double quantite = RecordGet<double>(ligne, CLigne::kQuantite);
  const double ttc = RecordGet<double>(ligne, CLigne::kMontantTTC);
  for (long pos = GetFirst(kCleClient); pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    if (std::strncmp(Texte(r, kCodeArticle), Texte(ligne, CLigne::kCodeArticle), kTailleCodeArticle - 1) == 0 &&
        RecordGet<double>(r, kQuantite) == quantite && RecordGet<double>(r, kMontantReference) == ttc) return pos;
  }
  return -1;
}

bool CReservArt::SolderReservation(const uint8_t* ligne) {
  if (IsClientIgnore(ligne)) return false;
  SetRangeClient(ligne);
  const long pos = ChercherCorrespondance(ligne);
  if (pos < 0 || Lock(pos, true) < 0) return false;
  if (RePos(pos) < 0) {
    Unlock();
    return false;
  }
  uint8_t* r = Record();
  CopierTexte(r + kPrefixeRetrait, ligne + CLigne::kPrefixe, kTaillePrefixe);
  RecordPut(r, kNumeroRetrait, RecordGet<int32_t>(ligne, CLigne::kNumPiece));
  const bool ok = Update(pos) >= 0;
  Unlock();
  return ok;
}

bool CReservArt::TrouverReservation(const uint8_t* ligne, double& montantHT, double& montantHTNet) {
  montantHT = montantHTNet = 0;
  if (ligne[CLigne::kTypePiece] != kTypeTicket || ligne[CLigne::kTypeLigneTicket] != kLigneTicketReservation)
    return false;
  if (IsClientIgnore(ligne)) return false;
  const RechercheEnCours recherche;
  ToutesReservations toutes(*this);
  const char* client = Texte(ligne, CLigne::kCodeTiers);
  const char* article = Texte(ligne, CLigne::kCodeArticle);
  const std::string cle =
      CleClient(client, Texte(ligne, CLigne::kPrefixe), RecordGet<int32_t>(ligne, CLigne::kNumPiece), article);
  for (bool surTicket : {true, false}) {
    if (surTicket)
      SetKeyRange(kCleClient, cle.data(), kTailleCleClient, cle.data(), kTailleCleClient);
    else
      SetRangeClient(ligne);
    if (ChercherCorrespondance(ligne) >= 0) {
      montantHT = RecordGet<double>(Record(), kMontantHT);
      montantHTNet = RecordGet<double>(Record(), kMontantHTNet);
      return true;
    }
  }
  return false;
}

bool CReservArt::TrouverReservationComposant(const uint8_t* composant, double& montantHT, double& montantHTNet) {
  montantHT = montantHTNet = 0;
  if (composant[CLigneComp::kTypePiece] != kTypeTicket ||
      composant[CLigneComp::kTypeLigneTicket] != kLigneTicketReservation || composant[CLigneComp::kCodeArticle] == 0)
    return false;
  const RechercheEnCours recherche;
  CLigne lignes;
  lignes.SetReadLinks(false);
  if (lignes.GetEqual(0, composant, CLigneComp::kTailleCleLigne) < 0) return false;
  double ht = 0, net = 0;
  if (!TrouverReservation(static_cast<const uint8_t*>(lignes.GetBuffer()), ht, net)) return false;
  // The reservation found is in the buffer: its ticket's components of
  // this article.
  const uint8_t* r = Record();
  const double quantite = RecordGet<double>(r, kQuantite);
  uint8_t cle[30] = {};
  cle[0] = kTypeTicket;
  std::memcpy(cle + 1, composant + CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle);
  std::memcpy(cle + 18, r + kDateReservation, 4);
  std::memcpy(cle + 22, r + kPrefixeTicket, kTaillePrefixe);
  std::memcpy(cle + 26, r + kNumeroTicket, 4);
  EDataTable tickets(CPiece::kTableId, nullptr);
  tickets.SetReadLinks(false);
  CLigneComp composants;
  composants.SetReadLinks(false);
  composants.SetKeyRange(4, cle, sizeof cle, cle, sizeof cle);
  std::vector<long> candidats;
  for (long pos = composants.GetFirst(4); pos >= 0; pos = composants.GetNext()) candidats.push_back(pos);
  for (long pos : candidats) {
    if (composants.RePos(pos) < 0) continue;
    const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
    if (lignes.GetEqual(0, c, CLigneComp::kTailleCleLigne) < 0 ||
        RecordGet<double>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kQuantite) != quantite)
      continue;
    if (tickets.GetEqual(0, c, CPiece::kTailleIdentite) < 0) continue;
    // Read again with the ticket's rates.
    composants.SetEntete(static_cast<const uint8_t*>(tickets.GetBuffer()));
    if (composants.RePos(pos) < 0) break;
    c = static_cast<const uint8_t*>(composants.GetBuffer());
    montantHT = RecordGet<double>(c, CLigneComp::kMontantHT);
    montantHTNet = RecordGet<double>(c, CLigneComp::kMontantHTNet);
    composants.SetEntete(nullptr);
    return true;
  }
  return false;
}

CReservArt::Montants CReservArt::MontantsReservation(const uint8_t* record, bool composant) {
  Montants montants;
  const int type = composant ? CLigneComp::kTypePiece : CLigne::kTypePiece;
  const int genre = composant ? CLigneComp::kTypeLigneTicket : CLigne::kTypeLigneTicket;
  if (!record || record[type] != kTypeTicket || record[genre] != kLigneTicketReservation ||
      t_recherches > 0)
    return montants;
  CReservArt reservations;
  if (composant)
    reservations.TrouverReservationComposant(record, montants.ht, montants.net);
  else
    reservations.TrouverReservation(record, montants.ht, montants.net);
  return montants;
}

bool CReservArt::AnnulerTicket(const char* prefixe, int32_t numero) {
  ToutesReservations toutes(*this);
  const std::string cle = CleTicket(prefixe, numero);
  if (!StartTransaction()) return false;
  bool ok = true;
  SetKeyRange(kCleTicket, cle.data(), kTailleCleTicket, cle.data(), kTailleCleTicket);
  std::vector<long> faites;
  for (long pos = GetFirst(kCleTicket); pos >= 0; pos = GetNext()) faites.push_back(pos);
  for (long pos : faites) ok = ok && DeleteOne(pos);
  SetKeyRange(kCleRetrait, cle.data(), kTailleCleTicket, cle.data(), kTailleCleTicket);
  std::vector<long> retirees;
  for (long pos = GetFirst(kCleRetrait); pos >= 0; pos = GetNext()) retirees.push_back(pos);
  for (long pos : retirees) {
    if (!ok) break;
    // Read again under the lock.
    if (Lock(pos, true) < 0 || RePos(pos) < 0) {
      Unlock();
      ok = false;
      break;
    }
    uint8_t* r = Record();
    std::memset(r + kPrefixeRetrait, 0, kTaillePrefixe);
    RecordPut<int32_t>(r, kNumeroRetrait, 0);
    ok = Update(pos) >= 0;
    Unlock();
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

bool CReservArt::ExisteReservations(const char* prefixe, int32_t numero) {
  ToutesReservations toutes(*this);
  const std::string cle = CleTicket(prefixe, numero);
  SetKeyRange(kCleTicket, cle.data(), kTailleCleTicket, cle.data(), kTailleCleTicket);
  return GetFirst(kCleTicket) >= 0;
}

TRALON_TABLE_CLASS(CReservArt);
