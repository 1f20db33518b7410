// What other parts ask of a document: its payment summary, moving and
// replacing its payments, whether its transfer target still exists, the
// searches by party and representative, the order of documents and the
// deletion check of the document lists, the effect of a document on its
// party's figures and the reopening of an inventory.
#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Representant.h"

using Reglements::SansLiens;

namespace {

using BlocsTiers::kTableClients, BlocsTiers::kTableFournisseurs;
constexpr int kTableRepresentants = dict::Representant::kTableId;
constexpr int kRepresentantEtat = dict::Representant::Etat.offset;  // int16: 0 active, 1 inactive
constexpr int kCleTiers = 2, kCleRepresentant = 3, kCleDate = 1, kCleAcompte = 17;
constexpr int kTailleCleTiers = 1 + CPiece::kTailleCodeTiers;
constexpr int kTailleCleRepresentant = 1 + CPiece::kTailleCodeRepresentant;

constexpr unsigned kMsgSuppressionImpossible = 5843, kMsgComptabilisee = 5938, kMsgFactureValidee = 6766,
                   kMsgLivreePartiellement = 6700, kMsgTransferee = 6356, kMsgAcompteRemis = 4192,
                   kMsgInventaire = 5244, kMsgPieceDuDate = 4793, kMsgCumulsNonEnregistres = 64990,
                   kMsgTiersNonMisAJour = 64991, kMsgRepresentantNonMisAJour = 64992;

Chaine Prefixe(const uint8_t* r, int offset) { return Reglements::Texte(r, offset, CPiece::kTaillePrefixe); }

void RefuserPieceControles(QWidget* parent, const Chaine& texte) {
  if (!parent) return;
  EAppServices::ShowTaskMessage(parent, Texte(kMsgSuppressionImpossible), EAppServices::kTaskButtonOk, texte,
                                EAppServices::kTaskIconError, 0);
}

bool AUneCible(const uint8_t* r) {
  return r[CPiece::kTypeTransfert] != 0 || RecordGet<int32_t>(r, CPiece::kNumeroTransfert) != 0 ||
         r[CPiece::kPrefixeTransfert] != 0;
}

// Whether a document of `table` lies in the range from `min` to `max` of
// key `cle`.
bool ExisteDans(EDataTable& table, int cle, const void* min, const void* max, int taille) {
  table.SetKeyRange(cle, min, taille, max, taille);
  return table.GetFirst(cle) >= 0;
}

}  // namespace

void CPiece::ResumerReglements(bool enDevise) {
  uint8_t* r = Record();
  std::memset(r + kRegModeRegl, 0, kTailleCodeReglement * kNbReg);
  std::memset(r + kRegDate, 0, sizeof(EDate) * kNbReg);
  std::memset(r + kRegLibelle, 0, kTailleRegLibelle * kNbReg);
  std::memset(r + kRegLibelleModeRegl, 0, kTailleLibelleRegl * kNbReg);
  for (int i = 0; i < kNbReg; ++i) RecordPut<double>(r, kRegMontant + 8 * i, 0);
  if (!m_paiements) return;
  SetKeyRangePaiements();
  SansLiens sansLiens(*m_paiements);
  CModeRegl modes;
  modes.SetReadLinks(false);
  const double taux = RecordGet<double>(r, kTauxDevise);
  int i = 0;
  for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0 && i < kNbReg;
       pos = m_paiements->GetNext(), ++i) {
    const auto* p = static_cast<const uint8_t*>(m_paiements->GetBuffer());
    std::memcpy(r + kRegModeRegl + kTailleCodeReglement * i, p + CPaiement::kCodeModeRegl, kTailleCodeReglement);
    r[kRegModeRegl + kTailleCodeReglement * i + kTailleCodeReglement - 1] = 0;
    if (modes.GetEqual(0, p + CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl) >= 0)
      std::memcpy(r + kRegLibelleModeRegl + kTailleLibelleRegl * i,
                  static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle, kTailleLibelleRegl);
    RecordPut<EDate>(r, kRegDate + sizeof(EDate) * i, RecordGet<EDate>(p, CPaiement::kDatePaiement));
    std::memcpy(r + kRegLibelle + kTailleRegLibelle * i, p + CPaiement::kLibelle, kTailleRegLibelle);
    double montant = RecordGet<double>(p, CPaiement::kMontant);
    if (enDevise && taux != 0) DivideRounded(montant, montant, taux, Reglements::Decimales());
    RecordPut<double>(r, kRegMontant + 8 * i, montant);
  }
}

bool CPiece::CopierReglements(CPiece& cible, bool effacerLibelles, int* numLettrage) {
  if (!m_paiements) return false;
  const uint8_t* c = static_cast<const uint8_t*>(cible.GetBuffer());
  const uint8_t type = c[kTypePiece];
  const bool lettrer = Record()[kSansEcheances] == 0 &&
                       (type == TypePiece::kFactureFournisseur || type == TypePiece::kFacture ||
                        type == TypePiece::kTicketCaisse);
  int32_t compteur = numLettrage && *numLettrage != 0 ? *numLettrage : CGEcheance::kPremierLettrage;
  // Matching numbers continue after those the party already uses.
  if (lettrer) {
    CGEcheance echeances;
    const Chaine tiers = Reglements::Texte(c, kCodeTiers, kTailleCodeTiers);
    const int32_t suivant =
        echeances.LettrageSuivant(tiers.GetString(), TypePiece::IsAchat(type) ? CPaiement::origineAchat : 0);
    if (suivant > compteur) compteur = suivant;
  }
  SetKeyRangePaiements();
  SansLiens sansLiens(*m_paiements);
  int deplaces = 0;
  const bool ok = Reglements::EnTransaction(*m_paiements, [&] {
    for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0;
         pos = m_paiements->GetFirst(CPaiement::kCleDocument)) {
      auto* p = static_cast<uint8_t*>(m_paiements->GetBuffer());
      std::memcpy(p + CPaiement::kTypePiece, c, kTailleIdentite);
      if (lettrer) RecordPut<int32_t>(p, CPaiement::kNumLettrage, compteur++);
      if (effacerLibelles) std::memset(p + CPaiement::kLibelle, 0, CPaiement::kTailleLibelle);
      if (m_paiements->Renumeroter(pos, false) < 0 || !m_paiements->MajFactureAcompte()) return false;
      ++deplaces;
      SetKeyRangePaiements();
    }
    return true;
  });
  if (!ok) return false;
  if (numLettrage) *numLettrage = compteur;
  return deplaces > 0;
}

long CPiece::RemplacerReglements(CPiece& source) {
  if (!m_paiements || !source.m_paiements) return -1;
  const bool ouverte = !m_paiements->IsInTransaction();
  if (ouverte && !m_paiements->StartTransaction()) return -1;
  long resultat = 0;
  {
    SansLiens sansLiens(*m_paiements);
    SetKeyRangePaiements();
    std::vector<long> anciens;
    for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext())
      anciens.push_back(pos);
    for (long pos : anciens)
      if (!m_paiements->DeleteOne(pos)) resultat = -1;
    source.SetKeyRangeLignes();
    source.SetKeyRangePaiements();
    SansLiens sansLiensSource(*source.m_paiements);
    for (long pos = resultat < 0 ? -1 : source.m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0;
         pos = source.m_paiements->GetNext()) {
      m_paiements->InitBuffer();
      std::memcpy(m_paiements->GetBuffer(), source.m_paiements->GetBuffer(), CPaiement::kTailleRecord);
      resultat = m_paiements->Insert();
      if (resultat < 0) break;
    }
  }
  if (ouverte) {
    if (resultat < 0)
      m_paiements->AbortTransaction();
    else if (!m_paiements->CloseTransaction())
      resultat = -1;
  }
  return resultat;
}

bool CPiece::GetCodeReglementConditionsTiers(char (&code)[kTailleCodeReglement]) {
  std::memset(code, 0, sizeof code);
  const uint8_t* r = Record();
  const bool client = !TypePiece::IsAchat(r[kTypePiece]);
  EDataTable tiers(client ? kTableClients : kTableFournisseurs, GetSchema());
  tiers.SetReadLinks(false);
  if (tiers.GetEqual(0, r + kCodeTiers, kTailleCodeTiers) < 0) return false;
  std::memcpy(code, static_cast<const uint8_t*>(tiers.GetBuffer()) + (client ? BlocsTiers::kClientCodeReglement
                                                                              : BlocsTiers::kFournCodeReglement),
              kTailleCodeReglement - 1);
  return true;
}

bool CPiece::VerifierTransfert(long pos, bool verrouille) {
  if (!AUneCible(Record())) return false;
  bool existe = false;
  {
    CPiece cibles;
    cibles.SetReadLinks(false);
    const uint8_t* r = Record();
    existe = cibles.GetPiece(r[kTypeTransfert], Prefixe(r, kPrefixeTransfert).GetString(),
                             RecordGet<int32_t>(r, kNumeroTransfert)) >= 0;
  }
  if (RePos(pos) < 0) return existe;
  uint8_t* r = Record();
  if (!existe && (r[kCloture] || AUneCible(r))) {
    if (verrouille || GDataTable::Lock(pos, true) >= 0) {
      if (r[kTypePiece] == TypePiece::kDevis) r[kCloture] = 0;
      r[kTypeTransfert] = 0;
      std::memset(r + kPrefixeTransfert, 0, kTaillePrefixe);
      RecordPut<int32_t>(r, kNumeroTransfert, 0);
      Update(pos);
      if (!verrouille) GDataTable::Unlock();
    }
  }
  RePos(pos);
  if (verrouille) GDataTable::Lock(pos, true);
  return existe;
}

void CPiece::MajTransfertDepuisLiens(CLiensPieces& liens, uint8_t* h) {
  if (!m_cascade) return;
  if (liens.ALiens(h)) {
    std::memcpy(h + kIdentiteTransfert, static_cast<const uint8_t*>(liens.GetBuffer()) + CLiensPieces::kIdentiteTransfert,
                kTailleIdentite);
    return;
  }
  h[kCloture] = 0;
  std::memset(h + kIdentiteTransfert, 0, kTailleIdentite);
}

bool CPiece::MajTransfertsDocuments(CLiensPieces& liens, const std::vector<long>& positions) {
  if (positions.empty()) return true;
  CPiece pieces;
  pieces.SetReadLinks(false);
  bool ok = true;
  for (long pos : positions) {
    if (pieces.RePos(pos) < 0) continue;
    if (pieces.GDataTable::Lock(pos, true) < 0) {
      ok = false;
      continue;
    }
    MajTransfertDepuisLiens(liens, static_cast<uint8_t*>(pieces.GetBuffer()));
    ok = pieces.Update(pos) >= 0 && ok;
    pieces.GDataTable::Unlock();
  }
  return ok;
}

bool CPiece::RazMontantAffectation(uint8_t type, const char* codeTiers) {
  uint8_t cle[kTailleCleTiers] = {type};
  std::strncpy(reinterpret_cast<char*>(cle + 1), codeTiers, kTailleCodeTiers - 1);
  CPiece pieces;
  pieces.SetReadLinks(false);
  pieces.SetKeyRange(kCleTiers, cle, sizeof cle, cle, sizeof cle);
  bool ok = true;
  std::vector<long> positions;
  for (long pos = pieces.GetFirst(kCleTiers); pos >= 0; pos = pieces.GetNext())
    if (RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), kResteEcheances) != 0)
      positions.push_back(pos);
  for (long pos : positions) {
    if (pieces.GDataTable::Lock(pos, true) < 0) {
      ok = false;
      continue;
    }
    RecordPut<double>(static_cast<uint8_t*>(pieces.GetBuffer()), kResteEcheances, 0);
    ok = pieces.Update(pos) >= 0 && ok;
    pieces.GDataTable::Unlock();
  }
  return ok;
}

namespace {

// Documents of one of `types` for the party `code`, from `depuis` to today
// in the company currency when `depuis` is valid.
bool ExistePieceTiers(CPiece& pieces, std::initializer_list<uint8_t> types, const char* code, const EDate& depuis) {
  EDataTable table(CPiece::kTableId, pieces.GetSchema());
  table.SetReadLinks(false);
  constexpr int kTaille = kTailleCleTiers + CPiece::kTailleCodeDevise + sizeof(EDate);
  uint8_t min[kTaille] = {}, max[kTaille] = {};
  std::strncpy(reinterpret_cast<char*>(min + 1), code, CPiece::kTailleCodeTiers - 1);
  const Chaine devise = Reglements::DeviseSociete();
  std::strncpy(reinterpret_cast<char*>(min + kTailleCleTiers), devise.GetString(), CPiece::kTailleCodeDevise - 1);
  RecordPut<EDate>(min, kTailleCleTiers + CPiece::kTailleCodeDevise, depuis);
  std::memcpy(max, min, kTaille);
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(max, kTailleCleTiers + CPiece::kTailleCodeDevise, aujourdhui);
  for (uint8_t type : types) {
    min[0] = max[0] = type;
    if (ExisteDans(table, kCleTiers, min, max, depuis.IsValid() ? kTaille : kTailleCleTiers)) return true;
  }
  return false;
}

}  // namespace

bool CPiece::ExistePieceFournisseur(const char* code, const EDate& depuis) {
  return ExistePieceTiers(*this,
                          {TypePiece::kCommandeFournisseur, TypePiece::kBonReception, TypePiece::kFactureFournisseur},
                          code, depuis);
}

bool CPiece::ExistePieceClient(const char* code, const EDate& depuis, bool devis) {
  if (devis && ExistePieceTiers(*this, {TypePiece::kDevis}, code, depuis)) return true;
  return ExistePieceTiers(
      *this, {TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture, TypePiece::kTicketCaisse},
      code, depuis);
}

bool CPiece::ExistePieceRepresentant(const char* code, const EDate& depuis) {
  EDataTable table(kTableId, GetSchema());
  table.SetReadLinks(false);
  constexpr int kTaille = kTailleCleRepresentant + sizeof(EDate);
  uint8_t min[kTaille] = {}, max[kTaille] = {};
  std::strncpy(reinterpret_cast<char*>(min + 1), code, kTailleCodeRepresentant - 1);
  RecordPut<EDate>(min, kTailleCleRepresentant, depuis);
  std::memcpy(max, min, kTaille);
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(max, kTailleCleRepresentant, aujourdhui);
  for (uint8_t type : {TypePiece::kDevis, TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture,
                       TypePiece::kTicketCaisse}) {
    min[0] = max[0] = type;
    if (ExisteDans(table, kCleRepresentant, min, max, depuis.IsValid() ? kTaille : kTailleCleRepresentant))
      return true;
  }
  return false;
}

bool CPiece::IsAnterieureDernierePiece(uint8_t type, const CPiece* autre) {
  if (!autre) return false;
  EDataTable table(kTableId, GetSchema());
  table.SetReadLinks(false);
  table.SetKeyRange(0, &type, 1, &type, 1);
  if (table.GetLast(0) < 0) return false;
  const auto* d = static_cast<const uint8_t*>(table.GetBuffer());
  const auto* a = static_cast<const uint8_t*>(autre->GetBuffer());
  return RecordGet<EDate>(a, kDatePiece) < RecordGet<EDate>(d, kDatePiece) &&
         std::memcmp(a + kPrefixePiece, d + kPrefixePiece, kTaillePrefixe + sizeof(int32_t)) != 0;
}

void CPiece::GetDernierInventaire(char (&prefixe)[kTaillePrefixe + 1], int32_t& numero) {
  EDataTable table(kTableId, GetSchema());
  table.SetReadLinks(false);
  uint8_t min[1 + sizeof(EDate)] = {TypePiece::kInventaire}, max[1 + sizeof(EDate)] = {TypePiece::kInventaire};
  RecordPut<EDate>(max, 1, EDate(9999, 12, 31));
  table.SetKeyRange(kCleDate, min, sizeof min, max, sizeof max);
  if (table.GetLast(kCleDate) < 0) return;
  const auto* d = static_cast<const uint8_t*>(table.GetBuffer());
  std::memcpy(prefixe, d + kPrefixePiece, kTaillePrefixe);
  prefixe[kTaillePrefixe] = 0;
  numero = RecordGet<int32_t>(d, kNumeroPiece);
}

bool CPiece::IsNumeroAvantDernier(const uint8_t* identite) {
  EDataTable table(kTableId, GetSchema());
  table.SetReadLinks(false);
  table.SetKeyRange(0, identite, kNumeroPiece, identite, kNumeroPiece);
  if (table.GetLast(0) < 0) return false;
  const auto* d = static_cast<const uint8_t*>(table.GetBuffer());
  return std::memcmp(d, identite, kNumeroPiece) == 0 &&
         RecordGet<uint32_t>(d, kNumeroPiece) > RecordGet<uint32_t>(identite, kNumeroPiece);
}

bool CPiece::ControlerDatesLivraison(const EDate& limite) {
  switch (Record()[kTypePiece]) {
    case TypePiece::kBonLivraison:
    case TypePiece::kBonReception:
    case TypePiece::kFacture:
    case TypePiece::kFactureFournisseur:
      break;
    default:
      return true;
  }
  SetKeyRangeLignes();
  SansLiens sansLiens(*m_lignes);
  for (long pos = m_lignes->GetFirst(CLigne::kCleLigne); pos >= 0; pos = m_lignes->GetNext()) {
    const auto* l = static_cast<const uint8_t*>(m_lignes->GetBuffer());
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && limite < RecordGet<EDate>(l, CLigne::kDateLivraison))
      return false;
  }
  return true;
}

bool CPiece::IsTicketTransfereFacture() const {
  const uint8_t* r = Record();
  return r[kTypePiece] == TypePiece::kTicketCaisse && r[kTypeTransfert] == TypePiece::kFacture;
}

bool CPiece::AcompteRemisEnBanque(QWidget* parent) {
  const uint8_t* r = Record();
  SetKeyRangePaiements();
  if (!m_paiements->ExisteAcompteBloque()) return false;
  const auto* p = static_cast<const uint8_t*>(m_paiements->GetBuffer());
  Chaine texte;
  texte.Format(Texte(kMsgAcompteRemis).GetString(), Prefixe(p, CPaiement::kPrefixeAcompte).GetString(),
               static_cast<int>(RecordGet<int32_t>(p, CPaiement::kNumeroAcompte)),
               Prefixe(r, kPrefixePiece).GetString(), static_cast<int>(RecordGet<int32_t>(r, kNumeroPiece)));
  RefuserPieceControles(parent, texte);
  return true;
}

bool CPiece::PeutSupprimer(QWidget* parent) {
  const long pos = GetCurrent();
  const uint8_t* r = Record();
  const auto message = [&](unsigned id, const Chaine& fin = Chaine()) {
    Chaine texte;
    texte.Format(Texte(id).GetString(), Prefixe(r, kPrefixePiece).GetString(),
                 static_cast<int>(RecordGet<int32_t>(r, kNumeroPiece)), fin.GetString());
    RefuserPieceControles(parent, texte);
  };
  if (r[kValide] || r[kCloture] || r[kEtatLivraisonPartielle]) {
    if (r[kTypePiece] == TypePiece::kFacture) {
      message(r[kCloture] ? kMsgComptabilisee : kMsgFactureValidee);
      return false;
    }
    if (r[kTypeTransfert] != 0 && (r[kPrefixeTransfert] != 0 || RecordGet<int32_t>(r, kNumeroTransfert) != 0)) {
      CPiece cibles;
      cibles.SetReadLinks(false);
      const bool existe = cibles.GetPiece(r[kTypeTransfert], Prefixe(r, kPrefixeTransfert).GetString(),
                                          RecordGet<int32_t>(r, kNumeroTransfert)) >= 0;
      const Chaine titre = existe ? cibles.GetTitrePiece(false) : Chaine();
      if (RePos(pos) < 0) return false;
      if (existe) {
        message(!r[kCloture] && r[kEtatLivraisonPartielle] ? kMsgLivreePartiellement : kMsgTransferee, titre);
        return false;
      }
    }
  }
  if (!VerifierReglementsEcheances(nullptr, true)) return false;
  if (r[kTypePiece] != TypePiece::kCommandeClient) return true;
  if (AcompteRemisEnBanque(parent)) return false;
  CPiece acomptes;
  uint8_t cle[kTailleIdentite] = {TypePiece::kFactureAcompte};
  std::memcpy(cle + 1, r + kPrefixePiece, kTailleIdentite - 1);
  const bool trouve = acomptes.GetEqual(kCleAcompte, cle, kTailleIdentite) >= 0;
  if (RePos(pos) < 0) return false;
  return !trouve || acomptes.PeutSupprimerFacture(parent, parent != nullptr);
}

namespace {

bool Echec(Chaine* raison, unsigned id, const Chaine& code) {
  if (raison) raison->Format(Texte(id).GetString(), code.GetString());
  return false;
}

}  // namespace

bool CPiece::MajCumulsTiers(bool ajout, bool majSolde, Chaine* raison) {
  uint8_t* r = Record();
  const bool client = !TypePiece::IsAchat(r[kTypePiece]);
  const Chaine tiers = Reglements::Texte(r, kCodeTiers, kTailleCodeTiers);
  const PartyEffects::MajCumuls& majCumuls =
      client ? PartyEffects::GetMajCumulsClient() : PartyEffects::GetMajCumulsFournisseur();
  if (!majCumuls) return Echec(raison, kMsgCumulsNonEnregistres, tiers);
  if (!majCumuls(r, ajout, RecordGet<double>(r, kTotalRegle), majSolde))
    return Echec(raison, kMsgTiersNonMisAJour, tiers);
  if (!client || !ajout || r[kCodeRepresentant] == 0) return true;
  // A sale brings an inactive representative back into activity.
  const Chaine code = Reglements::Texte(r, kCodeRepresentant, kTailleCodeRepresentant);
  EDataTable representants(kTableRepresentants, GetSchema());
  representants.SetReadLinks(false);
  char cle[kTailleCodeRepresentant] = {};
  std::memcpy(cle, r + kCodeRepresentant, kTailleCodeRepresentant - 1);
  const long pos = representants.GetEqual(0, cle, sizeof cle);
  if (pos < 0) return true;  // no such representative: nothing to reactivate
  if (RecordGet<int16_t>(static_cast<const uint8_t*>(representants.GetBuffer()), kRepresentantEtat) != 1)
    return true;
  if (representants.Lock(pos, true) < 0) return Echec(raison, kMsgRepresentantNonMisAJour, code);
  bool ok = representants.RePos(pos) >= 0;
  if (ok) {
    auto* rep = static_cast<uint8_t*>(representants.GetBuffer());
    if (RecordGet<int16_t>(rep, kRepresentantEtat) == 1) {
      RecordPut<int16_t>(rep, kRepresentantEtat, 0);
      ok = representants.Update(pos) >= 0;
    }
  }
  representants.Unlock();
  return ok || Echec(raison, kMsgRepresentantNonMisAJour, code);
}

bool CPiece::VerrouillerClient() {
  const uint8_t* r = Record();
  if (TypePiece::IsAchat(r[kTypePiece]) || r[kCodeTiers] == 0) return true;
  char code[dict::Client::Key0.length] = {};
  std::memcpy(code, r + kCodeTiers, strnlen(reinterpret_cast<const char*>(r + kCodeTiers), sizeof code - 1));
  if (!m_clientsVerrou) {
    m_clientsVerrou = std::make_unique<GDataTable>(dict::Client::kTableId);
    m_clientsVerrou->LockRowsRead(true);
  }
  GDataTable& clients = *m_clientsVerrou;
  return clients.GetEqual(0, code, sizeof code) >= 0 || clients.IsError() == dbKeyNotFound ||
         clients.IsError() == dbEndOfFile;
}

bool CPiece::CalcTotalRegleSimple(Chaine* raison) {
  uint8_t* r = Record();
  CPaiement paiements;
  paiements.SetReadLinks(false);
  uint8_t cle[CPaiement::kTailleCleDocument] = {TypePiece::GetOrigineReglement(r[kTypePiece])};
  std::memcpy(cle + 1, r, kTailleIdentite);
  paiements.SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, cle, sizeof cle);
  double total = 0;
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext())
    total += RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kMontant);
  RecordPut<double>(r, kTotalRegle, total - RecordGet<double>(r, kRenduMonnaie));
  return MajCumulsTiers(false, true, raison);
}

bool CPiece::DevaliderInventaire(ListeProgression* progression) {
  if (progression) {
    progression->SetTitre(Texte(kMsgInventaire));
    Chaine texte;
    texte.Format(Texte(kMsgPieceDuDate).GetString(), GetTitrePiece(false).GetString(),
                 RecordGet<EDate>(Record(), kDatePiece).DateToString(EDate::formatLong).GetString());
    progression->Ajouter(texte);
  }
  const long pos = GetCurrent();
  if (pos < 0 || GDataTable::Lock(pos, true) < 0) return false;
  bool ok = RePos(pos) >= 0;
  if (ok) {
    uint8_t* r = Record();
    r[kCloture] = 0;
    double colis = 0, quantite = 0, cout = 0;
    SetKeyRangeLignes();
    SansLiens sansLiens(*m_lignes);
    for (long l = m_lignes->GetFirst(CLigne::kCleLigne); l >= 0; l = m_lignes->GetNext()) {
      const auto* ligne = static_cast<const uint8_t*>(m_lignes->GetBuffer());
      const double qte = RecordGet<double>(ligne, CLigne::kQuantite);
      colis += RecordGet<float>(ligne, CLigne::kNbColis);
      quantite += qte;
      cout += qte * RecordGet<double>(ligne, CLigne::kPxRevient);
    }
    RecordPut<double>(r, kTotalMarge, RecordGet<double>(r, kTotalMarge) + cout);
    RecordPut<double>(r, kQuantiteTotale, RecordGet<double>(r, kQuantiteTotale) - quantite);
    RecordPut<float>(r, kNbColis, static_cast<float>(RecordGet<float>(r, kNbColis) - colis));
    ok = Update(pos) >= 0;  // stamps the modification time
  }
  GDataTable::Unlock();
  return ok;
}
