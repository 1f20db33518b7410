#include "reports/statistics/SPrintHistoArticle.h"

#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"

SPrintHistoArticle::SPrintHistoArticle() : SPrintHistoLignes(kFamilleHistoVentes) {}

Chaine SPrintHistoArticle::TitreOf(bool bonsLivraison) {
  return Texte(bonsLivraison ? kStringTitreBons : kStringTitre);
}

std::vector<uint8_t> SPrintHistoArticle::TypesLues() const {
  return {m_bonsLivraison ? TypePiece::kBonLivraison : TypePiece::kFacture, TypePiece::kTicketCaisse};
}

std::vector<uint8_t> SPrintHistoArticle::TypesComposes() const {
  std::vector<uint8_t> types;
  for (uint8_t t = m_bonsLivraison ? TypePiece::kBonLivraison : TypePiece::kFacture; t <= TypePiece::kTicketCaisse; ++t)
    types.push_back(t);
  return types;
}

bool SPrintHistoArticle::PieceComptee(const uint8_t* line) { return TicketNonRepris(line); }

bool RunHistoArticle(QWidget* parent, bool bonsLivraison) {
  auto* provider = new SPrintHistoArticle;
  provider->m_bonsLivraison = bonsLivraison;
  const Chaine titre = SPrintHistoArticle::TitreOf(bonsLivraison);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintHistoArticle>(provider, parent, titre, index)) return false;
  return RunHistoLignes(provider, parent, titre);
}
