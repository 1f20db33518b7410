#include "register/screen/keys/CTouchesVente.h"

#include <QAbstractItemView>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "register/payment/CPaveNum.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonForm.h"
#include "register/screen/TouchesFonctions.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/dialogs/CGammeDlg.h"
#include "register/ticket/dialogs/CSelectionTarifDlg.h"
#include "ui/grid/CGridCtrl.h"

namespace tf = touches_fonctions;

namespace {

// Runs the chooser: the records chosen on OK, in the order of the choice
// (the current one when none is marked); false when cancelled.
bool Choisir(CBrowseDlgCaisse& liste, std::vector<long>& positions) {
  positions.clear();
  if (liste.exec() != QDialog::Accepted) return false;
  // The rows marked as OK read them.
  if (CGridCtrl* grille = liste.GetGrid())
    positions.assign(grille->m_SelectedPositions.begin(), grille->m_SelectedPositions.end());
  EDataTable* table = liste.GetTable();
  if (positions.empty() && table && table->GetCurrent() >= 0) positions.push_back(table->GetCurrent());
  return true;
}

// The register's chooser of one table, for a key.
class CListeTouche : public CBrowseDlgCaisse {
 public:
  CListeTouche(uint32_t table, QWidget* parent, bool boutonsClients = false, bool choixUnique = false)
      : CBrowseDlgCaisse(table, parent, boutonsClients), m_choixUnique(choixUnique) {}
  bool Choisir(std::vector<long>& positions) { return ::Choisir(*this, positions); }

 protected:
  bool OnInitDialog() override {
    const bool ok = CBrowseDlgCaisse::OnInitDialog();
    if (m_choixUnique && GetGrid()) GetGrid()->setSelectionMode(QAbstractItemView::SingleSelection);
    return ok;
  }

 private:
  bool m_choixUnique;
};


}  // namespace

CTouchesVente::CTouchesVente(CEcranVenteFrame& frame)
    : m_frame(frame), m_ticket(frame.GetTicket()), m_grille(*frame.GetGrille()) {}

bool CTouchesVente::Executer(int commande) {
  switch (commande) {
    case tf::kSupprimerLigne:
    case tf::kAnnulationLigne:
    case tf::kCommentaire:
    case tf::kDesignation:
    case tf::kOffrir:
    case tf::kSaisieDimensions:
    case tf::kNumeroSerie:
    case tf::kReservation:
    case tf::kArticlesReserves:
    case tf::kRechercheArticle:
    case tf::kRetourArticle:
    case tf::kPrixUnitaire:
    case tf::kSousTotal:
    case tf::kRegroupement:
    case tf::kTarif1:
    case tf::kTarif2:
    case tf::kTarif3:
    case tf::kTarif4:
    case tf::kTarif5:
    case tf::kTarifs:
    case tf::kTicketTTC:
    case tf::kClient:
    case tf::kVendeur:
    case tf::kChequesCadeau:
    case tf::kVendreAbonnement:
    case tf::kUtiliserAbonnement: break;
    default: return false;
  }
  if (m_frame.IsModeParametrage()) return true;
  switch (commande) {
    case tf::kSupprimerLigne: SupprimerLignes(); break;
    case tf::kAnnulationLigne: AnnulerLigne(); break;
    case tf::kCommentaire: Commentaire(); break;
    case tf::kDesignation: Designation(); break;
    case tf::kOffrir: Offrir(); break;
    case tf::kSaisieDimensions: SaisirDimensions(); break;
    case tf::kNumeroSerie: NumeroSerie(); break;
    case tf::kReservation: Reservation(); break;
    case tf::kArticlesReserves: ArticlesReserves(); break;
    case tf::kRechercheArticle: RechercheArticle(); break;
    case tf::kRetourArticle: RetourArticle(); break;
    case tf::kPrixUnitaire: PrixUnitaire(); break;
    case tf::kSousTotal: SousTotal(); break;
    case tf::kRegroupement: Regroupement(); break;
    case tf::kTarif1: Tarif(0); break;
    case tf::kTarif2: Tarif(1); break;
    case tf::kTarif3: Tarif(2); break;
    case tf::kTarif4: Tarif(3); break;
    case tf::kTarif5: Tarif(4); break;
    case tf::kTarifs: Tarifs(); break;
    case tf::kTicketTTC: TicketTTC(); break;
    case tf::kClient: Client(); break;
    case tf::kVendeur: Vendeur(); break;
    case tf::kChequesCadeau: ChequesCadeau(); break;
    case tf::kVendreAbonnement: VendreAbonnement(); break;
    case tf::kUtiliserAbonnement: UtiliserAbonnement(); break;
    default: break;
  }
  return true;
}

// --- shared steps --------------------------------------------------------------

bool CTouchesVente::VenteEnCours() {
  if (!m_frame.GetEtat().ticketOuvert) m_ticket.DemarrerTicket();
  return m_frame.GetEtat().ticketOuvert;
}

std::vector<CLigneRecord*> CTouchesVente::Selection() const {
  std::vector<CLigneRecord*> lignes;
  const std::vector<CLigneRecord*>& choisies = m_grille.GetSelection();
  for (int i = 0; i < m_grille.GetCount(); ++i) {
    CLigneRecord* ligne = m_grille.GetAt(i);
    if (std::find(choisies.begin(), choisies.end(), ligne) != choisies.end()) lignes.push_back(ligne);
  }
  return lignes;
}

const uint8_t* CTouchesVente::LireLigne(const CLigneRecord* ligne) { return ligne ? LireLigne(ligne->m_cle) : nullptr; }

const uint8_t* CTouchesVente::LireLigne(const uint8_t* cle) {
  if (!m_ticket.IsTicketEnCours()) return nullptr;
  CPieceTemp& piece = m_ticket.GetPiece();
  piece.SetKeyRangeLignes();
  CLigne& lignes = *piece.GetLignes();
  if (lignes.GetEqual(CLigne::kCleLigne, cle, CLigneRecord::kTailleCle) < 0) return nullptr;
  return static_cast<const uint8_t*>(lignes.GetBuffer());
}

// --- the sale's keys ---------------------------------------------------------------

void CTouchesVente::RechercheArticle() {
  // The screen keeps its article list from one search to the next.
  CBrowseDlgCaisse& liste = CBrowseDlgCaisse::Gardee(CArticle::kTableId, &m_frame);
  std::vector<long> positions;
  if (!Choisir(liste, positions)) return;
  EDataTable* table = liste.GetTable();
  if (!table) return;
  const uint32_t id = table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
  if (id != uint32_t(CArticle::kTableId) && id != uint32_t(CArtMaster::kTableId)) return;
  for (long position : positions) {
    if (table->RePos(position) < 0) continue;
    const uint8_t* r = static_cast<const uint8_t*>(table->GetBuffer());
    if (id == uint32_t(CArticle::kTableId)) {
      m_ticket.AjouterArticle(ChampTexte(r, CArticle::kCodeArt, CArticle::kCodeArtSize), 0, false, 0, 0, 0, 0);
      m_frame.AppliquerOperationPave(false);
    } else {
      CGammeDlg gamme(ChampTexte(r, CArtMaster::kCode, CArtMaster::kCodeSize), nullptr, true);
      if (gamme.DoModal() == QDialog::Accepted) m_frame.AppliquerOperationPave(false);
    }
  }
  if (positions.empty()) return;
  if (CPaveNum* pave = m_frame.GetPaveNum()) {
    pave->Effacer();
    pave->AnnulerOperationEnAttente();
  }
}

void CTouchesVente::RetourArticle() {
  CPaveNum* pave = m_frame.GetPaveNum();
  if (!pave) return;
  pave->SetValeur(-1);
  pave->SetOperationEnAttente(CPaveNumModele::kQuantite);
  pave->MemoriserValeur();
  pave->Effacer();
}

void CTouchesVente::PrixUnitaire() {
  m_frame.m_bSaisiePrixUnitaire = !m_frame.m_bSaisiePrixUnitaire;
  m_frame.GetEtat().saisiePrixUnitaire = m_frame.m_bSaisiePrixUnitaire;
  // Without the right, or on a ticket taken back, the key states switch
  // the mode off again.
  m_frame.MAJBoutonsFonctions();
  m_frame.GetEtat().saisiePrixUnitaire = m_frame.m_bSaisiePrixUnitaire;
  m_frame.SetToucheCochee(tf::kPrixUnitaire, m_frame.m_bSaisiePrixUnitaire);
}

void CTouchesVente::SousTotal() {
  if (m_frame.GetEtat().ticketOuvert && !m_grille.IsModeRegroupement()) m_ticket.AjouterSousTotal();
}

void CTouchesVente::Regroupement() {
  m_ticket.RegrouperLignes();
  m_ticket.GetPiece().RecalculLignes(nullptr, nullptr, false, false, 1, true);
  m_ticket.RedrawListeTicket(0, nullptr);
}

void CTouchesVente::Tarif(uint8_t index) {
  if (!VenteEnCours()) return;
  m_ticket.ChangerTarif(index, 0, false, true);
}

void CTouchesVente::Tarifs() {
  if (!VenteEnCours()) return;
  CSelectionTarifDlg choix(&m_frame);
  if (choix.exec() != QDialog::Accepted) return;
  const int tarif = choix.GetTarif() >= 0 ? choix.GetTarif() : m_frame.GetEtat().tarifCourant;
  m_ticket.ChangerTarif(uint8_t(tarif), 0, false, false);
}

void CTouchesVente::TicketTTC() {
  uint8_t* e = static_cast<uint8_t*>(m_ticket.GetPiece().GetBuffer());
  e[dict::Piece::TVAPortTicket.offset] = e[dict::Piece::TVAPortTicket.offset] ? 0 : 1;
  m_ticket.BasculerTicketTTC();
  // The preview and the keys follow the selected line's new prices.
  m_frame.OnSelectionLigne();
}

void CTouchesVente::Client() {
  // The readers wait while the list is open, whatever its outcome.
  struct Blocage {
    bool& b;
    explicit Blocage(bool& bloques) : b(bloques) { b = true; }
    ~Blocage() { b = false; }
  } blocage(m_frame.m_bLecteursBloques);
  CListeTouche liste(CClient::kTableId, &m_frame, true, true);
  std::vector<long> positions;
  if (!liste.Choisir(positions) || !liste.GetTable()) return;
  EDataTable* table = liste.GetTable();
  if (!positions.empty() && table->RePos(positions.front()) < 0) return;
  const uint8_t* c = static_cast<const uint8_t*>(table->GetBuffer());
  const Chaine code = ChampTexte(c, CClient::kCode, CClient::kCodeSize);
  if (code.IsEmpty()) return;
  m_ticket.ChangerClient({code, false, true, false, true, false});
}

void CTouchesVente::Vendeur() {
  SaisirVendeur(nullptr);
  m_frame.MAJBoutonsFonctions();
}

bool CTouchesVente::SaisirVendeur(QWidget* parent) {
  IDialoguesVente* dialogues = m_frame.m_ctx.dialogues;
  if (!dialogues || !dialogues->SaisirVendeur(parent ? parent : &m_frame, m_ticket)) return false;
  CAfficheurForm* afficheur = m_frame.GetAfficheurForm();
  if (!afficheur) return true;
  const std::vector<uint8_t>& v = m_frame.GetEtat().vendeur;
  if (v.size() < size_t(CRepresentant::kPrenom + CRepresentant::kPrenomSize)) return true;
  const Chaine nom = ChampTexte(v.data(), CRepresentant::kNom, CRepresentant::kNomSize);
  const Chaine prenom = ChampTexte(v.data(), CRepresentant::kPrenom, CRepresentant::kPrenomSize);
  Chaine texte;
  if (nom.IsEmpty() && prenom.IsEmpty())
    texte = ChampTexte(v.data(), CRepresentant::kCode, CRepresentant::kCodeSize);
  else
    texte = nom + (!nom.IsEmpty() && !prenom.IsEmpty() ? " " : "") + prenom;
  if (texte != afficheur->textes[CAfficheurForm::kVendeur]) {
    afficheur->textes[CAfficheurForm::kVendeur] = texte;
    m_frame.m_textesAfficheur.vendeur = texte;
  }
  afficheur->UpdateCaptions();
  afficheur->repaint();
  return true;
}

void CTouchesVente::ChequesCadeau() {
  CListeTouche liste(CBonAchats::kTableId, &m_frame);
  liste.SetFiltre(CBonAchats::kChequeCadeau, CBonAchats::kFiltreVendables);
  std::vector<long> positions;
  if (!liste.Choisir(positions) || !liste.GetTable()) return;
  EDataTable* table = liste.GetTable();
  for (long position : positions) {
    if (table->RePos(position) < 0) continue;
    m_ticket.VendreChequeCadeau(RecordGet<int32_t>(static_cast<const uint8_t*>(table->GetBuffer()), CBonAchats::kNumBon));
  }
  if (!positions.empty()) m_frame.EffacerPave();
}

void CTouchesVente::VendreAbonnement() {
  CListeTouche liste(CAbtDesc::kTableId, &m_frame);
  liste.SetTableFilter(m_frame.GetPaveNum(), CAbtDesc::filtreActifs);
  std::vector<long> positions;
  if (!liste.Choisir(positions) || !liste.GetTable()) return;
  EDataTable* table = liste.GetTable();
  for (long position : positions) {
    if (table->RePos(position) < 0) continue;
    m_ticket.VendreAbonnement(
        ChampTexte(static_cast<const uint8_t*>(table->GetBuffer()), CAbtDesc::kCodeAbtDesc, CAbtDesc::kTailleCode));
  }
  if (!positions.empty()) m_frame.EffacerPave();
}

void CTouchesVente::UtiliserAbonnement() {
  // The subscriptions of the ticket's customer, whose record is empty
  // before a customer is chosen: the list then shows none.
  std::vector<uint8_t> client = m_frame.GetEtat().client;
  if (client.size() < size_t(CClient::kCode + CClient::kCodeSize)) client.assign(size_t(CClient::kCode + CClient::kCodeSize), 0);
  CListeTouche liste(CAbtUsage::kTableId, &m_frame);
  liste.SetTableFilter(client.data(), CAbtUsage::filtreUtilisables);
  std::vector<long> positions;
  if (!liste.Choisir(positions) || !liste.GetTable()) return;
  EDataTable* table = liste.GetTable();
  for (long position : positions) {
    if (table->RePos(position) < 0) continue;
    const int32_t numero = RecordGet<int32_t>(static_cast<const uint8_t*>(table->GetBuffer()), 0);
    if (!m_ticket.UtiliserAbonnement(numero)) {
      Chaine texte;
      texte.Format(Texte(IAbonnementsPiece::kMsgAutreClient).GetString(), static_cast<int>(numero));
      m_frame.MessageBoxCaisse(texte, Chaine(), int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconWarning));
    }
  }
  if (!positions.empty()) m_frame.EffacerPave();
}
