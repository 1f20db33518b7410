#include "reports/framework/CPrintDlg.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "data/EAppServices.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/GSplitButton.h"
#include "ui/views/EPropertySheet.h"

namespace {

QPushButton* NewButton(int id, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QStringLiteral("ctl%1").arg(id));
  return button;
}

}  // namespace

CPrintDlg::CPrintDlg(int tableId, SPrintOption* provider, unsigned templateId, QWidget* parent, bool hasReset)
    : GDialog(templateId ? templateId : unsigned(IDD), parent), m_tableId(tableId), m_provider(provider), m_hasReset(hasReset) {
  ESchema* schema = ESchema::GetCurrent();
  if (provider && schema && schema->GetDico()) m_dico = schema->GetDico()->GetDico();
  if (tableId) {
    if (m_dico)
      for (int i = 0; i < m_dico->GetNbRubrics() && !m_table; ++i)
        if (m_dico->GetRubric(i) && static_cast<int>(m_dico->GetRubric(i)->GetAccelerator()) == tableId)
          m_table = m_dico->GetRubric(i);
    if (provider) provider->m_tableId = tableId;
  }
  m_saveParameters = IsReportSavingEnabled();
  setWindowTitle(QStringLiteral("Impression"));
  auto* layout = new QVBoxLayout(this);
  m_sheet = new EPropertySheet(this);
  m_sheet->setObjectName(QStringLiteral("ctl%1").arg(IDC_SHEET_FRAME));
  layout->addWidget(m_sheet, 1);
  auto* buttons = new QHBoxLayout;
  m_preview = new GSplitButton(QStringLiteral("Aperçu"), this);
  m_preview->setObjectName(QStringLiteral("ctl27252"));
  buttons->addWidget(m_preview);
  buttons->addWidget(m_export = NewButton(25505, QStringLiteral("Export"), this));
  buttons->addStretch(1);
  buttons->addWidget(m_reset = NewButton(IDC_RESET, QStringLiteral("R.A.Z."), this));
  m_reset->setVisible(hasReset);
  auto* help = NewButton(IDC_HELP, QStringLiteral("Aide"), this);
  auto* cancel = NewButton(2, QStringLiteral("Annuler"), this);
  buttons->addWidget(help);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  BuildMenu();
  m_preview->setMenu(m_menu);
  connect(m_preview, &QToolButton::clicked, this, [this] { OnCommand(27252); });
  connect(m_export, &QPushButton::clicked, this, [this] { OnCommand(25505); });
  connect(m_reset, &QPushButton::clicked, this, [this] { OnCommand(IDC_RESET); });
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_sheet, &QTabWidget::currentChanged, this, [this](int index) {
    if (auto* page = dynamic_cast<CPrintDefaultPage*>(m_sheet->widget(index))) page->OnSetActive();
  });
}

CPrintDlg::~CPrintDlg() = default;

void CPrintDlg::BuildMenu() {
  m_menu = NewOutputMenu(
      this, [this](int id) { return IsCommandEnabled(id); }, [this] { return m_advancedExport; },
      [this](int id) { OnCommand(id); });
}

bool CPrintDlg::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_ADVANCED_EXPORT:
      return m_advancedExportEnabled;
    case ID_FILTERS:
      return m_filtersEnabled;
    case ID_SAVE_PARAMS:
    case ID_RESET_PARAMS:
      return !m_saveCommandsDisabled;
    default:
      return true;
  }
}

void CPrintDlg::AddOptionPage(CPrintDefaultPage* page) {
  m_pages.push_back(page);
  page->SetDialog(this);
  m_sheet->addTab(page, page->windowTitle());
}

void CPrintDlg::ClearOptionPages() {
  for (int i = m_sheet->count() - 1; i >= 0; --i) {
    QWidget* page = m_sheet->widget(i);
    m_sheet->removeTab(i);
    page->hide();
  }
  m_pages.clear();
}

void CPrintDlg::ReplaceOptionPage(CPrintDefaultPage* old, CPrintDefaultPage* page) {
  const auto at = std::find(m_pages.begin(), m_pages.end(), old);
  if (at == m_pages.end() || !page) return;
  *at = page;
  page->SetDialog(this);
  const int tab = m_sheet->indexOf(old);
  if (tab >= 0) {
    m_sheet->insertTab(tab, page, page->windowTitle());
    m_sheet->removeTab(m_sheet->indexOf(old));
  }
  delete old;
}

CPrintDefaultPage* CPrintDlg::GetOptionPage(int position) const {
  return position >= 0 && position < GetPageCount() ? m_pages[position] : nullptr;
}

void CPrintDlg::ShowPageInSheet(CPrintDefaultPage* page, bool shown) {
  const int at = m_sheet->indexOf(page);
  if (!shown) {
    if (at >= 0) m_sheet->removeTab(at);
    page->hide();
    return;
  }
  if (at >= 0) return;
  // Back in its place among the pages still in the sheet.
  int place = 0;
  for (CPrintDefaultPage* other : m_pages) {
    if (other == page) break;
    if (m_sheet->indexOf(other) >= 0) ++place;
  }
  m_sheet->insertTab(place, page, page->windowTitle());
}

void CPrintDlg::ShowPageInSheetAtEnd(CPrintDefaultPage* page) {
  if (m_sheet->indexOf(page) >= 0) return;
  m_sheet->addTab(page, page->windowTitle());
}

void CPrintDlg::ActivatePage(CPrintDefaultPage* page) {
  const int at = m_sheet->indexOf(page);
  if (at < 0) return;
  if (m_sheet->currentIndex() == at)
    page->OnSetActive();
  else
    m_sheet->setCurrentIndex(at);
}

CPrintDefaultPage* CPrintDlg::GetActivePage() const {
  return dynamic_cast<CPrintDefaultPage*>(m_sheet->currentWidget());
}

const EIxIndex* CPrintDlg::GetSortIndex() const {
  CPrintDefaultPage* first = GetOptionPage(0);
  return first ? first->GetSortIndex() : nullptr;
}

int CPrintDlg::GetSortKeyNumber() const {
  CPrintDefaultPage* first = GetOptionPage(0);
  return first ? first->GetSortKeyNumber() : -1;
}

void CPrintDlg::SetSortIndex(const EIxIndex* index, bool save) {
  if (CPrintDefaultPage* first = GetOptionPage(0)) first->SetSortIndex(index, save);
}

Chaine CPrintDlg::GetWindowKey() const { return FromQString(windowTitle()); }

Chaine CPrintDlg::CaptionOf(const CPrintDlg* dialog) {
  if (!dialog) return Chaine();
  const Chaine title = dialog->GetWindowKey();
  return title.IsEmpty() || title == Chaine("Impression") ? dialog->GetReportName() : title;
}

std::vector<uint8_t> CPrintDlg::MakeKeyBound(const Chaine& text, const Chaine& variable, const DRubricTable* table,
                                             bool high) {
  const DVariable* found = table ? table->FindVariable(variable) : nullptr;
  if (!found || found->GetSize() <= 0) return {};
  const int width = found->GetSize();
  std::vector<uint8_t> bound(width, 0);
  const int length = std::min(text.GetLength(), width - 1);
  std::memcpy(bound.data(), text.GetString(), length);
  // A stored code is zero-filled: the low bound keeps zeros after the text
  // so that the code equal to it is in range; the high bound takes every
  // code that begins with the text.
  if (high)
    for (int i = length; i < width - 1; ++i) bound[i] = 0xFF;
  return bound;
}

bool CPrintDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  RestoreSortOptions();
  m_advancedExportEnabled = true;
  const QString title = windowTitle();
  if ((title.isEmpty() || title == QStringLiteral("Impression")) && !m_reportName.IsEmpty())
    setWindowTitle(ToQString(m_reportName));
  if (!m_hasReset) {
    m_saveParameters = false;
    m_saveCommandsDisabled = true;
  }
  if (m_export && m_provider) {
    ObjLib* library = GetModelLibrary();
    const bool hasExport =
        library && !library->GetPath(m_provider->GetModelFamily(), FromQString(LoadText(kStringExport))).IsEmpty();
    QString caption;
    if (hasExport) {
      // Named after the program that opens the exported file.
      const auto& csvProgram = SPrintOption::GetServices().csvProgram;
      const QString program = csvProgram ? ToQString(csvProgram()) : QString();
      if (program.compare(QStringLiteral("EXCEL.EXE"), Qt::CaseInsensitive) == 0)
        caption = LoadText(5720);
      else if (!program.isEmpty())
        caption = LoadText(5721);
      else
        caption = LoadText(5719);
    } else if (GetZelkOptions() & 0x303) {
      caption = LoadText(15551);
    }
    m_export->setText(caption);
    m_export->setVisible(!caption.isEmpty());
  }
  if (CPrintDefaultPage* first = GetOptionPage(0)) first->OnSetActive();
  QTimer::singleShot(5, this, [this] { OnTimerRestore(); });
  return true;
}

void CPrintDlg::OnTimerRestore() {
  CPrintDefaultPage* first = GetOptionPage(0);
  if (!first || !first->HasSavedParameters(GetWindowKey())) return;
  first->RestoreParameters(true);
  for (CPrintDefaultPage* page : m_pages)
    if (page != first && page->GetTemplateId() != CSaveParamPrint::kCurrencyPageId) ActivatePage(page);
  ActivatePage(first);
}

void CPrintDlg::RestoreSortOptions() {
  const ERegKey key = ReportKey(m_reportName);
  const bool local = key["DeviseLocale"].Get(1u) != 0;
  const int depots = static_cast<int>(key["Choix Depots"].Get(1u));
  CPrintDefaultPage* first = GetOptionPage(0);
  if (!first || !first->HasControl(CPrintDefaultPage::hasDynamicSort)) return;
  first->OnInitDialog();
  if (CTriVariableComboPrint* combo = first->GetSortCombo()) {
    combo->SetCurrencySegment(!local);
    combo->SetDepotChoice(depots);
  }
  first->RestoreDynamicKey();
}

bool CPrintDlg::ApplyOptions() {
  for (int i = 0; i < m_sheet->count(); ++i) {
    auto* page = dynamic_cast<CPrintDefaultPage*>(m_sheet->widget(i));
    if (!page || !page->IsShown()) continue;
    if (m_saveParameters) ActivatePage(page);
    page->OnApplyPrintOptions();
  }
  CPrintDefaultPage* first = GetOptionPage(0);
  if (m_provider && m_dico && first && first->GetModelCombo()) {
    const Chaine model = FromQString(first->GetModelCombo()->currentText());
    m_provider->SetModelName(model);
    ObjLib* library = GetModelLibrary();
    m_provider->SetModelPath(library ? library->GetPath(m_provider->GetModelFamily(), model) : Chaine());
    if (!m_advancedExport) ReportKey(m_provider->GetModelFamily())["Modele"].Set(model);
  }
  if (first && m_provider) m_provider->SetCondition(first->GetCondition());
  return true;
}

void CPrintDlg::EndWith(int command) {
  m_command = command;
  if (m_provider) m_provider->m_outputCommand = command;
  done(command);
}

void CPrintDlg::EditModel() {
  if (!m_provider || !EWistral::HasRight(kRightDesigner)) return;
  CPrintDefaultPage* first = GetOptionPage(0);
  QComboBox* combo = first ? first->GetModelCombo() : nullptr;
  const bool chosen = combo && combo->currentIndex() >= 0;
  if (chosen) m_provider->SetModelName(FromQString(combo->currentText()));
  RunModelDesigner(m_provider->GetModelFamily(), chosen ? m_provider->GetModelName() : Chaine());
}

void CPrintDlg::OnCommand(int id) {
  switch (id) {
    case 27251: {
      m_advancedExport = false;
      if (m_provider) {
        m_provider->SetPrinterId(SPrintOption::kPrinterDefault);
        m_provider->SetOutputKind(SPrintBase::kOutputNormal);
      }
      if (!ApplyOptions()) return;
      const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
      if (m_provider && ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter) != shift && !m_provider->SetupPrinter(this))
        return;
      EndWith(27251);
      return;
    }
    case 27252:
      if (ApplyOptions()) EndWith(27252);
      return;
    case 25161:
    case 25892:
      m_advancedExport = false;
      if (m_provider) m_provider->SetOutputKind(SPrintBase::kOutputNormal);
      if (ApplyOptions()) EndWith(id);
      return;
    case 25505: {
      if (!ApplyOptions()) return;
      if (m_provider) {
        const Chaine name = FromQString(LoadText(kStringExport));
        ObjLib* library = GetModelLibrary();
        m_provider->SetModelPath(library ? library->GetPath(m_provider->GetModelFamily(), name) : Chaine());
        m_provider->SetModelName(name);
      }
      EndWith(25505);
      return;
    }
    case ID_ADVANCED_EXPORT:
      if (!m_advancedExportEnabled) return;
      m_advancedExport = !m_advancedExport;
      if (m_provider)
        m_provider->SetOutputKind(m_advancedExport ? SPrintBase::kOutputAdvancedExport : SPrintBase::kOutputNormal);
      return;
    case ID_FILTERS:
      if (CPrintDefaultPage* page = GetActivePage(); page && m_filtersEnabled) page->OnFilters();
      return;
    case ID_EDIT_MODEL:
      EditModel();
      return;
    case ID_SETUP_PRINTER:
      ZelkPrn::ShowSetup(this);
      return;
    case IDC_RESET:
    case ID_RESET_PARAMS:
      if (m_saveCommandsDisabled && id == ID_RESET_PARAMS) return;
      for (CPrintDefaultPage* page : m_pages)
        if (page->IsShown()) page->ResetParameters();
      return;
    case ID_SAVE_PARAMS: {
      if (m_saveCommandsDisabled) return;
      CPrintDefaultPage* active = GetActivePage();
      if (active) active->SaveParameters();
      for (CPrintDefaultPage* page : m_pages)
        if (page != active && page->IsShown()) {
          ActivatePage(page);
          page->SaveParameters();
        }
      if (active) ActivatePage(active);
      return;
    }
    default:
      return;
  }
}
