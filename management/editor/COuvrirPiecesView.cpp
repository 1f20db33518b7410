#include "management/editor/COuvrirPiecesView.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/FraisPort.h"
#include "dict/Fourn.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/browse/CSearchMDIChildWnd.h"
#include "ui/browse/EEditSearchNoPiece.h"
#include "management/editor/CAffecterAffaireDlg.h"
#include "management/editor/CReglerPieceDlg.h"
#include "management/editor/CPiecesGenereesDlg.h"
#include "management/editor/CTransfertPieceDlg.h"
#include "management/editor/MajTVAPieces.h"
#include "reports/documents/PrintDocumentLabels.h"
#include "management/editor/CRechercheLigPiecesDocTemplate.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridProperty.h"
#include "ui/views/EMDIChildWnd.h"
#include "ui/views/ETabCtrl.h"

namespace {

enum { IDS_DROIT_REFUSE = 5805 };

// The prefix of the grid layouts' key names.
Chaine GetGridKeyPrefix() { return Chaine("v20/"); }

// The fields the columns page never offers (the register-origin fields
// among them); for down-payment invoices also those that have no
// meaning there.
const std::vector<uint32_t> kChampsExclus{25617, 17475, 17476, 17470, 17469, 17635, 17488, 17489};
const std::vector<uint32_t> kChampsExclusAcompte{
    17432, 17435, 17434, 17442, 17443, 17444, 17453, 17457, 17459, 17460, 17462, 17465, 17468, 17536, 17538,
    17539, 17540, 17490, 17480, 17473, 17474, 17484, 17454, 17466, 17455, 17513, 17509, 17481, 17508, 17504,
    17505, 17441, 17438, 17472, 17488, 17489, 17501, 17670, 17672, 19877, 22654, 17562, 17563};

using MOuvrirPiecesView = CBrowseGridPiecesMethod;

}  // namespace

bool CListePiecesServices::Regler(CPiece& facture, QWidget* parent) { return CReglerPieceDlg::Regler(facture, parent); }

bool CListePiecesServices::AffecterAffaire(const std::vector<long>& selection, QWidget* parent) {
  return CAffecterAffaireDlg::Affecter(selection, parent);
}

CTransfertPieces::Dialogues CListePiecesServices::DialoguesTransfert() {
  CTransfertPieces::Dialogues dialogues;
  dialogues.transfert = &CTransfertPieceDlg::Choisir;
  dialogues.piecesGenerees = [](QWidget* parent, unsigned titre, const std::vector<long>& positions) {
    CPiecesGenereesDlg dialogue(parent);
    dialogue.m_titre.LoadString(titre);
    dialogue.m_positions = &positions;
    auto* liste = dynamic_cast<COuvrirPiecesView*>(parent);
    CPieceMultiDocTemplate* editeur = liste ? liste->GetEditeur() : nullptr;
    dialogue.m_ouvrir = [editeur](const PieceIdentite& identite, bool) {
      if (editeur) editeur->OpenPiece(identite);
    };
    dialogue.DoModal();
  };
  return dialogues;
}

void CListePiecesServices::Etiquettes(EDataTable&, const std::vector<long>& selection) {
  if (selection.empty()) return;
  const std::vector<int32_t> positions(selection.begin(), selection.end());
  // The purchase list's command is "Impression d'étiquettes...".
  CPiece pieces;
  const bool achats = pieces.RePosPiece(selection.front()) &&
                      TypePiece::IsAchat(static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece]);
  PrintDocumentLabels(nullptr, &positions, QApplication::activeWindow(),
                      achats ? kCommandEtiquettesListe : kCommandEtiquettes);
}

CListePiecesServices& CListePiecesServices::Get() {
  static CListePiecesServices services;
  return services;
}

COuvrirPiecesView::COuvrirPiecesView(COuvrirPiecesDoc* document, CCliSearchPanel* panel, QWidget* parent)
    : CVueListePieces(parent, std::make_unique<CGridDataPieceVente>()), m_panel(panel), m_document(document) {
  m_table.SetBrowseMethod(m_method.get());
}

COuvrirPiecesView::~COuvrirPiecesView() {
  if (!m_layoutName.IsEmpty() && m_grid->IsSetUp()) {
    m_method->SaveSort();
    m_gridLayout.SaveColumns(m_grid);
    m_window.SaveWindowPlacement(DocumentFrame(), Chaine());
  }
  m_table.SetFiltres(nullptr);
  m_table.SetCondition(nullptr);
  m_grid->SetDataSource(nullptr);
  ReleaseMethod();
}

std::vector<uint32_t> COuvrirPiecesView::ColonnesParDefaut(uint8_t type) {
  std::vector<uint32_t> columns{MOuvrirPiecesView::kChampPrefixe, MOuvrirPiecesView::kChampNumero, MOuvrirPiecesView::kChampDate, MOuvrirPiecesView::kChampCodeTiers,
                                MOuvrirPiecesView::kChampNomTiers, 17419};
  if (type != TypePiece::kFactureAcompte) columns.insert(columns.end(), {17455, 19877});
  return columns;
}

Chaine COuvrirPiecesView::LayoutOf(uint8_t type) const {
  return type == TypePiece::kFactureAcompte ? Texte(IDS_ACOMPTE) : m_layoutName;
}

void COuvrirPiecesView::LoadLayout(uint8_t type) {
  const std::vector<uint32_t> defaults = ColonnesParDefaut(type);
  m_method->SetTitleId(type == TypePiece::kFactureAcompte ? static_cast<unsigned>(IDS_ACOMPTE) : GetTitreId());
  m_method->Init(this, &m_gridLayout, m_grid, &defaults, GetGridKeyPrefix() + LayoutOf(type), nullptr, true);
}

void COuvrirPiecesView::OnInitialUpdate() {
  EFormView::OnInitialUpdate();
  PlaceControls();
  m_layoutName = Texte(GetTitreId());
  if (m_document) m_document->SetTitle(m_layoutName);
  m_method->SetTable(&m_table);
  m_method->SetTitleId(GetTitreId());

  m_type = GetTypeCourant();
  if (m_type < PremierType() || m_type > DernierType())
    m_type = PremierType() == TypePiece::kFactureAcompte ? static_cast<uint8_t>(TypePiece::kDevis) : PremierType();
  m_typePrecedent = m_type;
  m_method->m_type = m_type;
  {
    const QSignalBlocker quiet(m_tabs);
    for (uint8_t type = PremierType(); type <= DernierType(); ++type) {
      const int at = m_tabs->addTab(ToQString(TypePiece::GetNomPluriel(type)));
      m_tabs->setTabData(at, type);
      if (type == m_type) m_tabs->setCurrentIndex(at);
    }
  }
  setWindowTitle(ToQString(TypePiece::GetNomPluriel(m_type)));
  m_window.Load(m_layoutName);

  PreparePanel(m_panel, m_layoutName, m_table, m_type, [this] {
    m_creationPanneau = true;
    CSearchMDIChildWnd* frame = nullptr;
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget()) frame = dynamic_cast<CSearchMDIChildWnd*>(w);
    if (frame)
      frame->CreatePanelGroups();
    else
      m_panel->CreateGroups();
    m_creationPanneau = false;
  });
  LoadLayout(m_type);
  m_method->BuildKeyPrefix();
  m_method->RestoreSort();
  if (m_document && m_document->GetPickEdit() && m_panel) m_panel->ExpandDefaultGroup();
  if (m_panel && m_panel->GetDates()) {
    m_method->m_debut = m_dernierDebut = m_panel->GetDates()->m_debut;
    m_method->m_fin = m_dernierFin = m_panel->GetDates()->m_fin;
  }
  // A window already shown maximised among the area's tabs keeps its place.
  if (QWidget* frame = DocumentFrame(); frame && !frame->isMaximized()) m_window.RestoreWindowPlacement(frame, Chaine());
  m_method->ActivateBeforeRead();
  UpdateNonVide();
  RefreshList(true, false, true);
  // Set up and shown, the list follows the first criterion the user gives.
  m_initDone = true;
}

void COuvrirPiecesView::SetEditeur(CPieceMultiDocTemplate* editeur) {
  m_editeur = editeur;
  if (editeur)
    editeur->AjouterListe(this, [this](const uint8_t* entete, long position) { ApresEnregistrement(entete, position); });
}

void COuvrirPiecesView::ApresEnregistrement(const uint8_t* entete, long position) {
  if (!entete || !m_initDone) return;
  const uint8_t type = entete[CPiece::kTypePiece];
  if (type < PremierType() || type > DernierType()) return;
  RefreshList(false, false, true);
  m_rows.Refresh(type == m_type ? position : -1, true);
  UpdateNonVide();
}

void COuvrirPiecesView::UpdateNonVide() { m_nonVide = m_rows.rowCount() > 0; }

void COuvrirPiecesView::ApplyFilterObject(bool tickets) {
  const bool filtrer = (tickets && m_type == TypePiece::kTicketCaisse) || m_filtres.IsSet();
  m_table.SetFiltres(filtrer ? &m_filtres : nullptr);
}

void COuvrirPiecesView::RefreshList(bool requery, bool buildIndex, bool force) {
  if (!m_panneauPret && !force) return;
  ApplyFilterObject(true);
  m_method->m_rechercheEnCours = true;
  m_method->m_type = m_type;
  m_method->SetSearchIndex(m_panel ? m_panel->BuildSearchIndex() : nullptr);
  bool switched = false;
  if (m_typePrecedent != m_type &&
      (m_typePrecedent == TypePiece::kFactureAcompte || m_type == TypePiece::kFactureAcompte)) {
    // Down-payment invoices have columns of their own.
    if (!m_layoutName.IsEmpty()) {
      m_gridLayout.SaveColumns(m_grid);
      m_window.SaveWindowPlacement(DocumentFrame(), LayoutOf(m_typePrecedent));
    }
    m_rows.RemoveAllColumns();
    m_grid->RemoveAllColumns();
    m_tabs->update();
    LoadLayout(m_type);
    m_typePrecedent = m_type;
    switched = true;
  }
  if (requery || switched) {
    if (buildIndex || m_method->SearchIndexExists()) {
      m_method->ApplySearchIndex();
    } else {
      ClearRows(m_rows);
    }
    UpdateNonVide();
  }
  m_method->m_rechercheEnCours = false;
}

void COuvrirPiecesView::SetEtatFiltre(int control, int state) {
  switch (control) {
    case CCliSearchPanel::IDC_IMPRIMEES: m_filtres.imprime = state; break;
    case CCliSearchPanel::IDC_REGLEES: m_filtres.regle = state; break;
    case CCliSearchPanel::IDC_TRANSFEREES: m_filtres.transfere = state; break;
    case CCliSearchPanel::IDC_AVOIRS: m_filtres.avoir = state; break;
    case CCliSearchPanel::IDC_PARTIEL:
    case CCliSearchPanel::IDC_PARTIEL_ACHAT: m_filtres.partiel = state; break;
    case CCliSearchPanel::IDC_VALIDEES: m_filtres.valide = state; break;
    default: break;
  }
}

int COuvrirPiecesView::ApplySavedFilter() {
  QComboBox* combo = m_panel ? m_panel->GetFiltre() : nullptr;
  if (!combo || combo->currentIndex() < 0) return -1;
  const int id = combo->currentData().toInt();
  m_table.SetCondition(nullptr);
  m_condition.reset();
  // A saved filter naming a field the table does not have gives no
  // condition.
  if (id != 0 && m_panel->GetFilterStorage() && m_table.GetRubric())
    m_condition = m_panel->GetFilterStorage()->LoadFilter(m_table.GetRubric()->GetName(), id, *m_table.GetRubric());
  m_table.SetCondition(m_condition.get());
  RefreshList(true, false, false);
  return 0;
}

// --- the criteria ---------------------------------------------------------------------

intptr_t COuvrirPiecesView::OnCritereModifie(int control) {
  if (!m_panel) return 0;
  bool mark = false;
  const auto texte = [](const QLineEdit* edit) { return FromQString(edit->text()); };
  switch (control) {
    case CCliSearchPanel::IDC_CODE:
    case CCliSearchPanel::IDC_CODE_FOURNISSEUR:
    case CCliSearchPanel::IDC_NOM: {
      const bool code = control != CCliSearchPanel::IDC_NOM;
      const Chaine typed = texte(code ? m_panel->GetCode() : m_panel->GetNom());
      const Chaine before = code ? m_method->GetCodeTiers() : m_method->GetNomTiers();
      if (typed.IsEmpty()) {
        mark = !m_method->GetCodeTiers().IsEmpty() || !m_method->GetNomTiers().IsEmpty();
        m_method->SetCodeTiers(Chaine());
        m_method->SetNomTiers(Chaine());
      } else if (code) {
        m_method->SetCodeTiers(typed.Left(CClient::kCodeSize));
        mark = m_method->GetCodeTiers() != before;
      } else {
        m_method->SetNomTiers(typed.Left(52));
        mark = m_method->GetNomTiers() != before;
      }
      break;
    }
    case CCliSearchPanel::IDC_NUMERO: {
      const SNoPiece& value = m_panel->GetNumeroValue();
      m_method->SetPrefixeNumero(value.prefixe, value.numero);
      mark = true;
      break;
    }
    case CCliSearchPanel::IDC_REPRESENTANT: {
      const Chaine typed = texte(m_panel->GetRepresentant());
      const Chaine before = m_method->GetRepresentant();
      if (typed.IsEmpty()) {
        m_method->SetRepresentant(Chaine());
        mark = !before.IsEmpty();
        break;
      }
      std::string key(static_cast<size_t>(CRepresentant::kCodeSize), '\0');
      const Chaine code = typed.Left(CRepresentant::kCodeSize - 1);
      std::memcpy(key.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
      if (m_representants.GetEqual(0, key.data(), CRepresentant::kCodeSize) >= 0) {
        const auto* r = static_cast<const char*>(m_representants.GetBuffer()) + CRepresentant::kCode;
        const Chaine found(std::string(r, strnlen(r, CRepresentant::kCodeSize)).c_str());
        m_method->SetRepresentant(found);
        mark = found != before;
      }
      break;
    }
    case CSearchDateDlg::IDC_DEBUT:
    case CSearchDateDlg::IDC_FIN: {
      const CSearchDateDlg* dates = m_panel->GetDates();
      m_method->m_debut = dates->m_debut;
      m_method->m_fin = dates->m_fin;
      if (dates->m_debut.IsValid() && dates->m_fin.IsValid() &&
          (dates->m_debut != m_dernierDebut || dates->m_fin != m_dernierFin)) {
        // The period the page applies once it is set up is the list's
        // first, not a change.
        mark = m_dernierDebut.IsValid() && m_dernierFin.IsValid();
        m_dernierDebut = dates->m_debut;
        m_dernierFin = dates->m_fin;
      }
      break;
    }
    case CCliSearchPanel::IDC_DEVISE: {
      QComboBox* combo = m_panel->GetDevise();
      m_filtres.deviseChoisie = std::max(combo->currentIndex(), 0);
      m_filtres.codeDevise.Empty();
      if (m_filtres.deviseChoisie > 0 && m_devises.RePos(combo->currentData().toLongLong()) >= 0) {
        const auto* code = static_cast<const char*>(m_devises.GetBuffer()) + CDevises::kCode;
        m_filtres.codeDevise = Chaine(std::string(code, strnlen(code, CDevises::kTailleCode)).c_str());
      }
      ApplyFilterObject(false);
      mark = true;
      break;
    }
    case CCliSearchPanel::IDC_ETAT_DEVIS: {
      QComboBox* combo = m_panel->GetEtatDevis();
      m_filtres.etatDevisChoisi = std::max(combo->currentIndex(), 0);
      if (m_filtres.etatDevisChoisi) m_filtres.etatDevis = combo->currentData().toInt();
      ApplyFilterObject(false);
      mark = true;
      break;
    }
    case IDC_TABS: OnTabChanged(); return 0;
    case CCliSearchPanel::IDC_RECHERCHE:
    case EEditVariable::kText:
    case EEditVariable::kCheck:
    case EEditVariable::kDate: mark = true; break;
    default: break;
  }
  // Values the pane applies while it is being made are only kept.
  if (!mark || m_creationPanneau) return 0;
  if (m_initDone)
    RefreshList(true, true, false);
  else
    m_initDone = true;
  return 0;
}

void COuvrirPiecesView::SelectType(uint8_t type) {
  for (int i = 0; i < m_tabs->count(); ++i)
    if (m_tabs->tabData(i).toInt() == type) {
      const QSignalBlocker quiet(m_tabs);
      m_tabs->setCurrentIndex(i);
      OnTabChanged();
      return;
    }
}

void COuvrirPiecesView::OnTabChanged() {
  const int at = m_tabs->currentIndex();
  if (at < 0) return;
  const auto type = static_cast<uint8_t>(m_tabs->tabData(at).toInt());
  m_typePrecedent = m_type;
  m_type = type;
  if (m_panel) m_panel->OnDocumentTypeChanged();
  SetTypeCourant(type);
  if (m_panel && m_panel->GetDates()) {
    m_method->m_debut = m_panel->GetDates()->m_debut;
    m_method->m_fin = m_panel->GetDates()->m_fin;
  }
  m_grid->clearSelection();
  RefreshList(true, false, false);
  setWindowTitle(ToQString(TypePiece::GetNomPluriel(type)));
}

// --- messages ---------------------------------------------------------------------------

bool COuvrirPiecesView::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    switch (m->message) {
      case WM_VALUE_MODIFIED: m->result = OnCritereModifie(static_cast<int>(m->wParam)); return true;
      case WM_FOCUS_GRID: m_grid->setFocus(); return true;
      default: break;
    }
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    OnGridClose();
    return true;
  }
  return EFormView::event(event);
}

QWidget* COuvrirPiecesView::DocumentFrame() const { return DocumentFrameOf(const_cast<COuvrirPiecesView*>(this)); }

void COuvrirPiecesView::OnGridClose() {
  if (QWidget* frame = DocumentFrame()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

void COuvrirPiecesView::SortByField(uint32_t field) {
  if (m_panel) m_panel->ExpandGroupForField(field);
  m_method->SortByField(field);
}

void COuvrirPiecesView::OnGridMessage(int message, long first, long second) {
  switch (message) {
    case CGridCtrl::msgRowChanged:
      if (!m_nonVide) UpdateNonVide();
      break;
    case CGridCtrl::msgSortByField: SortByField(static_cast<uint32_t>(first)); break;
    case CGridCtrl::msgColumnMoved: m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second)); break;
    case CGridCtrl::msgRightClick: {
      QMenu menu;
      for (const auto& [id, text] : MenuPiece()) {
        QAction* action = menu.addAction(ToQString(Chaine(text)));
        action->setData(id);
        action->setEnabled(IsCommandEnabled(id));
        action->setCheckable(IsCommandChecked(id));
        action->setChecked(IsCommandChecked(id));
      }
      if (QAction* chosen = menu.exec(m_grid->viewport()->mapToGlobal(QPoint(static_cast<int>(first),
                                                                           static_cast<int>(second)))))
        OnCommand(chosen->data().toInt());
      break;
    }
    default: break;
  }
}

// --- commands ---------------------------------------------------------------------------

std::vector<std::pair<int, const char*>> COuvrirPiecesView::MenuPiece() const {
  return {
      {ID_MODIFIER, "&Modifier"}, {ID_NOUVELLE, "&Nouvelle"}, {ID_SUPPRIMER2, "&Supprimer"},
      {ID_VALIDER, "Valider une fact&ure"}, {ID_SELECTIONNER, "&Sélectionner"}, {ID_COPIER2, "&Copier..."},
      {ID_TRANSFERT, "&Transférer..."}, {ID_REGROUPER2, "&Regrouper..."}, {ID_CLOTURER2, "Clôturer la comman&de"},
      {ID_LIVRAISON_GLOBALE, "Livraison de commande(s) &Globale..."},
      {ID_LIVRAISON_PARTIELLE, "Livraison de commande(s) &Partielle..."},
      {ID_DEVIS_PREPARATION, "En préparation"}, {ID_DEVIS_EN_COURS, "En cours"}, {ID_DEVIS_ACCEPTE, "Accepté"},
      {ID_DEVIS_REFUSE, "Refusé"}, {ID_REGLER, "Ré&gler une facture"}, {ID_AFFAIRE, "&Affecter un code affaire..."},
      {ID_ETIQUETTES2, "&Etiquettes..."}, {ID_IMPRIMER, "&Imprimer..."}, {ID_FAX, "Té&lécopier..."},
      {ID_MAIL, "En&voi par e-mail..."}, {ID_ENVOI_ZEPHAL, "Env&oi par e-mail (saisie déportée)"}, {ID_FILTRE2, "Nouveau &Filtre..."}, {ID_PROPRIETES, "&Propriétés..."}};
}

std::vector<uint32_t> COuvrirPiecesView::TablesExclues() const {
  return {dict::Fourn::kTableId,
          m_type == TypePiece::kFactureAcompte ? dict::FraisPort::kTableId : dict::Paiement::kTableId};
}

std::vector<uint32_t> COuvrirPiecesView::ChampsExclus() const {
  std::vector<uint32_t> excluded = kChampsExclus;
  if (m_type == TypePiece::kFactureAcompte)
    excluded.insert(excluded.end(), kChampsExclusAcompte.begin(), kChampsExclusAcompte.end());
  return excluded;
}

std::vector<long> COuvrirPiecesView::GetSelection() {
  m_grid->GetSelectedRows();
  std::vector<long> positions;
  for (int32_t p : m_grid->m_SelectedPositions)
    if (p >= 0) positions.push_back(p);
  return positions;
}

int COuvrirPiecesView::Message(unsigned instruction, const Chaine& content, int buttons, int icon,
                               int defaultButton) {
  return EAppServices::ShowTaskMessage(this, Texte(instruction), buttons, content, icon, defaultButton);
}

void COuvrirPiecesView::ShowRefus() {
  Message(IDS_DROIT_REFUSE, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
}

bool COuvrirPiecesView::Droit(int right) {
  if (EWistral::HasRight(right)) return true;
  ShowRefus();
  return false;
}

int COuvrirPiecesView::DroitCreation(uint8_t type) {
  return TypePiece::IsAchat(type) ? 0 : TypePiece::DroitModification(type);
}

uint8_t COuvrirPiecesView::GetTypeCourant() const { return CPieceEditorApp::Get().GetTypeVente(); }

void COuvrirPiecesView::SetTypeCourant(uint8_t type) { CPieceEditorApp::Get().SetTypeVente(type); }

int COuvrirPiecesView::DroitSuppression(uint8_t type) {
  return TypePiece::IsAchat(type) ? 0 : TypePiece::DroitSuppression(type);
}

void COuvrirPiecesView::OnNouvelle() {
  if (m_type == TypePiece::kFactureAcompte || m_type == TypePiece::kTicketCaisse) return;
  if (const int right = DroitCreationType(m_type); right && !Droit(right)) return;
  CPieceEditorApp& app = CPieceEditorApp::Get();
  SetTypeCourant(m_type);
  app.m_choixTypeVente = app.m_choixTypeAchat = false;
  if (m_editeur) m_editeur->OpenDocumentFile(nullptr);
}

void COuvrirPiecesView::OnModifier() {
  if (!Droit(DroitOuvrir())) return;
  const std::vector<long> selection = GetSelection();
  if (selection.empty() || !m_editeur) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_lecteur.RePos(selection.front()) >= 0)
    m_editeur->OpenPiece(PieceIdentite::DepuisCle(static_cast<const uint8_t*>(m_lecteur.GetBuffer())));
  QApplication::restoreOverrideCursor();
}

void COuvrirPiecesView::OnRechercheLignes() {
  const bool achat = m_type >= TypePiece::kCommandeFournisseur && m_type <= TypePiece::kFactureFournisseur;
  CListePiecesServices::Get().rechercheLignes(
      achat ? CRechercheLigPiecesDocTemplate::ID_RECHERCHE_ACHATS : CRechercheLigPiecesDocTemplate::ID_RECHERCHE_VENTES,
      m_type);
}

void COuvrirPiecesView::OnMajTVA() {
  if (MajTVAPiecesSelection(this, GetSelection())) m_rows.Refresh(-1, true);
}

void COuvrirPiecesView::OnTransferer() {
  const std::vector<long> selection = GetSelection();
  CTransfertPieces transfert(this, m_type, CListePiecesServices::Get().transfert);
  if (!transfert.Transferer(selection)) return;
  RefreshList(false, false, false);
  m_rows.Refresh(-1, true);
  UpdateNonVide();
}

void COuvrirPiecesView::OnSelectionner() {
  if (!m_document || !m_document->GetPickEdit()) return;
  const std::vector<long> selection = GetSelection();
  if (selection.empty() || m_lecteur.RePos(selection.front()) < 0) return;
  const PieceIdentite id = PieceIdentite::DepuisCle(static_cast<const uint8_t*>(m_lecteur.GetBuffer()));
  m_document->Choisir(id);
  OnGridClose();
}

void COuvrirPiecesView::OnNaviguer(int id) {
  m_grid->clearSelection();
  const int rows = m_rows.rowCount();
  if (rows == 0) return;
  const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
  switch (id) {
    case ID_PREMIER: m_grid->GoToRow(0); break;
    case ID_DERNIER: {
      // The last record of the range, the rows before it read again.
      const int row = m_rows.RefreshLast();
      m_grid->GoToRow(std::max(row >= 0 ? row : rows - 1, 0));
      break;
    }
    case ID_SUIVANT: m_grid->GoToRow(std::min(current + 1, rows - 1)); break;
    default: m_grid->GoToRow(std::max(current - 1, 0)); break;
  }
}

bool COuvrirPiecesView::OnCommand(int id, bool fromTaskPanel) {
  if (!IsCommandEnabled(id, fromTaskPanel)) return false;
  switch (id) {
    case ID_MODIFIER:
    case ID_MODIFIER_PIECES: OnModifier(); break;
    case ID_NOUVELLE:
    case ID_NOUVELLE2:
    case ID_NOUVELLE3: OnNouvelle(); break;
    case ID_SELECTIONNER: OnSelectionner(); break;
    case ID_IMPRIMER: OnImprimer(0); break;
    case ID_FAX: OnImprimer(1); break;
    case ID_MAIL:
    case ID_MAIL2: OnImprimer(2); break;
    case ID_ETIQUETTES:
    case ID_ETIQUETTES2: CListePiecesServices::Get().etiquettes(m_table, GetSelection()); break;
    case ID_FILTRE:
    case ID_FILTRE2:
    case ID_FILTRE3:
      if (!EWistral::HasRight(ID_FILTRE) || !m_panel) break;
      {
        GFilterListDlg dialog(m_grid, m_table.GetRubric(), m_panel->GetFilterStorage(), this);
        dialog.exec();
      }
      m_panel->FillFilterCombo(m_panel->GetFiltre(), true);
      m_rows.ReloadConditions(m_panel->GetFilterStorage());
      break;
    case ID_PROPRIETES: {
      m_gridLayout.SaveColumns(m_grid);
      CGridProperty sheet(&m_gridLayout, m_grid, true, this);
      std::vector<uint32_t> excluded = ChampsExclus();
      std::vector<uint32_t> tables = TablesExclues();
      sheet.SetExcludedFields(&excluded);
      sheet.SetExcludedLinks(&tables);
      sheet.exec();
      break;
    }
    case ID_RAFRAICHIR: m_rows.Refresh(-1, true); break;
    case ID_PREMIER:
    case ID_DERNIER:
    case ID_SUIVANT:
    case ID_PRECEDENT: OnNaviguer(id); break;
    case ID_VALIDER: OnValiderFactures(); break;
    case ID_CLOTURER:
    case ID_CLOTURER2: OnCloturerCommandes(); break;
    case ID_REGROUPER:
    case ID_REGROUPER2: OnRegrouper(); break;
    case ID_COPIER:
    case ID_COPIER2:
    case ID_COPIER3: OnCopier(); break;
    case ID_SUPPRIMER:
    case ID_SUPPRIMER2: OnSupprimer(); break;
    case ID_DEVIS_EN_COURS:
    case ID_DEVIS_ACCEPTE:
    case ID_DEVIS_REFUSE: OnEtatDevis(static_cast<uint8_t>(id - ID_DEVIS_PREPARATION)); break;
    case ID_LIVRAISON_GLOBALE:
    case ID_LIVRAISON_PARTIELLE: OnLivraison(id == ID_LIVRAISON_GLOBALE); break;
    case ID_REGLER: OnRegler(); break;
    case ID_RECHERCHE_LIGNES: OnRechercheLignes(); break;
    case ID_MAJ_TVA: OnMajTVA(); break;
    case ID_TRANSFERT: OnTransferer(); break;
    case ID_ENVOI_ZEPHAL:
      if (Droit(ID_ENVOI_ZEPHAL)) CListePiecesServices::Get().envoi(m_type, GetSelection(), this);
      break;
    case ID_AFFAIRE:
      if (Droit(kDroitAffaire) && CListePiecesServices::Get().affaire(GetSelection(), this)) m_rows.Refresh(-1, true);
      break;
    default: return false;
  }
  return true;
}

bool COuvrirPiecesView::IsCommandChecked(int id) {
  if (id == ID_COCHE) return true;
  if (id < ID_DEVIS_PREPARATION || id > ID_DEVIS_REFUSE || m_type != TypePiece::kDevis) return false;
  const std::vector<long> selection = GetSelection();
  if (selection.size() != 1 || m_lecteur.RePos(selection.front()) < 0) return false;
  return static_cast<const uint8_t*>(m_lecteur.GetBuffer())[CPiece::kEtatDevis] == id - ID_DEVIS_PREPARATION;
}

bool COuvrirPiecesView::IsCommandEnabled(int id, bool fromTaskPanel) {
  const bool rows = m_nonVide;
  const bool acompteOuTicket = m_type == TypePiece::kFactureAcompte || m_type == TypePiece::kTicketCaisse;
  const CListePiecesServices& services = CListePiecesServices::Get();
  switch (id) {
    case ID_MODIFIER: return rows && m_type != TypePiece::kFactureAcompte;
    case ID_MODIFIER_PIECES: return true;
    case ID_NOUVELLE: return !fromTaskPanel && !acompteOuTicket;
    case ID_NOUVELLE2:
    case ID_NOUVELLE3: return !acompteOuTicket;
    case ID_SELECTIONNER: return m_document && m_document->GetPickEdit();
    case ID_IMPRIMER:
    case ID_FAX:
    case ID_MAIL2: return rows;
    case ID_MAIL: return rows && m_type != TypePiece::kTicketCaisse;
    case ID_ETIQUETTES: return bool(services.etiquettes);
    case ID_ENVOI_ZEPHAL: return services.envoi && !acompteOuTicket;
    case ID_ETIQUETTES2: return services.etiquettes && rows && !acompteOuTicket;
    case ID_FILTRE: return !fromTaskPanel;
    case ID_FILTRE2:
    case ID_FILTRE3:
    case ID_PROPRIETES:
    case ID_RAFRAICHIR:
    case ID_COCHE: return true;
    case ID_ENREGISTRER: return false;
    case ID_PREMIER:
    case ID_DERNIER:
    case ID_SUIVANT:
    case ID_PRECEDENT: return rows && !fromTaskPanel;
    case ID_VALIDER: {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      if (!societe || !societe[dict::Societe::AvoirsOuFacturesValidation.offset] || m_type != TypePiece::kFacture)
        return false;
      const std::vector<long> selection = GetSelection();
      if (selection.size() > 1) return true;
      return selection.size() == 1 && m_lecteur.RePos(selection.front()) >= 0 &&
             !static_cast<const uint8_t*>(m_lecteur.GetBuffer())[CPiece::kValide];
    }
    case ID_CLOTURER: return true;
    case ID_CLOTURER2: return rows && m_type == TypePiece::kCommandeClient;
    case ID_REGROUPER: return bool(services.regroupement);
    case ID_REGROUPER2:
      return services.regroupement && rows && !acompteOuTicket && m_type != TypePiece::kFacture;
    case ID_COPIER: return bool(services.copie);
    case ID_COPIER2: return services.copie && !fromTaskPanel && rows && !acompteOuTicket;
    case ID_COPIER3: return services.copie && rows && !acompteOuTicket;
    case ID_SUPPRIMER: return true;
    case ID_SUPPRIMER2: return rows && !acompteOuTicket;
    case ID_DEVIS_PREPARATION: return false;
    case ID_DEVIS_EN_COURS:
    case ID_DEVIS_ACCEPTE:
    case ID_DEVIS_REFUSE: {
      if (m_type != TypePiece::kDevis) return false;
      for (long p : GetSelection())
        if (m_lecteur.RePos(p) >= 0) {
          const uint8_t etat = static_cast<const uint8_t*>(m_lecteur.GetBuffer())[CPiece::kEtatDevis];
          if (etat == 0 || (id != ID_DEVIS_EN_COURS && etat == 1)) return true;
        }
      return false;
    }
    case ID_LIVRAISON_GLOBALE:
    case ID_LIVRAISON_PARTIELLE: {
      return services.livraison && m_type == TypePiece::kCommandeClient &&
             !CommandesOuvertes(TypePiece::kCommandeClient).empty();
    }
    case ID_REGLER: return services.reglement && rows && m_type == TypePiece::kFacture;
    case ID_RECHERCHE_LIGNES: return services.rechercheLignes && m_type != TypePiece::kFactureAcompte;
    case ID_MAJ_TVA: return majtva::IsMajTVAPossible(GetSelection());
    case ID_TRANSFERT:
      return services.transfert.transfert && CTransfertPieces::IsTransfertPossible(m_type, rows);
    case ID_AFFAIRE: return services.affaire && rows && !acompteOuTicket;
    default: return false;
  }
}
