#include "ui/browse/CBrowseView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseText.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/ETabCtrl.h"

namespace {

bool ClearSearchSetting() {
  return ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Get(0u) != 0;
}

// The record view that holds `widget`.
CFichiersView* ViewOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* view = dynamic_cast<CFichiersView*>(w)) return view;
  return nullptr;
}

}  // namespace

CBrowseView::CBrowseView(QWidget* parent)
    : CFichiersView(IDD, parent),
      m_search(new EEditVariable(ctlSearch, this)),
      m_tabs(new ETabCtrl(ctlTabs, this)),
      m_another(new QComboBox(this)),
      m_second(new QComboBox(this)),
      m_filter(new QComboBox(this)),
      m_sort(new CTriVariableCombo(ctlSort, this)),
      m_message(new QLabel(this)),
      m_grid(new CGridCtrl(this, this)) {
  m_second->setObjectName(QStringLiteral("ctl%1").arg(int(ctlSecond)));
  m_second->hide();
  CBrowseGridMethod::SetupLayout(this, m_sort, m_search, m_filter, m_another, m_message, m_grid, m_tabs);
  // The top row's controls show their tooltip at once.
  for (QWidget* control : {static_cast<QWidget*>(m_search->GetTextEditor()), static_cast<QWidget*>(m_search->GetCheckBox()),
                           static_cast<QWidget*>(m_search->GetDateEditor()), static_cast<QWidget*>(m_sort),
                           static_cast<QWidget*>(m_filter), static_cast<QWidget*>(m_another),
                           static_cast<QWidget*>(m_second)})
    if (control) {
      control->setMouseTracking(true);
      control->installEventFilter(this);
    }
  m_bF2Allowed = false;
  m_bLockRecord = false;
}

CBrowseView::~CBrowseView() {
  // A list kept for a combo does not save its sort; every list keeps its
  // columns.
  if (m_method && m_method->GetTable()) {
    if (!GetEditCombo() && !(GetDocument() && GetDocument()->IsForCombo())) m_method->SaveSort();
    m_gridLayout.SaveColumns(m_grid);
  }
}

void CBrowseView::SetMethod(std::unique_ptr<CBrowseGridMethod> method) { m_method = std::move(method); }

void CBrowseView::CreateMethod() { m_method = std::make_unique<CBrowseGridMethod>(this); }

void CBrowseView::SetRecordView(CViewFactory view) {
  m_recordView = std::move(view);
  if (m_method) m_method->SetHasRecordView(static_cast<bool>(m_recordView));
}

QWidget* CBrowseView::GetSearchBox() const { return m_search->GetActiveEditor(); }

void CBrowseView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!m_method) CreateMethod();
  SetUpMethod();
  OpenCompanionViews();
}

void CBrowseView::AddCompanionView(unsigned id, CViewFactory view, std::function<bool(const CFichiersView*)> isOne) {
  m_companions.push_back({id, std::move(view), std::move(isOne)});
}

void CBrowseView::OpenCompanionViews() {
  CFichiersDoc* document = GetDocument();
  if (!document || document->IsForCombo() || m_companions.empty()) return;
  GLayoutSettings& settings = GetLayoutSettings();
  bool opened = false;
  for (const CompanionView& companion : m_companions) {
    if (!settings.GetCommandState(companion.id)) continue;
    if (!opened && !PositionOnCurrentRow()) return;
    OpenView(companion.view, 1);
    opened = true;
  }
  // The list stays the active window.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); opened && frame && frame->mdiArea())
    frame->mdiArea()->setActiveSubWindow(frame);
}

void CBrowseView::OnDestroy() {
  // Each companion window open as the list goes opens again with it.
  if (CFichiersDoc* document = GetDocument(); document && !document->IsForCombo())
    for (const CompanionView& companion : m_companions) {
      bool open = false;
      for (CFichiersView* view : document->GetViews())
        if (view != this && companion.isOne(view)) open = true;
      Chaine name;
      name.Format("IDCommand%u", companion.id);
      GetLayoutSettings().SetNumber(name.GetString(), open ? 1 : 0);
    }
  CFichiersView::OnDestroy();
}

void CBrowseView::SetUpMethod() {
  OnMethodCreated();
  m_method->SetHasRecordView(static_cast<bool>(m_recordView));
  m_method->SetTable(GetTable());
  m_method->SetControls(m_sort, m_search, m_filter, m_another, m_message);
  m_method->SetTabControl(m_tabs);
  m_filter->setVisible(m_method->IsFilterEnabled());
  if (m_method->IsAnotherEnabled()) {
    m_another->show();
    m_method->FillAnotherCombo();
  }
  if (m_method->HasTabs()) {
    m_tabs->show();
    m_method->FillTabs();
  }
  m_method->Init(this, &m_gridLayout, m_grid);
  m_strBaseTitle = m_method->GetTitle();
  UpdateTitle();
  CFichiersDocTemplate* docTemplate = GetDocument() ? &GetDocument()->GetTemplate() : nullptr;
  if (EEditCombo* combo = docTemplate ? docTemplate->GetPendingCombo() : nullptr) {
    auto* served = dynamic_cast<GEditCombo*>(combo);
    if (!ClearSearchSetting() && !(served && served->IsFreeText())) {
      m_search->SetValue(combo->text());
      if (!m_search->IsEmpty()) m_search->SetFocus();
    }
  }
  // A list opened for a combo is activated by the template once linked.
  if (!GetDocument() || !GetDocument()->IsForCombo()) m_method->Activate(true);
  m_grid->setFocus();
  if (!GetDocument() || !GetDocument()->IsForCombo()) m_grid->GoToRow(0);
}

void CBrowseView::OnUpdate(CFichiersView*, long hint) {
  if (hint == 0 || !m_grid) return;
  m_grid->GetDataSource()->Refresh(hint, true);
}

// --- the combo and the caller ------------------------------------------------------

void CBrowseView::SetEditCombo(EEditCombo* combo) {
  CFichiersView::SetEditCombo(combo);
  if (!combo || !m_method) return;
  m_method->Activate(false);
  auto* served = dynamic_cast<GEditCombo*>(combo);
  m_method->SetContextFromEdit(served);
  if (served) m_method->SortByField(served->GetSortKey());
  if (!ClearSearchSetting() && !(served && served->IsFreeText())) m_search->SetValue(combo->text());
}

void CBrowseView::OnLinkedToCombo(bool select) {
  if (!m_method) return;
  m_method->Activate(true);
  if (select) SelectRecordFromEditCombo();
}

void CBrowseView::SelectRecordFromEditCombo() {
  EEditCombo* combo = GetEditCombo();
  auto* served = dynamic_cast<GEditCombo*>(combo);
  if (combo && !(served && served->IsFreeText()) && !combo->text().isEmpty() && m_method)
    m_method->PositionOnText(combo->text());
}

std::vector<int32_t> CBrowseView::SelectedPositions() {
  m_grid->GetSelectedRows();
  std::vector<int32_t> positions;
  for (int32_t position : m_grid->m_SelectedPositions)
    if (position >= 0) positions.push_back(position);
  return positions;
}

void CBrowseView::ChooseRecord() {
  const std::vector<int32_t> chosen = SelectedPositions();
  QWidget* comboFrameView = nullptr;
  if (EEditCombo* combo = GetEditCombo()) {
    comboFrameView = ViewOf(combo);
    if (chosen.size() <= 1) {
      if (!chosen.empty()) combo->SetData(chosen.front());
      CloseFrame();
    } else {
      if (auto* served = dynamic_cast<GEditCombo*>(combo))
        served->GetChosenRecords().assign(chosen.begin(), chosen.end());
      if (comboFrameView)
        QCoreApplication::postEvent(comboFrameView, new EChosenRecords(chosen, reinterpret_cast<intptr_t>(combo)));
      CloseFrame();
    }
  } else if (QWidget* caller = GetCallerWnd()) {
    if (chosen.size() <= 1) {
      if (auto* view = dynamic_cast<CFichiersView*>(caller); view && !chosen.empty())
        view->OnRecordChosen(chosen.front(), this);
      CloseFrame();
    } else {
      QCoreApplication::postEvent(caller, new EChosenRecords(chosen, 0));
    }
    SetCallerWnd(nullptr);
  } else {
    // No combo and no caller (or their windows are gone): the record opens.
    OnModify();
  }
  if (auto* view = dynamic_cast<CFichiersView*>(comboFrameView))
    if (QWidget* frame = view->parentWidget(); frame && GetDocument())
      if (auto* mdi = dynamic_cast<CFichiersMDIChildWnd*>(frame)) GetDocument()->GetTemplate().ActivateFrame(mdi);
}

// --- records ----------------------------------------------------------------------

bool CBrowseView::PositionOnCurrentRow() {
  const QModelIndex current = m_grid->currentIndex();
  const long position = current.isValid() ? m_grid->GetDataSource()->GetRowPosition(current.row()) : -1;
  if (position < 0 || !GetTable()) return false;
  return GetTable()->RePos(position, true) == position;
}

void CBrowseView::OpenView(const CViewFactory& view, int mode) {
  CFichiersDoc* document = GetDocument();
  if (!document || !view) return;
  document->m_nOpenMode = mode;
  document->GetTemplate().OpenView(document, view);
}

void CBrowseView::OnModify() {
  if (!m_recordView) return;
  if (m_grid->GetDataSource()->rowCount() == 0) {
    QApplication::beep();
    return;
  }
  if (!PositionOnCurrentRow()) return;
  OpenView(m_recordView, 1);
}

void CBrowseView::NewFiche() {
  GDataTable* table = GetTable();
  if (!m_recordView || !table) return;
  const long saved = table->GetCurrent();
  table->ClearCurrent();
  OpenView(m_recordView, 0);
  if (saved >= 0) table->RePos(saved, true);
}

void CBrowseView::Duplicate() {
  if (!m_recordView) return;
  if (m_grid->GetDataSource()->rowCount() == 0) {
    QApplication::beep();
    return;
  }
  if (SelectedPositions().empty()) return;
  GetDocument()->m_bDuplicate = true;
  if (CanDuplicate()) OnModify();
  GetDocument()->m_bDuplicate = false;
}

bool CBrowseView::ConfirmDeleteList(const std::vector<Chaine>&, const std::vector<long>&) {
  return CFichiersView::ConfirmDelete();
}

void CBrowseView::OnDelete() {
  GDataTable* table = GetTable();
  const std::vector<int32_t> chosen = SelectedPositions();
  if (chosen.empty() || !table) return;
  std::vector<Chaine> labels;
  std::vector<long> positions;
  std::vector<uint8_t> record(static_cast<size_t>(table->GetSizeBuffer()));
  for (int32_t position : chosen)
    if (table->RePos(position, true) == position) {
      table->CopyBuffer(record.data());
      labels.push_back(GetRecordLabel(record.data()));
      positions.push_back(position);
    }
  if (!ConfirmDeleteList(labels, positions)) return;
  std::vector<int> rows;
  for (long position : positions) {
    if (table->RePos(position, true) != position) continue;
    table->CopyBuffer(record.data());
    if (CanDeleteRecord(record.data()) && table->DeleteOne(position)) {
      const int row = m_grid->GetDataSource()->FindRow(position, false, true);
      if (row >= 0) rows.push_back(row);
    }
  }
  m_grid->GetDataSource()->RemoveRows(rows);
  m_grid->GetSelectedRows();
  if (!m_deletionReport.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, Text(IDS_DELETE_REFUSED), EAppServices::kTaskButtonOk, m_deletionReport,
                                  EAppServices::kTaskIconError, 0);
    m_deletionReport.Empty();
  }
}

// --- navigation --------------------------------------------------------------------

void CBrowseView::MoveFirst() {
  m_grid->clearSelection();
  if (m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(0);
}

void CBrowseView::MoveLast() {
  m_grid->clearSelection();
  GDataTable* table = GetTable();
  const long last = table ? table->GetLast() : -1;
  if (last >= 0) m_grid->GetDataSource()->Refresh(last, false);
  if (const int rows = m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(rows - 1);
}

void CBrowseView::MoveNext() {
  const int row = m_grid->currentIndex().row();
  if (row + 1 < m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(row + 1);
}

void CBrowseView::MovePrev() {
  const int row = m_grid->currentIndex().row();
  if (row > 0) m_grid->GoToRow(row - 1);
}

void CBrowseView::OnGridRefresh() { m_grid->GetDataSource()->Refresh(-1, true); }

void CBrowseView::OnChangeIndex(uint32_t field) {
  m_grid->GetDataSource()->Refresh(-1, true);
  if (!m_method) return;
  m_method->SortByField(field);
  if (!m_search->IsEmpty()) m_method->Requery(true);
}

void CBrowseView::SortByField(uint32_t field) { OnChangeIndex(field); }

// --- commands and messages ------------------------------------------------------------

bool CBrowseView::IsCommandEnabled(int command) {
  const size_t selected = SelectedPositions().size();
  switch (command) {
    case cmdDelete:
    case cmdDuplicate:
    case cmdPrint:
    case cmdFirst:
    case cmdLast:
    case cmdNext:
    case cmdPrev: return selected >= 1;
    case cmdModify: return selected == 1;
    case cmdFilters: return m_method && m_method->IsFilterEnabled();
    default: return true;
  }
}

void CBrowseView::OnGridCommand(int command) {
  switch (command) {
    case cmdDelete: OnDelete(); break;
    case cmdDuplicate: Duplicate(); break;
    case cmdFirst: MoveFirst(); break;
    case cmdLast: MoveLast(); break;
    case cmdModify: OnModify(); break;
    case cmdNew: NewFiche(); break;
    case cmdNext: MoveNext(); break;
    case cmdPrev: MovePrev(); break;
    case cmdFilters:
      if (m_method && m_method->IsFilterEnabled()) m_method->ManageFilters();
      break;
    case cmdPrint:
      if (GetTable() && GetTable()->GetRubric()) PrintList(GetTable()->GetRubric()->GetAccelerator(), SelectedPositions());
      break;
    case cmdProperties:
      if (m_method) m_method->ShowDisplayProperties(&m_gridLayout, nullptr);
      break;
    case cmdRefresh: OnGridRefresh(); break;
    default: break;
  }
}

void CBrowseView::OnGridMessage(int message, long first, long second) {
  switch (message) {
    case CGridCtrl::msgRightClick:
      if (m_method) m_method->OnContextMenu(QPoint(static_cast<int>(first), static_cast<int>(second)));
      break;
    case CGridCtrl::msgSortByField: OnChangeIndex(static_cast<uint32_t>(first)); break;
    case CGridCtrl::msgColumnMoved: m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second)); break;
    case CGridCtrl::msgOpen: OnModify(); break;
    default: break;
  }
}

intptr_t CBrowseView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == ctlTabs) {
    if (lParam != m_currentTab) {
      const int previous = m_currentTab;
      m_currentTab = static_cast<int>(lParam);
      OnTabChanged(ctlTabs, previous);
    }
  } else if (m_method && m_grid) {
    m_method->OnChangeSearch(true);
  }
  return 0;
}

bool CBrowseView::GetTip(const QWidget* control, Chaine& title, Chaine& text) const {
  if (!control) return false;
  const auto tip = [&](unsigned t, unsigned x) {
    title = Text(t);
    text = Text(x);
    return true;
  };
  if (control == m_search->GetTextEditor() || control == m_search->GetCheckBox() || control == m_search->GetDateEditor())
    return tip(IDS_TIP_SEARCH, IDS_TIP_SEARCH_TEXT);
  if (control == m_sort) return tip(IDS_TIP_SORT, IDS_TIP_SORT_TEXT);
  if (control == m_filter) return tip(IDS_TIP_FILTER, IDS_TIP_FILTER_TEXT);
  if ((control == m_another || control == m_second) && m_method) {
    title = m_method->GetAnotherLabel();
    text = m_method->GetAnotherTip();
    return true;
  }
  return false;
}

bool CBrowseView::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control && event->type() == QEvent::MouseMove &&
      static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
    Chaine title, text;
    if (GetTip(control, title, text) && !(title.IsEmpty() && text.IsEmpty()))
      QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())),
                         QStringLiteral("<b>%1</b><br>%2")
                             .arg(ToQString(title).toHtmlEscaped(), ToQString(text).toHtmlEscaped().replace(
                                                                        QLatin1Char('\n'), QStringLiteral("<br>"))),
                         control, control->rect());
    else
      QToolTip::hideText();
  } else if (control && event->type() == QEvent::Leave) {
    QToolTip::hideText();
  }
  return CFichiersView::eventFilter(watched, event);
}

bool CBrowseView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EEditVariable::WM_SEARCH_NOW) {
    if (m_method) m_method->OnChangeSearch(false);
    return true;
  }
  return CFichiersView::event(event);
}
