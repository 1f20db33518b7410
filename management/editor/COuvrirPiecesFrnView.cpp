#include "management/editor/COuvrirPiecesFrnView.h"

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "dict/Representant.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/views/ETabCtrl.h"

namespace {

enum { IDS_COMPTABILISEE = 5938, IDS_RECEPTION_PARTIELLE = 5933 };

}  // namespace

COuvrirPiecesFrnView::COuvrirPiecesFrnView(COuvrirPiecesDoc* document, CFrnSearchPanel* panel, QWidget* parent)
    : COuvrirPiecesView(document, panel, parent) {
  m_rows.SetValidation(false);
}

uint8_t COuvrirPiecesFrnView::GetTypeCourant() const { return CPieceEditorApp::Get().GetTypeAchat(); }

void COuvrirPiecesFrnView::SetTypeCourant(uint8_t type) { CPieceEditorApp::Get().SetTypeAchat(type); }

int COuvrirPiecesFrnView::DroitCreationAchat(uint8_t type) {
  switch (type) {
    case TypePiece::kCommandeFournisseur: return 131;
    case TypePiece::kBonReception: return 135;
    default: return 141;
  }
}

int COuvrirPiecesFrnView::DroitRegroupement() const {
  return m_type == TypePiece::kCommandeFournisseur ? kDroitRegroupementCommandes : kDroitRegroupementReceptions;
}

std::vector<std::pair<int, const char*>> COuvrirPiecesFrnView::MenuPiece() const {
  return {{ID_MODIFIER_PIECES, "&Modifier"},
          {ID_NOUVELLE_ONGLET, "&Nouvelle"},
          {ID_SUPPRIMER, "&Supprimer"},
          {ID_COPIER, "&Copier..."},
          {ID_TRANSFERT, "&Transférer..."},
          {ID_REGROUPER2, "&Regrouper..."},
          {ID_CLOTURER2, "Clôt&urer la commande"},
          {ID_RECEPTION_GLOBALE, "Réception de commande(s) &Globale..."},
          {ID_RECEPTION_PARTIELLE, "Réception de commande(s) &Partielle..."},
          {ID_REGLER, "Ré&gler une facture"},
          {ID_ETIQUETTES2, "&Etiquettes..."},
          {ID_IMPRIMER, "&Imprimer..."},
          {ID_FAX, "Té&lécopier..."},
          {ID_MAIL2, "&Envoi par e-mail"},
          {ID_FILTRE2, "Nouveau &Filtre..."},
          {ID_PROPRIETES, "&Propriétés..."}};
}

std::vector<uint32_t> COuvrirPiecesFrnView::ChampsExclus() const {
  return {17475, 17476, 17470, 17469, 17488, 17489, 17509, 17505, 17504, 17670};
}

std::vector<uint32_t> COuvrirPiecesFrnView::TablesExclues() const {
  return {dict::Representant::kTableId, dict::Client::kTableId, dict::Paiement::kTableId};
}

bool COuvrirPiecesFrnView::SuppressionRefusee(CPiece& piece) {
  const auto* r = static_cast<const uint8_t*>(piece.GetBuffer());
  const uint8_t type = r[CPiece::kTypePiece];
  if (type == TypePiece::kFactureFournisseur && r[CPiece::kCloture]) {
    Chaine format, instruction;
    format.LoadString(IDS_COMPTABILISEE);
    instruction.Format(format.GetString(), facture::Texte(r, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                       static_cast<int>(RecordGet<int32_t>(r, CPiece::kNumeroPiece)));
    EAppServices::ShowTaskMessage(this, instruction, EAppServices::kTaskButtonOk, piece.GetTitrePiece(false),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return true;
  }
  if (type == TypePiece::kCommandeFournisseur && r[CPiece::kEtatLivraisonPartielle] && !r[CPiece::kCloture]) {
    Message(IDS_RECEPTION_PARTIELLE, piece.GetTitrePiece(false), EAppServices::kTaskButtonOk,
            EAppServices::kTaskIconError);
    return true;
  }
  return false;
}

void COuvrirPiecesFrnView::OnNouvelleOnglet() {
  const int at = m_tabs->currentIndex();
  const auto type = static_cast<uint8_t>(at >= 0 ? m_tabs->tabData(at).toInt() : m_type);
  SetTypeCourant(type);
  // An invoice needs the rights of the receipt notes and orders before it,
  // a receipt note those of the orders.
  for (uint8_t t = type; t >= TypePiece::kCommandeFournisseur; --t)
    if (!EWistral::HasRight(DroitCreationAchat(t))) return;
  CPieceEditorApp& app = CPieceEditorApp::Get();
  app.m_choixTypeVente = app.m_choixTypeAchat = false;
  if (GetEditeur()) GetEditeur()->OpenDocumentFile(nullptr);
}

bool COuvrirPiecesFrnView::OnCommand(int id, bool fromTaskPanel) {
  if (!IsCommandEnabled(id, fromTaskPanel)) return false;
  switch (id) {
    case ID_NOUVELLE_ONGLET:
    case ID_NOUVELLE_ONGLET2: OnNouvelleOnglet(); return true;
    case ID_NOUVELLE_ACHAT: OnNouvelle(); return true;
    case ID_RECEPTION_GLOBALE:
    case ID_RECEPTION_PARTIELLE:
      CListePiecesServices::Get().reception(CommandesOuvertes(TypePiece::kCommandeFournisseur),
                                            id == ID_RECEPTION_GLOBALE, this);
      return true;
    // The application opens its lists itself.
    case ID_LISTE_COMMANDES:
    case ID_LISTE_RECEPTIONS:
    case ID_LISTE_FACTURES: return false;
    default: return COuvrirPiecesView::OnCommand(id, fromTaskPanel);
  }
}

bool COuvrirPiecesFrnView::IsCommandEnabled(int id, bool fromTaskPanel) {
  const bool rows = m_nonVide;
  const CListePiecesServices& services = CListePiecesServices::Get();
  switch (id) {
    case ID_NOUVELLE_ONGLET:
    case ID_NOUVELLE_ACHAT: return true;
    case ID_NOUVELLE_ONGLET2:
    case ID_LISTE_COMMANDES:
    case ID_LISTE_RECEPTIONS:
    case ID_LISTE_FACTURES: return !fromTaskPanel;
    case ID_NOUVELLE3:
    case ID_ETIQUETTES:
    case ID_CLOTURER:
    case ID_AFFAIRE: return false;
    case ID_RECEPTION_GLOBALE:
    case ID_RECEPTION_PARTIELLE:
      return services.reception && m_type == TypePiece::kCommandeFournisseur &&
             !CommandesOuvertes(TypePiece::kCommandeFournisseur).empty();
    case ID_COPIER:
    case ID_COPIER3: return services.copie && rows;
    case ID_COPIER2: return services.copie && rows && !fromTaskPanel;
    case ID_REGROUPER2:
      return services.regroupement && rows && m_type != TypePiece::kFactureFournisseur;
    case ID_CLOTURER2: return rows && m_type == TypePiece::kCommandeFournisseur;
    case ID_REGLER: return services.reglement && rows && m_type == TypePiece::kFactureFournisseur;
    default: return COuvrirPiecesView::IsCommandEnabled(id, fromTaskPanel);
  }
}
