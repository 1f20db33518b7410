#include "management/editor/CFactureDoc.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CNumTemp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "data/EAppServices.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFacturePage.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/FactureDocOutils.h"

namespace {

constexpr unsigned kEnDevise = 6378;
// "Centralisation transfert de caisse %ld", after the title of a document
// made by centralising register transfers.
constexpr unsigned kCentralisation = 4196;
// Lines dated before the last inventory of their depot.
constexpr unsigned kInventaireFacture = 6099, kInventaireFactureFournisseur = 6100, kInventaireLivraison = 6101;
// A grid row that cannot be written while the document closes.
constexpr unsigned kAbandonnerLigne = 65087;
// The party block of the header (it follows the date) and the two small
// fields after it, snapshotted with the price list to detect a changed
// currency, representative, price grid or price list.
constexpr int kDebutInstantane = CPiece::kCodeTiers;
constexpr int kTailleInstantane = CPiece::kTailleBlocTiers;
static_assert(kDebutInstantane == dict::Piece::DatePiece.End());

uint8_t* R(CPiece& p) { return static_cast<uint8_t*>(p.GetBuffer()); }

}  // namespace

int CFactureDoc::GetDroitModif(uint8_t type) { return TypePiece::DroitModification(type); }

CFactureDoc::CFactureDoc(CPieceMultiDocTemplate* owner) : m_owner(owner), m_copie(std::make_unique<CPieceTemp>()) {}

CFactureDoc::~CFactureDoc() {
  for (CFacturePage* view : m_views) view->DetachDocument();
  CPieceEditorApp& app = CPieceEditorApp::Get();
  app.LibererClientEnAttente();
  app.LibererFournisseurEnAttente();
  if (m_locked) m_piece.Unlock();
}

PieceIdentite CFactureDoc::GetIdentite() const {
  return PieceIdentite::DepuisCle(static_cast<const uint8_t*>(m_copie->GetBuffer()));
}

bool CFactureDoc::IsPieceOuverte(const PieceIdentite& identite) const { return GetIdentite() == identite; }

void CFactureDoc::PrendreInstantane() {
  const uint8_t* r = static_cast<const uint8_t*>(m_copie->GetBuffer());
  m_instantane.assign(r + kDebutInstantane, r + kDebutInstantane + kTailleInstantane);
  m_instantane.insert(m_instantane.end(), r + CPiece::kEntierTiers, r + CPiece::kEntierTiers + sizeof(int16_t));
  m_instantane.push_back(r[CPiece::kOctetTiers]);
  const auto tarif = RecordGet<int32_t>(r, CPiece::kNumTarif);
  const auto* octets = reinterpret_cast<const uint8_t*>(&tarif);
  m_instantane.insert(m_instantane.end(), octets, octets + sizeof tarif);
}

bool CFactureDoc::PositionnerDevise() {
  const uint8_t* r = static_cast<const uint8_t*>(m_copie->GetBuffer());
  char code[CPiece::kTailleCodeDevise + 1] = {};
  std::memcpy(code, r + CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  return code[0] && m_devise.GetEqual(0, code, 0) >= 0;
}

void CFactureDoc::PrendreDeviseSociete() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  uint8_t* r = R(*m_copie);
  std::memset(r + CPiece::kCodeDevise, 0, CPiece::kTailleCodeDevise);
  std::memcpy(r + CPiece::kCodeDevise, societe + CSociete::kCodeDevise,
              std::min(CPiece::kTailleCodeDevise, CSociete::kTailleCodeDevise) - 1);
}

bool CFactureDoc::OnNewDocument() {
  facture::WaitCursor wait;
  CommencerNouvellePiece();
  m_fermeture = 0;
  return true;
}

void CFactureDoc::CommencerNouvellePiece() {
  InitNouvellePiece();
  m_dateModifiee = false;
  m_stored = false;
  m_validable = false;
  m_charge = false;
  m_modified = false;
  m_caption = m_copie->GetTitrePiece(true);
  SetTitle();
}

void CFactureDoc::SupprimerEnteteCopie() {
  uint8_t cle[PieceIdentite::kTaille];
  GetIdentite().VersCle(cle);
  m_copie->SetCascade(false);
  if (m_copie->GetEqual(0, cle, PieceIdentite::kTaille) >= 0) m_copie->DeleteOne();
  m_copie->SetCascade(true);
}

void CFactureDoc::InitNouvellePiece() {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  if (!m_typeNouvellePiece) m_typeNouvellePiece = app.GetTypePiece();
  CPieceTemp& copie = *m_copie;
  copie.InitBuffer();
  R(copie)[CPiece::kTypePiece] = m_typeNouvellePiece;
  // A temporary number of the type's prefix.
  char prefixe[CPiece::kTaillePrefixe] = {};
  int32_t numero = 0;
  CNumTemp().GetNumeroSuivant(m_typeNouvellePiece, prefixe, numero);
  // Rows left under the number cleared before go with their header.
  if (m_numeroEfface.type) EffacerCopie(m_numeroEfface);
  copie.InitBuffer();
  const PieceIdentite identite(m_typeNouvellePiece, prefixe, numero);
  identite.VersCle(R(copie));
  m_numeroDemande = identite;
  m_numeroEfface = identite;
  copie.InitTriEtats();
  m_dateLivraisonCreation = RecordGet<EDate>(R(copie), CPiece::kDateLivraison);
  copie.CopierTauxTVA();
  if (!R(copie)[CPiece::kCodeDevise]) PrendreDeviseSociete();
  // The party a list or a party window prepared for this new document.
  if (!TypePiece::IsAchat(m_typeNouvellePiece)) {
    if (app.m_clientEnAttente.size() >= static_cast<size_t>(dict::Client::kSize)) copie.InitTiersClient(app.m_clientEnAttente.data());
  } else if (app.m_fournisseurEnAttente.size() >= static_cast<size_t>(dict::Fourn::kSize)) {
    copie.InitTiersFourn(app.m_fournisseurEnAttente.data());
  }
  // A currency the currency table lacks: the company's.
  if (!PositionnerDevise()) {
    PrendreDeviseSociete();
    PositionnerDevise();
  }
  PrendreInstantane();
  ProposerNumero();
}

void CFactureDoc::EffacerCopie(const PieceIdentite& identite) {
  CPieceTemp& copie = *m_copie;
  identite.VersCle(R(copie));
  copie.SetCascade(false);
  copie.SetKeyRangeLignes();
  for (EDataTable* table : {static_cast<EDataTable*>(copie.GetLignes()), static_cast<EDataTable*>(copie.GetLignesComp())}) {
    if (!table) continue;
    for (long pos = table->GetFirst(0); pos >= 0; pos = table->GetFirst(0))
      if (!table->DeleteOne()) break;
  }
  copie.SetKeyRangePaiements();
  if (EDataTable* paiements = copie.GetPaiements())
    for (long pos = paiements->GetFirst(); pos >= 0; pos = paiements->GetFirst())
      if (!paiements->DeleteOne()) break;
  copie.SetKeyRangeEcheances();
  if (EDataTable* echeances = copie.GetEcheances())
    for (long pos = echeances->GetFirst(); pos >= 0; pos = echeances->GetFirst())
      if (!echeances->DeleteOne()) break;
  uint8_t cle[PieceIdentite::kTaille];
  identite.VersCle(cle);
  if (copie.GetEqual(0, cle, PieceIdentite::kTaille) >= 0) copie.DeleteOne();
  copie.SetCascade(true);
}

bool CFactureDoc::OnOpenDocument(const PieceIdentite& identite) {
  facture::WaitCursor wait;
  const long pos = m_piece.GetPiece(identite.type, identite.prefixe, identite.numero);
  if (pos < 0) return false;
  m_caption = m_piece.GetTitrePiece(false);
  const uint8_t* stored = R(m_piece);
  if (!stored[CPiece::kValide] && !m_piece.CheckOperationsEnCours(m_owner ? m_owner->GetParentWindow() : nullptr, -1))
    return false;
  AvertirInventaire();
  uint8_t cle[PieceIdentite::kTaille];
  identite.VersCle(cle);
  m_texte.GetPieceTxt(cle);
  m_modified = false;
  // One window per document: another one showing it comes to the front.
  if (m_owner && m_owner->ActivateOpen(identite, this)) return false;
  if (!m_piece.CreerCopieTravail(*m_copie, nullptr, 0)) return false;
  PositionnerDevise();
  m_dateLivraisonConfirmee = RecordGet<EDate>(stored, CPiece::kDateLivraison);
  PrendreInstantane();
  m_dateModifiee = false;
  m_stored = true;
  // The party of a stored document is settled.
  m_validable = true;
  CPieceEditorApp& app = CPieceEditorApp::Get();
  if (TypePiece::IsAchat(identite.type))
    app.SetTypeAchat(identite.type);
  else
    app.SetTypeVente(identite.type);
  InitDroitModif();
  SetTitle();
  return true;
}

void CFactureDoc::AvertirInventaire() {
  const uint8_t* r = R(m_piece);
  if (r[CPiece::kValide]) return;
  unsigned message = 0;
  switch (r[CPiece::kTypePiece]) {
    case TypePiece::kFacture: message = kInventaireFacture; break;
    case TypePiece::kFactureFournisseur: message = kInventaireFactureFournisseur; break;
    case TypePiece::kBonLivraison:
    case TypePiece::kBonReception: message = kInventaireLivraison; break;
    default: return;  // orders and the other kinds move no stock before an inventory
  }
  const EDate date = RecordGet<EDate>(r, CPiece::kDatePiece);
  const EDate inventaire = CDepot::GetDateDernierInventaire(Chaine());
  if (!date.IsValid() || !inventaire.IsValid() || !(date < inventaire)) return;
  m_piece.SetKeyRangeLignes();
  CLigne* lignes = m_piece.GetLignes();
  if (!lignes) return;
  for (long pos = lignes->GetFirst(0); pos >= 0; pos = lignes->GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes->GetBuffer());
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    const Chaine depot(reinterpret_cast<const char*>(l + CLigne::kCodeDepot), CLigne::kTailleCodeDepot, true);
    const EDate inventaireDepot = CDepot::GetDateDernierInventaire(depot);
    if (!inventaireDepot.IsValid() || !(RecordGet<EDate>(l, CLigne::kDatePiece) < inventaireDepot)) continue;
    Chaine texte;
    texte.LoadString(message);
    EAppServices::ShowTaskMessage(m_owner ? m_owner->GetParentWindow() : nullptr, texte, EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconWarning, 0);
    return;
  }
}

void CFactureDoc::InitDroitModif() {
  const int droit = GetDroitModif(R(m_piece)[CPiece::kTypePiece]);
  m_droitModif = droit == 0 || EWistral::HasRight(droit) ? 1 : 0;
}

void CFactureDoc::SetModifiedFlag(bool modified) {
  if (modified == m_modified || !m_droitModif) return;
  m_modified = modified;
  SetTitle();
}

void CFactureDoc::SetTitle() {
  Chaine titre = m_caption;
  if (m_copie->IsEnDevise()) {
    Chaine format, devise;
    format.LoadString(kEnDevise);
    const auto* d = static_cast<const uint8_t*>(m_devise.GetBuffer());
    devise = Chaine(reinterpret_cast<const char*>(d + CDevises::kLibelle), CDevises::kTailleLibelle, true);
    Chaine texte;
    texte.Format(format.GetString(), devise.GetString());
    titre += texte;
  }
  if (m_modified && m_stored) titre += " *";
  if (m_stored && R(m_piece)[CPiece::kSansEcheances]) {
    Chaine numero;
    numero.FormatId(kCentralisation, static_cast<long>(RecordGet<int32_t>(R(m_piece), CPiece::kNumeroCentralisation)));
    titre += " " + numero;
  }
  if (m_stored) {
    const Chaine etat(reinterpret_cast<const char*>(R(m_piece) + CPiece::kEtatPiece), CPiece::kTailleEtatPiece, true);
    if (!etat.IsEmpty()) titre += " (" + etat + ")";
  }
  m_title = titre;
  if (m_owner) m_owner->OnTitleChanged(this);
}

void CFactureDoc::RenommerPiece() {
  m_caption = m_copie->GetTitrePiece(!m_stored);
  SetTitle();
}

void CFactureDoc::OnCloseDocument() {
  if (m_locked) m_piece.Unlock();
  m_locked = false;
  if (m_copie->IsModifiable()) {
    facture::WaitCursor wait;
    SupprimerEnteteCopie();
  }
}

void CFactureDoc::AddView(CFacturePage* view) { m_views.push_back(view); }

void CFactureDoc::RemoveView(CFacturePage* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CFactureDoc::UpdateAllViews(CFacturePage* sender, long hint) {
  const std::vector<CFacturePage*> views = m_views;
  for (CFacturePage* view : views)
    if (view != sender) view->OnUpdate(sender, hint);
}

bool CFactureDoc::SaveGridEdits() {
  for (CFacturePage* view : m_views) {
    if (view->SaveGridEdit()) continue;
    // The refused row is shown, to be put right.
    if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
      if (CFactureTabbedView* tabs = frame->GetTabbedView()) tabs->ShowPage(view);
    return false;
  }
  return true;
}

bool CFactureDoc::TerminerSaisiesGrilles() {
  for (CFacturePage* view : m_views) {
    if (view->SaveGridEdit()) continue;
    if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
      if (CFactureTabbedView* tabs = frame->GetTabbedView()) tabs->ShowPage(view);
    const Chaine raison = view->GridEditRefusal();
    if (m_validation) {
      if (!raison.IsEmpty())
        EAppServices::ShowTaskMessage(GetParentWindow(), raison, EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconWarning, 0);
      return false;
    }
    Chaine question;
    question.LoadString(kAbandonnerLigne);
    if (!raison.IsEmpty()) question = raison + "\n" + question;
    if (EAppServices::ShowTaskMessage(GetParentWindow(), question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, 0) != EAppServices::kIdYes)
      return false;
    view->AbandonGridEdit();
    if (!view->SaveGridEdit()) return false;
  }
  return true;
}

void CFactureDoc::PostMessage(QWidget* view, int message) { PostWindowMessage(view, message, 0, 0); }

void CFactureDoc::PostToPages(std::initializer_list<int> kinds, int message, intptr_t wParam) {
  for (CFacturePage* view : m_views)
    for (const int kind : kinds)
      if (view->GetPageKind() == kind) PostWindowMessage(view->GetWidget(), message, wParam, 0);
}

void CFactureDoc::SelectFirstTab() {
  if (!m_frame) return;
  if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
    if (CFactureTabbedView* view = frame->GetTabbedView()) view->SelectTab(0);
}
