#include "management/variants/EDataTreeCursorLigne.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"

namespace {

namespace L = dict::Ligne;

double LigneDouble(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

// `taille` bytes of `source` (a text of at most that many, zero included)
// into the field at `offset`.
void CopierCode(uint8_t* ligne, int offset, int taille, const uint8_t* source, int tailleSource) {
  std::memset(ligne + offset, 0, static_cast<size_t>(taille));
  std::memcpy(ligne + offset, source,
              strnlen(reinterpret_cast<const char*>(source), static_cast<size_t>(std::min(taille - 1, tailleSource))));
}

}  // namespace

const uint32_t EDataTreeCursorLigne::kVariables[kNbVariables] = {
    L::Quantite.id,  L::PxUnitHT.id,       L::PxUnitTTC.id,       L::TauxRemise.id,    L::PxNetHT.id,
    L::PxNetTTC.id,  L::CodeTVA.id,        L::PxRevient.id,       L::Libelle.id,       L::StockTheorique.id,
    L::EcartInventaire.id, L::FraisApproche.id, L::PxAchat.id, L::NumeroSerie.id};

EDataTreeCursorLigne::EDataTreeCursorLigne(const uint8_t* document, CArticle* variantes, const IDepots* depots)
    : m_document(document, document + CPiece::kTailleRecord),
      m_variantes(variantes),
      m_depots(depots),
      m_defaut(std::make_unique<CLigneTemp>()) {
  m_defaut->SetEntete(m_document.data());
  m_defaut->InitBuffer();
  if (m_depots) {
    const auto* l = static_cast<const uint8_t*>(m_defaut->GetBuffer());
    m_courantes.assign(static_cast<size_t>(std::max(0, m_depots->GetNbDepots())),
                       std::vector<uint8_t>(l, l + CLigne::kTailleRecord));
  }
  for (const uint32_t id : kVariables) DeclarerVariable(id);
}

EDataTreeCursorLigne::~EDataTreeCursorLigne() = default;

void EDataTreeCursorLigne::DeclarerVariable(uint32_t id) {
  const DRubricTable* rubrique = m_defaut->GetRubric();
  const DVariable* v = rubrique ? rubrique->FindVariable(id) : nullptr;
  if (!v) return;
  Variable variable;
  variable.entete = v->GetCaption();
  variable.precision = v->GetPrecision(nullptr, 0);
  Chaine nom = rubrique->GetName();
  nom += v->GetDDFName();
  for (int i = 0; i < nom.GetLength(); ++i)
    if (nom.GetString()[i] != '.') variable.nom += Chaine(nom.GetString() + i, 1);
  variable.offset = v->GetOffset();
  variable.taille = v->GetSize();
  variable.type = v->GetType();
  m_registre[id] = variable;
}

const EDataTreeCursorLigne::Variable* EDataTreeCursorLigne::Trouver(uint32_t id) const {
  const auto found = m_registre.find(id);
  return found == m_registre.end() ? nullptr : &found->second;
}

Chaine EDataTreeCursorLigne::NomVariable(uint32_t id, int depot) const {
  const Variable* v = Trouver(id);
  if (!v) return Chaine();
  Chaine nom;
  nom.Format("%s%s%d", v->nom.GetString(), kSeparateur, depot);
  return nom;
}

uint32_t EDataTreeCursorLigne::IdVariable(const Chaine& nom) const {
  const std::string texte = nom.GetString();
  const size_t fin = texte.rfind(kSeparateur);
  if (fin == std::string::npos) return 0;
  const Chaine champ(texte.substr(0, fin).c_str());
  for (const auto& [id, v] : m_registre)
    if (v.nom == champ) return id;
  return 0;
}

int EDataTreeCursorLigne::DepotDeVariable(const Chaine& nom) {
  const std::string texte = nom.GetString();
  const size_t fin = texte.rfind(kSeparateur);
  if (fin == std::string::npos) return -1;
  const std::string chiffres = texte.substr(fin + std::strlen(kSeparateur));
  if (chiffres.empty() || chiffres.size() > 6 ||
      !std::all_of(chiffres.begin(), chiffres.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(chiffres);
}

Chaine EDataTreeCursorLigne::EnteteVariable(uint32_t id) const {
  const Variable* v = Trouver(id);
  return v ? v->entete : Chaine();
}

int EDataTreeCursorLigne::PrecisionVariable(uint32_t id) const {
  const Variable* v = Trouver(id);
  return v ? v->precision : 0;
}

bool EDataTreeCursorLigne::IsPieceStock() const {
  const uint8_t type = Type();
  return type == TypePiece::kInventaire || type == TypePiece::kEntreeStock || type == TypePiece::kSortieStock;
}

void EDataTreeCursorLigne::ReinitLigne(uint8_t* ligne) {
  m_defaut->InitBuffer();
  std::memcpy(ligne, m_defaut->GetBuffer(), CLigne::kTailleRecord);
}

void EDataTreeCursorLigne::DeclareFields() {
  for (int depot = 0; depot < static_cast<int>(m_courantes.size()); ++depot)
    for (const uint32_t id : kVariables)
      if (const Variable* v = Trouver(id))
        DeclareExtraField(NomVariable(id, depot), v->entete, v->type, v->taille, v->precision,
                          m_courantes[static_cast<size_t>(depot)].data() + v->offset);
}

void EDataTreeCursorLigne::Init(const EDataExplorerLevels* levels, EDataTable* table, bool flag) {
  EDataTreePrefixedCursorEData::Init(levels, table, flag);
  m_offsetsRangee.assign(m_courantes.size(), std::vector<int>(kNbVariables, -1));
  const DRubricTable* rangee = GetRowRubric();
  for (size_t depot = 0; rangee && depot < m_courantes.size(); ++depot)
    for (int k = 0; k < kNbVariables; ++k)
      if (const DVariable* v = rangee->FindVariable(NomVariable(kVariables[k], static_cast<int>(depot))))
        m_offsetsRangee[depot][static_cast<size_t>(k)] = v->GetOffset();
}

void EDataTreeCursorLigne::LireValeurs(const EFieldSet& row, int depot, uint8_t* ligne) const {
  const auto* r = static_cast<const uint8_t*>(row.GetBuffer());
  if (!r || depot < 0 || depot >= static_cast<int>(m_offsetsRangee.size())) return;
  for (int k = 0; k < kNbVariables; ++k) {
    const Variable* v = Trouver(kVariables[k]);
    const int offset = m_offsetsRangee[static_cast<size_t>(depot)][static_cast<size_t>(k)];
    if (v && offset >= 0) std::memcpy(ligne + v->offset, r + offset, static_cast<size_t>(v->taille));
  }
}

void EDataTreeCursorLigne::EcrireValeurs(const uint8_t* ligne, int depot, EFieldSet& row) const {
  auto* r = static_cast<uint8_t*>(row.GetBuffer());
  if (!r || depot < 0 || depot >= static_cast<int>(m_offsetsRangee.size())) return;
  for (int k = 0; k < kNbVariables; ++k) {
    const Variable* v = Trouver(kVariables[k]);
    const int offset = m_offsetsRangee[static_cast<size_t>(depot)][static_cast<size_t>(k)];
    if (v && offset >= 0) std::memcpy(r + offset, ligne + v->offset, static_cast<size_t>(v->taille));
  }
}

uint8_t* EDataTreeCursorLigne::LigneCombinaison(const Chaine& code, int depot) {
  const auto found = m_lignesParCombinaison.find(code.GetString());
  if (found == m_lignesParCombinaison.end() || depot < 0 || depot >= static_cast<int>(found->second.size()))
    return nullptr;
  return found->second[static_cast<size_t>(depot)].data();
}

void EDataTreeCursorLigne::SauverLigneCourante(const EFieldSet& row) {
  const auto* r = static_cast<const uint8_t*>(row.GetBuffer());
  if (!r || m_lignesParCombinaison.empty()) return;
  const Chaine code(reinterpret_cast<const char*>(r + CArticle::kCodeArt), CArticle::kCodeArtSize, true);
  Lignes& lignes = m_lignesParCombinaison[code.GetString()];
  while (lignes.size() < m_courantes.size()) {
    lignes.emplace_back(CLigne::kTailleRecord, 0);
    ReinitLigne(lignes.back().data());
  }
  for (size_t depot = 0; depot < m_courantes.size(); ++depot) {
    uint8_t* ligne = lignes[depot].data();
    LireValeurs(row, static_cast<int>(depot), ligne);
    // The texts are cut to their width.
    ligne[L::Libelle.offset + L::Libelle.width - 1] = 0;
    ligne[L::NumeroSerie.offset + L::NumeroSerie.width - 1] = 0;
  }
}

// --- reading -------------------------------------------------------------------

void EDataTreeCursorLigne::Reset() {
  for (std::vector<uint8_t>& ligne : m_courantes) ReinitLigne(ligne.data());
  EDataTreePrefixedCursorEData::Reset();
}

bool EDataTreeCursorLigne::IsInFilter() {
  if (!EDataTreePrefixedCursorEData::IsInFilter()) return false;
  const auto* a = static_cast<const uint8_t*>(GetTable()->GetBuffer());
  const int16_t statut = RecordGet<int16_t>(a, CArticle::kStatut);
  if (IsPieceStock()) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    if (statut == CArticle::statutSommeil) return societe && societe[dict::Societe::StockPiecesDansSommeil.offset];
    if (statut == CArticle::statutNonFacturable)
      return societe && societe[dict::Societe::ArticlesBillableAutorise.offset];
    return statut == CArticle::statutActif;
  }
  if (Type() >= TypePiece::kDevis) return statut == CArticle::statutActif;
  return a[dict::Article::Option1.offset] != 0;  // may be bought
}

int EDataTreeCursorLigne::OnAcceptedByFilter() {
  const int status = EDataTreePrefixedCursorEData::OnAcceptedByFilter();
  if (status != statusOK) return status;
  const uint8_t type = Type();
  if (type == TypePiece::kInventaire || type == TypePiece::kSortieStock) return statusOK;
  const auto* a = static_cast<const uint8_t*>(GetTable()->GetBuffer());
  if (type == TypePiece::kEntreeStock) {
    for (std::vector<uint8_t>& ligne : m_courantes)
      RecordPut<double>(ligne.data(), CLigne::kPxRevient, RecordGet<double>(a, CArticle::kPxRevient));
    return statusOK;
  }
  // Priced for the document, with no quantity yet.
  const Chaine code(reinterpret_cast<const char*>(a + CArticle::kCodeArt), CArticle::kCodeArtSize, true);
  m_defaut->InitBuffer();
  m_defaut->InitLigneArticle(*m_variantes, m_document.data());
  auto* l = static_cast<uint8_t*>(m_defaut->GetBuffer());
  RecordPut<double>(l, CLigne::kQuantite, 0);
  if (LigneDouble(l, L::PxAchat.offset) == 0) RecordPut<double>(l, L::PxAchat.offset, LigneDouble(l, CLigne::kPxUnitHT));
  for (std::vector<uint8_t>& ligne : m_courantes) std::memcpy(ligne.data(), l, CLigne::kTailleRecord);
  m_lignesParCombinaison[code.GetString()] = m_courantes;
  return statusOK;
}

// --- the lines of a changed row ----------------------------------------------------

int EDataTreeCursorLigne::BeginSave() {
  m_debutSauvegarde = m_resultat.size();
  GetTable()->SaveBuffer();
  return statusOK;
}

int EDataTreeCursorLigne::EndSave(bool commit) {
  GetTable()->RestoreBuffer();
  // A save that failed leaves none of its lines.
  if (!commit) m_resultat.resize(m_debutSauvegarde);
  return statusOK;
}

int EDataTreeCursorLigne::TerminerMaj() {
  const uint8_t type = Type();
  const bool inventaire = type == TypePiece::kInventaire;
  const bool inventaireDepot = inventaire && m_document[CPiece::kCodeDepot];
  const uint8_t* e = m_document.data();
  const auto* a = static_cast<const uint8_t*>(GetTable()->GetBuffer());
  const Chaine code(reinterpret_cast<const char*>(a + CArticle::kCodeArt), CArticle::kCodeArtSize, true);
  for (int depot = 0; depot < static_cast<int>(m_courantes.size()); ++depot) {
    if (inventaireDepot && depot != m_depots->GetDepotCourant()) continue;
    const uint8_t* source = IsPieceStock() ? m_courantes[static_cast<size_t>(depot)].data() : LigneCombinaison(code, depot);
    if (!source || (!inventaire && LigneDouble(source, CLigne::kQuantite) == 0)) continue;
    auto* l = static_cast<uint8_t*>(m_defaut->GetBuffer());
    std::memcpy(l, source, CLigne::kTailleRecord);
    std::memcpy(l, e, CPiece::kTailleIdentite);
    RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    CopierCode(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
    for (int axe = 0; axe < 3; ++axe)
      CopierCode(l, CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * axe, CLigne::kTailleCodeClasse,
                 a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * axe, CArticle::kCodeGammeSize);
    CopierCode(l, CLigne::kCodeClasse4, L::CodeClasse4.width, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
    std::memset(l + CLigne::kCodeDepot, 0, CLigne::kTailleCodeDepot);
    m_depots->GetCodeDepot(depot).CopyToBuffer(reinterpret_cast<char*>(l + CLigne::kCodeDepot), CLigne::kTailleCodeDepot, 0);
    std::memcpy(l + CLigne::kCodeDepotDest, e + CPiece::kCodeDepotDest,
                std::min<int>(CLigne::kTailleCodeDepot, CPiece::kTailleCodeDepot));
    std::memcpy(l + CLigne::kCodeTiers, e + CPiece::kCodeTiers, std::min(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
    std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
                std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
    l[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
    if (IsPieceStock()) {
      // Completed from the article; a stock entry keeps the cost typed.
      const double revient = LigneDouble(l, CLigne::kPxRevient);
      m_defaut->RechargerArticle(*m_variantes, type);
      if (type == TypePiece::kEntreeStock) RecordPut<double>(l, CLigne::kPxRevient, revient);
      m_defaut->CalcExtensionsLigne();
    }
    m_resultat.emplace_back(l, l + CLigne::kTailleRecord);
  }
  return statusOK;
}
