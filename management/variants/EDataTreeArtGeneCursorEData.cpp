#include "management/variants/EDataTreeArtGeneCursorEData.h"

#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/VariantCode.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/variants/IVueArtMaster.h"
#include "management/variants/VariantChamps.h"
#include "ui/controls/gammes/GammeLevels.h"

namespace {

using variantes::kTypeDate;
using variantes::kTypeFloat;
namespace AF = dict::ArtFourn;
namespace A = dict::Article;

constexpr const char* kDtInit = "#DtInit";
constexpr const char* kQteInit = "#QteInit";
constexpr const char* kNivSecurite = "#NivSecurite";
constexpr const char* kSeuilReap = "#SeuilReap";
constexpr const char* kMultipleReap = "#MultipleReap";

// The label of the value `code` of axis `axe`; empty when its table has
// none.
Chaine LibelleValeur(int axe, const Chaine& code) {
  const int table = CGamme1::GetAcceleratorGamme(axe);
  if (table == 0 || code.IsEmpty()) return Chaine();
  GDataTable valeurs(table);
  const std::vector<char> cle = variantes::Cle(code, dict::Gamme1::Code.width);
  if (valeurs.GetEqual(0, cle.data(), dict::Gamme1::Code.width) < 0) return Chaine();
  return variantes::TexteChamp(static_cast<const uint8_t*>(valeurs.GetBuffer()), dict::Gamme1::Libelle.offset,
               dict::Gamme1::Libelle.width);
}

}  // namespace

EDataTreeArtGeneCursorEData::EDataTreeArtGeneCursorEData(IVueArtMaster* vue, CArticle* articles)
    : m_vue(vue),
      m_articles(articles),
      m_artFourn(std::make_unique<CArtFourn>()),
      m_fourn(std::make_unique<CFourn>()),
      m_lignes(std::make_unique<CLigne>()),
      m_fournisseur(static_cast<size_t>(AF::kSize), 0) {
  // The depot cache's first entry is a blank one.
  for (int i = 1; i < CDepot::GetNbCache(); ++i) m_depots.push_back(CDepot::GetCacheCode(i));
  if (m_depots.empty()) m_depots.emplace_back();
  m_valeurs.resize(m_depots.size());
  if (CDepot::IsMultiDepots()) m_reappro = std::make_unique<CArtReappro>();
  ReinitialiserValeurs();
}

EDataTreeArtGeneCursorEData::~EDataTreeArtGeneCursorEData() = default;

Chaine EDataTreeArtGeneCursorEData::NomVariable(const char* prefixe, int d) {
  Chaine nom;
  nom.Format("%s%d", prefixe, d);
  return nom;
}

void EDataTreeArtGeneCursorEData::DeclareFields() {
  const Chaine dateInitiale = Texte(kDateInitiale);
  for (size_t d = 0; d < m_valeurs.size(); ++d) {
    ValeursDepot& v = m_valeurs[d];
    const int i = static_cast<int>(d);
    DeclareExtraField(NomVariable(kDtInit, i), dateInitiale, kTypeDate, sizeof(EDate), 0, &v.dateInit);
    DeclareExtraField(NomVariable(kQteInit, i), variantes::EnteteDico(A::QteInitiale.id), kTypeFloat, sizeof(float), 2, &v.qteInit);
    if (!m_reappro) continue;
    DeclareExtraField(NomVariable(kNivSecurite, i), variantes::EnteteDico(A::StockMini.id), kTypeFloat, sizeof(float), 2,
                      &v.nivSecurite);
    DeclareExtraField(NomVariable(kSeuilReap, i), variantes::EnteteDico(A::SeuilReappro.id), kTypeFloat, sizeof(float), 2,
                      &v.seuilReap);
    DeclareExtraField(NomVariable(kMultipleReap, i), variantes::EnteteDico(A::MultipleReappro.id), kTypeFloat, sizeof(float), 2,
                      &v.multipleReap);
  }
  uint8_t* f = m_fournisseur.data();
  DeclareExtraField("ArtFournCodeFourn", variantes::EnteteDico(AF::CodeFournisseur.id), AF::CodeFournisseur.type,
                    AF::CodeFournisseur.width, 0, f + AF::CodeFournisseur.offset);
  DeclareExtraField("ArtFournPrixAchat", variantes::EnteteDico(AF::PrixAchat.id), AF::PrixAchat.type, AF::PrixAchat.width, 2,
                    f + AF::PrixAchat.offset);
  DeclareExtraField("ArtFournMultiReappro", variantes::EnteteDico(AF::MultipleReappro.id), AF::MultipleReappro.type,
                    AF::MultipleReappro.width, 2, f + AF::MultipleReappro.offset);
  DeclareExtraField("ArtFournDelaiReappro", variantes::EnteteDico(AF::DelaiFournisseur.id), AF::DelaiFournisseur.type,
                    AF::DelaiFournisseur.width, 0, f + AF::DelaiFournisseur.offset);
  DeclareExtraField("ArtFournReferenceArt", variantes::EnteteDico(AF::RefFournisseur.id), AF::RefFournisseur.type,
                    AF::RefFournisseur.width, 0, f + AF::RefFournisseur.offset);
}

void EDataTreeArtGeneCursorEData::ReinitialiserValeurs() {
  EDate aujourdhui;
  aujourdhui.Today();
  for (size_t d = 0; d < m_valeurs.size(); ++d) {
    ValeursDepot& v = m_valeurs[d];
    v = ValeursDepot();
    v.dateInit = CDepot::GetDateMiniPiece(aujourdhui, m_depots[d]);
  }
  std::fill(m_fournisseur.begin(), m_fournisseur.end(), 0);
}

bool EDataTreeArtGeneCursorEData::IsInFilter() {
  const auto* a = static_cast<const uint8_t*>(GetTable()->GetBuffer());
  return a && a[CArticle::kCodeArtMaster] != 0;
}

int EDataTreeArtGeneCursorEData::OnAcceptedByFilter() {
  ReinitialiserValeurs();
  const auto* a = static_cast<const uint8_t*>(GetTable()->GetBuffer());
  const Chaine code = variantes::TexteChamp(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  if (HasMainSupplier(code)) {
    std::memcpy(m_fournisseur.data(), m_artFourn->GetBuffer(), m_fournisseur.size());
  } else {
    RecordPutText(m_fournisseur.data(), AF::CodeArticle.offset, AF::CodeArticle.width, code.GetString());
    m_fournisseur[AF::Principal.offset] = 1;
  }
  if (m_reappro)
    for (size_t d = 0; d < m_valeurs.size(); ++d)
      m_reappro->GetQtes(code, m_depots[d], m_valeurs[d].nivSecurite, m_valeurs[d].seuilReap,
                         m_valeurs[d].multipleReap);
  return statusOK;
}

bool EDataTreeArtGeneCursorEData::HasMainSupplier(const Chaine& code) {
  std::vector<char> cle = variantes::Cle(code, CArtFourn::kCodeArticleSize);
  cle.push_back(1);
  m_artFourn->SetKeyRange(CArtFourn::kClePrincipal, cle.data(), static_cast<int>(cle.size()), cle.data(),
                          static_cast<int>(cle.size()));
  m_positionPrincipal = m_artFourn->GetFirst(CArtFourn::kClePrincipal);
  m_artFourn->SetKeyRange(CArtFourn::kClePrincipal, nullptr, 0, nullptr, 0);
  return m_positionPrincipal >= 0;
}

bool EDataTreeArtGeneCursorEData::MainSupplierExists(const Chaine& code, const Chaine& fournisseur) {
  std::vector<char> cle = variantes::Cle(code, CArtFourn::kCodeArticleSize);
  const std::vector<char> f = variantes::Cle(fournisseur, CArtFourn::kCodeFournisseurSize);
  cle.insert(cle.end(), f.begin(), f.end());
  return m_artFourn->GetEqual(CArtFourn::kClePaire, cle.data(), static_cast<int>(cle.size())) >= 0;
}

Chaine EDataTreeArtGeneCursorEData::ComposerCode(const uint8_t* article) {
  CArticle articles;
  articles.bSansCalcExtensions = true;
  std::memcpy(articles.GetBuffer(), article, static_cast<size_t>(articles.GetSizeBuffer()));
  return articles.AssemblerCodeGamme();
}

namespace {

// The axis values of the article record `article`, by axis number - 1,
// and the company's code widths of the axes.
std::vector<Chaine> ValeursGammes(const uint8_t* article) {
  std::vector<Chaine> valeurs;
  for (int n = 0; n < 3; ++n)
    valeurs.push_back(variantes::TexteChamp(article, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * n,
                                            CArticle::kCodeGammeSize));
  return valeurs;
}

std::vector<int> LargeursGammes() { return {CGamme1::GetLgGamme(1), CGamme1::GetLgGamme(2), CGamme1::GetLgGamme(3)}; }

std::vector<int> OrdreGammes(const uint8_t* artMaster) {
  return GammeAxisOrder(variantes::TexteChamp(artMaster, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize),
                        GammeAxisCount());
}

}  // namespace

Chaine EDataTreeArtGeneCursorEData::ComposerLibelle(const uint8_t* artMaster, const uint8_t* article) {
  return VariantLabel(variantes::TexteChamp(artMaster, CArtMaster::kDesignation, CArtMaster::kDesignationSize),
                      OrdreGammes(artMaster), ValeursGammes(article), LargeursGammes(), LibelleValeur);
}

Chaine EDataTreeArtGeneCursorEData::DesignationVariante(const uint8_t* artMaster, const uint8_t* article) {
  return VariantDesignation(variantes::TexteChamp(artMaster, CArtMaster::kDesignation, CArtMaster::kDesignationSize),
                            OrdreGammes(artMaster), ValeursGammes(article), LargeursGammes(), LibelleValeur);
}

bool EDataTreeArtGeneCursorEData::CodeAutreArticle(const Chaine& code) const {
  CArticle articles;
  articles.bSansCalcExtensions = true;
  const std::vector<char> cle = variantes::Cle(code, CArticle::kCodeArtSize);
  return articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) >= 0;
}

int EDataTreeArtGeneCursorEData::StartInsert() {
  if (!m_vue || !IsPrefixed()) return statusError;
  const int status = EDataTreePrefixedCursorEData::StartInsert();
  ReinitialiserValeurs();
  m_insertion = true;
  return status;
}

int EDataTreeArtGeneCursorEData::StartUpdate(long position) {
  m_insertion = false;
  return EDataTreePrefixedCursorEData::StartUpdate(position);
}

int EDataTreeArtGeneCursorEData::BeginSave() {
  // Each save makes its own stock entries.
  m_lignes = std::make_unique<CLigne>();
  return EDataTreePrefixedCursorEData::BeginSave();
}

int EDataTreeArtGeneCursorEData::Delete(long position) {
  if (m_articles->RePos(position) < 0) return statusNotFound;
  const auto* a = static_cast<const uint8_t*>(m_articles->GetBuffer());
  const Chaine code = variantes::TexteChamp(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  if (m_vue) m_vue->Progression(code, variantes::TexteChamp(a, CArticle::kDesignation, CArticle::kDesignationSize));
  // Checked again: a document may have taken it since it was marked.
  if (!m_articles->VerifierSuppression(m_vue ? m_vue->GetFenetre() : nullptr, true, 1)) return statusError;
  return EDataTreePrefixedCursorEData::Delete(position);
}

int EDataTreeArtGeneCursorEData::EchecEcriture() const {
  Message(m_vue && m_vue->IsNouveau() ? kInsertionEchouee : kMajEchouee, Chaine());
  return statusError;
}

void EDataTreeArtGeneCursorEData::Message(unsigned id, const Chaine& detail) const {
  Chaine texte = Texte(id);
  if (!detail.IsEmpty()) {
    Chaine formate;
    formate.Format(texte.GetString(), detail.GetString());
    texte = formate;
  }
  EAppServices::ShowTaskMessage(m_vue ? m_vue->GetFenetre() : nullptr, texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

bool EDataTreeArtGeneCursorEData::Verifier() const {
  for (size_t d = 0; d < m_valeurs.size(); ++d) {
    if (m_valeurs[d].qteInit < 0) {
      Message(kQteNegative, Chaine());
      return false;
    }
    const EDate inventaire = CDepot::GetDateDernierInventaire(m_depots[d]);
    if (inventaire.IsValid() && m_valeurs[d].dateInit.IsValid() && m_valeurs[d].dateInit < inventaire) {
      Message(kDateAvantInventaire, inventaire.DateToString(EDate::formatFull));
      return false;
    }
  }
  return true;
}

bool EDataTreeArtGeneCursorEData::CopierAnnexesGenerique(const Chaine& code) {
  CImages images;
  const std::pair<int, int> sortes[] = {{CImages::imageGeneriqueVignette, CImages::imageArticleVignette},
                                        {CImages::imageGenerique, CImages::imageArticle},
                                        {CImages::imageGeneriqueWeb, CImages::imageArticleWeb}};
  for (const auto& [generique, variante] : sortes) {
    m_vue->GetImage(generique, images);
    if (!images.GetBytes().empty() && !EcrireImage(images, variante, code)) return false;
  }
  CMemos memos;
  if (!memos.Ecrire(CMemos::memoArticle, code.GetString(), m_vue->GetTexte(IVueArtMaster::texteInfos))) return false;
  return EcrireDescription(CDescArt::texteArticle, code, m_vue->GetTexte(IVueArtMaster::texteDescription)) &&
         EcrireDescription(CDescArt::texteArticleWeb, code, m_vue->GetTexte(IVueArtMaster::texteWeb));
}

int EDataTreeArtGeneCursorEData::DepotDefaut() const {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  const Chaine defaut = s ? variantes::TexteChamp(s, CSociete::kDepotDefaut, CDepot::kCodeSize) : Chaine();
  for (size_t d = 0; d < m_depots.size(); ++d)
    if (m_depots[d] == defaut) return static_cast<int>(d);
  return 0;
}

bool EDataTreeArtGeneCursorEData::EnregistrerFournisseur(uint8_t* a, const Chaine& code, bool insertion,
                                                         bool& modifie) {
  uint8_t* f = m_fournisseur.data();
  const Chaine fournisseur = variantes::TexteChamp(f, AF::CodeFournisseur.offset, AF::CodeFournisseur.width);
  if (fournisseur.IsEmpty()) {
    if (!HasMainSupplier(code)) return true;
    if (!m_artFourn->DeleteOne(m_positionPrincipal)) return EchecEcriture() == statusOK;
    std::memset(a + CArticle::kCodeFourn, 0, CArticle::kCodeFournSize);
    std::memset(a + CArticle::kRefFourn, 0, A::RefFourn.width);
    modifie = true;
    return true;
  }
  const std::vector<char> cle = variantes::Cle(fournisseur, dict::Fourn::Code.width);
  if (m_fourn->GetEqual(0, cle.data(), dict::Fourn::Code.width) < 0) {
    Chaine detail = Texte(kFournisseurIncorrect);
    detail += " (";
    detail += fournisseur;
    detail += ")";
    EAppServices::ShowTaskMessage(m_vue ? m_vue->GetFenetre() : nullptr, detail, EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  // What the row shows becomes the record: its own fields, the pair's
  // others kept when it exists.
  const std::vector<uint8_t> saisi = m_fournisseur;
  const bool principal = HasMainSupplier(code);
  const bool existe = MainSupplierExists(code, fournisseur);
  if (!existe) m_artFourn->InitBuffer();
  auto* r = static_cast<uint8_t*>(m_artFourn->GetBuffer());
  RecordPutText(r, AF::CodeArticle.offset, AF::CodeArticle.width, code.GetString());
  for (const DFieldLayout& champ : {AF::CodeFournisseur, AF::PrixAchat, AF::MultipleReappro, AF::DelaiFournisseur,
                                    AF::RefFournisseur})
    std::memcpy(r + champ.offset, saisi.data() + champ.offset, static_cast<size_t>(champ.width));
  r[AF::Principal.offset] = 1;
  const std::vector<uint8_t> enregistrement(r, r + m_artFourn->GetSizeBuffer());
  if (principal && m_artFourn->RetirerAutresPrincipaux(code, fournisseur) < 0) return EchecEcriture() == statusOK;
  long position;
  if (existe && MainSupplierExists(code, fournisseur)) {
    std::memcpy(m_artFourn->GetBuffer(), enregistrement.data(), enregistrement.size());
    position = m_artFourn->Update();
  } else {
    std::memcpy(m_artFourn->GetBuffer(), enregistrement.data(), enregistrement.size());
    position = m_artFourn->Insert();
  }
  if (position < 0) return EchecEcriture() == statusOK;
  RecordPutText(a, CArticle::kCodeFourn, CArticle::kCodeFournSize, fournisseur.GetString());
  RecordPutText(a, CArticle::kRefFourn, A::RefFourn.width,
                variantes::TexteChamp(saisi.data(), AF::RefFournisseur.offset, AF::RefFournisseur.width).GetString());
  if (insertion) RecordPut<float>(a, CArticle::kMultipleReappro, RecordGet<float>(saisi.data(), AF::MultipleReappro.offset));
  modifie = true;
  return true;
}

int EDataTreeArtGeneCursorEData::TerminerMaj() {
  if (!m_vue || !m_articles) return statusError;
  const uint8_t* generique = m_vue->GetArtMaster();
  const bool stockInitial = m_vue->IsNouveau() || m_vue->IsDemandeQteInitiale();
  if (stockInitial && !Verifier()) return statusError;

  auto* a = static_cast<uint8_t*>(m_articles->GetBuffer());
  const bool insertion = m_insertion;
  // A new variant's code from the generic code and the axis values, never
  // cut: two variants would share it. A stored variant keeps its code: the
  // documents and the stock that name it stay its own.
  Chaine code = variantes::TexteChamp(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  if (insertion) {
    code = m_articles->AssemblerCodeGamme();
    if (!VariantCodeFits(code) || CodeAutreArticle(code)) {
      Chaine texte;
      texte.Format(Texte(VariantCodeFits(code) ? kCodeDejaPris : kCodeTropLong).GetString(),
                   VariantCombinationName(ValeursGammes(a)).GetString(), code.GetString());
      EAppServices::ShowTaskMessage(m_vue->GetFenetre(), texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return statusError;
    }
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code.GetString());
  }
  std::memcpy(a + CArticle::kCodeFam, generique + CArtMaster::kCodeFam, CArtMaster::kCodeFamSize);
  if (insertion) {
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, DesignationVariante(generique, a).GetString());
    RecordPutText(a, CArticle::kCodeCollection, CArticle::kCodeCollectionSize,
                  variantes::TexteChamp(generique, CArtMaster::kCodeCollection, dict::ArtMaster::CodeCollection.width).GetString());
    RecordPutText(a, CArticle::kCodeClassement, CArticle::kCodeClassementSize,
                  variantes::TexteChamp(generique, dict::ArtMaster::CodeLieu.offset, dict::ArtMaster::CodeLieu.width).GetString());
  }
  const Chaine designation = variantes::TexteChamp(a, CArticle::kDesignation, CArticle::kDesignationSize);

  // A write that fails says so; the cache then takes the whole save back.
  const int status = EDataTreePrefixedCursorEData::TerminerMaj();
  if (status != statusOK) return EchecEcriture();
  if (insertion && !CopierAnnexesGenerique(code)) return EchecEcriture();
  // The record written, by its code (the base keeps its position to itself).
  const std::vector<char> cleCode = variantes::Cle(code, CArticle::kCodeArtSize);
  CArticle recherche;
  recherche.bSansCalcExtensions = true;
  const long position = recherche.GetEqual(0, cleCode.data(), CArticle::kCodeArtSize);
  if (position < 0) return EchecEcriture();

  if (stockInitial)
    for (size_t d = 0; d < m_valeurs.size(); ++d) {
      if (m_valeurs[d].qteInit == 0) continue;
      if (m_articles->RePos(position) < 0) return EchecEcriture();
      a = static_cast<uint8_t*>(m_articles->GetBuffer());
      RecordPut<float>(a, CArticle::kQteInitiale, m_valeurs[d].qteInit);
      CLigne::DemandeStockInitial demande;
      demande.article = a;
      demande.date = m_valeurs[d].dateInit;
      demande.depot = m_depots[d];
      demande.reutiliser = true;
      if (!m_lignes->CreerEntreeStockInitial(demande)) return EchecEcriture();
    }

  // The stock entries moved the stored article: what follows starts from it.
  if (m_articles->RePos(position) < 0) return EchecEcriture();
  a = static_cast<uint8_t*>(m_articles->GetBuffer());
  bool modifie = false;
  if (m_reappro) {
    for (size_t d = 0; d < m_valeurs.size(); ++d) {
      const ValeursDepot& v = m_valeurs[d];
      if (!m_reappro->Enregistrer(code, m_depots[d], v.nivSecurite, v.seuilReap, v.multipleReap, false))
        return EchecEcriture();
    }
    const ValeursDepot& defaut = m_valeurs[static_cast<size_t>(DepotDefaut())];
    RecordPut<float>(a, CArticle::kStockMaxi, defaut.nivSecurite);
    RecordPut<float>(a, CArticle::kSeuilReappro, defaut.seuilReap);
    RecordPut<float>(a, CArticle::kMultipleReappro, defaut.multipleReap);
    modifie = true;
  } else {
    CArtReappro reappro;
    if (!reappro.Enregistrer(code, m_depots[static_cast<size_t>(DepotDefaut())], RecordGet<float>(a, CArticle::kStockMaxi),
                             RecordGet<float>(a, CArticle::kSeuilReappro), RecordGet<float>(a, CArticle::kMultipleReappro),
                             false))
      return EchecEcriture();
  }
  if (!EnregistrerFournisseur(a, code, insertion, modifie)) return statusError;
  if (modifie && m_articles->Update(position) < 0) return EchecEcriture();
  m_vue->Progression(code, designation);
  return statusOK;
}
