#include "register/ticket/dialogs/CSelectionRappelTicket.h"

#include <cstring>

#include "base/ETimeStamp.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/parties/CRepresentant.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/ColonnesTickets.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

using namespace dialogues_vente;

namespace {

constexpr uint8_t kTypeTicket = 24;

// The prefix of this register's tickets (its number), empty when no sales
// screen is open.
Chaine CaisseCourante() {
  IEcranVente* ecran = IEcranVente::Get();
  const CIDCaisse* caisse = ecran ? ecran->GetTicket().GetCaisse() : nullptr;
  return caisse ? caisse->GetNumCaisse().Left(3) : Chaine();
}

}  // namespace

bool CPieceFOVendeur::IsInFilter() {
  const auto* vendeur = static_cast<const uint8_t*>(GetFilter());
  if (GetFilterKind() != kFiltreVendeur || !vendeur) return true;
  const auto* r = static_cast<const char*>(GetBuffer());
  const int taille = std::min<int>(dict::Piece::CodeRepresentant.width, CRepresentant::kCodeSize);
  return std::strncmp(r + kCodeRepresentant, reinterpret_cast<const char*>(vendeur) + CRepresentant::kCode,
                      static_cast<size_t>(taille)) == 0;
}

CPieceEncaissee::CPieceEncaissee(const Chaine& caisse) : m_caisse(caisse) {
  // The newest first.
  SetOrder(false);
  SetFilter(this, 1);
}

bool CPieceEncaissee::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  const Chaine prefixe(reinterpret_cast<const char*>(r) + kPrefixePiece,
                       static_cast<int>(strnlen(reinterpret_cast<const char*>(r) + kPrefixePiece, kTaillePrefixe)));
  return r[kTypePiece] == kTypeTicket && prefixe == m_caisse &&
         RecordGet<ETimeStamp>(r, dict::Piece::HorodatageCloture.offset).IsNull();
}

CSelectionRappelTicket::CSelectionRappelTicket(QWidget* parent) : CCaisseDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("Rappel de ticket ..."));
  // A frameless window on a touch screen: its own way out, under the two
  // choices.
  resize(TailleDlu(186, 116));
  CHoverButtonEx* attente = Bouton(this, QStringLiteral("Rappel d'un ticket en attente"), IDC_EN_ATTENTE, Dlu(20, 8, 145, 28));
  CHoverButtonEx* encaisse = Bouton(this, QStringLiteral("Rappel d'un ticket encaissé"), IDC_ENCAISSE, Dlu(20, 44, 145, 28));
  CHoverButtonEx* annuler = Bouton(this, QStringLiteral("Annuler"), 2, Dlu(63, 84, 60, 25));
  connect(attente, &QAbstractButton::clicked, this, &CSelectionRappelTicket::OnRappelEnAttente);
  connect(encaisse, &QAbstractButton::clicked, this, &CSelectionRappelTicket::OnRappelEncaisse);
  connect(annuler, &QAbstractButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<CPiece> CSelectionRappelTicket::CreerTable(int type) {
  if (type == kEnAttente) return std::make_unique<CPieceFOVendeur>();
  return std::make_unique<CPieceEncaissee>(CaisseCourante());
}

std::unique_ptr<CPiece> CSelectionRappelTicket::CreerTable() const {
  if (m_nType == kEncaisse)
    if (IEcranVente* ecran = IEcranVente::Get()) ecran->GetHote().GetEtat().ticketRepris = true;
  return CreerTable(m_nType);
}

void CSelectionRappelTicket::Choisir(int type, unsigned titre) {
  m_nType = type;
  m_nPosition = -1;
  std::unique_ptr<CPiece> table = CreerTable(type);
  CPiece* pieces = table.get();
  QWidget* parent = parentWidget() ? parentWidget() : this;
  CBrowseDlgCaisse liste(std::unique_ptr<GDataTable>(table.release()), titre, CBrowseDlgCaisse::kTablePieces, parent);
  // What a cashier knows a ticket by, as the ticket list shows it.
  liste.SetColonnes(ColonnesTickets(type == kEnAttente));
  // A held ticket is recalled by its own salesperson.
  std::vector<uint8_t> vendeur;
  if (type == kEnAttente)
    if (IEcranVente* ecran = IEcranVente::Get()) vendeur = ecran->GetHote().GetEtat().vendeur;
  if (type == kEnAttente && !vendeur.empty()) pieces->SetFilter(vendeur.data(), CPieceFOVendeur::kFiltreVendeur);
  if (liste.exec() != QDialog::Accepted) {
    done(Rejected);
    return;
  }
  CGridCtrl* grille = liste.GetGrid();
  grille->GetSelectedRows();
  if (grille->m_SelectedPositions.empty()) {
    done(Rejected);
    return;
  }
  m_nPosition = grille->m_SelectedPositions.front();
  done(Accepted);
}
