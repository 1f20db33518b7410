#include "reports/framework/CPrintDefaultPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/EFilters.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"

namespace {

QCheckBox* NewBoxPrintDefaultPage(int id, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(ToQString(Chaine(caption)), parent);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  return box;
}

QComboBox* NewComboPrintDefaultPage(int id, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  return combo;
}

QPushButton* NewLink(int id, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(ToQString(Chaine(caption)), parent);
  button->setObjectName(QStringLiteral("ctl%1").arg(id));
  button->setFlat(true);
  return button;
}

// A "DynKey" text that cannot be an index of the table reads as none.
constexpr int kMaxIndexText = 400;

}  // namespace

// --- CTriVariableComboPrint ---------------------------------------------------

CTriVariableComboPrint::CTriVariableComboPrint(bool printSelection, QWidget* parent)
    : CTriVariableCombo(CPrintDefaultPage::IDC_DYNAMIC_SORT, parent), m_printSelection(printSelection) {}

void CTriVariableComboPrint::SetStatut(int16_t statut) {
  m_statut = statut;
  BuildDefaultIndex();
}
void CTriVariableComboPrint::SetCurrencySegment(bool currency) {
  m_currency = currency;
  BuildDefaultIndex();
}
void CTriVariableComboPrint::SetDepotChoice(int choice) {
  m_depotChoice = choice;
  BuildDefaultIndex();
}
void CTriVariableComboPrint::SetPrintSelection(bool selection) {
  m_printSelection = selection;
  BuildDefaultIndex();
}
void CTriVariableComboPrint::SetEtat(int16_t etat) {
  m_etat = etat;
  BuildDefaultIndex();
}

void CTriVariableComboPrint::BuildDefaultIndex() {
  if (m_tableId != kArticleTable) return;
  EIxIndex prefix;
  if (m_etat != -1) prefix.AddField(kArticleStateField);
  SetIndex(prefix);
}

void CTriVariableComboPrint::SetIndex(const EIxIndex& prefix) {
  m_prefixSegments = prefix.Count();
  SetPrefix(prefix, false);
}

uint32_t CTriVariableComboPrint::GetSortFieldId() const {
  const EIxIndex* selected = GetSelectedIndex();
  if (!selected || selected->Count() <= m_prefixSegments) return 0;
  return selected->GetField(m_prefixSegments);
}

void CTriVariableComboPrint::SelectIndex(const EIxIndex& index, bool /*first*/) {
  bool selected = false;
  if (index.Count() > 0) {
    // An index of the file: the first entry at least as strong; else an
    // entry of the very same order.
    if (FileHasIndex(index)) {
      CTriVariableCombo::SelectIndex(&index, false);
      selected = GetSelectedIndex() && GetSelectedIndex()->IsStrongerThan(index);
    }
    for (int i = 0; i < count() && !selected; ++i)
      if (GetIndex(i) && GetIndex(i)->IsSameAs(index)) {
        setCurrentIndex(i);
        selected = true;
      }
  }
  // Nothing chosen: the order of key 0.
  if (selected) return;
  const DKey* key0 = m_rubric ? m_rubric->GetKey(0) : nullptr;
  const EIxIndex keyIndex = key0 ? IndexOfKey(*key0) : EIxIndex();
  CTriVariableCombo::SelectIndex(&keyIndex, true);
}

void CTriVariableComboPrint::Attach(DRubricTable* table, EDataTable* data, int tableId) {
  m_rubric = table;
  m_tableId = tableId;
  AttachTable(table, data, 40);
}

std::set<int> CTriVariableComboPrint::ExcludedKeysOf(int tableId) {
  switch (tableId) {
    case 1765: return {3};
    case 1818: return {7};
    case 1938: return {3, 2, 0, 9, 1, 4, 14};
    case 2005: return {11, 15};
    case 8551: return {0};
    default: return {};
  }
}

bool CTriVariableComboPrint::AddSortVariable(const DVariable& variable) {
  constexpr int kLineTable = 1818;
  constexpr uint32_t kLineTakenAsIs = 18704;
  if (m_tableId == kLineTable && variable.GetAccelerator() == kLineTakenAsIs) return true;
  return OfferVariable(variable, ExcludedKeysOf(m_tableId));
}

// --- CPrintDefaultPage ----------------------------------------------------------

CPrintDefaultPage::CPrintDefaultPage(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent)
    : EPropertyPage(templateId, parent), m_controls(controls) {
  setWindowTitle(caption);
  m_layout = new QVBoxLayout(this);
  if (controls & hasSelection) m_layout->addWidget(m_selection = NewBoxPrintDefaultPage(IDC_SELECTION, "&Imprimer la sélection", this));
  if (controls & hasEuro) m_layout->addWidget(m_euro = NewBoxPrintDefaultPage(IDC_EURO, "Imprimer en &Euro", this));
  if (controls & hasThousands) m_layout->addWidget(m_thousands = NewBoxPrintDefaultPage(IDC_THOUSANDS, "Imprimer en &K", this));
  if (controls & hasFixedSort) m_layout->addWidget(m_sort = NewComboPrintDefaultPage(IDC_SORT, this));
  if (controls & hasAscending) m_layout->addWidget(m_ascending = NewBoxPrintDefaultPage(IDC_ASCENDING, "&Ordre croissant", this));
  if (controls & hasFilter) {
    auto* row = new QHBoxLayout;
    row->addWidget(m_filtersButton = NewLink(IDC_FILTERS, "&Filtres...", this));
    row->addWidget(m_filter = NewComboPrintDefaultPage(IDC_FILTER, this));
    m_layout->addLayout(row);
  }
  if (controls & hasModel) {
    auto* row = new QHBoxLayout;
    row->addWidget(m_modelButton = NewLink(IDC_MODEL_BUTTON, "Modèle d'impression", this));
    row->addWidget(m_model = NewComboPrintDefaultPage(IDC_MODEL, this));
    m_layout->addLayout(row);
  }
  m_layout->addStretch(1);
  if (m_selection) connect(m_selection, &QCheckBox::clicked, this, [this] { OnPrintSelection(); });
  if (m_euro) connect(m_euro, &QCheckBox::clicked, this, [this] { OnEuro(); });
  if (m_thousands) connect(m_thousands, &QCheckBox::clicked, this, [this] { OnThousands(); });
  if (m_ascending) connect(m_ascending, &QCheckBox::clicked, this, [this] { OnAscending(); });
  if (m_filtersButton) connect(m_filtersButton, &QPushButton::clicked, this, [this] { OnFilters(); });
  if (m_modelButton)
    connect(m_modelButton, &QPushButton::clicked, this, [this] {
      if (m_dialog) m_dialog->EditModel();
    });
}

CPrintDefaultPage::~CPrintDefaultPage() = default;

std::unique_ptr<EFilters> CPrintDefaultPage::NewFilterTable() const { return std::make_unique<EFilters>(); }

SPrintOption* CPrintDefaultPage::GetProvider() const { return m_dialog ? m_dialog->GetProvider() : nullptr; }

QWidget* CPrintDefaultPage::GetReportDialogWindow() const {
  // A tab widget keeps its pages in a stack of its own: the sheet is the
  // first tab widget above the page.
  for (QWidget* window = parentWidget(); window; window = window->parentWidget())
    if (qobject_cast<QTabWidget*>(window)) return window->parentWidget();
  return nullptr;
}

intptr_t CPrintDefaultPage::PostModifiedToReportDialog(intptr_t wParam, intptr_t lParam) const {
  PostWindowMessage(GetReportDialogWindow(), WM_VALUE_CHANGED, wParam, lParam);
  return 0;
}

void CPrintDefaultPage::SetDicoTable(int tableId) { m_tableId = tableId; }

DRubricTable* CPrintDefaultPage::GetDicoTable() const {
  if (m_data && m_data->GetRubric()) return m_data->GetRubric();
  return m_dialog ? m_dialog->GetTable() : nullptr;
}

void CPrintDefaultPage::SetSortCombo(CTriVariableComboPrint* combo) {
  m_dynamicSort = combo;
  m_controls |= hasDynamicSort;
  m_layout->insertWidget(0, combo);
}

void CPrintDefaultPage::OnInitDialog() {
  if (m_initialised) return;
  if ((m_controls & hasDynamicSort) && !m_dynamicSort) SetSortCombo(new CTriVariableComboPrint(false, this));
  SPrintOption* provider = GetProvider();
  const int tableId = m_tableId ? m_tableId : (m_dialog ? m_dialog->GetTableId() : 0);
  if (tableId) m_data = SPrintOption::GetServices().allocTable(tableId);
  if (provider && m_euro) m_euro->setChecked(provider->m_printEuro != 0);
  if (provider && m_thousands) m_thousands->setChecked(provider->m_printThousands != 0);
  if (m_selection) {
    const bool any = provider && !provider->Selection().empty();
    m_selection->setVisible(any);
    if (!any) {
      AddNeverSaved(IDC_SELECTION);
    } else {
      m_selection->setChecked(true);
    }
  }
  if (m_model) FillModelCombo();
  if (m_filter) {
    RenewFilterTable();
    m_filter->setCurrentIndex(0);
  }
  if (m_dynamicSort) {
    if (DRubricTable* table = GetDicoTable()) {
      m_dynamicSort->Attach(table, m_data.get(), tableId);
      RestoreDynamicKey();
    }
    connect(m_dynamicSort, &QComboBox::currentIndexChanged, this, [this] { OnSortChanged(); });
    connect(m_dynamicSort, &QComboBox::activated, this, [this] { m_savedSortRefused = false; });
  } else if (m_sort) {
    FillSortCombo();
    // The page may be set up before the dialog takes its title: the order
    // is read under the title the dialog will show, where apply writes it.
    const Chaine key = CPrintDlg::CaptionOf(m_dialog);
    const int position = key.IsEmpty() ? 0 : static_cast<int>(ReportKey(key)["Clef"].Get(0u));
    m_sort->setCurrentIndex(position >= 0 && position < m_sort->count() ? position : -1);
  }
  if (m_ascending) {
    const Chaine name = m_dialog ? m_dialog->GetReportName() : Chaine();
    const bool ascending = name.IsEmpty() || ReportKey(name)["DirectionTri"].Get(1u) != 0;
    m_ascending->setChecked(ascending);
    m_ascending->setProperty("icon", ascending ? 4713 : 4712);
  }
  if (m_filtersButton) m_filtersButton->setToolTip(LoadText(6190));
  if (m_modelButton) m_modelButton->setToolTip(LoadText(20003));
  m_initialised = true;
  if (m_selection && provider && !provider->Selection().empty()) OnPrintSelection();
}

void CPrintDefaultPage::OnSetActive() {
  OnInitDialog();
  m_shown = true;
  if (m_dialog) m_dialog->SetFiltersEnabled(m_filter != nullptr);
  RestoreParameters(false);
}

void CPrintDefaultPage::RestoreParameters(bool force) {
  if (!m_dialog || !m_initialised) return;
  const Chaine key = m_dialog->GetWindowKey();
  if (HasSavedParameters(key)) RestoreDialogParameters(this, key, force);
}

void CPrintDefaultPage::SaveParameters() {
  if (m_dialog) SaveDialogParameters(this, m_dialog->GetWindowKey());
}

void CPrintDefaultPage::ResetParameters() {
  if (m_dialog) ResetDialogParameters(this, m_dialog->GetWindowKey());
}

int CPrintDefaultPage::OnApplyPrintOptions() {
  SPrintOption* provider = GetProvider();
  if (!provider) return 0;
  if (m_euro) provider->m_printEuro = m_euro->isChecked();
  if (m_thousands) provider->m_printThousands = m_thousands->isChecked();
  if (m_filter) {
    const int id = m_filter->currentIndex() >= 0 ? m_filter->currentData().toInt() : -1;
    if (id != -1) {
      m_condition.reset();
      m_filterRefused = false;
      DRubricTable* table = GetDicoTable();
      if (id != 0 && table && m_filterStorage) {
        std::unique_ptr<CCondition> condition = m_filterStorage->LoadFilter(table->GetFileName(), id, *table);
        m_filterRefused = !condition;
        m_condition = std::move(condition);
      }
    }
  }
  if (m_dynamicSort) {
    SetSortIndex(m_dynamicSort->GetSelectedIndex(), true);
  } else if (m_sort) {
    m_sortIndex.reset();
    const int position = m_sort->currentIndex();
    if (position < 0 || position >= static_cast<int>(m_usableKeys.size())) {
      provider->KeyRange().key = -1;
    } else {
      provider->KeyRange().key = m_usableKeys[position];
      const Chaine key = CPrintDlg::CaptionOf(m_dialog);
      if (m_dialog && m_dialog->GetOptionPage(0) && !key.IsEmpty())
        ReportKey(key)["Clef"].Set(static_cast<uint32_t>(position));
    }
  }
  if (m_ascending) {
    const Chaine name = m_dialog ? m_dialog->GetReportName() : Chaine();
    if (!name.IsEmpty()) ReportKey(name)["DirectionTri"].Set(m_ascending->isChecked() ? 1u : 0u);
    provider->m_ascending = m_ascending->isChecked();
  }
  if (IsSavingEnabled() && m_dialog) SaveDialogParameters(this, m_dialog->GetWindowKey());
  return 0;
}

void CPrintDefaultPage::OnPrintSelection() {
  SPrintOption* provider = GetProvider();
  const bool selection = m_selection && m_selection->isChecked();
  if (provider) provider->m_printSelection = selection;
  if (m_dynamicSort && m_initialised) m_dynamicSort->SetPrintSelection(selection);
  if (m_filtersButton) m_filtersButton->setEnabled(!selection);
  if (m_sort) m_sort->setEnabled(!selection);
  if (m_dynamicSort) m_dynamicSort->setEnabled(!selection);
  if (!m_dialog) return;
  std::vector<CPrintDefaultPage*> pages = m_dialog->GetSelectionPages();
  if (pages.empty())
    for (int i = 1; i < m_dialog->GetPageCount(); ++i) pages.push_back(m_dialog->GetOptionPage(i));
  CPrintDefaultPage* active = m_dialog->GetActivePage();
  bool addedBack = false;
  const bool saved = HasSavedParameters(m_dialog->GetWindowKey());
  for (CPrintDefaultPage* page : pages) {
    m_dialog->ShowPageInSheet(page, !selection);
    if (!selection && saved) {
      m_dialog->ActivatePage(page);
      addedBack = true;
    }
  }
  if (addedBack && active) m_dialog->ActivatePage(active);
}

void CPrintDefaultPage::OnEuro() {
  SPrintOption* provider = GetProvider();
  if (provider) provider->m_printEuro = m_euro->isChecked();
  if (m_euro->isChecked() && m_thousands) {
    m_thousands->setChecked(false);
    if (provider) provider->m_printThousands = 0;
  }
  if (QWidget* note = findChild<QWidget*>(QStringLiteral("ctl%1").arg(IDC_EURO_NOTE)))
    note->setVisible(m_euro->isChecked());
}

void CPrintDefaultPage::OnThousands() {
  SPrintOption* provider = GetProvider();
  if (provider) provider->m_printThousands = m_thousands->isChecked();
  if (m_thousands->isChecked() && m_euro) {
    m_euro->setChecked(false);
    if (provider) provider->m_printEuro = 0;
  }
}

void CPrintDefaultPage::OnAscending() {
  if (m_ascending) m_ascending->setProperty("icon", m_ascending->isChecked() ? 4713 : 4712);
}

void CPrintDefaultPage::OnModelDropDown() {
  if (ObjLib* library = GetModelLibrary()) library->Refresh();
  FillModelCombo();
}

void CPrintDefaultPage::OnSortChanged() {
  if (m_dialog && m_dynamicSort && m_dynamicSort->GetSelectedIndex())
    m_dialog->SetSortKey(static_cast<int>(m_dynamicSort->GetSortFieldId()));
}

void CPrintDefaultPage::OnFilters() {
  DRubricTable* table = GetDicoTable();
  if (!table || !m_filterStorage) return;
  RunFilterList(table, m_filterStorage.get(), this);
  FillFilterCombo();
}

void CPrintDefaultPage::RenewFilterTable() {
  if (!m_filter) return;
  if (GetDicoTable() && ESchema::GetCurrent()) {
    m_filterStorage.reset();
    m_filterTable = NewFilterTable();
    m_filterStorage = std::make_unique<CFilterTableStorage>(m_filterTable.get());
  }
  FillFilterCombo();
}

void CPrintDefaultPage::FillFilterCombo() {
  if (m_filter) FillFilterList(m_filter, GetDicoTable(), m_filterStorage.get());
}

void CPrintDefaultPage::InitSortKeys() {
  m_usableKeys.clear();
  if (DRubricTable* table = GetDicoTable())
    for (int k = 0; k < table->GetNbKeys(); ++k) m_usableKeys.push_back(k);
}

void CPrintDefaultPage::FillSortCombo() {
  DRubricTable* table = GetDicoTable();
  if (!table || !m_sort) return;
  m_sort->clear();
  InitSortKeys();
  for (int k : m_usableKeys) {
    const DKey* key = table->GetKey(k);
    // A key without a title of its own is named by the caption of the
    // field it sorts on first.
    Chaine label = key ? key->GetHeader() : Chaine();
    const DVariable* first = key && key->GetNbSegments() > 0 ? key->GetSegment(0).variable : nullptr;
    if (first && !first->GetHeader().IsEmpty() && (label.IsEmpty() || label == first->GetName()))
      label = first->GetHeader();
    m_sort->addItem(ToQString(label), k);
  }
  m_sort->setCurrentIndex(m_sort->count() ? 0 : -1);
}

void CPrintDefaultPage::FillModelCombo() {
  SPrintOption* provider = GetProvider();
  if (!provider) return;
  provider->SetModelName(ReportKey(provider->GetModelFamily())["Modele"].Get(Chaine()));
  if (!m_model) return;
  const int remembered = FillModelList(m_model, provider->GetModelFamily(), provider->GetModelName());
  QAbstractButton* preview = m_dialog ? m_dialog->GetPreviewButton() : nullptr;
  if (m_model->count() == 0) {
    if (preview) preview->setEnabled(false);
    return;
  }
  m_model->setCurrentIndex(remembered >= 0 ? remembered : 0);
  // "Export" is no model to print with; it stays selected when it is the
  // only one.
  if (m_model->currentText() == LoadText(kStringExport) && m_model->count() > 1) m_model->setCurrentIndex(1);
  if (preview) preview->setEnabled(true);
}

int CPrintDefaultPage::GetSortKeyNumber() const {
  SPrintOption* provider = GetProvider();
  if (!m_sortIndex) return provider ? provider->KeyRange().key : -1;
  if (!m_data) return -1;
  for (const EIxIndex& description : FileIndexes(*m_data))
    if (m_sortIndex->IsStrongerThan(description)) return description.KeyNumber();
  return -1;
}

void CPrintDefaultPage::SetSortIndex(const EIxIndex* index, bool save) {
  m_sortIndex = index ? std::make_unique<EIxIndex>(*index) : nullptr;
  if (SPrintOption* provider = GetProvider()) provider->KeyRange().key = index ? GetSortKeyNumber() : -1;
  const Chaine name = m_dialog ? m_dialog->GetReportName() : Chaine();
  if (name.IsEmpty() || !save) return;
  if (index)
    ReportKey(name)["DynKey"].Set(Chaine(index->Encode().c_str()));
  else
    ReportKey(name)["DynKey"].Delete();
}

void CPrintDefaultPage::RestoreDynamicKey() {
  const Chaine name = m_dialog ? m_dialog->GetReportName() : Chaine();
  if (name.IsEmpty() || !m_dynamicSort) return;
  m_sortIndex = std::make_unique<EIxIndex>();
  ERegValue value = ReportKey(name)["DynKey"];
  if (value.Exist()) {
    const Chaine text = value.Get(Chaine());
    EIxIndex read;
    bool valid = text.GetLength() <= kMaxIndexText && read.Decode(text.GetString());
    // Every field must be one of the table's.
    DRubricTable* table = GetDicoTable();
    for (int i = 0; valid && i < read.Count(); ++i) valid = table && table->FindVariable(read.GetField(i)) != nullptr;
    if (valid) *m_sortIndex = read;
    m_savedSortRefused = !valid;
  }
  m_dynamicSort->SelectIndex(*m_sortIndex, true);
}
