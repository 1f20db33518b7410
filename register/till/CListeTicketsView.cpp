#include "register/till/CListeTicketsView.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/yelbrin/EIxIndex.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "register/ticket/ColonnesTickets.h"
#include "register/till/STotauxCaisse.h"
#include "reports/documents/PrintDocuments.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/browse/CGridDataPieces.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/browse/EEditSearchNoPiece.h"
#include "ui/views/EMDIChildWnd.h"
#include "ui/views/ETabCtrl.h"

namespace LT = liste_tickets;

namespace {
// The size of the list's window when it opens.
const QSize kTailleFenetre(1000, 600);
}  // namespace

// --- the search pane ---------------------------------------------------------------------

void CFOSearchPanel::CreateGroups() {
  CCliSearchPanel::CreateGroups();
  // The sales list's state boxes filter nothing here: the tabs and the two
  // boxes below do.
  for (int id : {int(IDC_IMPRIMEES), int(IDC_REGLEES), int(IDC_TRANSFEREES), int(IDC_AVOIRS), int(IDC_PARTIEL),
                 int(IDC_VALIDEES)})
    if (CCaseTroisEtats* box = GetCase(id)) box->hide();
  m_cetteCaisse = new QCheckBox(ToQString(Texte(LT::IDS_CETTE_CAISSE)), this);
  m_cetteCaisse->setObjectName(QStringLiteral("ctl%1").arg(IDC_CETTE_CAISSE));
  m_cetteCaisse->setChecked(true);
  AddControlItem(kGroupeFiltres, m_cetteCaisse);
  m_clotures = new CCaseTroisEtats(IDC_CLOTURES, ToQString(Texte(LT::IDS_CLOTURES)), this);
  AddControlItem(kGroupeFiltres, m_clotures);
  const auto tell = [this](int id, int state) {
    if (auto* liste = dynamic_cast<IListePieces*>(GetActiveView())) liste->SetEtatFiltre(id, state);
  };
  connect(m_cetteCaisse, &QCheckBox::clicked, this,
          [this, tell] { tell(IDC_CETTE_CAISSE, m_cetteCaisse->isChecked() ? 1 : 0); });
  connect(m_clotures, &QCheckBox::clicked, this, [this, tell] { tell(IDC_CLOTURES, m_clotures->GetEtat()); });
}

// --- the view ------------------------------------------------------------------------------

std::vector<uint32_t> CListeTicketsView::ColonnesParDefaut(bool attente) { return ColonnesTickets(attente); }

CListeTicketsView::CListeTicketsView(CFOSearchPanel* panel, CRegisterSettings* settings, QWidget* parent)
    : CVueListePieces(parent, std::make_unique<CGridDataPieces>()), m_panel(panel), m_settings(settings) {
  m_table.SetBrowseMethod(m_method.get());
  LireCaisse();
}

void CListeTicketsView::LireCaisse() {
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  m_filtre.caisse = Chaine(code);
  m_filtre.clientDefaut = CListeTickets::ClientDefaut(m_settings);
}

CListeTicketsView::~CListeTicketsView() {
  if (m_initDone && m_grid->IsSetUp()) {
    m_method->SaveSort();
    m_gridLayout.SaveColumns(m_grid);
  }
  m_table.SetFiltreTickets(nullptr);
  m_table.SetCondition(nullptr);
  m_attente.SetCondition(nullptr);
  m_grid->SetDataSource(nullptr);
  ReleaseMethod();
}

EDataTable* CListeTicketsView::GetListTable() const {
  return m_onglet == LT::kEnAttente ? static_cast<EDataTable*>(const_cast<CPieceFO*>(&m_attente))
                                    : const_cast<COpenTicket*>(&m_table);
}

void CListeTicketsView::LoadLayout() {
  const bool attente = m_onglet == LT::kEnAttente;
  const std::vector<uint32_t> defaults = ColonnesParDefaut(attente);
  m_method->SetTable(GetListTable());
  m_method->SetTitleId(LT::IDS_TITRE);
  m_method->Init(this, &m_gridLayout, m_grid, &defaults,
                 Texte(4746) + m_titre + (attente ? Chaine(" ") + Texte(LT::LibelleOnglet(LT::kEnAttente)) : Chaine()),
                 nullptr, true);
}

void CListeTicketsView::OnInitialUpdate(bool attente) {
  // The settings the list and its pane read, each file read once.
  ERegBatch reglages;
  EFormView::OnInitialUpdate();
  PlaceControls();
  m_titre = Texte(LT::IDS_TITRE);
  setWindowTitle(ToQString(Texte(LT::IDS_LISTE_TICKETS)));
  m_method->m_type = m_type;
  {
    const QSignalBlocker quiet(m_tabs);
    for (int onglet = 0; onglet < LT::kNombreOnglets; ++onglet)
      m_tabs->addTab(ToQString(Texte(LT::LibelleOnglet(onglet))));
    m_tabs->setCurrentIndex(LT::kValides);
  }
  connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnTabChanged(); });
  m_onglet = LT::kValides;
  m_filtre.filtre = 1;
  PreparePanel(m_panel, m_titre, m_table, m_type, [this] { m_panel->CreateGroups(); });
  if (m_panel && m_panel->GetNumero()) m_panel->GetNumero()->SetPrefixMode(!m_filtre.cetteCaisse);
  LoadLayout();
  m_method->BuildKeyPrefix();
  m_method->RestoreSort();
  m_method->ActivateBeforeRead();
  RefreshList(true, false, true);
  m_initDone = true;
  if (attente) SelectOnglet(LT::kEnAttente);
}

EIxIndex CListeTicketsView::IndexAttente(const EIxIndex& index) const {
  // The held tickets' record has the documents' layout: each field of the
  // sort becomes the held tickets' field at the same place.
  const DRubricTable* documents = m_table.GetRubric();
  const DRubricTable* attente = m_attente.GetRubric();
  EIxIndex traduit(index.KeyNumber(), {});
  if (!documents || !attente) return traduit;
  for (uint32_t champ : index.Fields()) {
    const DVariable* variable = documents->FindVariable(champ);
    const DVariable* meme = nullptr;
    for (int i = 0; variable && !meme && i < attente->GetChildCount(); ++i) {
      const auto* autre = dynamic_cast<const DVariable*>(attente->GetChild(i));
      if (autre && autre->GetOffset() == variable->GetOffset() && autre->GetSize() == variable->GetSize()) meme = autre;
    }
    if (!meme) return EIxIndex();
    traduit.AddField(meme->GetAccelerator());
  }
  return traduit;
}

void CListeTicketsView::RefreshList(bool requery, bool buildIndex, bool force) {
  if (!m_panneauPret && !force) return;
  m_table.SetFiltreTickets(&m_filtre);
  m_method->m_rechercheEnCours = true;
  m_method->m_type = m_type;
  const EIxIndex* index = m_panel ? m_panel->BuildSearchIndex() : nullptr;
  EIxIndex attente;
  if (index && m_onglet == LT::kEnAttente) {
    attente = IndexAttente(*index);
    index = &attente;
  }
  m_method->SetSearchIndex(index);
  if (requery) {
    if (buildIndex || m_method->SearchIndexExists()) {
      m_method->ApplySearchIndex();
    } else {
      ClearRows(m_rows);
    }
  }
  m_method->m_rechercheEnCours = false;
}

void CListeTicketsView::SetEtatFiltre(int control, int state) {
  switch (control) {
    case CFOSearchPanel::IDC_CETTE_CAISSE:
      m_filtre.cetteCaisse = state != 0;
      if (m_panel && m_panel->GetNumero()) m_panel->GetNumero()->SetPrefixMode(!m_filtre.cetteCaisse);
      if (m_initDone) RefreshList(true, false, true);
      break;
    case CFOSearchPanel::IDC_CLOTURES:
      m_filtre.clotures = state;
      // The current tab's rule again (the first one on the held tickets).
      m_filtre.filtre = m_onglet == LT::kEnAttente ? 1 : LT::FiltreOnglet(m_onglet);
      if (m_initDone) RefreshList(true, false, true);
      break;
    default: break;
  }
}

int CListeTicketsView::ApplySavedFilter() {
  QComboBox* combo = m_panel ? m_panel->GetFiltre() : nullptr;
  if (!m_initDone || !combo || combo->currentIndex() < 0) return -1;
  const int id = combo->currentData().toInt();
  if (id < 0) return -1;
  m_table.SetCondition(nullptr);
  m_attente.SetCondition(nullptr);
  m_condition.reset();
  m_conditionAttente.reset();
  if (id != 0 && m_panel->GetFilterStorage()) {
    if (DRubricTable* rubric = m_table.GetRubric())
      m_condition = m_panel->GetFilterStorage()->LoadFilter(rubric->GetName(), id, *rubric);
    if (DRubricTable* rubric = m_attente.GetRubric())
      m_conditionAttente = m_panel->GetFilterStorage()->LoadFilter(rubric->GetName(), id, *rubric);
  }
  m_table.SetCondition(m_condition.get());
  m_attente.SetCondition(m_conditionAttente.get());
  RefreshList(true, false, true);
  return 0;
}

void CListeTicketsView::SelectOnglet(int onglet) {
  if (onglet < 0 || onglet >= LT::kNombreOnglets) return;
  const QSignalBlocker quiet(m_tabs);
  m_tabs->setCurrentIndex(onglet);
  OnTabChanged();
}

void CListeTicketsView::OnTabChanged() {
  const int onglet = m_tabs->currentIndex();
  if (onglet < 0) return;
  const bool rebind = (onglet == LT::kEnAttente) != (m_onglet == LT::kEnAttente);
  if (rebind && m_grid->IsSetUp()) m_gridLayout.SaveColumns(m_grid);
  m_onglet = onglet;
  m_filtre.filtre = LT::FiltreOnglet(onglet);
  m_grid->clearSelection();
  if (rebind) Rebind();
  RefreshList(true, false, true);
}

void CListeTicketsView::Rebind() {
  m_rows.RemoveAllColumns();
  m_grid->RemoveAllColumns();
  if (m_panel) {
    m_panel->SetRubric(GetListTable()->GetRubric());
    m_panel->SetListe(m_titre, GetListTable(), m_type);
  }
  LoadLayout();
  m_method->BuildKeyPrefix();
}

void CListeTicketsView::OnGridClose() {
  if (QWidget* fenetre = DocumentFrameOf(this)) QMetaObject::invokeMethod(fenetre, "close", Qt::QueuedConnection);
}

void CListeTicketsView::Fermer() {
  if (!m_initDone || !m_grid->IsSetUp()) return;
  ERegBatch reglages;
  m_method->SaveSort();
  m_gridLayout.SaveColumns(m_grid);
  if (m_panel && m_panel->GetDates()) m_panel->GetDates()->GetCombo()->SaveChoice();
}

void CListeTicketsView::Rouvrir(bool attente) {
  if (!m_initDone) {
    OnInitialUpdate(attente);
    return;
  }
  ERegBatch reglages;
  LireCaisse();
  // Nothing read while the pane and the tab come back: the rows are read
  // once at the end.
  m_panneauPret = false;
  m_filtre.cetteCaisse = true;
  m_filtre.clotures = 0;
  m_table.SetCondition(nullptr);
  m_attente.SetCondition(nullptr);
  m_condition.reset();
  m_conditionAttente.reset();
  const bool rebind = m_onglet == LT::kEnAttente;
  if (rebind && m_grid->IsSetUp()) m_gridLayout.SaveColumns(m_grid);
  {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(LT::kValides);
  }
  m_onglet = LT::kValides;
  m_filtre.filtre = 1;
  if (rebind) Rebind();
  if (m_panel) {
    m_panel->RestoreValues();
    if (QCheckBox* box = m_panel->GetCetteCaisse()) box->setChecked(true);
    if (CCaseTroisEtats* box = m_panel->GetClotures()) box->SetEtat(0);
    if (m_panel->GetNumero()) m_panel->GetNumero()->SetPrefixMode(!m_filtre.cetteCaisse);
    m_panel->RestoreExpandedGroup(m_titre);
  }
  m_grid->clearSelection();
  if (!m_method->IsSortSaved()) {
    m_method->Activate(false);
    m_method->RestoreSort();
    m_method->ActivateBeforeRead();
  }
  m_panneauPret = true;
  RefreshList(true, false, true);
  // From the top, no row current, as a new list.
  m_grid->setCurrentIndex(QModelIndex());
  m_grid->scrollToTop();
  if (attente) SelectOnglet(LT::kEnAttente);
}

void CListeTicketsView::AllerAuDernier() {
  m_grid->clearSelection();
  if (m_rows.rowCount() == 0) return;
  // The row RefreshLast finds is made current by it already.
  if (m_rows.RefreshLast() < 0) m_grid->GoToRow(m_rows.rowCount() - 1);
}

std::vector<long> CListeTicketsView::GetSelection() {
  m_grid->GetSelectedRows();
  std::vector<long> positions;
  for (int32_t p : m_grid->m_SelectedPositions)
    if (p >= 0) positions.push_back(p);
  return positions;
}

bool CListeTicketsView::IsCommandEnabled(int id) {
  const bool tickets = m_type == TypePiece::kTicketCaisse;
  switch (id) {
    case ID_MODIFIER:
    case ID_SUPPRIMER: return ListeNonVide();
    case ID_IMPRIMER: return ListeNonVide() && m_onglet != LT::kTransferes;
    case ID_REGROUPER:
      return ListeNonVide() && tickets && (m_onglet == LT::kValides || m_onglet == LT::kEnCompte) &&
             static_cast<bool>(m_services.regrouperTickets);
    case ID_FACTURE: {
      const std::vector<long> selection = GetSelection();
      if (selection.empty() || m_onglet == LT::kEnAttente) return false;
      CPiece pieces;
      pieces.SetReadLinks(false);
      return pieces.RePos(selection.front()) >= 0 &&
             SFiltreTickets::Regroupe(static_cast<const uint8_t*>(pieces.GetBuffer()));
    }
    case ID_SOLDER: {
      if (!ListeNonVide() || !tickets || m_onglet != LT::kEnCompte) return false;
      const std::vector<long> selection = GetSelection();
      if (selection.size() != 1) return false;
      CPiece pieces;
      pieces.SetReadLinks(false);
      return pieces.RePos(selection.front()) >= 0 &&
             CListeTickets::PeutSolder(static_cast<const uint8_t*>(pieces.GetBuffer()));
    }
    case ID_LISTE_TICKETS: return false;
    default: return false;
  }
}

bool CListeTicketsView::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return id == ID_LISTE_TICKETS;
  switch (id) {
    case ID_MODIFIER: OnModifier(); return true;
    case ID_SUPPRIMER: OnSupprimer(); return true;
    case ID_SOLDER: OnSolder(); return true;
    case ID_IMPRIMER:
      CListeTickets::Imprimer(GetSelection(), m_onglet == LT::kEnAttente, m_settings, m_impression, this);
      return true;
    case ID_FACTURE: OnImprimerFactures(); return true;
    case ID_REGROUPER: m_services.regrouperTickets(this); RefreshList(true, false, true); return true;
    default: return false;
  }
}

void CListeTicketsView::OnModifier() {
  const std::vector<long> selection = GetSelection();
  if (selection.empty() || !m_services.ouvrirEcranVente || !m_services.reprendreTicket) return;
  const bool attente = m_onglet == LT::kEnAttente;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CPiece& pieces = TableCourante();
  const bool lu = pieces.RePos(selection.front()) >= 0;
  bool ouvert = false;
  if (lu) {
    const bool tenu = pieces.IsPieceVerrouillee(this, selection.front(), true, true);
    if (!tenu) {
      ouvert = m_services.ouvrirEcranVente();
      pieces.Unlock();
    }
  }
  QApplication::restoreOverrideCursor();
  if (!ouvert || pieces.RePos(selection.front()) < 0) return;
  if (!m_services.reprendreTicket(pieces, !attente)) return;
  if (attente) {
    m_attente.DeleteOneFO(selection.front());
    RefreshList(true, false, true);
  }
  // The ticket is on the sales screen: the list's window, modal over it,
  // gives the cashier back to it.
  if (auto* fenetre = qobject_cast<QDialog*>(window()); fenetre && fenetre->isModal()) fenetre->accept();
}

void CListeTicketsView::OnSupprimer() {
  const std::vector<long> selection = GetSelection();
  const bool attente = m_onglet == LT::kEnAttente;
  const CListeTickets::SSuppression fait = CListeTickets::Supprimer(selection, attente, m_settings, this);
  // The rows go by their numbers at the start, the highest first.
  std::vector<int> rows;
  const std::vector<long>& positions = m_rows.GetRowPositions();
  for (long p : fait.supprimes)
    for (size_t row = 0; row < positions.size(); ++row)
      if (positions[row] == p) rows.push_back(static_cast<int>(row));
  if (!fait.refus) m_rows.RemoveRows(std::move(rows));
}

std::vector<int32_t> CListeTicketsView::FacturesAssociees() {
  std::vector<int32_t> factures;
  CPiece tickets, pieces;
  tickets.SetReadLinks(false);
  pieces.SetReadLinks(false);
  for (long p : GetSelection()) {
    if (tickets.RePos(p) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(tickets.GetBuffer());
    if (!SFiltreTickets::Regroupe(r)) continue;
    char prefixe[CPiece::kTaillePrefixe] = {};
    std::memcpy(prefixe, r + dict::Piece::PrefixeTransfert.offset, CPiece::kTaillePrefixe - 1);
    const long facture = pieces.GetPiece(r[CPiece::kTypeTransfert], prefixe,
                                         RecordGet<int32_t>(r, dict::Piece::NumeroTransfert.offset));
    if (facture >= 0 && std::find(factures.begin(), factures.end(), facture) == factures.end())
      factures.push_back(static_cast<int32_t>(facture));
  }
  return factures;
}

void CListeTicketsView::OnImprimerFactures() {
  const std::vector<int32_t> factures = FacturesAssociees();
  if (factures.empty()) return;
  CPiece pieces;
  pieces.SetReadLinks(false);
  if (pieces.RePos(factures.front()) < 0) return;
  PrintDocuments(this, static_cast<const uint8_t*>(pieces.GetBuffer()), &factures, nullptr, 0);
}

void CListeTicketsView::OnSolder() {
  const std::vector<long> selection = GetSelection();
  if (selection.size() == 1 && CListeTickets::Solder(selection.front())) RefreshList(true, false, true);
}

void CListeTicketsView::SortByField(uint32_t field) {
  if (m_panel) m_panel->ExpandGroupForField(field);
  m_method->SortByField(field);
}

void CListeTicketsView::OnGridMessage(int message, long first, long second) {
  switch (message) {
    case CGridCtrl::msgSortByField: SortByField(static_cast<uint32_t>(first)); break;
    case CGridCtrl::msgColumnMoved: m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second)); break;
    default: break;
  }
}

bool CListeTicketsView::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    if (m->message == WM_VALUE_MODIFIED) {
      RefreshList(true, false, false);
      m->result = 0;
      return true;
    }
  }
  return EFormView::event(event);
}

std::unique_ptr<QDialog> FenetreListeTickets(CRegisterSettings& settings, SListeTicketsServices services,
                                             QWidget* parent, CListeTicketsView** vue) {
  auto fenetre = std::make_unique<QDialog>(parent);
  fenetre->setWindowTitle(ToQString(Texte(LT::IDS_LISTE_TICKETS)));
  auto* disposition = new QHBoxLayout(fenetre.get());
  auto* panneau = new CFOSearchPanel(fenetre.get());
  auto* liste = new CListeTicketsView(panneau, &settings, fenetre.get());
  liste->SetServices(std::move(services));
  disposition->addWidget(panneau);
  disposition->addWidget(liste, 1);
  liste->OnInitialUpdate(false);
  fenetre->resize(kTailleFenetre);
  if (vue) *vue = liste;
  return fenetre;
}

namespace {

// The window kept for its parent, which it goes with, over the dossier it
// was made on.
struct SListeGardee {
  QPointer<QDialog> fenetre;
  QPointer<CListeTicketsView> vue;
  CRegisterSettings* settings = nullptr;
  QPointer<QWidget> parent;
  ESchema* schema = nullptr;
  Chaine dossier;
};

Chaine DossierCourant() {
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetPathFile() : Chaine();
}

SListeGardee& ListeGardee() {
  static SListeGardee gardee;
  return gardee;
}

}  // namespace

void OuvrirListeTickets(CRegisterSettings& settings, SListeTicketsServices services, QWidget* parent) {
  if (!parent) {
    // Nothing to keep it with: a window of this opening only.
    FenetreListeTickets(settings, std::move(services), parent, nullptr)->exec();
    return;
  }
  SListeGardee& gardee = ListeGardee();
  if (gardee.fenetre && gardee.vue && gardee.settings == &settings && gardee.parent == parent &&
      gardee.schema == ESchema::GetCurrent() && gardee.dossier == DossierCourant()) {
    gardee.vue->SetServices(std::move(services));
    gardee.vue->Rouvrir(false);
    gardee.fenetre->resize(kTailleFenetre);
  } else {
    delete gardee.fenetre.data();
    CListeTicketsView* vue = nullptr;
    gardee.fenetre = FenetreListeTickets(settings, std::move(services), parent, &vue).release();
    gardee.vue = vue;
    gardee.settings = &settings;
    gardee.parent = parent;
    gardee.schema = ESchema::GetCurrent();
    gardee.dossier = DossierCourant();
  }
  QDialog* fenetre = gardee.fenetre;
  fenetre->exec();
  if (gardee.fenetre && gardee.vue) {
    gardee.vue->Fermer();
    // The hooks of this opening go with it.
    gardee.vue->SetServices({});
  }
}
