#include "business/documents/CPiece.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPieceID.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "data/EAppServices.h"
#include "data/TextHelpers.h"
#include "dict/PieceFO.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"

// The stock side reads headers through its own list of fields.
static_assert(LigneStock::kTablePiece == CPiece::kTableId && LigneStock::kPieceType == CPiece::kTypePiece &&
              LigneStock::kPiecePrefixe == CPiece::kPrefixePiece && LigneStock::kPieceNumero == CPiece::kNumeroPiece);
static_assert(LigneStock::kPieceDate == CPiece::kDatePiece && LigneStock::kPieceTiers == CPiece::kCodeTiers &&
              LigneStock::kPieceDepot == CPiece::kCodeDepot);
static_assert(LigneStock::kPieceTauxConversion == CPiece::kTauxDevise && LigneStock::kPieceSaisieTTC == CPiece::kSaisieTTC);

namespace {

// Messages.
constexpr unsigned kNouvelle = 5096, kNouveauPiece = 5097, kNumero = 5225;
constexpr unsigned kComptabilise = 4553, kValidee = 4555, kProvisoire = 6767, kTransferee = 4554;

// A ticket's number in its caption, as " N\xB0 %-3.3s %d-%4.4d" writes it:
// the prefix cut or padded to three, the register, the ticket on four
// digits at least.
Chaine NumeroTicket(const Chaine& prefixe, int32_t caisse, int ticket) {
  char texte[48] = " N\xB0 ";
  char* fin = texte + std::strlen(texte);
  const int longueur = std::min(prefixe.GetLength(), 3);
  fin = std::copy(prefixe.GetString(), prefixe.GetString() + longueur, fin);
  fin = std::fill_n(fin, 3 - longueur, ' ');
  *fin++ = ' ';
  fin = std::to_chars(fin, texte + sizeof texte, caisse).ptr;
  *fin++ = '-';
  if (ticket < 0) *fin++ = '-';
  char chiffres[8];
  char* const finChiffres = std::to_chars(chiffres, chiffres + sizeof chiffres, ticket < 0 ? -ticket : ticket).ptr;
  fin = std::fill_n(fin, std::max(0, 4 - static_cast<int>(finChiffres - chiffres)), '0');
  fin = std::copy(chiffres, finChiffres, fin);
  return Chaine(texte, static_cast<int>(fin - texte));
}

Chaine LireTexte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

void EcrireTexte(uint8_t* r, int offset, int taille, const Chaine& texte) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, texte.GetString(), std::min(texte.GetLength(), taille - 1));
}

bool Vide(const uint8_t* r, int offset) { return r[offset] == 0; }

// `debut`, `prefixe`, `entre` and the number in decimal, as the field of
// `taille` bytes holds them (cut, zero-filled).
void EcrireCode(uint8_t* r, int offset, int taille, std::string_view debut, std::string_view prefixe,
                std::string_view entre, int32_t numero) {
  char texte[64];
  char* fin = texte;
  for (std::string_view partie : {debut, prefixe, entre}) fin = std::copy(partie.begin(), partie.end(), fin);
  fin = std::to_chars(fin, texte + sizeof texte, numero).ptr;
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, texte, std::min<size_t>(static_cast<size_t>(fin - texte), static_cast<size_t>(taille - 1)));
}

uint8_t Normaliser(uint8_t valeur) { return valeur ? 1 : 0; }

// A time is stored when one of its seconds, minutes or hours is not 0.
bool HeureStockee(const uint8_t* r) {
  return r[CPiece::kHeureModif + 1] || r[CPiece::kHeureModif + 2] || r[CPiece::kHeureModif + 3];
}

}  // namespace

CPiece::CPiece() : GDataTable(kTableId) { Construire(Forme::dossier); }

CPiece::CPiece(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) { Construire(Forme::temporaire); }

CPiece::CPiece(TablesCaisse) : GDataTable(dict::PieceFO::kTableId) { Construire(Forme::caisse); }

CPiece::~CPiece() = default;

void CPiece::Construire(Forme forme) {
  switch (forme) {
    case Forme::dossier:
      m_lignesComp = std::make_unique<CLigneComp>();
      m_lignes = std::make_unique<CLigne>();
      break;
    case Forme::temporaire:
      m_lignesComp = std::make_unique<CLigneCompTemp>();
      m_lignes = std::make_unique<CLigneTemp>();
      break;
    case Forme::caisse:
      m_lignesComp = std::make_unique<CLigneCompFO>();
      m_lignes = std::make_unique<CLigneFO>();
      break;
  }
  m_lignesComp->SetEntete(Record());
  m_lignes->SetEntete(Record());
  m_lignes->SetLignesComp(m_lignesComp.get());
  const bool temporaire = forme != Forme::dossier;
  if (temporaire) {
    m_paiements = std::make_unique<CPaiementTemp>();
    m_echeances = std::make_unique<CGEcheanceTemp>();
  } else {
    m_paiements = std::make_unique<CPaiement>();
    m_echeances = std::make_unique<CGEcheance>();
  }
  m_cascade = !temporaire;
}

bool CPieceTemp::Vider() {
  bool vide = true;
  for (EDataTable* table : std::initializer_list<EDataTable*>{&GetLignes()->Descriptions(), GetLignes(),
                                                             GetLignesComp(), GetPaiements(), GetEcheances(), this})
    vide = table->EmptyPrivate() && vide;
  return vide;
}

int32_t CPiece::VersionDictionnaire() const {
  const ESchema* schema = GetSchema() ? GetSchema() : ESchema::GetCurrent();
  return schema && schema->GetDico() ? static_cast<int32_t>(schema->GetDico()->GetUserVersion()) : 0;
}

long CPiece::GetPiece(uint8_t type, const char* prefixe, int32_t numero) {
  uint8_t cle[kTailleIdentite] = {type};
  std::memcpy(cle + kPrefixePiece, prefixe, strnlen(prefixe, kTaillePrefixe - 1));
  RecordPut<int32_t>(cle, kNumeroPiece, numero);
  return GetEqual(0, cle, kTailleIdentite);
}

bool CPiece::RePosPiece(long pos) { return RePos(pos) >= 0; }

void CPiece::SetKeyRangeLignes() {
  m_lignes->SetEntete(Record());
  m_lignes->SetKeyRange(CLigne::kCleLigne, Record(), kTailleIdentite, nullptr, 0);
}

void CPiece::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;  // the table did not open
  RecordPut<int32_t>(r, kModeDEEE, 1);
  RecordPut<int32_t>(r, kModeEcoMobilier, 1);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int16_t pays = societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0;
  RecordPut<int16_t>(r, kCodePays2, pays);
  RecordPut<int16_t>(r, kCodePays1, pays);
  EDate date;
  date.Today();
  const int32_t version = VersionDictionnaire();
  RecordPut<int32_t>(r, kVersion, version);
  if (RecordGet<int32_t>(r, kVersionCreation) == 0) RecordPut<int32_t>(r, kVersionCreation, version);
  // The depot of the buffer as initialised, before the current depot.
  const EDate inventaire = CDepot::GetDateDernierInventaire(LireTexte(r, kCodeDepot, kTailleCodeDepot));
  if (inventaire.IsValid() && date < inventaire) date = inventaire;
  RecordPut<EDate>(r, kDatePiece, date);
  RecordPut<EDate>(r, kDateLivraison, date);
  RecordPut<EDate>(r, kEchDate, date);
  if (societe) {
    r[kUnitePoids] = societe[kSocieteUnitePoids];
    std::memcpy(r + kCodeDevise, societe + CSociete::kCodeDevise, kTailleCodeDevise);
    r[kCodeDevise + kTailleCodeDevise - 1] = 0;
  }
  RecordPut<int32_t>(r, kCompteurReserve1, 0);
  RecordPut<int32_t>(r, kCompteurReserve2, 0);
  r[kOctetReserve] = 0;
  RecordPut<double>(r, kResteEcheances, 0);
  r[kExclureDEEE] = kNonDefini;
  r[kExclureEcoMobilier] = kNonDefini;
  if (const EAppServices* app = EAppServices::Get())
    EcrireTexte(r, kCodeDepot, kTailleCodeDepot, app->GetCurrentDepot());
}

void CPiece::AppliquerDateLivraison() {
  uint8_t* r = Record();
  RecordPut<EDate>(r, kDateLivraison, TypePiece::GetDateLivraison(r[kTypePiece], RecordGet<EDate>(r, kDatePiece),
                                                                 RecordGet<EDate>(r, kDateLivraison)));
}

void CPiece::CopierModeReglement() {
  uint8_t* r = Record();
  uint8_t cle[CPaiement::kTailleCleDocument] = {TypePiece::GetOrigineReglement(r[kTypePiece])};
  std::memcpy(cle + 1, r, kTailleIdentite);
  GDataTable& paiements = m_paiementsModeRegl.Get();
  paiements.SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, nullptr, 0);
  if (paiements.GetFirst(CPaiement::kCleDocument) >= 0)
    std::memcpy(r + kCodeReglement, static_cast<const uint8_t*>(paiements.GetBuffer()) + CPaiement::kCodeModeRegl,
                kTailleCodeReglement);
  paiements.SetKeyRange(CPaiement::kCleDocument, nullptr, 0, nullptr, 0);
}

CPiece::TablePaiementsModeRegl::TablePaiementsModeRegl() : GDataTable(CPaiement::kTableId) { SetReadLinks(false); }

void CPiece::MajLiensPiece() {
  if (!m_cascade || Record()[kTypeTransfert] == 0) return;
  CLiensPieces liens;
  liens.AjouterLien(Record());
}

long CPiece::Insert() {
  uint8_t* r = Record();
  SetHeureModif();
  RecordPut<int32_t>(r, kVersion, VersionDictionnaire());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool achat = TypePiece::IsFamilleAchat(r[kTypePiece]);
  if (r[kExclureDEEE] == kNonDefini && societe)
    r[kExclureDEEE] = Normaliser(societe[achat ? kSocieteExclureDEEEAchats : kSocieteExclureDEEEVentes]);
  if (r[kExclureEcoMobilier] == kNonDefini) {
    if (!achat) {
      if (societe) r[kExclureEcoMobilier] = Normaliser(societe[kSocieteExclureEcoMobilier]);
    } else {
      // The supplier's own setting; not set while the supplier is unknown.
      EDataTable fournisseurs(BlocsTiers::kTableFournisseurs, GetSchema());
      fournisseurs.SetReadLinks(false);
      if (fournisseurs.GetEqual(0, r + kCodeTiers, kTailleCodeTiers) >= 0)
        r[kExclureEcoMobilier] =
            Normaliser(static_cast<const uint8_t*>(fournisseurs.GetBuffer())[BlocsTiers::kFournExclureEcoMobilier]);
    }
  }
  AppliquerDateLivraison();
  CopierModeReglement();
  MajLiensPiece();
  return GDataTable::Insert();
}

long CPiece::Update(long position) {
  PreparerMiseAJour();
  return GDataTable::Update(position);
}

void CPiece::PreparerMiseAJour() {
  uint8_t* r = Record();
  if (m_cascade) CopierModeReglement();
  if (!(HeureStockee(r) && EAppServices::CurrentRecalculEnCours())) {
    SetHeureModif();
    RecordPut<int32_t>(r, kVersion, VersionDictionnaire());
  }
  if (RecordGet<int32_t>(r, kVersion) == 0) RecordPut<int32_t>(r, kVersion, VersionDictionnaire());
  if (RecordGet<int32_t>(r, kVersionCreation) == 0) RecordPut<int32_t>(r, kVersionCreation, VersionDictionnaire());
  AppliquerDateLivraison();
  MajLiensPiece();
}

long CPiece::EnregistrerEntete() {
  uint8_t* r = Record();
  if (!EAppServices::CurrentRecalculEnCours())
    EcrireTexte(r, kCodeUtilisateur, kTailleCodeUtilisateur, EWistral::GetCurrentUserCode());
  char prefixe[kTaillePrefixe + 1] = {};
  int32_t numero;
  GetPrefixeNumero(prefixe, numero);
  SaveBuffer();
  long pos = GetPiece(r[kTypePiece], prefixe, numero);
  RestoreBuffer();
  // A document another station holds is refused at once, as Update
  // refuses it; a lock this table holds already (the document window's)
  // stays, and only one taken here is given back.
  bool locked = false;
  if (pos >= 0) {
    if (IsLockedElsewhere(pos)) return m_status = dbRecordLocked, -1;
    if (GetLockedPosition() < 0) {
      if (Lock(pos, false) < 0) return -1;
      locked = true;
    }
  }
  // The header and its unique id go in together.
  if (!StartTransaction()) return -1;
  long written = pos >= 0 ? Update(pos) : Insert();
  if (written >= 0 && pos < 0 && m_cascade && !EnregistrerIdentite()) written = -1;
  if (written < 0) {
    AbortTransaction();
  } else if (!CloseTransaction()) {
    written = -1;
  }
  if (locked) GDataTable::Unlock();
  return written;
}

void CPiece::InitTriEtats() {
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  if (r[kTypePiece] < TypePiece::kDevis) {
    r[kExclureDEEE] = Normaliser(societe[kSocieteExclureDEEEAchats]);
    r[kExclureEcoMobilier] = kNonDefini;
  } else {
    r[kExclureDEEE] = Normaliser(societe[kSocieteExclureDEEEVentes]);
    r[kExclureEcoMobilier] = Normaliser(societe[kSocieteExclureEcoMobilier]);
  }
}

void CPiece::InitEtatCopie() {
  uint8_t* r = Record();
  std::memset(r + kIdentiteTransfert, 0, kTailleIdentite);
  RecordPut<int32_t>(r, kCompteurReserve1, 0);
  RecordPut<int32_t>(r, kCompteurReserve2, 0);
  r[kOctetReserve] = 0;
  r[kCloture] = 0;
  for (int offset : kIndicateursCopie) r[offset] = 0;
  r[kValide] = 0;
  r[kSansEcheances] = 0;
  std::memset(r + kReserveCopie, 0, kTailleReserveCopie);
  RecordPut<int32_t>(r, kModeDEEE, 1);
  RecordPut<int32_t>(r, kModeEcoMobilier, 1);
}

void CPiece::CalcExtensions() {
  uint8_t* r = Record();
  RecordPut<EDate>(r, kDatePieceCopie, RecordGet<EDate>(r, kDatePiece));
  m_extensionsFaites = true;
  m_extensionsCalculees = 0;
  if (m_extensionsSuspendues) return;
  GDataTable::CalcExtensions();
  const uint32_t parties = m_extensionsLimitees;
  const auto faire = [parties](uint32_t partie) { return (parties & partie) != 0; };
  const uint8_t type = r[kTypePiece];
  const int32_t creation = RecordGet<int32_t>(r, kVersionCreation);
  if (type == TypePiece::kTicketCaisse && (creation >= 5969 || creation == 5677) && r[kRemiseTTC]) {
    RecordPut<double>(r, kTauxRemiseSupp, 0);
    RecordPut<double>(r, kMontantRemiseSupp, 0);
  }
  if (r[kNumTarif] > 4) r[kNumTarif] = 0;
  const auto numero = RecordGet<uint32_t>(r, kNumeroPiece);
  RecordPut<int32_t>(r, kNumCaisseTicket, static_cast<int32_t>(numero / 10000));
  RecordPut<int16_t>(r, kNumTicket, static_cast<int16_t>(numero % 10000));
  if (faire(kExtTitre)) GetTitrePiece(false);
  if (faire(kExtEtat)) {
    const Chaine etat = GetEtatPiece();
    if (!etat.IsEmpty()) EcrireTexte(r, kEtatPiece, kTailleEtatPiece, etat);
  }
  if (faire(kExtMontants)) {
    // The breakdown by rate once, from the final amounts.
    m_detailDiffere = true;
    CalcMargeNetAPayer();
    CalcRemiseTTC(false);
  }
  if (faire(kExtUtilisateur)) {
    const Chaine utilisateur = LireTexte(r, kCodeUtilisateur, kTailleCodeUtilisateur);
    if (!utilisateur.IsEmpty() && GetELogin().IsUser(utilisateur))
      EcrireTexte(r, kNomUtilisateur, kTailleNomUtilisateur, utilisateur);
  }
  if (faire(kExtAdresses))
    for (auto [adresse, lignes] : {std::pair{kAdresse1, kAdresse1Lignes}, std::pair{kAdresse2, kAdresse2Lignes}}) {
      auto* ligne = reinterpret_cast<char*>(r + lignes);
      SplitAddressLines(LireTexte(r, adresse, kTailleAdresse), ligne, ligne + kTailleLigneAdresse,
                        ligne + 2 * kTailleLigneAdresse);
    }
  const std::string_view prefixe(reinterpret_cast<const char*>(r + kPrefixePiece),
                                 strnlen(reinterpret_cast<const char*>(r + kPrefixePiece), kTaillePrefixe));
  if (faire(kExtReferences) && type == TypePiece::kTicketCaisse)
    EcrireCode(r, kReferenceTicket, kTailleReferenceTicket, {}, prefixe, prefixe.empty() ? "" : " ",
               RecordGet<int32_t>(r, kNumeroPiece));
  if (faire(kExtMontants)) {
    const double supp = RecordGet<double>(r, kTauxRemiseSupp);
    const double remise = RecordGet<double>(r, kTauxRemise);
    RecordPut<double>(r, kTauxRemiseGlobal, 100 - (100 - supp) * (100 - remise) / 100);
    RecordPut<double>(r, kMontantRemiseGlobal,
                      RecordGet<double>(r, kMontantRemiseSupp) +
                          RecordGet<double>(r, r[kRemiseTTCEnMontant] ? kMontantRemiseTTC : kMontantRemise));
  }
  if (faire(kExtReferences)) EcrireCode(r, kCodeTA, kTailleCodeTA, "TA", prefixe, {}, RecordGet<int32_t>(r, kNumeroPiece));
  if (faire(kExtReglement) && RecordGet<double>(r, kTotalRegle) > 0 && Vide(r, kCodeReglement)) {
    CopierModeReglement();
    if (Vide(r, kCodeReglement)) std::memcpy(r + kCodeReglement, r + kCodeReglementTicket, kTailleCodeReglement);
  }
  if (faire(kExtMontants)) {
    m_detailDiffere = false;
    MajDetailTaux();
  }
  m_extensionsCalculees = parties;
}

uint32_t CPiece::PartiesExtensions(int offset, int size) {
  struct Plage {
    int offset, size;
    uint32_t parties;
  };
  namespace P = dict::Piece;
  // What each part writes, and what it reads that another part writes.
  static constexpr Plage kEcrits[] = {
      {P::TitrePiece.offset, P::TitrePiece.width, kExtTitre | kExtMontants},
      {P::EtatPiece.offset, P::EtatPiece.width, kExtEtat},
      {P::NomUtilisateur.offset, P::NomUtilisateur.width, kExtUtilisateur},
      {P::Adresse1Lignes.offset, P::Adresse1Lignes.width * 3, kExtAdresses},
      {P::Adresse2Lignes.offset, P::Adresse2Lignes.width * 3, kExtAdresses},
      {P::ReferenceTicket.offset, P::ReferenceTicket.width, kExtReferences},
      {P::CodeTA.offset, P::CodeTA.width, kExtReferences},
      {P::CodeReglement.offset, P::CodeReglement.width, kExtReglement | kExtMontants},
  };
  // Stored values no part writes, and the numbers every reading derives.
  static constexpr Plage kFixes[] = {
      {P::TypePiece.offset, P::Adresse.offset + P::Adresse.width - P::TypePiece.offset, 0},
      {P::CP.offset, P::CP.width, 0},
      {P::Ville.offset, P::Ville.width, 0},
      {P::Pays.offset, P::Pays.width, 0},
      {P::AdresseLivraison.offset, P::AdresseLivraison.width, 0},
      {P::CPLivraison.offset, P::CPLivraison.width, 0},
      {P::VilleLivraison.offset, P::VilleLivraison.width, 0},
      {P::NumTarif.offset, P::NumTarif.width, 0},
      {P::NumCaisseTicket.offset, P::NumCaisseTicket.width, 0},
      {P::NumTicket.offset, P::NumTicket.width, 0},
      {P::Derived.offset, P::Derived.width, 0},
  };
  // The totals write what the other parts do not, and they alone.
  uint32_t parties = kExtMontants;
  for (const Plage& p : kFixes)
    if (offset >= p.offset && offset + size <= p.offset + p.size) parties = 0;
  for (const Plage& p : kEcrits)
    if (offset < p.offset + p.size && p.offset < offset + size) parties |= p.parties;
  return parties;
}

Chaine CPiece::GetTitrePiece(bool nouveau) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  const bool negatif = RecordGet<double>(r, kTotalHTBrut) < 0;
  const bool avoir = (type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur) && negatif;
  Chaine titre;
  if (nouveau) {
    const bool feminin = ((type == TypePiece::kFactureAcompte || type == TypePiece::kFacture ||
                           type == TypePiece::kFactureFournisseur) && !negatif) ||
                         type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
    titre = Texte(feminin ? kNouvelle : kNouveauPiece) + " ";
  }
  titre += avoir ? TypePiece::GetNomAvoir() : TypePiece::GetNom(type);
  if (!nouveau) {
    const Chaine prefixe = LireTexte(r, kPrefixePiece, kTaillePrefixe);
    Chaine numero;
    if (type == TypePiece::kTicketCaisse)
      numero = NumeroTicket(prefixe, RecordGet<int32_t>(r, kNumCaisseTicket),
                            static_cast<int>(RecordGet<int16_t>(r, kNumTicket)));
    else
      numero.Format(Texte(kNumero).GetString(), prefixe.GetString(), static_cast<long>(RecordGet<int32_t>(r, kNumeroPiece)));
    titre += numero;
  }
  EcrireTexte(r, kTitrePiece, kTailleTitrePiece, titre);
  return titre;
}

Chaine CPiece::GetEtatPiece() const {
  const uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  if (type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur) {
    if (r[kCloture]) return Texte(kComptabilise);
    if (r[kValide]) return Texte(kValidee);
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    if (societe && societe[kSocieteFacturesProvisoires]) return Texte(kProvisoire);
    return Chaine();
  }
  const uint8_t transfert = r[kTypeTransfert];
  const int32_t numero = RecordGet<int32_t>(r, kNumeroTransfert);
  // A linked type that names no document gives no text.
  if (!TypePiece::IsConnu(transfert) || (numero == 0 && Vide(r, kPrefixeTransfert))) return Chaine();
  Chaine etat;
  etat.Format(Texte(kTransferee).GetString(), TypePiece::GetNom(transfert).GetString(),
              LireTexte(r, kPrefixeTransfert, kTaillePrefixe).GetString(), static_cast<long>(numero));
  return etat;
}

bool CPiece::IsEnDevise() const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  return LireTexte(Record(), kCodeDevise, kTailleCodeDevise) !=
         LireTexte(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
}

void CPiece::GetPrefixeNumero(char* prefixe, int32_t& numero) const {
  std::memcpy(prefixe, Record() + kPrefixePiece, kTaillePrefixe);
  numero = RecordGet<int32_t>(Record(), kNumeroPiece);
}

bool CPiece::SetEtatDevis(uint8_t etat) {
  uint8_t* r = Record();
  if (r[kTypePiece] != TypePiece::kDevis) return false;
  const uint8_t actuel = r[kEtatDevis];
  const bool permis = (etat == kDevisEnCours && actuel == kDevisEnPreparation) ||
                      ((etat == kDevisAccepte || etat == kDevisRefuse) &&
                       (actuel == kDevisEnPreparation || actuel == kDevisEnCours));
  if (permis) r[kEtatDevis] = etat;
  return permis;
}

bool CPiece::SetEtatDevisCommentaire(uint8_t etat, const Chaine& commentaire) {
  if (!SetEtatDevis(etat)) return false;
  EcrireTexte(Record(), kCommentaireEtatDevis, kTailleCommentaireEtatDevis, commentaire);
  return true;
}

bool CPiece::IsModifiable() const {
  const uint8_t* r = Record();
  if (r[kTypePiece] == TypePiece::kFacture && r[kValide]) return false;
  if (r[kCloture]) return false;
  if (r[kTypePiece] != TypePiece::kDevis) return true;
  switch (r[kEtatDevis]) {
    case kDevisEnPreparation:
      return true;
    case kDevisEnCours: {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      return societe && societe[kSocieteDevisEnCoursModifiables];
    }
    default:
      return false;
  }
}

void CPiece::Unlock() {
  CLock locks;
  Unlock(locks);
}

void CPiece::Unlock(CLock& locks) {
  if (locks.FindLock(Record()) >= 0) locks.DeleteOne(locks.GetCurrent());
  GDataTable::Unlock();
}

bool CPiece::GetExclusiveCursor(bool release) {
  const bool result = GDataTable::GetExclusiveCursor(release);
  m_lignes->GetExclusiveCursor(release);
  return result;
}

bool CPiece::SupprimerLiensPiece(CLiensPieces& liens, const uint8_t* identite) {
  return !m_cascade || liens.SupprimerLiens(identite);
}

bool CPiece::IsLigneTicketReservation(const CLigne& lignes) const {
  const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
  return ligne[CLigne::kTypePiece] == TypePiece::kTicketCaisse && ligne[CLigne::kTypeLigneTicket] == 4;
}

bool CPiece::IsLigneTicketSpeciale(const CLigne& lignes) const {
  const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
  return ligne[CLigne::kTypePiece] == TypePiece::kTicketCaisse && ligne[CLigne::kTypeLigneTicket] == 3;
}

void CPieceFiltreDate::SetPeriode(const EDate& du, const EDate& au) {
  m_periode = true;
  m_du = du;
  m_au = au;
}

void CPieceFiltreDate::SetHeures(const sTime* du, const sTime* au) {
  m_heureDu = du != nullptr;
  m_heureAu = au != nullptr;
  if (du) m_hDu = *du;
  if (au) m_hAu = *au;
}

void CPieceFiltreDate::SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) {
  m_periode = false;
  CPiece::SetKeyRange(key, min, minLength, max, maxLength);
}

bool CPieceFiltreDate::IsInFilter() {
  if (!m_periode) return true;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  const EDate d = RecordGet<EDate>(r, kDatePieceCopie);
  if (m_au < m_du) return false;
  if (m_du < d && d < m_au) return true;
  const bool debut = d == m_du, fin = d == m_au;
  if (!debut && !fin) return false;
  const sTime heure = RecordGet<sTime>(r, kHeureModif);
  if (debut && m_heureDu && heure < m_hDu) return false;
  if (fin && m_heureAu && heure > m_hAu) return false;
  return true;
}

TRALON_TABLE_CLASS(CPiece);
