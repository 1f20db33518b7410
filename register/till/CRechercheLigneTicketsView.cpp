#include "register/till/CRechercheLigneTicketsView.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CBrowseGridLignesMethod.h"
#include "ui/browse/CLigSearchPanel.h"

CRechercheLigneTicketsView::CRechercheLigneTicketsView(CLigSearchPanel* panel, uint8_t type, QWidget* parent)
    : CRechercheLignesView(panel, type ? type : static_cast<uint8_t>(TypePiece::kTicketCaisse), parent) {}

std::vector<uint32_t> CRechercheLigneTicketsView::ColonnesParDefaut() const {
  using M = CBrowseGridLignesMethod;
  return {M::kChampNumero, M::kChampPrefixe, M::kChampDate, M::kChampArticle, 18659, 18661, 18662};
}

bool CRechercheLigneTicketsView::OnCommand(int id) {
  if (id == ID_MODIFIER) {
    GetGrid()->GetSelectedRows();
    if (GetGrid()->m_SelectedPositions.empty()) return true;
    OpenDocument();
    return true;
  }
  return CRechercheLignesView::OnCommand(id);
}

bool CRechercheLigneTicketsView::OuvrirPieceLigne(uint8_t type, const Chaine& prefixe, int32_t numero) {
  if (!m_services.ouvrirEcranVente || !m_services.reprendreTicket) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CPiece pieces;
  const long position = pieces.GetPiece(type, prefixe.GetString(), numero);
  bool ouvert = false;
  if (position >= 0 && !pieces.IsPieceVerrouillee(this, position, true, true)) {
    ouvert = m_services.ouvrirEcranVente();
    pieces.Unlock();
  }
  QApplication::restoreOverrideCursor();
  if (!ouvert || pieces.RePos(position) < 0) return false;
  return m_services.reprendreTicket(pieces, true);
}

void OuvrirRechercheLignesTickets(SListeTicketsServices services, QWidget* parent) {
  QDialog fenetre(parent);
  fenetre.setWindowTitle(ToQString(Texte(CRechercheLignesView::IDS_TITRE)));
  auto* disposition = new QHBoxLayout(&fenetre);
  auto* panneau = new CLigSearchPanel(&fenetre);
  auto* vue = new CRechercheLigneTicketsView(panneau, 0, &fenetre);
  vue->SetServices(std::move(services));
  disposition->addWidget(panneau);
  disposition->addWidget(vue, 1);
  vue->OnInitialUpdate();
  fenetre.resize(1000, 600);
  fenetre.exec();
}
