#include "ui/browse/CRechercheLignesView.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CLigSearchPanel.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/browse/CSearchMDIChildWnd.h"
#include "ui/browse/CBrowseGridLignesMethod.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridProperty.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/ETabCtrl.h"

namespace {

using MRechercheLignesView = CBrowseGridLignesMethod;

bool IsTypeStockLignes(uint8_t type) {
  using namespace TypePiece;
  return type == kEntreeStock || type == kSortieStock || type == kOrdreFabrication || type == kTransfertDepots ||
         type == kInventaire;
}

// The columns of a list never laid out.
const std::vector<uint32_t> kColonnesRechercheLignesView = {MRechercheLignesView::kChampNumero, MRechercheLignesView::kChampPrefixe, MRechercheLignesView::kChampDate, MRechercheLignesView::kChampArticle,
                                         18659, 18661, 18662};

}  // namespace

const std::vector<uint8_t>& CRechercheLignesView::GetTypes() {
  static const std::vector<uint8_t> types = {10, 11, 12, 9, 13, 25, 26, 27, 20, 21, 22, 23, 24};
  return types;
}

int CRechercheLignesView::DroitOuverture(uint8_t type) {
  if (type >= TypePiece::kCommandeFournisseur && type <= TypePiece::kFactureFournisseur) return kDroitAchat;
  if (type >= TypePiece::kDevis && type <= TypePiece::kTicketCaisse) return kDroitVente;
  return kDroitAutre;
}

CRechercheLignesView::CRechercheLignesView(CLigSearchPanel* panel, uint8_t type, QWidget* parent)
    : QWidget(parent),
      m_panel(panel),
      m_initialType(type),
      m_tabs(new ETabCtrl(IDC_TYPES, this)),
      m_message(new QLabel(this)),
      m_grid(new CGridCtrl(this, this)),
      m_data(std::make_unique<CGridData>()),
      m_method(std::make_unique<CBrowseGridLignesMethod>(this)),
      m_title(Texte(IDS_TITRE)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  m_message->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  m_message->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
  m_message->setWordWrap(true);
  m_message->hide();
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_grid->SetDataSource(m_data.get());
  m_grid->SetPopupMenuEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(m_tabs);
  layout->addWidget(m_message);
  layout->addWidget(m_grid, 1);
  if (m_panel) m_panel->SetView(this);
}

CRechercheLignesView::~CRechercheLignesView() {
  // The method lets go of the table before the table goes.
  m_method.reset();
  m_lignes.SetCondition(nullptr);
}

CGridData* CRechercheLignesView::GetData() const { return m_data.get(); }

uint8_t CRechercheLignesView::GetDocumentType() const { return m_method->GetDocumentType(); }

void CRechercheLignesView::OnInitialUpdate() {
  if (m_open) return;
  m_lignes.SetPieceTable(&m_piece);
  m_lignes.SetReadLinks(false);
  m_method->SetTable(&m_lignes);
  m_method->SetTitleId(IDS_TITRE);
  m_method->SetDocumentType(m_initialType);
  InsertTabs();

  // The pane: its groups, the group open last, the type's period.
  if (m_panel) {
    m_panel->SetRubric(m_lignes.GetRubric());
    QWidget* up = parentWidget();
    CSearchMDIChildWnd* frame = nullptr;
    for (; up && !frame; up = up->parentWidget()) frame = dynamic_cast<CSearchMDIChildWnd*>(up);
    if (frame) {
      frame->CreatePanelGroups();
    } else {
      m_panel->SetActiveView(this);
      m_panel->CreateGroups();
    }
    m_panel->RestoreExpandedGroup(m_title);
    m_panel->OnDocumentTypeChanged();
  }

  m_method->SetControls(m_panel ? m_panel->GetSortCombo() : nullptr, m_panel ? m_panel->GetSearchBox() : nullptr,
                        nullptr, nullptr, m_message);
  const std::vector<uint32_t> colonnes = ColonnesParDefaut();
  m_method->Init(this, &m_gridLayout, m_grid, &colonnes, Chaine(), nullptr, true);
  m_method->BuildKeyPrefix();
  m_method->FillSortCombo();
  m_method->RestoreSort();
  if (m_panel) {
    m_data->ReloadConditions(m_panel->GetFilterStorage());
    if (CSearchDateDlg* dates = m_panel->GetDates()) {
      m_method->SetPeriod(dates->m_debut, dates->m_fin);
      m_lastStart = dates->m_debut;
      m_lastEnd = dates->m_fin;
    }
  }
  m_method->ActivateForSearch();
  UpdateHasRows();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    GLayoutSettings(m_title).RestoreWindowPlacement(frame);
  m_open = true;
  RunSearch(true, false, true);
}

void CRechercheLignesView::InsertTabs() {
  const QSignalBlocker quiet(m_tabs);
  for (uint8_t type : GetTypes()) {
    const int at = m_tabs->addTab(ToQString(TypePiece::GetNom(type)));
    m_tabs->setTabData(at, type);
    if (type == m_method->GetDocumentType()) m_tabs->setCurrentIndex(at);
  }
  UpdateWindowTitle();
}

void CRechercheLignesView::UpdateWindowTitle() {
  const Chaine title = m_title + " - " + TypePiece::GetNom(GetDocumentType());
  setWindowTitle(ToQString(title));
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
      frame->setWindowTitle(ToQString(title));
      break;
    }
}

void CRechercheLignesView::UpdateHasRows() { m_hasRows = m_grid->GetDataSource()->GetColumnCount() > 0; }

void CRechercheLignesView::RunSearch(bool refresh, bool force, bool firstTime) {
  if (!m_searchArmed && !firstTime) return;
  if (!m_panel) return;
  m_method->SetSearchIndex(m_panel->BuildSearchIndex());
  m_method->SetSearchKeyRange();
  if (refresh) m_method->Search(force);
  UpdateHasRows();
}

void CRechercheLignesView::OnValueModified(int id) {
  if (!m_panel) return;
  switch (id) {
    case IDC_ARTICLE:
      if (GEditCombo* article = m_panel->GetArticle()) m_method->SetArticle(FromQString(article->text()));
      break;
    case IDC_NUMERO:
      m_method->SetDocument(Chaine(m_panel->GetNoPiece().prefixe, 4, true), m_panel->GetNoPiece().numero);
      break;
    case IDC_DEBUT:
    case IDC_FIN: {
      CSearchDateDlg* dates = m_panel->GetDates();
      if (!dates) return;
      const EDate start = dates->m_debut, end = dates->m_fin;
      m_method->SetPeriod(start, end);
      if (!start.IsValid() || !end.IsValid() || (start == m_lastStart && end == m_lastEnd)) return;
      m_lastStart = start;
      m_lastEnd = end;
      break;
    }
    case IDC_TYPES:
      OnTabChanged();
      return;
    case EEditVariable::kText:
    case EEditVariable::kCheck:
    case EEditVariable::kDate: break;
    default: return;
  }
  if (!m_changeArmed) {
    m_changeArmed = true;
    return;
  }
  RunSearch(true, true, false);
}

void CRechercheLignesView::OnTabChanged() {
  const int at = m_tabs->currentIndex();
  if (at < 0) return;
  m_method->SetDocumentType(static_cast<uint8_t>(m_tabs->tabData(at).toInt()));
  if (m_panel) m_panel->OnDocumentTypeChanged();
  m_grid->clearSelection();
  RunSearch(true, false, false);
  UpdateWindowTitle();
}

bool CRechercheLignesView::SelectType(uint8_t type) {
  for (int i = 0; i < m_tabs->count(); ++i) {
    if (m_tabs->tabData(i).toInt() != type) continue;
    {
      const QSignalBlocker quiet(m_tabs);
      m_tabs->setCurrentIndex(i);
    }
    OnTabChanged();
    return true;
  }
  return false;
}

void CRechercheLignesView::ApplyFilter() {
  QComboBox* combo = m_panel ? m_panel->GetFilterCombo() : nullptr;
  if (!combo || combo->currentIndex() < 0) return;
  const int id = combo->currentData().toInt();
  if (id == -1) return;
  m_lignes.SetCondition(nullptr);
  m_condition.reset();
  m_filterId = id;
  if (id != 0 && m_panel->GetFilterStorage() && m_lignes.GetRubric())
    m_condition = m_panel->GetFilterStorage()->LoadFilter(m_lignes.GetRubric()->GetDDFName(), id, *m_lignes.GetRubric());
  m_lignes.SetCondition(m_condition.get());
  RunSearch(true, false, false);
}

// --- commands ---------------------------------------------------------------------

bool CRechercheLignesView::IsCommandEnabled(int id, bool fromTaskPanel) const {
  const uint8_t type = GetDocumentType();
  switch (id) {
    case ID_MODIFIER: return m_hasRows && type != TypePiece::kFactureAcompte;
    case ID_SUPPRIMER: return m_hasRows && type != TypePiece::kFactureAcompte && type != TypePiece::kTicketCaisse;
    case ID_IMPRIMER: return m_data->rowCount() > 0;
    case ID_ENREGISTRER: return false;
    case ID_RECHERCHE: return true;
    case ID_NOUVEAU_FILTRE: return !fromTaskPanel;
    case ID_PREMIER:
    case ID_DERNIER:
    case ID_SUIVANT:
    case ID_PRECEDENT: return !fromTaskPanel && m_hasRows;
    case ID_FILTRES:
    case ID_PROPRIETES: return true;
    default: return false;
  }
}

bool CRechercheLignesView::OnCommand(int id) {
  switch (id) {
    case ID_MODIFIER: OpenDocument(); return true;
    case ID_IMPRIMER:
      if (IsCommandEnabled(id)) Print();
      return true;
    case ID_NOUVEAU_FILTRE:
    case ID_FILTRES: ManageFilters(); return true;
    case ID_PROPRIETES: {
      m_gridLayout.SaveColumns(m_grid);
      CGridProperty sheet(&m_gridLayout, m_grid, true, this);
      sheet.exec();
      return true;
    }
    case ID_PREMIER:
      m_grid->clearSelection();
      if (m_data->rowCount() > 0) m_grid->GoToRow(0);
      return true;
    case ID_PRECEDENT:
    case ID_SUIVANT: {
      const int row = m_grid->currentIndex().row() + (id == ID_SUIVANT ? 1 : -1);
      if (row >= 0 && row < m_data->rowCount()) m_grid->GoToRow(row);
      return true;
    }
    case ID_DERNIER: GoToLast(); return true;
    default: return false;
  }
}

void CRechercheLignesView::GoToLast() {
  m_grid->clearSelection();
  // The last record of the range, then its neighbours: never the whole
  // range read.
  const long last = m_lignes.GetLast();
  if (last >= 0) m_data->Refresh(last, false);
  if (m_data->rowCount() > 0) m_grid->GoToRow(m_data->rowCount() - 1);
  m_grid->viewport()->update();
}

bool CRechercheLignesView::OpenDocument() {
  m_grid->GetSelectedRows();
  if (!m_grid->m_SelectedPositions.empty()) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const long position = m_grid->m_SelectedPositions.front();
    const bool found = m_lignes.RePos(position, true) == position;
    QGuiApplication::restoreOverrideCursor();
    if (!found) return false;
  }
  const auto* r = static_cast<const uint8_t*>(m_lignes.GetBuffer());
  const uint8_t type = r[COpenLigne::kTypePiece];
  if (!EWistral::HasRight(DroitOuverture(type))) {
    EAppServices::ShowTaskMessage(this, Texte(kMsgDroit), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  const Chaine prefixe(reinterpret_cast<const char*>(r + COpenLigne::kPrefixe), COpenLigne::kTaillePrefixe, true);
  const int32_t numero = RecordGet<int32_t>(r, COpenLigne::kNumPiece);
  if (m_piece.GetPiece(type, prefixe.GetString(), numero) < 0) return false;
  return OuvrirPieceLigne(type, prefixe, numero);
}

void CRechercheLignesView::ManageFilters() {
  if (!EWistral::HasRight(ID_NOUVEAU_FILTRE) || !m_panel || !m_panel->GetFilterStorage() || !m_lignes.GetRubric())
    return;
  GFilterListDlg dialog(m_grid, m_lignes.GetRubric(), m_panel->GetFilterStorage(), this);
  dialog.exec();
  m_panel->FillFilterCombo(m_panel->GetFilterCombo(), true);
  m_data->ReloadConditions(nullptr);
}

bool CRechercheLignesView::IsTypeStock(uint8_t type) { return IsTypeStockLignes(type); }

std::vector<uint32_t> CRechercheLignesView::ColonnesParDefaut() const { return kColonnesRechercheLignesView; }

std::unique_ptr<QMenu> CRechercheLignesView::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  const struct {
    int id;
    const char* text;
  } items[] = {{ID_MODIFIER, "&Modifier"}, {ID_IMPRIMER, "&Imprimer"}, {0, nullptr},
               {ID_FILTRES, "Nouveau &Filtre..."}, {ID_PROPRIETES, "&Propriétés..."}};
  for (const auto& item : items) {
    if (!item.id) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(Chaine(item.text)));
    action->setData(item.id);
    action->setEnabled(IsCommandEnabled(item.id));
    connect(action, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
  }
  return menu;
}

// --- the grid ---------------------------------------------------------------------

void CRechercheLignesView::OnGridCommand(int command) { OnCommand(command); }

void CRechercheLignesView::OnGridMessage(int message, long first, long second) {
  switch (message) {
    case CGridCtrl::msgRightClick: {
      QPoint at(static_cast<int>(first) + m_grid->verticalHeader()->width(),
                static_cast<int>(second) + m_grid->horizontalHeader()->height());
      std::unique_ptr<QMenu> menu = BuildContextMenu();
      menu->exec(m_grid->mapToGlobal(at));
      break;
    }
    case CGridCtrl::msgSortByField:
      if (m_panel) m_panel->ExpandGroupForField(static_cast<uint32_t>(first));
      // The fields of a group of their own are sorted by that group's
      // index: the other-sort combo does not offer them.
      if (!m_panel || m_panel->GetExpandedGroup() == CSearchPanel::kGroupeAutre)
        m_method->SortByField(static_cast<uint32_t>(first));
      break;
    // The grid moved a column: the saved order follows what it shows.
    case CGridCtrl::msgColumnMoved: m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second)); break;
    case CGridCtrl::msgOpen: OpenDocument(); break;
    default: break;
  }
}

void CRechercheLignesView::OnGridClose() {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
      QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
      return;
    }
}

bool CRechercheLignesView::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    switch (m->message) {
      case CSearchPanel::WM_VALUE_MODIFIED:
        OnValueModified(static_cast<int>(m->wParam));
        m->result = 0;
        return true;
      case CSearchPanel::WM_FOCUS_GRID:
        m_grid->setFocus();
        m->result = 0;
        return true;
      case CGridCtrl::msgRowChanged:
        m->result = 0;
        return true;
      default: break;
    }
  }
  if (event->type() == QEvent::WindowActivate) m_grid->viewport()->update();
  return QWidget::event(event);
}

void CRechercheLignesView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    OnGridClose();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CRechercheLignesView::SaveState() {
  if (m_saved || !m_open || m_title.IsEmpty()) return;
  m_saved = true;
  m_method->SaveSort();
  m_gridLayout.SaveColumns(m_grid);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) GLayoutSettings(m_title).SaveWindowPlacement(frame);
}
