#include "ui/browse/CBrowseDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QScrollBar>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/ETabCtrl.h"

CBrowseDlg::CBrowseDlg(GEditCombo* combo, QWidget* parent) : CBrowseDlg(0u, parent) {
  m_combo = combo;
  m_fromCombo = combo != nullptr;
}

CBrowseDlg::CBrowseDlg(uint32_t tableId, QWidget* parent)
    : GDialog(IDD, parent),
      m_search(new EEditVariable(ctlSearch, this)),
      m_another(new QComboBox(this)),
      m_anotherLabel(new QLabel(this)),
      m_filter(new QComboBox(this)),
      m_sort(new CTriVariableCombo(ctlSort, this)),
      m_message(new QLabel(this)),
      m_tabs(new ETabCtrl(ctlTabs, this)),
      m_grid(new CGridCtrl(this, this)),
      m_tableId(tableId),
      m_fromCombo(false) {
  setWindowTitle(QStringLiteral("Liste"));
  QVBoxLayout* layout = CBrowseGridMethod::SetupLayout(this, m_sort, m_search, m_filter, m_another, m_message, m_grid, m_tabs);
  if (auto* top = qobject_cast<QHBoxLayout*>(layout->itemAt(0)->layout()))
    top->insertWidget(top->indexOf(m_another), m_anotherLabel);
  m_anotherLabel->setBuddy(m_another);
  m_anotherLabel->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  layout->addWidget(buttons);
  resize(560, 420);
}

CBrowseDlg::~CBrowseDlg() {
  // The strategy lets go of the table before the table goes.
  m_method.reset();
}

void CBrowseDlg::SetTableFilter(void* value, int mode) {
  m_filterValue = value;
  m_filterMode = mode;
}

void CBrowseDlg::SetMethod(std::unique_ptr<CBrowseGridMethod> method) { m_method = std::move(method); }

void CBrowseDlg::DeleteMethod() { m_method.reset(); }

GEditCombo* CBrowseDlg::GetCombo() const { return m_combo.data(); }

void CBrowseDlg::CreateMethod() { m_method = std::make_unique<CBrowseGridMethod>(this); }

EDataTable* CBrowseDlg::GetTable() const { return m_method ? m_method->GetTable() : nullptr; }

QWidget* CBrowseDlg::GetSearchBox() const { return m_search->GetActiveEditor(); }

bool CBrowseDlg::OnInitDialog() {
  // The list's many settings are read from one store, not the file each.
  ERegBatch settings;
  GDialog::OnInitDialog();
  m_dossierChanges = ESchema::GetDossierChanges();
  m_madeSize = size();
  if (!m_tableId && m_combo && m_combo->GetData() && m_combo->GetData()->GetRubric())
    m_tableId = m_combo->GetData()->GetRubric()->GetAccelerator();
  CreateMethod();
  OnMethodCreated();
  if (!m_method->GetTable()) {
    m_ownTable = std::make_unique<GDataTable>(static_cast<int>(m_tableId));
    m_method->SetTable(m_ownTable.get());
  }
  EDataTable* table = m_method->GetTable();
  if (m_combo || m_filterValue) table->SetFilter(m_filterValue, m_filterMode);
  m_method->SetControls(m_sort, m_search, m_filter, m_another, m_message);
  m_method->SetTabControl(m_tabs);
  if (m_tabsWanted) {
    m_method->SetHasTabs(true);
    m_tabs->show();
    m_method->FillTabs();
  }
  m_filter->setVisible(m_method->IsFilterEnabled());
  m_another->setVisible(m_method->IsAnotherEnabled());
  ShowAnotherTexts();
  // The another combo filled before the strategy sets its sort up, so that
  // the sort takes the saved selection once, not once empty and once again.
  if (m_method->IsAnotherEnabled()) FillAnotherCombo();
  m_method->Init(this, &m_gridLayout, m_grid);
  setWindowTitle(ToQStringTitle());
  m_grid->SetContextMenu(kContextMenu);
  m_grid->AddMenuEntry(CBrowseGridMethod::cmdProperties, Chaine("&Propriétés..."));
  m_grid->SetPopupMenuEnabled(true);
  m_searchCleared = ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Get(0u) != 0;
  const bool clearSearch = m_searchCleared;
  if (m_combo) {
    m_method->SetContextFromEdit(m_combo);
    if (!m_combo->text().isEmpty() && !m_combo->IsFreeText()) m_combo->SeekValue();
    m_method->SortByField(m_combo->GetSortKey());
    if (!clearSearch && !m_combo->IsFreeText()) {
      m_search->SetValue(m_combo->text());
      if (!m_search->IsEmpty()) m_method->Requery(true);
    }
  } else {
    m_method->RestoreSort();
  }
  m_method->Activate(true);
  m_search->SetFocus();
  if (m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(0);
  m_grid->setFocus();
  if (clearSearch) PositionOnEditText();
  m_tabAtOpening = m_currentTab;
  return false;
}

bool CBrowseDlg::Reopen() {
  if (!m_kept || !m_closed || !m_method || m_fromCombo || isVisible()) return false;
  if (m_dossierChanges != ESchema::GetDossierChanges() || m_currentTab != m_tabAtOpening) return false;
  if (SettingsStamp() != m_settingsLeft) return false;
  ERegBatch settings;
  // A new one builds the saved columns, as many as a layout holds: the
  // grid made on the list's defaults may show more.
  if (const int saved = m_gridLayout.GetColumnCount();
      saved > 0 && m_grid->GetDataSource()->GetColumnCount() != std::min(saved, int(GLayoutSettings::kMaxColumns)))
    return false;
  m_closed = false;
  m_grid->m_SelectedPositions.clear();
  m_grid->clearSelection();
  m_method->Reopen();
  if (m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(0);
  m_grid->horizontalScrollBar()->setValue(0);
  m_grid->verticalScrollBar()->setValue(0);
  m_grid->setFocus();
  // Placed again over its parent, at the size it was made with.
  resize(m_madeSize);
  setAttribute(Qt::WA_Moved, false);
  return true;
}

uint64_t CBrowseDlg::SettingsStamp() const {
  uint64_t stamp = m_method->GetListKey().GetChangeStamp();
  if (!m_gridLayout.GetKeyName().IsEmpty() && m_gridLayout.GetKeyName() != m_method->GetListName())
    stamp = std::max(stamp, ERegKey(m_gridLayout.GetKeyName()).GetChangeStamp());
  return stamp;
}

void CBrowseDlg::ShowAnotherTexts() {
  const auto text = [](int id) { return id ? ToQString(Chaine(id, FindResourceModule("ui_browse"))) : QString(); };
  const QString label = text(m_method->GetAnotherLabelId());
  const QString tip = text(m_method->GetAnotherTipId());
  m_anotherLabel->setText(label);
  m_anotherLabel->setVisible(m_method->IsAnotherEnabled() && !label.isEmpty());
  // The tip's title is the label without its mnemonic and colon.
  QString title = label;
  title.remove(QLatin1Char('&'));
  title = title.trimmed();
  if (title.endsWith(QLatin1Char(':'))) title = title.chopped(1).trimmed();
  m_another->setToolTip(tip.isEmpty() && title.isEmpty()
                            ? QString()
                            : QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(),
                                                                     tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

QString CBrowseDlg::ToQStringTitle() const { return ToQString(m_method->GetTitle()); }

void CBrowseDlg::PositionOnEditText() {
  if (m_combo && !m_combo->IsFreeText() && !m_combo->text().isEmpty() && m_method)
    m_method->PositionOnText(m_combo->text());
}

void CBrowseDlg::OnOK() {
  m_grid->GetSelectedRows();
  const long position = m_grid->m_SelectedPositions.empty() ? -1 : m_grid->m_SelectedPositions.front();
  if (m_combo && position >= 0) m_combo->SetData(position);
  QDialog::accept();
  if (position >= 0 && GetTable()) GetTable()->RePos(position, false);
}

void CBrowseDlg::OnCancel() { QDialog::reject(); }

void CBrowseDlg::done(int result) {
  Closing();
  QDialog::done(result);
}

void CBrowseDlg::Closing() {
  if (m_closed || !m_method) return;
  m_closed = true;
  {
    // The sort and the columns written in one go.
    ERegBatch settings;
    if (!m_fromCombo) m_method->SaveSort();
    if (m_kept) m_method->SaveChoices();
    m_gridLayout.SaveColumns(m_grid);
    // What the next opening compares.
    if (m_kept) m_settingsLeft = SettingsStamp();
  }
  if (m_combo && m_combo->parentWidget())
    PostWindowMessage(m_combo->parentWidget(), CFichiersView::WM_LISTE_CLOSED, reinterpret_cast<intptr_t>(m_combo.data()), 0);
}

void CBrowseDlg::SortByField(uint32_t field) {
  if (m_method) m_method->SortByField(field);
}

void CBrowseDlg::OnGridCommand(int command) {
  if (command == CGridCtrl::cmdOK) {
    accept();
  } else if (command == CBrowseGridMethod::cmdProperties && m_method) {
    m_method->ShowDisplayProperties(&m_gridLayout, this);
  }
}

void CBrowseDlg::OnGridMessage(int message, long first, long second) {
  if (message == CGridCtrl::msgSortByField && m_method) m_method->SortByField(static_cast<uint32_t>(first));
  if (message == CGridCtrl::msgColumnMoved) m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second));
}

bool CBrowseDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == CFichiersView::WM_CONTROL_MODIFIED) {
      if (message->wParam == ctlTabs) {
        if (message->lParam != m_currentTab) {
          OnTabChanged(ctlTabs, m_currentTab);
          m_currentTab = static_cast<int>(message->lParam);
        }
      } else if (m_method && m_grid) {
        m_method->OnChangeSearch(true);
      }
      message->result = 0;
      return true;
    }
    if (message->message == EEditVariable::WM_SEARCH_NOW) {
      if (m_method && m_grid) m_method->OnChangeSearch(false);
      return true;
    }
  }
  return GDialog::event(event);
}
