#include "management/variants/CArtMasterGammeDataTreeCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFourn.h"
#include "dict/ArtFourn.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"
#include "management/variants/IVueArtMaster.h"
#include "management/variants/VariantChamps.h"
#include "ui/controls/CProgressDlg.h"

namespace {

// The family record of `code`; empty when there is none.
std::vector<uint8_t> EnregistrementFamille(const Chaine& code) {
  if (code.IsEmpty()) return {};
  CFamille familles;
  std::vector<char> cle(static_cast<size_t>(CFamille::kCodeSize), 0);
  std::memcpy(cle.data(), code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), cle.size() - 1));
  if (familles.GetEqual(0, cle.data(), CFamille::kCodeSize) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(familles.GetBuffer());
  return std::vector<uint8_t>(r, r + familles.GetSizeBuffer());
}

}  // namespace

CArtMasterGammeDataTreeCtrl::CArtMasterGammeDataTreeCtrl(IVueArtMaster* vue, QWidget* parent)
    : GSelectPieceDataTreeCtrl(parent), m_vue(vue), m_articles(std::make_unique<CArticle>()) {
  SetAxisVariableFormat("CodeGamme%d");
}

CArtMasterGammeDataTreeCtrl::~CArtMasterGammeDataTreeCtrl() = default;

void CArtMasterGammeDataTreeCtrl::AppliquerFamille(const uint8_t* famille, CArticle& articles, EFieldSet* ligne,
                                                   bool nouveau) {
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  // The family's own location never reaches a variant this way.
  const Chaine lieu = variantes::TexteChamp(a, CArticle::kCodeClassement, CArticle::kCodeClassementSize);
  CArticle::GroupesFamille groupes;
  groupes.set();
  std::unique_ptr<CArtReappro> reappro;
  if (CDepot::IsMultiDepots()) reappro = std::make_unique<CArtReappro>();
  articles.AppliquerParamFamille(famille, nullptr, reappro.get(), groupes);
  RecordPutText(a, CArticle::kCodeClassement, CArticle::kCodeClassementSize, lieu.GetString());
  articles.InitCalculPrix();
  if (ArticlePriceCalculator* calcul = articles.GetCalculPrix())
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      calcul->CalcTarifFromCoeff(i, false, false, 0);
      calcul->ArrondirPxVente(i, 0, false);
    }
  if (!nouveau || !ligne) return;
  const Chaine fournisseur = variantes::TexteChamp(famille, dict::Famille::CodeFournisseur.offset, dict::Famille::CodeFournisseur.width);
  EField code = (*ligne)["ArtFournCodeFourn"];
  if (fournisseur.IsEmpty() || !code.IsBound() || static_cast<const char*>(code.GetData())[0]) return;
  CFourn fournisseurs;
  std::vector<char> cle(static_cast<size_t>(dict::Fourn::Code.width), 0);
  std::memcpy(cle.data(), fournisseur.GetString(), std::min<size_t>(static_cast<size_t>(fournisseur.GetLength()), cle.size() - 1));
  if (fournisseurs.GetEqual(0, cle.data(), dict::Fourn::Code.width) < 0) return;
  std::memcpy(code.GetData(), cle.data(), cle.size());
  const auto* f = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
  const auto poser = [&](const char* nom, const void* valeur, size_t taille) {
    EField champ = (*ligne)[nom];
    if (champ.IsBound()) std::memcpy(champ.GetData(), valeur, taille);
  };
  const double prix = RecordGet<double>(a, CArticle::kPxAchat);
  float multiple = RecordGet<float>(a, CArticle::kMultipleReappro);
  EField multipleDepot = (*ligne)[EDataTreeArtGeneCursorEData::NomVariable("#MultipleReap", 0)];
  if (CDepot::IsMultiDepots() && multipleDepot.IsBound()) std::memcpy(&multiple, multipleDepot.GetData(), sizeof multiple);
  const int16_t delai = RecordGet<int16_t>(f, dict::Fourn::DelaiLivraison.offset);
  poser("ArtFournPrixAchat", &prix, sizeof prix);
  poser("ArtFournMultiReappro", &multiple, sizeof multiple);
  poser("ArtFournDelaiReappro", &delai, sizeof delai);
}

void CArtMasterGammeDataTreeCtrl::OnCombinationAppended(EFieldSet& fields) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!m_vue || !cache || cache->Rows().empty()) return;
  // The whole row (the record and the cursor's fields): the last appended.
  EFieldSet ligne = cache->RowFields(cache->Rows().size() - 1);
  auto* row = static_cast<uint8_t*>(fields.GetBuffer());
  const Chaine famille = m_vue->GetFamilleChoisie();
  // The row was made by the article table's InitBuffer: it holds the
  // company's tariff settings already.
  auto* a = static_cast<uint8_t*>(m_articles->GetBuffer());
  std::memcpy(a, row, static_cast<size_t>(m_articles->GetSizeBuffer()));
  if (!famille.IsEmpty()) {
    const std::vector<uint8_t> record = EnregistrementFamille(famille);
    if (!record.empty()) AppliquerFamille(record.data(), *m_articles, &ligne, m_vue->IsNouveau());
  }
  std::memcpy(row, a, static_cast<size_t>(m_articles->GetSizeBuffer()));
  RecordPutText(row, CArticle::kCodeFam, CArticle::kCodeFamSize, famille.GetString());
}

bool CArtMasterGammeDataTreeCtrl::AppliquerFamilleAuxVariantes(const Chaine& famille) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!cache) return false;
  const std::vector<uint8_t> record = EnregistrementFamille(famille);
  const bool nouveau = m_vue && m_vue->IsNouveau();
  const int taille = m_articles->GetSizeBuffer();
  bool ok = true;
  for (size_t i = 0; i < cache->Rows().size() && ok; ++i) {
    // A copy of the row, handed back as a grid hands its line.
    std::vector<uint8_t> copie = cache->Rows()[i].record;
    if (copie.size() < static_cast<size_t>(taille)) continue;
    EFieldSet ligne;
    ligne.Attach(cache->GetRowRubric(), copie.data(), static_cast<int>(copie.size()));
    auto* a = static_cast<uint8_t*>(m_articles->GetBuffer());
    if (m_vue)
      m_vue->Progression(variantes::TexteChamp(copie.data(), CArticle::kCodeArt, CArticle::kCodeArtSize),
                         variantes::TexteChamp(copie.data(), CArticle::kDesignation, CArticle::kDesignationSize));
    if (!record.empty()) {
      std::memcpy(a, copie.data(), static_cast<size_t>(taille));
      AppliquerFamille(record.data(), *m_articles, &ligne, nouveau);
      std::memcpy(copie.data(), a, static_cast<size_t>(taille));
    }
    RecordPutText(copie.data(), CArticle::kCodeFam, CArticle::kCodeFamSize, famille.GetString());
    ok = cache->Update(ligne) == EDataExplorerCursor::statusOK;
  }
  Refresh();
  return ok;
}

bool CArtMasterGammeDataTreeCtrl::DeleteNode(const EDataExplorerTag& tag) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!cache) return false;
  // Only the stored variants need the check: the others were never used.
  std::vector<long> positions;
  for (size_t i : cache->RowsUnder(tag)) {
    const EDataExplorerCursor::Row& row = cache->Rows()[i];
    if (row.position >= 0 && row.record.size() > static_cast<size_t>(CArticle::kCodeArt) && row.record[CArticle::kCodeArt])
      positions.push_back(row.position);
  }
  if (!positions.empty()) {
    CProgressPrintDlg progression(true);
    progression.Create(this);
    progression.SetCaption(Texte(kSuppressionEnCours));
    progression.ShowProgress(true, static_cast<int32_t>(positions.size()));
    bool refus = false;
    for (long position : positions) {
      if (m_articles->RePos(position) < 0) continue;
      const auto* a = static_cast<const uint8_t*>(m_articles->GetBuffer());
      const Chaine code = variantes::TexteChamp(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
      const Chaine designation = variantes::TexteChamp(a, CArticle::kDesignation, CArticle::kDesignationSize);
      progression.SetActionText(code);
      progression.SetDetailText(designation);
      if (m_vue) m_vue->Progression(code, designation);
      progression.StepIt();
      if (!m_articles->VerifierSuppression(m_vue && m_vue->GetFenetre() ? m_vue->GetFenetre() : this, true, 1)) {
        refus = true;
        break;
      }
    }
    progression.DestroyWindow();
    if (refus) return false;
  }
  return GSelectPieceDataTreeCtrl::DeleteNode(tag);
}
