#include "management/recordviews/CArticleFiche.h"

#include <algorithm>
#include <string>
#include <cstring>
#include <utility>
#include <vector>

#include "base/EResources.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CRaccourcis.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/TextHelpers.h"
#include "dict/Article.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/referenceviews/CFamilleFiche.h"

namespace {
namespace AArticleFiche = dict::Article;
constexpr int kWeb = AArticleFiche::bWeb.offset;

// The view's article table: the hiding of purchase data is its own.
class ArticleFiche : public CArticle {
 public:
  using CArticle::MasquerPrixAchat;
};

// The purchase data hidden by the register (offset, size).
constexpr std::pair<int, int> kDonneesAchat[] = {
    {CArticle::kPxAchat, 8}, {CArticle::kPxRevient, 8}, {CArticle::kCoeff, 8 * CArticle::kNbTarifs},
    {CArticle::kOperande, 8 * 4}, {CArticle::kOperateur, 6}};

Chaine Code(const uint8_t* record) { return Chaine(reinterpret_cast<const char*>(record + AArticleFiche::CodeArt.offset), AArticleFiche::CodeArt.width, true); }
}  // namespace

CArticleFiche::CArticleFiche(uint8_t* record, IStatistiquesFiche* statistiques)
    : m_record(record),
      m_statistiques(statistiques),
      m_article(std::make_unique<ArticleFiche>()),
      m_composants(std::make_unique<CComposantTemp>()),
      m_fournisseurs(std::make_unique<CArtFournTemp>()),
      m_lies(std::make_unique<CArtLieTemp>()),
      m_tarifs(*m_article, m_contexte, false),
      m_nouveauxTarifs(*m_article, m_contexte, true) {
  // The view's record stays as the view loaded it.
  m_article->SetInitBufferOnAttach(0);
  m_article->AttachBuffer(record, kTailleRecord);
  m_article->InitCalculPrix();
  // The components' shares follow the prices in the buffer.
  m_composants->SetCompose(record);
  if (IsMultiDepots()) m_reappro = std::make_unique<CArtReapproTemp>();
  ResetQtesInitiales();
}

CArticleFiche::~CArticleFiche() {
  ClearTempTables();
  m_article->DetachBuffer();
}

bool CArticleFiche::IsMultiDepots() { return CDepot::IsMultiDepots(); }

bool CArticleFiche::IsCaisse() {
  EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice();
}

bool CArticleFiche::IsNumerotationAuto() {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s && s[dict::Societe::ArticlesCodeAuto.offset] != 0;
}

bool CArticleFiche::IsArticleStock() const { return !m_article->IsHorsStock(true); }

void CArticleFiche::ShowInitialQuantity(bool show) { m_qteInitiale = show && !m_record[AArticleFiche::HorsStock.offset]; }

bool CArticleFiche::IsPxAchatMasque() {
  return IsCaisse() && !EWistral::HasRight(CArticleMasquePxAchat::kDroitPxAchat);
}

void CArticleFiche::MasquerPxAchat() {
  m_contexte.pxAchatMasque = IsPxAchatMasque();
  if (!m_contexte.pxAchatMasque) return;
  static_cast<ArticleFiche&>(*m_article).MasquerPrixAchat();
  m_article->InitCalculPrix();
  if (ArticlePriceCalculator* calcul = m_article->GetCalculPrix()) {
    calcul->CalcPrixRevientCourant(false);
    for (int i = 0; i < CArticle::kNbTarifs; ++i) calcul->CalcMarge(i, false);
  }
  m_tarifs.FillRows();
}

bool CArticleFiche::RestaurerPxAchat(long position) {
  if (!IsPxAchatMasque() || position < 0) return true;
  CArticle stockes;
  stockes.bSansCalcExtensions = true;
  if (stockes.RePos(position) != position) return false;
  const auto* s = static_cast<const uint8_t*>(stockes.GetBuffer());
  for (const auto& [offset, size] : kDonneesAchat) std::memcpy(m_record + offset, s + offset, size);
  m_article->InitCalculPrix();
  ArticlePriceCalculator* calcul = m_article->GetCalculPrix();
  if (!calcul) return true;
  calcul->CalcPrixRevientCourant(false);
  const bool ttc = m_record[AArticleFiche::bCalculTTCAchatCoef.offset] != 0;
  for (int i = 0; i < CArticle::kNbTarifs; ++i) {
    const int prix = (ttc ? CArticle::kPxVenteTTC : CArticle::kPxVenteHT) + 8 * i;
    if (RecordGet<double>(m_record, prix) != RecordGet<double>(s, prix)) calcul->CalcCoeff(i, false);
    calcul->CalcMarge(i, false);
  }
  return true;
}

void CArticleFiche::ViderTable(GDataTable& table, const Chaine& code, int taille) {
  char cle[AArticleFiche::CodeArt.width] = {};
  code.CopyToBuffer(cle, sizeof cle);
  table.SetKeyRange(0, cle, taille, nullptr, 0);
  for (long p = table.GetFirst(0); p >= 0; p = table.GetFirst(0))
    if (!table.DeleteOne(p)) break;
}

void CArticleFiche::ClearTempTables(const Chaine& code) {
  const Chaine article = code.IsEmpty() ? Code(m_record) : code;
  if (article.IsEmpty()) return;
  m_composants->SetRangeCompose(article);
  for (long p = m_composants->GetFirst(0); p >= 0; p = m_composants->GetFirst(0))
    if (!m_composants->DeleteOne(p)) break;
  m_composants->SetRangeCompose(Code(m_record));
  ViderTable(*m_fournisseurs, article, CArtFourn::kCodeArticleSize);
  m_fournisseurs->SetRangeArticle(Code(m_record));
  ViderTable(*m_lies, article, CArtLie::kCodeArtSize);
  m_lies->SetRangeArticle(Code(m_record));
  if (m_reappro) ViderTable(*m_reappro, article, CArtReappro::kCodeArtSize);
}

namespace {
// The stored rows of `code` in `stockes` (key 0 on the code) copied into
// `travail` (`taille` bytes of each) while it holds none: the rows copied.
int CopierLignes(GDataTable& stockes, GDataTable& travail, const Chaine& code, int taille) {
  char cle[AArticleFiche::CodeArt.width] = {};
  code.CopyToBuffer(cle, sizeof cle);
  travail.SetKeyRange(0, cle, AArticleFiche::CodeArt.width, nullptr, 0);
  if (code.IsEmpty() || travail.GetFirst(0) >= 0) return 0;
  stockes.SetKeyRange(0, cle, AArticleFiche::CodeArt.width, nullptr, 0);
  std::vector<std::vector<uint8_t>> lignes;
  for (long p = stockes.GetFirst(0); p >= 0; p = stockes.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(stockes.GetBuffer());
    lignes.emplace_back(r, r + taille);
  }
  int copied = 0;
  for (const std::vector<uint8_t>& ligne : lignes) {
    travail.InitBuffer();
    std::memcpy(travail.GetBuffer(), ligne.data(), ligne.size());
    if (travail.Insert() < 0) break;
    ++copied;
  }
  travail.SetKeyRange(0, cle, AArticleFiche::CodeArt.width, nullptr, 0);
  return copied;
}

Chaine Depot(int entry) {
  const uint8_t* e = CDepot::GetCacheEntry(entry);
  return e ? Chaine(reinterpret_cast<const char*>(e + CDepot::kCacheCode), CDepot::kCodeSize, true) : Chaine();
}
}  // namespace

int CArticleFiche::ChargerFournisseurs() {
  if (m_contexte.nouvel) {
    m_fournisseurs->SetRangeArticle(Code(m_record));
    return 0;
  }
  CArtFourn stockes;
  return CopierLignes(stockes, *m_fournisseurs, Code(m_record), CArtFourn::kLibelleDEEE);
}

int CArticleFiche::ChargerLies() {
  if (m_contexte.nouvel) {
    m_lies->SetRangeArticle(Code(m_record));
    return 0;
  }
  CArtLie stockes;
  return CopierLignes(stockes, *m_lies, Code(m_record), dict::ArtLie::bAutomatique.offset + 1);
}

void CArticleFiche::ChargerReappro() {
  if (!m_reappro) return;
  const Chaine article = Code(m_record);
  char cle[AArticleFiche::CodeArt.width] = {};
  article.CopyToBuffer(cle, sizeof cle);
  m_reappro->SetKeyRange(0, cle, AArticleFiche::CodeArt.width, nullptr, 0);
  if (article.IsEmpty() || m_contexte.nouvel || m_reappro->GetFirst(0) >= 0) return;
  CArtReappro stockes;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    float mini = 0, alerte = 0, multiple = 0;
    stockes.GetQtes(article, Depot(i), mini, alerte, multiple);
    if (!m_reappro->Enregistrer(article, Depot(i), mini, alerte, multiple, true)) break;
  }
  m_reappro->SetKeyRange(0, cle, AArticleFiche::CodeArt.width, nullptr, 0);
}

bool CArticleFiche::GetQtesDepotCourant(float& mini, float& alerte, float& multiple) {
  const EAppServices* app = EAppServices::Get();
  if (!m_reappro || !app) return false;
  m_reappro->SaveBuffer();
  m_reappro->GetQtes(Code(m_record), app->GetCurrentDepot(), mini, alerte, multiple);
  m_reappro->RestoreBuffer();
  return true;
}

long CArticleFiche::RegleFournisseurPrincipal(const uint8_t* ligne) {
  const Chaine article = Code(m_record);
  const Chaine fournisseur(reinterpret_cast<const char*>(ligne + CArtFourn::kCodeFournisseur),
                           CArtFourn::kCodeFournisseurSize, true);
  // AArticleFiche second cursor: the grid's row stays in the table's buffer.
  CArtFournTemp& table = *m_fournisseurs;
  table.SaveBuffer();
  long retire = -1;
  if (ligne[CArtFourn::kPrincipal]) {
    for (long p = table.GetFirst(CArtFourn::kClePaire); p >= 0; p = table.GetNext()) {
      auto* r = static_cast<uint8_t*>(table.GetBuffer());
      const Chaine autre(reinterpret_cast<const char*>(r + CArtFourn::kCodeFournisseur),
                         CArtFourn::kCodeFournisseurSize, true);
      if (!r[CArtFourn::kPrincipal] || autre == fournisseur) continue;
      r[CArtFourn::kPrincipal] = 0;
      if (table.Update(p) >= 0) retire = p;
      break;
    }
    std::memcpy(m_record + AArticleFiche::CodeFourn.offset, ligne + CArtFourn::kCodeFournisseur, AArticleFiche::CodeFourn.width);
    std::memcpy(m_record + AArticleFiche::RefFourn.offset, ligne + CArtFourn::kRefFournisseur, AArticleFiche::RefFourn.width);
  } else {
    char cle[CArtFourn::kCodeArticleSize + 1] = {};
    article.CopyToBuffer(cle, CArtFourn::kCodeArticleSize);
    cle[CArtFourn::kCodeArticleSize] = 1;
    if (table.GetEqual(CArtFourn::kClePrincipal, cle, sizeof cle) < 0) {
      std::memset(m_record + AArticleFiche::CodeFourn.offset, 0, AArticleFiche::CodeFourn.width);
      std::memset(m_record + AArticleFiche::RefFourn.offset, 0, AArticleFiche::RefFourn.width);
    }
  }
  table.RestoreBuffer();
  table.SetRangeArticle(article);
  m_flags[flagFournisseursModifies] = true;
  return retire;
}

void CArticleFiche::OubliePrincipal(const uint8_t* ligne) {
  if (!ligne[CArtFourn::kPrincipal]) return;
  std::memset(m_record + AArticleFiche::CodeFourn.offset, 0, AArticleFiche::CodeFourn.width);
  std::memset(m_record + AArticleFiche::RefFourn.offset, 0, AArticleFiche::RefFourn.width);
}

namespace {
constexpr int kKinds[3] = {CImages::imageArticle, CImages::imageArticleVignette, CImages::imageArticleWeb};
int IndexImage(int kind) {
  for (int i = 0; i < 3; ++i)
    if (kKinds[i] == kind) return i;
  return 0;
}
}  // namespace

Chaine& CArticleFiche::GetTexte(Texte texte) {
  if (m_textesLus[texte]) return m_textes[texte];
  m_textesLus[texte] = true;
  m_textes[texte].Empty();
  const Chaine code = Code(m_record);
  if (m_contexte.nouvel || code.IsEmpty()) return m_textes[texte];
  if (texte == texteMemo) {
    CMemos memos;
    std::string rtf;
    if (memos.Find(CMemos::memoArticle, code.GetString()) >= 0 && memos.GetBlobValue(CMemos::kVarCorps, rtf))
      m_textes[texte] = Chaine(rtf.c_str());
  } else {
    m_textes[texte] = LireDescription(texte == texteWeb ? CDescArt::texteArticleWeb : CDescArt::texteArticle, code);
  }
  return m_textes[texte];
}

CImages& CArticleFiche::GetImage(int kind) {
  const int i = IndexImage(kind);
  if (!m_images[i]) m_images[i] = std::make_unique<CImages>();
  CImages& images = *m_images[i];
  if (!m_imagesLues[i]) {
    m_imagesLues[i] = true;
    LireImage(images, kind, m_contexte.nouvel ? Chaine() : Code(m_record));
  }
  return images;
}

int32_t CArticleFiche::GetRaccourci() {
  if (!m_raccourciLu) {
    m_raccourciLu = true;
    m_raccourci = 0;
    CRaccourcis raccourcis;
    const Chaine code = Code(m_record);
    if (!m_contexte.nouvel && !code.IsEmpty() && raccourcis.FindArticle(code.GetString()) >= 0)
      m_raccourci = RecordGet<int32_t>(static_cast<const uint8_t*>(raccourcis.GetBuffer()), CRaccourcis::kCodeCle);
  }
  return m_raccourci;
}

void CArticleFiche::OublierTextesImages() {
  for (bool& lu : m_textesLus) lu = false;
  for (bool& lue : m_imagesLues) lue = false;
  m_raccourciLu = false;
}

void CArticleFiche::ResetQtesInitiales() {
  EDate today;
  today.Today();
  // In place: the page's grid reads the rows where they are.
  const size_t depots = static_cast<size_t>(std::max(0, CDepot::GetNbCache() - 1));
  if (m_qtesInitiales.size() != depots) m_qtesInitiales.resize(depots);
  for (QteInitiale& ligne : m_qtesInitiales) ligne = QteInitiale{0, today};
}

int CArticleFiche::ChargerComposants() {
  const Chaine article = Code(m_record);
  m_composants->SetRangeCompose(article);
  if (article.IsEmpty() || m_contexte.nouvel || m_composants->GetFirst(0) >= 0) return 0;
  CComposant stockes;
  stockes.SetRangeCompose(article);
  std::vector<std::vector<uint8_t>> lignes;
  for (long p = stockes.GetFirst(0); p >= 0; p = stockes.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(stockes.GetBuffer());
    lignes.emplace_back(r, r + dict::Composant::Operations.offset + dict::Composant::Operations.width);
  }
  int copied = 0;
  for (const std::vector<uint8_t>& ligne : lignes) {
    m_composants->InitBuffer();
    std::memcpy(m_composants->GetBuffer(), ligne.data(), ligne.size());
    if (m_composants->Insert() < 0) break;
    ++copied;
  }
  m_composants->SetRangeCompose(article);
  return copied;
}

void CArticleFiche::ClearPageFlags() {
  const bool applied = m_flags[flagFamilleAppliquee], exclusive = m_flags[flagExclusif];
  m_flags.reset();
  m_flags[flagFamilleAppliquee] = applied;
  m_flags[flagExclusif] = exclusive;
}

bool CArticleFiche::IsModeBalance() { return CFamilleFiche::IsModeBalance(); }

const DFieldLayout& CArticleFiche::ChampUnitePoids() {
  return IsModeBalance() ? AArticleFiche::OptionFamille3 : AArticleFiche::bQteEnGrammes;
}

bool CArticleFiche::UniteChangee() const {
  const DFieldLayout& unite = ChampUnitePoids();
  return !m_contexte.nouvel && m_cliche.size() == static_cast<size_t>(kTailleRecord) &&
         m_record[unite.offset] != m_cliche[unite.offset];
}

std::vector<int> CArticleFiche::Pages() const {
  const uint8_t* r = m_record;
  const bool multi = IsMultiDepots();
  const bool stock = !m_article->IsHorsStock(true);
  std::vector<int> pages = {pageTarifs, pageComplement, pageStatistiques};
  if (multi && stock) pages.push_back(pageEtatStock);
  pages.push_back(pageDivers);
  if (!m_article->IsVariante()) pages.push_back(pageComposants);
  if (IsCaisse()) return pages;
  pages.insert(pages.end(), {pageInfos, pageDescription, pageNouveauxTarifs,
                             multi ? pageFournisseursDepots : pageFournisseurs, pageChampsPerso, pageWeb});
  if (r[kWeb]) pages.insert(pages.end(), {pageWebPrincipal, pageWebStock, pageWebReferencement});
  pages.insert(pages.end(), {pageFormule, pageComptes, pageVignette, pageLies});
  if (multi && m_qteInitiale && !r[AArticleFiche::HorsStock.offset]) pages.push_back(pageQteInitiale);
  return pages;
}

void CArticleFiche::MethodesSociete() {
  if (const uint8_t* s = EAppServices::CurrentSocieteRecord())
    for (int i = 0; i < CArticle::kNbTarifs; ++i)
      RecordPut(m_record, AArticleFiche::MethodeArrondi0.offset + 2 * i,
                RecordGet<int16_t>(s, dict::Societe::MethodeArrondiTarif0.offset + 2 * i));
}

bool CArticleFiche::PrepareNouveau(const Chaine& recherche) {
  uint8_t* r = m_record;
  MethodesSociete();
  if (recherche.IsEmpty()) return false;
  RecordPutText(r, AArticleFiche::Designation.offset, AArticleFiche::Designation.width, recherche.Left(AArticleFiche::Designation.width - 1).GetString());
  Chaine code = recherche.Left(AArticleFiche::CodeArt.width - 1);
  NormalizeBlanks(code);
  RecordPutText(r, AArticleFiche::CodeArt.offset, AArticleFiche::CodeArt.width, code.GetString());
  if (!code.IsEmpty()) {
    CArticle autres;
    char cle[AArticleFiche::CodeArt.width] = {};
    std::memcpy(cle, r + AArticleFiche::CodeArt.offset, AArticleFiche::CodeArt.width);
    if (autres.GetEqual(0, cle, AArticleFiche::CodeArt.width) >= 0) {
      std::memset(r + AArticleFiche::CodeArt.offset, 0, AArticleFiche::CodeArt.width);
      std::memset(r + AArticleFiche::Designation.offset, 0, AArticleFiche::Designation.width);
    }
  }
  return r[AArticleFiche::CodeArt.offset] || r[AArticleFiche::Designation.offset];
}

void CArticleFiche::UpdateControls() {
  // The working rows of the article shown before and of this one go.
  ClearTempTables(m_codeAffiche);
  ClearTempTables();
  m_codeAffiche = Code(m_record);
  m_fournisseurs->SetRangeArticle(m_codeAffiche);
  m_lies->SetRangeArticle(m_codeAffiche);
  m_cliche.assign(m_record, m_record + kTailleRecord);
  OublierTextesImages();
  if (IsMultiDepots()) ResetQtesInitiales();
  if (m_contexte.nouvel && m_statistiques) m_statistiques->InitBuffer();
  ShowInitialQuantity(m_contexte.nouvel);
  if (m_contexte.nouvel) {
    MethodesSociete();
    EDate today;
    today.Today();
    const EAppServices* app = EAppServices::Get();
    m_dateQteInitiale = app ? CDepot::GetDateMiniPiece(today, app->GetCurrentDepot()) : today;
  }
  LireFamille();
  MasquerPxAchat();
}

bool CArticleFiche::ReadFamille(const Chaine& code) {
  m_famille.clear();
  m_contexte.famille = nullptr;
  if (code.IsEmpty()) return false;
  CFamille familles;
  char cle[CFamille::kCodeSize] = {};
  std::strncpy(cle, code.GetString(), CFamille::kCodeSize - 1);
  if (familles.GetEqual(0, cle, CFamille::kCodeSize) < 0) return false;
  const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
  m_famille.assign(f, f + familles.GetSizeBuffer());
  m_contexte.famille = m_famille.data();
  return true;
}

void CArticleFiche::LireFamille() {
  const Chaine code(reinterpret_cast<const char*>(m_record + AArticleFiche::CodeFam.offset));
  ReadFamille(code);
  if (!m_article->LireParamFamille() && m_record[AArticleFiche::bCalculTTCAchatCoef.offset])
    for (int i = 0; i < CArticle::kNbTarifs; ++i) m_record[AArticleFiche::Arrondi0.offset + i] = 1;
}

bool CArticleFiche::ChoisirFamille(const Chaine& code) {
  if (!ReadFamille(code) || !m_famille[CFamille::kCode]) {
    ShowInitialQuantity(m_contexte.nouvel);
    return false;
  }
  const int answer = EAppServices::ShowTaskMessage(
      nullptr, Chaine(kAppliquerFamille, FindResourceModule("recordviews")),
      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(), EAppServices::kTaskIconInformation, 0);
  if (answer != 6) {
    m_flags[flagFamilleAppliquee] = false;
    m_contexte.familleAppliquee = false;
    return false;
  }
  ShowInitialQuantity(m_contexte.nouvel);
  m_flags[flagFamilleAppliquee] = true;
  m_contexte.familleAppliquee = true;
  CArticle::GroupesFamille groupes;
  groupes.set();
  std::unique_ptr<CArtReappro> reappro;
  if (IsMultiDepots()) reappro = std::make_unique<CArtReappro>();
  m_article->AppliquerParamFamille(m_famille.data(), nullptr, reappro.get(), groupes);
  m_article->InitCalculPrix();
  if (ArticlePriceCalculator* calcul = m_article->GetCalculPrix())
    for (bool pending : {false, true})
      for (int i = 0; i < CArticle::kNbTarifs; ++i) {
        calcul->CalcTarifFromCoeff(i, false, pending, 0);
        calcul->ArrondirPxVente(i, 0, pending);
      }
  m_tarifs.RecalcTariffs(false);
  return true;
}
