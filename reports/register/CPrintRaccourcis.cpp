#include "reports/register/CPrintRaccourcis.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CRaccourcis.h"
#include "framework/plandor/Plandor.h"

namespace {

enum { kSectionSansArticle = 0, kSectionArticle = 1 };

}  // namespace

CPrintRaccourcisDlg::CPrintRaccourcisDlg(SPrintOption* provider, QWidget* parent)
    : CDlgPrintDefault(CRaccourcis::kTableId, provider, IDD, parent) {
  setWindowTitle(QString::fromUtf8("Impression des raccourcis clavier"));
}

int ImprimerRaccourcis(SReport* handle) {
  auto* option = dynamic_cast<SPrintOption*>(handle->pProvider);
  if (!option) return 0;
  option->AddOptionsRubric(nullptr, 0);
  option->AddInfosRubrics();
  CRaccourcis raccourcis;
  CArticle articles;
  // The sections read copies, so that a failed article read leaves no
  // other article's values behind.
  std::vector<uint8_t> raccourci(static_cast<size_t>(raccourcis.GetSizeBuffer()), 0);
  std::vector<uint8_t> article(static_cast<size_t>(articles.GetSizeBuffer()), 0);
  AddRubricToReport("Raccourcis", raccourci.data(), option->GetEngineParams());
  AddRubricToReport("Article", article.data(), option->GetEngineParams());
  TReportTralon report(handle);
  bool ok = true;
  for (long pos = raccourcis.GetFirst(1); ok && pos >= 0; pos = raccourcis.GetNext()) {
    raccourcis.CalcExtensions();
    const auto* r = static_cast<const uint8_t*>(raccourcis.GetBuffer());
    std::memcpy(raccourci.data(), r, raccourci.size());
    char code[CRaccourcis::kTailleCodeArt] = {};
    std::memcpy(code, r + CRaccourcis::kCodeArt, sizeof code - 1);
    const bool avecArticle = code[0] != '\0';
    std::fill(article.begin(), article.end(), uint8_t{0});
    if (avecArticle) {
      const bool trouve = articles.GetEqual(0, code, 0) >= 0;
      if (trouve) std::memcpy(article.data(), articles.GetBuffer(), article.size());
      articles.Unlock();
      // An article deleted since: the shortcut is left out.
      if (!trouve) continue;
    }
    ok = report.StartAndPlay(avecArticle ? kSectionArticle : kSectionSansArticle) != 0;
  }
  raccourcis.Unlock();
  if (!ok) return 0;
  if (!report.EnsureStarted()) return 0;
  return report.End();
}

bool CommandeRaccourcisClavier(QWidget* parent, const ExecuteurRaccourcis& executeur) {
  const Chaine titre = Texte(IDS_TITRE_RACCOURCIS);
  auto provider = std::make_unique<SPrintOption>();
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  provider->SetModelFamily(kFamilleRaccourcis);
  provider->m_tableId = CRaccourcis::kTableId;
  int commande = 0;
  {
    CPrintRaccourcisDlg dialogue(provider.get(), parent);
    if (executeur) {
      commande = executeur(dialogue);
    } else {
      dialogue.exec();
      commande = dialogue.GetOutputCommand();
    }
  }
  if (!PrepareTempOutput(*provider, commande, titre)) return false;
  // The engine owns the provider from here on.
  return PrintReport(titre, &ImprimerRaccourcis, provider.release(), nullptr, commande) != 0;
}
