#include "reports/statistics/SPrintHistoAchatArticle.h"

#include <memory>

#include "base/StringText.h"
#include "business/documents/TypePiece.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"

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
  return RunHistoLignes(provider, parent, titre);
}
