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

bool SPrintHistoArticle::TicketCompte(const uint8_t* ticket) {
  return ticket[dict::Piece::TypeTransfert.offset] != TypePiece::kFacture;
}

bool SPrintHistoArticle::PieceComptee(const uint8_t* line) {
  if (line[dict::Ligne::TypePiece.offset] != TypePiece::kTicketCaisse) return true;
  // The lines of one ticket follow one another: its header is read once.
  const size_t identite = static_cast<size_t>(dict::Ligne::NumPiece.offset + dict::Ligne::NumPiece.width);
  if (m_ticket.size() == identite && std::memcmp(m_ticket.data(), line, identite) == 0) return m_ticketCompte;
  m_ticket.assign(line, line + identite);
  CPiece tickets;
  tickets.SetReadLinks(false);
  char prefixe[dict::Ligne::Prefixe.width + 1] = {};
  std::memcpy(prefixe, line + dict::Ligne::Prefixe.offset, dict::Ligne::Prefixe.width);
  int32_t numero = 0;
  std::memcpy(&numero, line + dict::Ligne::NumPiece.offset, sizeof numero);
  m_ticketCompte = tickets.GetPiece(TypePiece::kTicketCaisse, prefixe, numero) >= 0 &&
                   TicketCompte(static_cast<const uint8_t*>(tickets.GetBuffer()));
  return m_ticketCompte;
}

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
