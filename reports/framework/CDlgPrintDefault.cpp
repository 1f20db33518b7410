#include "reports/framework/CDlgPrintDefault.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "data/EFilters.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/GSplitButton.h"

namespace {

template <class T>
T* Numbered(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CDlgPrintDefault::CDlgPrintDefault(int tableId, SPrintOption* provider, unsigned templateId, QWidget* parent,
                                   bool hasReset)
    : GDialog(templateId ? templateId : unsigned(IDD), parent), m_tableId(tableId), m_provider(provider), m_hasReset(hasReset) {
  ESchema* schema = ESchema::GetCurrent();
  if (schema && schema->GetDico()) {
    DDico* dico = schema->GetDico()->GetDico();
    if (provider) m_dico = dico;
    for (int i = 0; tableId && dico && i < dico->GetNbRubrics() && !m_table; ++i)
      if (dico->GetRubric(i) && static_cast<int>(dico->GetRubric(i)->GetAccelerator()) == tableId)
        m_table = dico->GetRubric(i);
  }
  m_layout = new QVBoxLayout(this);
  m_layout->addWidget(m_selection = Numbered(new QCheckBox(QStringLiteral("&Imprimer la sélection"), this), IDC_SELECTION));
  m_layout->addWidget(m_euro = Numbered(new QCheckBox(QStringLiteral("Imprimer en &Euro"), this), IDC_EURO));
  m_euro->hide();
  m_layout->addWidget(m_sort = Numbered(new QComboBox(this), IDC_SORT));
  m_layout->addWidget(m_filter = Numbered(new QComboBox(this), IDC_FILTER));
  m_layout->addWidget(m_model = Numbered(new QComboBox(this), IDC_MODEL));
  auto* row = new QHBoxLayout;
  auto add = [&](int id, const QString& caption) {
    auto* button = Numbered(new QPushButton(caption, this), id);
    row->addWidget(button);
    return button;
  };
  QPushButton* cancel = add(2, QStringLiteral("Annuler"));
  QPushButton* setup = add(ID_SETUP_PRINTER, QStringLiteral("&Configurer"));
  QPushButton* print = add(27251, QStringLiteral("&Imprimer"));
  m_preview = Numbered(new GSplitButton(QStringLiteral("&Aperçu"), this), 27252);
  row->addWidget(m_preview);
  QPushButton* model = add(ID_EDIT_MODEL, QStringLiteral("&Paramétrer"));
  m_filters = add(ID_FILTERS, QStringLiteral("&Filtres..."));
  m_optionsButton = add(ID_OPTIONS, QStringLiteral("&Options..."));
  m_export = add(25505, LoadText(5143));
  m_pdf = add(25161, LoadText(5144));
  QPushButton* reset = add(IDC_RESET, QStringLiteral("R.A.Z."));
  reset->setVisible(false);
  m_layout->addLayout(row);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(setup, &QPushButton::clicked, this, [this] { OnSetupPrinters(); });
  connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_preview, &QToolButton::clicked, this, [this] { OnPreview(); });
  // The drop-down part's menu: the dialog has its own filters button, and
  // no advanced export.
  m_preview->setMenu(NewOutputMenu(
      this,
      [this](int id) {
        if (id == ID_FILTERS || id == CPrintDlg::ID_ADVANCED_EXPORT) return false;
        if (id == ID_SAVE_PARAMS || id == ID_RESET_PARAMS) return !m_saveCommandsDisabled;
        return true;
      },
      [] { return false; }, [this](int id) { OnMenuCommand(id); }));
  connect(model, &QPushButton::clicked, this, [this] { EditModel(); });
  connect(m_filters, &QPushButton::clicked, this, [this] { OnFilters(); });
  connect(m_optionsButton, &QPushButton::clicked, this, [this] { OnOptions(); });
  connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
  connect(m_pdf, &QPushButton::clicked, this, [this] { OnPdf(); });
  connect(m_selection, &QCheckBox::clicked, this, [this] { OnSelection(); });
  connect(m_euro, &QCheckBox::clicked, this, [this] { OnEuro(); });
}

CDlgPrintDefault::~CDlgPrintDefault() = default;

Chaine CDlgPrintDefault::GetDialogKey() const { return FromQString(windowTitle()) + "_Dialog"; }

bool CDlgPrintDefault::OnInitDialog() {
  if (m_options && windowTitle().isEmpty() && m_table) {
    Chaine format;
    format.LoadString(4792);
    Chaine title;
    title.Format(format.GetString(), m_table->GetHeader().GetString());
    setWindowTitle(ToQString(title));
  }
  GDialog::OnInitDialog();
  if (m_table && ESchema::GetCurrent()) {
    m_filterTable = std::make_unique<EFilters>();
    m_filterStorage = std::make_unique<CFilterTableStorage>(m_filterTable.get());
  }
  FillFilterCombo();
  m_filter->setCurrentIndex(m_filter->count() ? 0 : -1);
  FillSortCombo();
  m_sort->setCurrentIndex(m_sort->count() ? 0 : -1);
  if (m_provider) {
    m_euro->setChecked(m_provider->m_printEuro);
    const bool any = !m_provider->Selection().empty();
    m_selection->setVisible(any);
    m_selection->setChecked(any);
    OnSelection();
  }
  FillModelCombo();
  m_pdf->setVisible(true);
  if (!m_hasReset) {
    SetSaveDisabled(false);
    SetSavingEnabled(false);
    m_saveCommandsDisabled = true;
  }
  QTimer::singleShot(5, this, [this] { OnTimerRestore(); });
  return true;
}

void CDlgPrintDefault::OnTimerRestore() {
  const Chaine key = GetDialogKey();
  if (HasSavedParameters(key)) RestoreDialogParameters(this, key, false);
}

void CDlgPrintDefault::FillModelCombo() {
  if (!m_provider) return;
  if (m_provider->GetModelName().IsEmpty())
    m_provider->SetModelName(ReportKey(m_provider->GetModelFamily())["Modele"].Get(Chaine()));
  if (m_dico) FillModelList(m_model, m_provider->GetModelFamily(), m_provider->GetModelName());
  const bool any = m_model->count() > 0;
  if (any) {
    const int at = m_model->findText(ToQString(m_provider->GetModelName()), Qt::MatchExactly);
    m_model->setCurrentIndex(at >= 0 ? at : 0);
  }
  m_preview->setEnabled(any);
  m_pdf->setEnabled(any);
  m_export->setEnabled(any);
}

void CDlgPrintDefault::FillFilterCombo() { FillFilterList(m_filter, m_table, m_filterStorage.get()); }

void CDlgPrintDefault::InitSortKeys() {
  m_usableKeys.clear();
  for (int k = 0; m_table && k < m_table->GetNbKeys(); ++k) m_usableKeys.push_back(k);
}

void CDlgPrintDefault::FillSortCombo() {
  m_sort->clear();
  InitSortKeys();
  for (int k : m_usableKeys) {
    const DKey* key = m_table->GetKey(k);
    m_sort->addItem(ToQString(key ? key->GetHeader() : Chaine()), k);
  }
}

bool CDlgPrintDefault::ApplyOptions() {
  if (m_provider && m_dico) {
    const Chaine model = FromQString(m_model->currentText());
    m_provider->SetModelName(model);
    ObjLib* library = GetModelLibrary();
    m_provider->SetModelPath(library ? library->GetPath(m_provider->GetModelFamily(), model) : Chaine());
    if (m_rememberModel) ReportKey(m_provider->GetModelFamily())["Modele"].Set(model);
  }
  if (m_provider && m_sort->currentIndex() >= 0) {
    m_sortPosition = m_sort->currentIndex();
    m_provider->KeyRange().key = m_sortPosition;
  }
  if (m_provider && m_filter->currentIndex() >= 0) {
    const int id = m_filter->currentData().toInt();
    if (id != -1) {
      m_condition.reset();
      if (id != 0 && m_table && m_filterStorage)
        m_condition = m_filterStorage->LoadFilter(m_table->GetFileName(), id, *m_table);
      m_provider->SetCondition(m_condition);
    }
  }
  if (m_provider) {
    m_provider->m_printEuro = m_euro->isChecked();
    if (m_thousands) m_provider->m_printThousands = m_thousands->isChecked();
  }
  if (m_options) m_options->ApplyOptions();
  if (IsSavingEnabled() && !m_saveCommandsDisabled) OnSaveParameters();
  return true;
}

void CDlgPrintDefault::EndWith(int command) {
  m_command = command;
  if (m_provider) m_provider->m_outputCommand = command;
  done(command);
}

void CDlgPrintDefault::OnPrint() {
  ApplyOptions();
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  if (m_provider && ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter) != shift && !m_provider->SetupPrinter(this)) return;
  EndWith(27251);
}

void CDlgPrintDefault::OnPreview() {
  ApplyOptions();
  EndWith(27252);
}

void CDlgPrintDefault::OnPdf() {
  ApplyOptions();
  EndWith(25161);
}

void CDlgPrintDefault::OnExport() {
  const QString exportName = LoadText(kStringExport);
  if (m_model->currentText().compare(exportName, Qt::CaseInsensitive) != 0) {
    if (ObjLib* library = GetModelLibrary()) library->Refresh();
    FillModelCombo();
    for (int i = 0; i < m_model->count(); ++i)
      if (m_model->itemText(i).compare(exportName, Qt::CaseInsensitive) == 0) {
        m_model->setCurrentIndex(i);
        break;
      }
  }
  if (m_model->currentText().compare(exportName, Qt::CaseInsensitive) != 0) {
    RunModelDesigner(Chaine(), Chaine());
    Chaine format;
    format.LoadString(kStringModelMissing);
    Chaine text;
    text.Format(format.GetString(), FromQString(exportName).GetString());
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return;
  }
  ApplyOptions();
  EndWith(25505);
}

void CDlgPrintDefault::OnSetupPrinters() { ZelkPrn::ShowSetup(this); }

void CDlgPrintDefault::OnMenuCommand(int id) {
  switch (id) {
    case 27251: OnPrint(); return;
    case 25161: OnPdf(); return;
    case ID_EDIT_MODEL: EditModel(); return;
    case ID_SETUP_PRINTER: OnSetupPrinters(); return;
    case ID_SAVE_PARAMS: OnSaveParameters(); return;
    case ID_RESET_PARAMS: OnResetParameters(); return;
    default: return;
  }
}

void CDlgPrintDefault::OnFilters() {
  if (!m_table || !m_filterStorage) return;
  RunFilterList(m_table, m_filterStorage.get(), this);
  FillFilterCombo();
}

void CDlgPrintDefault::OnOptions() {
  if (m_options) m_options->exec();
}

void CDlgPrintDefault::EditModel() {
  if (!m_provider || !EWistral::HasRight(kRightDesigner)) return;
  const bool chosen = m_model->currentIndex() >= 0;
  if (chosen) m_provider->SetModelName(FromQString(m_model->currentText()));
  RunModelDesigner(m_provider->GetModelFamily(), chosen ? m_provider->GetModelName() : Chaine());
}

void CDlgPrintDefault::OnSelection() {
  const bool on = m_selection->isChecked();
  if (m_provider) m_provider->m_printSelection = on;
  m_filter->setEnabled(!on);
  m_sort->setEnabled(!on);
  m_optionsButton->setEnabled(!on);
  m_filters->setEnabled(!on);
}

void CDlgPrintDefault::OnEuro() {
  if (m_provider) m_provider->m_printEuro = m_euro->isChecked();
  if (m_euro->isChecked() && m_thousands) {
    m_thousands->setChecked(false);
    if (m_provider) m_provider->m_printThousands = 0;
  }
}

void CDlgPrintDefault::OnThousands() {
  if (!m_thousands) return;
  if (m_provider) m_provider->m_printThousands = m_thousands->isChecked();
  if (m_thousands->isChecked()) {
    m_euro->setChecked(false);
    if (m_provider) m_provider->m_printEuro = 0;
  }
}

void CDlgPrintDefault::OnSaveParameters() {
  if (!m_saveCommandsDisabled) SaveDialogParameters(this, GetDialogKey());
}

void CDlgPrintDefault::OnResetParameters() {
  if (!m_saveCommandsDisabled) ResetDialogParameters(this, GetDialogKey());
}

CDlgOptionPrint::CDlgOptionPrint(unsigned templateId, int value, CDlgPrintDefault* owner)
    : GDialog(templateId, owner), m_owner(owner), m_value(value) {
  if (owner) owner->SetOptionsDialog(this);
}
