#include "reports/statistics/SPrintHistoAchatArticle.h"

#include <memory>

#include "base/StringText.h"
#include "business/documents/TypePiece.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "ui/controls/CProgressDlg.h"

SPrintHistoAchatArticle::SPrintHistoAchatArticle() : SPrintHistoLignes(kFamilleHistoAchats) {}

Chaine SPrintHistoAchatArticle::TitreOf(bool bonsReception) {
  return Texte(bonsReception ? kStringTitreBons : kStringTitre);
}

uint8_t SPrintHistoAchatArticle::TypePieces() const {
  return m_bonsReception ? TypePiece::kBonReception : TypePiece::kFactureFournisseur;
}

bool RunHistoAchatArticle(QWidget* parent, bool bonsReception) {
  auto* provider = new SPrintHistoAchatArticle;
  provider->m_bonsReception = bonsReception;
  const Chaine titre = SPrintHistoAchatArticle::TitreOf(bonsReception);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CPrintHistoAchatArticle>(provider, parent, titre, index)) return false;
  // The rows show the article read; a cancel or a work table that could
  // not be made prints nothing.
  bool rempli = false;
  {
    CProgressPrintDlg progression(true);
    progression.Create(parent);
    progression.SetCaption(Texte(SPrintHistoAchatArticle::kStringPreparation));
    rempli = provider->Fill([&progression](const Chaine& article, const Chaine& designation) {
      progression.SetActionText(Chaine());
      progression.SetDetailText(article + "\n" + designation);
      return progression.CheckCancel();
    });
  }
  if (!rempli) {
    delete provider;
    return false;
  }
  provider->RunReport(nullptr, &SPrintHistoAchatArticle::Callback, titre);
  return true;
}
