#include "business/documents/CLigne.h"
#include "data/GTableClasses.h"

#include <cmath>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/TextHelpers.h"
#include "dict/LigneFO.h"

// The stock movements of the catalogue read lines through their own list
// of fields: it must stay this table's layout.
static_assert(LigneStock::kTableLigne == CLigne::kTableId);
static_assert(LigneStock::kType == CLigne::kTypePiece && LigneStock::kPrefixe == CLigne::kPrefixe &&
              LigneStock::kNumero == CLigne::kNumPiece && LigneStock::kIdentiteSize == CLigne::kTailleIdentite);
static_assert(LigneStock::kCodeArticle == CLigne::kCodeArticle &&
              LigneStock::kCodeArticleSize == CLigne::kTailleCodeArticle);
static_assert(LigneStock::kDate == CLigne::kDatePiece && LigneStock::kQuantite == CLigne::kQuantite);
static_assert(LigneStock::kCodeDepot == CLigne::kCodeDepot && LigneStock::kCodeDepotDest == CLigne::kCodeDepotDest &&
              LigneStock::kCodeDepotSize == CLigne::kTailleCodeDepot);
static_assert(LigneStock::kPxUnitaire == CLigne::kPxRevient && LigneStock::kPxValorisation == CLigne::kPxValorisation);
static_assert(LigneStock::kDateEffetStock == CLigne::kDateLivraison &&
              LigneStock::kSansEffetStock == CLigne::kAvecComposants);
static_assert(LigneStock::kGamme1 == CLigne::kCodeClasse1 && LigneStock::kGammeSize == CLigne::kTailleCodeClasse &&
              LigneStock::kCodeArtMaster == CLigne::kCodeClasse4);
static_assert(LigneStock::kFraisApproche == CLigne::kFraisApproche &&
              LigneStock::kTypeLigneStock == CLigne::kTypeLigneTicket);
static_assert(LigneStock::kQteRestante == CLigne::kQteRestante && LigneStock::kMontantNet == CLigne::kMontantHTNet);

namespace {

EDate LireDate(const uint8_t* r, int offset) { return RecordGet<EDate>(r, offset); }

bool EstVide(const uint8_t* r, int offset) { return r[offset] == 0; }

void CopierTexte(uint8_t* r, int offset, int taille, const uint8_t* source) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source, strnlen(reinterpret_cast<const char*>(source), taille - 1));
}

void CopierTexte(uint8_t* r, int offset, int taille, const Chaine& source) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source.GetString(), std::min(source.GetLength(), taille - 1));
}

// The remainder of a quantity once delivered and closed quantities are
// taken off; 0 when they cover it.
double Reste(double quantite, double livree, double soldee) {
  if (std::fabs(quantite) < std::fabs(livree + soldee)) return 0;
  return quantite - livree - soldee;
}

}  // namespace

CLigne::Place CLigne::PlacerEntre(const Place* avant, const Place* apres) {
  if (apres && apres->groupe == 0 && apres->position == 0) apres = nullptr;
  if (!apres) return {avant ? avant->groupe + 1 : 1, kPositionFin};
  // Halves first, so that the sum stays finite next to the end position.
  const double position = avant && avant->groupe == apres->groupe ? avant->position / 2 + apres->position / 2
                                                                    : apres->position / 2;
  return {apres->groupe, position};
}

CLigne::CLigne() : GDataTable(kTableId), m_descriptions(std::make_unique<CLigDesc>()) { GetCalcul(); }

CLigne::CLigne(Temporaire)
    : GDataTable(kTableId, nullptr, -1, 0, false), m_descriptions(std::make_unique<CLigDescTemp>()) {
  m_sansHistorique = true;
  GetCalcul();
}

void CLigne::SetEntete(const uint8_t* entete) {
  m_entete = entete;
  GetCalcul();
}

LineAmountCalculator& CLigne::GetCalcul() {
  if (!m_calcul || m_calcul->GetLigne() != Record() || m_calcul->GetPiece() != m_entete)
    ReconstruireCalcul();
  return *m_calcul;
}

void CLigne::ReconstruireCalcul() {
  m_calcul = std::make_unique<LineAmountCalculator>(Record(), m_entete);
  m_calcul->SetLectures(&m_lectures);
}

CLigne::LecturesUniques::LecturesUniques(CLigne& lignes) : m_lignes(lignes), m_exterieure(lignes.m_lectures.actives) {
  if (!m_exterieure) lignes.m_lectures = SLecturesLigne{true};
}

CLigne::LecturesUniques::~LecturesUniques() {
  if (!m_exterieure) m_lignes.m_lectures = SLecturesLigne{};
}

void CLigne::ConvertirMontants(bool convertir, double taux) { GetCalcul().ConvertirMontants(convertir, taux); }

void CLigne::RAZMontants(uint8_t* r) {
  using Calcul = LineAmountCalculator;
  if (!r) return;
  for (int slot : {Calcul::sPxUnitHT, Calcul::sPxUnitTTC, Calcul::sQuantite, Calcul::sCoutTotal,
                   Calcul::sMontantRestant, Calcul::sMargeHT, Calcul::sMargeNette, Calcul::sMontantHTNet,
                   Calcul::sMontantTTCNet, Calcul::sMontantBrutHT, Calcul::sMontantBrutTTC, Calcul::sMontantHT,
                   Calcul::sMontantTTC, Calcul::sPoidsTotal, Calcul::sPoidsNetTotal, Calcul::sPoidsUniteTotal,
                   Calcul::sMontantLivre, Calcul::sMontantTVA, Calcul::sMontantTPF, Calcul::sMontantTaxes,
                   Calcul::sRemiseHT, Calcul::sRemiseTTC, Calcul::sRemiseUnitHT, Calcul::sRemiseUnitTTC,
                   Calcul::sRemiseCumuleeHT, Calcul::sRemiseCumuleeTTC, Calcul::sRemisePied1HT,
                   Calcul::sRemisePied2HT, Calcul::sRemisePied1TTC, Calcul::sMontantDEEETotal, Calcul::sTVADEEETotal,
                   Calcul::sDEEEHTTotal, Calcul::sEcoMobilierTotal, Calcul::sTVAEcoMobilierTotal,
                   Calcul::sEcoMobilierTTCTotal, Calcul::sQteRestante})
    RecordPut<double>(r, Calcul::kOffsets[slot], 0);
  // The quantities an accumulation adds besides.
  for (int offset : {kStockTheorique, kEcartInventaire, kQteLivree, kQteSoldee}) RecordPut<double>(r, offset, 0);
  RecordPut<int32_t>(r, Calcul::kOffsets[Calcul::sPointsFidelite], 0);
  RecordPut<float>(r, Calcul::kOffsets[Calcul::sNbColis], 0);
}

CLigne::~CLigne() = default;

CLigneQVexport::CLigneQVexport() : m_pieces(std::make_unique<CPiece>()) {
  SetEntete(static_cast<const uint8_t*>(m_pieces->GetBuffer()));
}

CLigneQVexport::~CLigneQVexport() = default;

void CLigneQVexport::CalcExtensions() {
  uint8_t* r = static_cast<uint8_t*>(GetBuffer());
  char prefixe[5] = {};
  std::memcpy(prefixe, r + kPrefixe, 4);
  m_pieces->GetPiece(r[kTypePiece], prefixe, RecordGet<int32_t>(r, kNumPiece));
  SetEntete(static_cast<const uint8_t*>(m_pieces->GetBuffer()));
  // Key 1 of the scale: the code (11 characters), then the category.
  CEcoMobilier bareme;
  char cle[CEcoMobilier::kCleCodeSize] = {};
  std::memcpy(cle, r + kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize - 1);
  cle[CEcoMobilier::kCodeEcoMobilierSize] = static_cast<char>(r[kCategorieEcoMobilier]);
  const bool trouve = bareme.IsError() == 0 && bareme.GetEqual(CEcoMobilier::kCleCode, cle, sizeof cle) >= 0;
  RecordPut<int16_t>(r, kIdBaremeEcoMobilier,
                     trouve ? RecordGet<int16_t>(static_cast<const uint8_t*>(bareme.GetBuffer()), CEcoMobilier::kIdent)
                            : int16_t{0});
  CLigne::CalcExtensions();
}

CLigne::CLigne(TablesCaisse)
    : GDataTable(dict::LigneFO::kTableId), m_descriptions(std::make_unique<CLigDescTemp>()) {
  m_sansHistorique = true;
  GetCalcul();
}

CLigneTemp::CLigneTemp() : CLigne(Temporaire{}) {}
CLigneFO::CLigneFO() : CLigne(TablesCaisse{}) {}
CLigneTemp1::CLigneTemp1() : CLigne(Temporaire{}) {}

void CLigne::InitBuffer() {
  GDataTable::InitBuffer();
  m_editee = false;
  m_description.clear();
  uint8_t* r = Record();
  if (!r) return;
  r[kTypeLigne] = kLigneArticle;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    CopierTexte(r, kCodeDepot, kTailleCodeDepot, societe + CSociete::kDepotDefaut);
  if (!m_entete) return;
  CopierTexte(r, kCodeDepot, kTailleCodeDepot, m_entete + CPiece::kCodeDepot);
  if (m_entete[CPiece::kTypePiece] == TypePiece::kTransfertDepots && !EstVide(m_entete, CPiece::kCodeDepotDest))
    CopierTexte(r, kCodeDepotDest, kTailleCodeDepot, m_entete + CPiece::kCodeDepotDest);
  if (m_entete[CPiece::kTypePiece] == TypePiece::kTicketCaisse) r[kNumTarif] = m_entete[CPiece::kNumTarif];
}

void CLigne::PreparerEcriture() {
  uint8_t* r = Record();
  if (r[kTypeLigne] == kLigneArticle) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    if (EstVide(r, kCodeDepot) && societe)
      CopierTexte(r, kCodeDepot, kTailleCodeDepot, societe + CSociete::kDepotDefaut);
    if (EstVide(r, kCodeDevise) && societe)
      CopierTexte(r, kCodeDevise, kTailleCodeDevise, societe + CSociete::kCodeDevise);
  }
  RecordPut<EDate>(r, kDateLivraison,
                   TypePiece::GetDateLivraison(r[kTypePiece], LireDate(r, kDatePiece), LireDate(r, kDateLivraison)));
}

long CLigne::Insert() { return Inserer(0); }

long CLigne::Inserer(int32_t idLigne) {
  m_pieceDecrite = false;
  PreparerEcriture();
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kIdLigne, idLigne);
  // The line and its description go in together.
  if (!StartTransaction()) return -1;
  long pos = GDataTable::Insert();
  if (pos < 0 && idLigne != 0) {
    RecordPut<int32_t>(r, kIdLigne, 0);
    pos = GDataTable::Insert();
  }
  if (pos >= 0 && m_descriptions->EcrireDescription(*this) < 0 && !m_description.empty()) pos = -1;
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  EnregistrerHistorique();
  if (!CloseTransaction()) return -1;
  return RePos(pos, false);
}

long CLigne::Update(long position) {
  m_pieceDecrite = false;
  PreparerEcriture();
  const bool descriptions = m_enregistrerDescriptions && !EAppServices::CurrentMajDonneesEnCours();
  if (!StartTransaction()) return -1;
  long pos = GDataTable::Update(position);
  if (pos >= 0 && descriptions && m_descriptions->EcrireDescription(*this) < 0 && !m_description.empty())
    pos = -1;
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  EnregistrerHistorique();
  if (!CloseTransaction()) return -1;
  return RePos(pos, false);
}

long CLigne::UpdateSiModifiee(long position, const uint8_t* stocke) {
  PreparerEcriture();
  // A rewrite deletes the stored description and inserts it again, at
  // another position: such a line goes through it.
  const bool descriptions = m_enregistrerDescriptions && !EAppServices::CurrentMajDonneesEnCours();
  if (std::memcmp(Record(), stocke, kTailleRecord) != 0 ||
      (descriptions && (!m_description.empty() || m_descriptions->ChercherDescription(*this) >= 0)))
    return Update(position);
  m_pieceDecrite = false;
  // Its only write: no savepoint needed around it.
  EnregistrerHistorique();
  return position;
}

bool CLigne::DeleteOne(long position) {
  m_pieceDecrite = false;
  if (position < 0) position = GetCurrent();
  if (!StartTransaction()) return false;
  bool ok = true;
  if (RePos(position) >= 0) {
    // A line without a description has none to delete.
    const long description = m_descriptions->ChercherDescription(*this);
    ok = description < 0 || m_descriptions->DeleteOne(description);
    if (ok && m_lignesComp) ok = m_lignesComp->SupprimerComposants(Record());
    if (ok) SupprimerHistorique();
  }
  ok = ok && GDataTable::DeleteOne(position);
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

void CLigne::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  RecordPut<EDate>(r, kDateFiltre, LireDate(r, kDatePiece));
  CalcExtensionsLigne();
}

void CLigne::CalcExtensionsLigne() {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  const double quantite = RecordGet<double>(r, kQuantite);
  if (r[kTypeLigne] == kLigneArticle) {
    const double livree = RecordGet<double>(r, kQteLivree);
    const double soldee = RecordGet<double>(r, kQteSoldee);
    if (type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur) {
      const double reste = Reste(quantite, livree, soldee);
      const double prix = RecordGet<double>(r, kPxNetHT);
      RecordPut<double>(r, kQteRestante, reste);
      RecordPut<double>(r, kMontantLivre, prix * livree);
      RecordPut<double>(r, kMontantRestant, reste * prix);
    } else {
      RecordPut<double>(r, kQteRestante, Reste(RecordGet<double>(r, kQteCommandee), livree, soldee));
    }
  }
  if (quantite > -1e10 && quantite < 1e10)
    CopierTexte(r, kQteHeures, kTailleQteHeures, FormatHoursMinutes(quantite));
  RecordPut<double>(r, kEcartInventaire, quantite - RecordGet<double>(r, kStockTheorique));
  const bool identite = type != 0 && (!EstVide(r, kPrefixe) || RecordGet<int32_t>(r, kNumPiece) != 0);
  if (m_lireDescriptions && !IsLigneEditee() && identite) {
    m_description.clear();
    if (m_descriptionsParPiece)
      m_description = DescriptionParPiece();
    else if (m_descriptions->ChercherDescription(*this) >= 0)
      m_description = m_descriptions->GetTexte();
  }
  const bool vente = type > TypePiece::kFactureAcompte;
  CopierTexte(r, vente ? kCodeClient : kCodeFournisseur, kTailleCodeTiers, r + kCodeTiers);
  std::memset(r + (vente ? kCodeFournisseur : kCodeClient), 0, kTailleCodeTiers);
  if (m_entete && r[kCodeTVA] < 10)
    RecordPut<double>(r, kTauxTVALigne, RecordGet<double>(m_entete, CPiece::kTauxTVA + 8 * r[kCodeTVA]));
}

void CLigne::SetDescriptionsParPiece(bool on) {
  m_descriptionsParPiece = on;
  m_pieceDecrite = false;
  m_descriptionsPiece.clear();
}

std::string CLigne::DescriptionParPiece() {
  const uint8_t* r = Record();
  if (!m_pieceDecrite || std::memcmp(m_identiteDecrite, r, kTailleIdentite) != 0) {
    m_pieceDecrite = true;
    std::memcpy(m_identiteDecrite, r, kTailleIdentite);
    m_descriptionsPiece.clear();
    // The descriptions under the document's identity, in key order.
    for (long p = m_descriptions->GetGreaterEqual(0, r, kTailleIdentite); p >= 0; p = m_descriptions->GetNext()) {
      const auto* d = static_cast<const uint8_t*>(m_descriptions->GetBuffer());
      if (std::memcmp(d, m_identiteDecrite, kTailleIdentite) != 0) break;
      m_descriptionsPiece.emplace(std::string(reinterpret_cast<const char*>(d), kTailleCle), m_descriptions->GetTexte());
    }
  }
  const auto trouvee = m_descriptionsPiece.find(std::string(reinterpret_cast<const char*>(r), kTailleCle));
  return trouvee == m_descriptionsPiece.end() ? std::string() : trouvee->second;
}

void CLigne::SetLigneEditee(bool on) {
  m_editee = on;
  if (on) std::memcpy(m_cleEditee, Record(), kTailleCle);
}

bool CLigne::IsLigneEditee() const { return m_editee && std::memcmp(m_cleEditee, Record(), kTailleCle) == 0; }

long CLigne::ChercherLigne(uint8_t type, const char* prefixe, int32_t numero, int32_t groupe, double position) {
  uint8_t cle[kTailleCle] = {type};
  std::memcpy(cle + kPrefixe, prefixe, strnlen(prefixe, kTaillePrefixe));
  RecordPut<int32_t>(cle, kNumPiece, numero);
  RecordPut<int32_t>(cle, kGroupe, groupe);
  RecordPut<double>(cle, kPosition, position);
  return GetEqual(kCleLigne, cle, kTailleCle);
}

long CLigne::ChercherParIdLigne(int32_t idLigne) {
  return GetEqual(kCleIdLigne, &idLigne, sizeof idLigne);
}

long CLigne::ChercherParIdLigneOrigine(int32_t idLigneOrigine) {
  return GetEqual(kCleIdLigneOrigine, &idLigneOrigine, sizeof idLigneOrigine);
}

bool CLigne::ExisteNumeroSuperieur(const uint8_t* identite) {
  SetKeyRange(kCleLigne, identite, 1 + kTaillePrefixe, nullptr, 0);
  const bool superieur = GetLast() >= 0 && std::memcmp(Record(), identite, 1 + kTaillePrefixe) == 0 &&
                         RecordGet<int32_t>(Record(), kNumPiece) > RecordGet<int32_t>(identite, kNumPiece);
  SetKeyRange(kCleLigne, nullptr, 0, nullptr, 0);
  return superieur;
}

void CLigne::NouveauGroupe() {
  uint8_t* r = Record();
  uint8_t cle[kTailleCle];
  std::memcpy(cle, r, kTailleIdentite);
  RecordPut<int32_t>(cle, kGroupe, INT32_MAX);
  RecordPut<double>(cle, kPosition, kPositionFin);
  // The buffer holds the line being placed.
  int32_t dernier = 0;
  SaveBuffer();
  if (GetLessEqual(kCleLigne, cle, kTailleCle) >= 0 && std::memcmp(Record(), cle, kTailleIdentite) == 0)
    dernier = RecordGet<int32_t>(Record(), kGroupe);
  RestoreBuffer();
  RecordPut<int32_t>(r, kGroupe, dernier + 1);
  RecordPut<double>(r, kPosition, kPositionFin);
}

bool CLigne::RenumeroterGroupe(const uint8_t* identite, int32_t groupe, std::vector<std::pair<long, long>>* deplacees) {
  uint8_t cle[kTailleCle] = {};
  std::memcpy(cle, identite, kTailleIdentite);
  RecordPut<int32_t>(cle, kGroupe, groupe);
  RecordPut<double>(cle, kPosition, -kPositionFin);
  SaveBuffer();
  std::vector<long> positions;
  for (long pos = GetGreaterEqual(kCleLigne, cle, kTailleCle);
       pos >= 0 && std::memcmp(Record(), cle, kTailleIdentite) == 0 && RecordGet<int32_t>(Record(), kGroupe) == groupe;
       pos = GetNext())
    positions.push_back(pos);
  RestoreBuffer();
  const double pas = kPositionFin / static_cast<double>(positions.empty() ? 1 : positions.size());
  std::vector<std::pair<long, Place>> places;
  for (size_t i = 0; i < positions.size(); ++i)
    places.push_back({positions[i], {groupe, kPositionFin - pas * static_cast<double>(positions.size() - 1 - i)}});
  return ReecrireLignes(places, deplacees);
}

long CLigne::DeplacerLigne(long position, const Place& place) {
  std::vector<std::pair<long, long>> deplacees;
  if (!ReecrireLignes({{position, place}}, &deplacees) || deplacees.empty()) return -1;
  return deplacees.front().second;
}

bool CLigne::ReecrireLignes(const std::vector<std::pair<long, Place>>& places,
                            std::vector<std::pair<long, long>>* deplacees) {
  m_pieceDecrite = false;
  SaveBuffer();
  // The line keys cannot change in place: every line, with its components
  // and description, is taken out and written back at its new place.
  struct Ligne {
    long position;
    Place place;
    std::vector<uint8_t> record;
    std::string description;
    std::vector<std::vector<uint8_t>> composants;
  };
  std::vector<Ligne> lignes;
  bool ok = true;
  for (const auto& [position, place] : places) {
    ok = ok && RePos(position) >= 0;
    if (ok) lignes.push_back({position, place, std::vector<uint8_t>(Record(), Record() + GetSizeBuffer()), {}, {}});
  }
  ok = ok && StartTransaction();
  for (Ligne& ligne : lignes) {
    if (!ok) break;
    if (m_lignesComp) {
      std::vector<long> positions;
      for (long c = m_lignesComp->GetFirstComposant(ligne.record.data()); c >= 0; c = m_lignesComp->GetNext()) {
        positions.push_back(c);
        const auto* r = static_cast<const uint8_t*>(m_lignesComp->GetBuffer());
        ligne.composants.emplace_back(r, r + m_lignesComp->GetSizeBuffer());
      }
      for (long c : positions) ok = ok && m_lignesComp->GDataTable::DeleteOne(c);
    }
    std::memcpy(Record(), ligne.record.data(), ligne.record.size());
    const long description = m_descriptions->ChercherDescription(*this);
    if (description >= 0) {
      ligne.description = m_descriptions->GetTexte();
      ok = ok && m_descriptions->DeleteOne(description);
    }
    ok = ok && GDataTable::DeleteOne(ligne.position);
  }
  const std::string gardee = m_description;
  for (Ligne& ligne : lignes) {
    if (!ok) break;
    RecordPut<int32_t>(ligne.record.data(), kGroupe, ligne.place.groupe);
    RecordPut<double>(ligne.record.data(), kPosition, ligne.place.position);
    std::memcpy(Record(), ligne.record.data(), ligne.record.size());
    const long nouvelle = GDataTable::Insert();
    ok = nouvelle >= 0;
    if (ok && deplacees) deplacees->emplace_back(ligne.position, nouvelle);
    if (ok && !ligne.description.empty()) {
      m_description = ligne.description;
      ok = m_descriptions->EcrireDescription(*this) >= 0;
    }
    for (std::vector<uint8_t>& composant : ligne.composants) {
      if (!ok) break;
      RecordPut<int32_t>(composant.data(), CLigneComp::kGroupe, ligne.place.groupe);
      RecordPut<double>(composant.data(), CLigneComp::kPosition, ligne.place.position);
      std::memcpy(m_lignesComp->GetBuffer(), composant.data(), composant.size());
      ok = m_lignesComp->GDataTable::Insert() >= 0;
    }
  }
  m_description = gardee;
  ok = ok ? CloseTransaction() : (AbortTransaction(), false);
  if (!ok && deplacees) deplacees->clear();
  RestoreBuffer();
  return ok;
}

void CLigneFiltreDate::SetPlage(const EDate& du, const EDate& au) { m_plage.Poser(du, au); }

void CLigneFiltreDate::SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) {
  m_plage.Retirer();
  CLigne::SetKeyRange(key, min, minLength, max, maxLength);
}

bool CLigneFiltreDate::IsInFilter() {
  return m_plage.Contient(RecordGet<EDate>(static_cast<const uint8_t*>(GetBuffer()), kDateFiltre));
}

namespace {

// The fields a sub-total sums: the four totals, then the weights.
constexpr int kChampsSousLigne[] = {CLigne::kMontantBrutHT, CLigne::kMontantBrutTTC, CLigne::kMontantHT,
                                    CLigne::kMontantTTC,    CLigne::kPoidsTotal,     CLigne::kPoidsNetTotal,
                                    CLigne::kPoidsUniteTotal};

}  // namespace

void CLigne::CumulerSousLigne(uint8_t* r, const uint8_t* ligne, bool ajout) {
  if (!r || !ligne) return;
  const double signe = ajout ? 1 : -1;
  auto cumuler = [&](int offset) {
    RecordPut<double>(r, offset, RecordGet<double>(r, offset) + signe * RecordGet<double>(ligne, offset));
  };
  for (int offset : kChampsSousLigne) cumuler(offset);
  RecordPut<float>(r, kNbColis,
                   static_cast<float>(RecordGet<float>(r, kNbColis) + signe * RecordGet<float>(ligne, kNbColis)));
  if (r[kCumulQuantite]) cumuler(kQuantite);
  if (r[kCumulQteSaisie]) cumuler(kQteSaisie);
}

void CLigne::CumulerLigneComposant(uint8_t* r, const uint8_t* c, bool ajout) {
  if (!r || !c) return;
  using Calcul = LineAmountCalculator;
  auto ajouter = [r](int offset, double valeur) { RecordPut<double>(r, offset, RecordGet<double>(r, offset) + valeur); };
  auto champ = [c](int offset) { return RecordGet<double>(c, offset); };
  const uint8_t type = c[CLigneComp::kTypePiece];
  const bool sortie = type >= TypePiece::kBonLivraison && type <= TypePiece::kSortieStock;
  const double quantite = champ(CLigneComp::kQuantite);
  if (type == TypePiece::kInventaire) {
    ajouter(kQuantite, quantite);
  } else if (sortie) {
    ajouter(kQuantite, ajout ? quantite : -quantite);
  } else {
    ajouter(kQuantite, quantite);
    ajouter(kQteSoldee, champ(CLigneComp::kQteSoldee));
    ajouter(kQteLivree, champ(CLigneComp::kQteLivree));
    ajouter(kQteRestante, champ(CLigneComp::kQteRestante));
  }
  ajouter(kCoutTotal, sortie && !ajout ? -champ(CLigneComp::kCoutTotal) : champ(CLigneComp::kCoutTotal));
  const struct {
    int ligne, composant;
  } champs[] = {{kPxUnitHT, CLigneComp::kPxUnitHT},
                {kPxUnitTTC, CLigneComp::kPxUnitTTC},
                {kMontantBrutHT, CLigneComp::kMontantBrutHT},
                {kMontantHT, CLigneComp::kMontantHT},
                {kMontantTTC, CLigneComp::kMontantTTC},
                {kMontantHTNet, CLigneComp::kMontantHTNet},
                {Calcul::kOffsets[Calcul::sMontantTTCNet], CLigneComp::kMontantTTCNet},
                {Calcul::kOffsets[Calcul::sMargeHT], CLigneComp::kMargeHT},
                {Calcul::kOffsets[Calcul::sMargeNette], CLigneComp::kMargeNette},
                {Calcul::kOffsets[Calcul::sRemiseUnitHT], CLigneComp::kRemiseUnitHT},
                {Calcul::kOffsets[Calcul::sRemiseUnitTTC], CLigneComp::kRemiseUnitTTC},
                {Calcul::kOffsets[Calcul::sRemiseHT], CLigneComp::kRemiseHT},
                {Calcul::kOffsets[Calcul::sRemisePied1HT], CLigneComp::kRemisePied1HT},
                {Calcul::kOffsets[Calcul::sRemisePied2HT], CLigneComp::kRemisePied2HT},
                {Calcul::kOffsets[Calcul::sRemiseCumuleeHT], CLigneComp::kRemiseCumuleeHT},
                {Calcul::kOffsets[Calcul::sRemisePied1TTC], CLigneComp::kRemisePied1TTC},
                {Calcul::kOffsets[Calcul::sRemiseCumuleeTTC], CLigneComp::kRemiseCumuleeTTC}};
  for (const auto& f : champs) ajouter(f.ligne, champ(f.composant));
  const double pxTTC = champ(CLigneComp::kPxUnitTTC);
  ajouter(kMontantBrutTTC, pxTTC * quantite);
  ajouter(kMontantLivre, pxTTC * champ(CLigneComp::kQteLivree));
  ajouter(kMontantRestant, pxTTC * champ(CLigneComp::kQteRestante));
}

void CLigne::CumulerLigne(uint8_t* r, const uint8_t* l, bool ajout) {
  if (!r || !l) return;
  using Calcul = LineAmountCalculator;
  auto ajouter = [r, l](int offset, double signe) {
    RecordPut<double>(r, offset, RecordGet<double>(r, offset) + signe * RecordGet<double>(l, offset));
  };
  const uint8_t type = l[kTypePiece];
  const bool sortie = type >= TypePiece::kBonLivraison && type <= TypePiece::kSortieStock;
  const double signe = sortie && !ajout ? -1 : 1;
  if (type == TypePiece::kInventaire) {
    for (int offset : {kQuantite, kStockTheorique, kEcartInventaire}) ajouter(offset, 1);
  } else if (sortie) {
    ajouter(kQuantite, signe);
  } else {
    for (int offset : {kQuantite, kQteSoldee, kQteLivree, kQteRestante}) ajouter(offset, 1);
  }
  ajouter(kCoutTotal, signe);
  for (int slot : {Calcul::sPxUnitHT, Calcul::sPxUnitTTC, Calcul::sMontantRestant, Calcul::sMargeHT,
                   Calcul::sMargeNette, Calcul::sMontantHTNet, Calcul::sMontantTTCNet, Calcul::sMontantBrutHT,
                   Calcul::sMontantBrutTTC, Calcul::sMontantHT, Calcul::sMontantTTC, Calcul::sPoidsTotal,
                   Calcul::sPoidsNetTotal, Calcul::sPoidsUniteTotal, Calcul::sMontantLivre, Calcul::sMontantTVA,
                   Calcul::sMontantTPF, Calcul::sMontantTaxes, Calcul::sRemiseHT, Calcul::sRemiseTTC,
                   Calcul::sRemiseUnitHT, Calcul::sRemiseUnitTTC, Calcul::sRemiseCumuleeHT,
                   Calcul::sRemiseCumuleeTTC, Calcul::sRemisePied1HT, Calcul::sRemisePied2HT,
                   Calcul::sRemisePied1TTC, Calcul::sMontantDEEETotal, Calcul::sTVADEEETotal, Calcul::sDEEEHTTotal,
                   Calcul::sEcoMobilierTotal, Calcul::sTVAEcoMobilierTotal, Calcul::sEcoMobilierTTCTotal})
    ajouter(Calcul::kOffsets[slot], 1);
  const int points = Calcul::kOffsets[Calcul::sPointsFidelite];
  RecordPut<int32_t>(r, points, RecordGet<int32_t>(r, points) + RecordGet<int32_t>(l, points));
  RecordPut<float>(r, kNbColis, RecordGet<float>(r, kNbColis) + RecordGet<float>(l, kNbColis));
}

void CLigne::CopierSousLigne(uint8_t* r, const uint8_t* ligne) {
  if (!r || !ligne) return;
  for (int offset : kChampsSousLigne) RecordPut<double>(r, offset, RecordGet<double>(ligne, offset));
  RecordPut<float>(r, kNbColis, RecordGet<float>(ligne, kNbColis));
  if (r[kCumulQuantite]) RecordPut<double>(r, kQuantite, RecordGet<double>(ligne, kQuantite));
  if (r[kCumulQteSaisie]) RecordPut<double>(r, kQteSaisie, RecordGet<double>(ligne, kQteSaisie));
}

TRALON_TABLE_CLASS(CLigne);
