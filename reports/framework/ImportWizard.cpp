#include "reports/framework/ImportWizard.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWizardPage>

#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/ImportDestinationTable.h"
#include "data/ImportEngine.h"
#include "framework/fennick/CsvReader.h"
#include "framework/qt/QtText.h"

// The file's columns and the field each goes into.
class ImportAssociationModel : public QAbstractTableModel {
 public:
  struct Entry {
    QString title;
    QString sample;
    QString field;  // the field's name in the record; empty: not imported
    QString shown;  // the field's name as shown
  };
  explicit ImportAssociationModel(QObject* parent) : QAbstractTableModel(parent) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 3) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (index.column()) {
      case 0: return entry.title;
      case 1: return entry.sample;
      default: return entry.field.isEmpty() ? QTexte(ImportWizard::IDS_NOT_IMPORTED) : entry.shown;
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    static const unsigned titles[] = {ImportWizard::IDS_COLUMN, ImportWizard::IDS_SAMPLE, ImportWizard::IDS_FIELD};
    return section >= 0 && section < 3 ? QVariant(QTexte(titles[section])) : QVariant();
  }
  void SetEntries(std::vector<Entry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
  }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // The field of `row`; a field goes into one column only.
  void SetField(int row, const QString& field, const QString& shown) {
    if (row < 0 || row >= rowCount()) return;
    for (int i = 0; i < rowCount(); ++i) {
      Entry& entry = m_entries[static_cast<size_t>(i)];
      if (i != row && !field.isEmpty() && entry.field.compare(field, Qt::CaseInsensitive) == 0) {
        entry.field.clear();
        entry.shown.clear();
        emit dataChanged(index(i, 2), index(i, 2));
      }
    }
    m_entries[static_cast<size_t>(row)].field = field;
    m_entries[static_cast<size_t>(row)].shown = shown;
    emit dataChanged(index(row, 2), index(row, 2));
  }

 private:
  std::vector<Entry> m_entries;
};

// The pages hand their checks over to the wizard.
class ImportWizardFilePage : public QWizardPage {
 public:
  explicit ImportWizardFilePage(ImportWizard* wizard) : m_wizard(wizard) {}
  bool isComplete() const override { return !m_wizard->m_path->text().trimmed().isEmpty(); }
  bool validatePage() override { return m_wizard->ValidateFile(); }

 private:
  ImportWizard* m_wizard;
};

class ImportWizardFormatPage : public QWizardPage {
 public:
  explicit ImportWizardFormatPage(ImportWizard* wizard) : m_wizard(wizard) {}
  bool validatePage() override { return m_wizard->ValidateFormat(); }

 private:
  ImportWizard* m_wizard;
};

class ImportWizardColumnsPage : public QWizardPage {
 public:
  explicit ImportWizardColumnsPage(ImportWizard* wizard) : m_wizard(wizard) { setCommitPage(true); }
  void initializePage() override { m_wizard->LoadColumns(); }
  bool validatePage() override { return m_wizard->RunImport(); }

 private:
  ImportWizard* m_wizard;
};

namespace {

QLabel* ImportWizardErrorLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #a00000;"));
  return label;
}

}  // namespace

ImportWizard::ImportWizard(const Chaine& title, QWidget* parent) : QWizard(parent) {
  setObjectName(QStringLiteral("ImportWizard"));
  setWindowTitle(ToQString(title));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnLastPage, true);
  setOption(QWizard::NoCancelButtonOnLastPage, true);
  setButtonText(QWizard::CommitButton, QTexte(IDS_IMPORT));
  setButtonText(QWizard::BackButton, QTexte(IDS_BACK));
  setButtonText(QWizard::NextButton, QTexte(IDS_NEXT));
  setButtonText(QWizard::FinishButton, QTexte(IDS_FINISH));
  setButtonText(QWizard::CancelButton, QTexte(IDS_CANCEL));

  // The file.
  auto* filePage = new ImportWizardFilePage(this);
  filePage->setTitle(QTexte(IDS_TITLE_FILE));
  auto* fileLayout = new QVBoxLayout(filePage);
  auto* fileLabel = new QLabel(QTexte(IDS_FILE), filePage);
  auto* fileRow = new QHBoxLayout;
  m_path = new QLineEdit(filePage);
  m_path->setObjectName(QStringLiteral("ctlImportFile"));
  fileLabel->setBuddy(m_path);
  auto* browse = new QPushButton(QTexte(IDS_BROWSE), filePage);
  browse->setObjectName(QStringLiteral("ctlBrowse"));
  fileRow->addWidget(m_path, 1);
  fileRow->addWidget(browse);
  m_fileError = ImportWizardErrorLabel(filePage);
  fileLayout->addWidget(fileLabel);
  fileLayout->addLayout(fileRow);
  fileLayout->addWidget(m_fileError);
  fileLayout->addStretch(1);
  connect(m_path, &QLineEdit::textChanged, filePage, &QWizardPage::completeChanged);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  setPage(FilePage, filePage);

  // The format.
  auto* formatPage = new ImportWizardFormatPage(this);
  formatPage->setTitle(QTexte(IDS_TITLE_FORMAT));
  auto* form = new QFormLayout(formatPage);
  m_kept = new QComboBox(formatPage);
  m_kept->setObjectName(QStringLiteral("ctlKeptFormat"));
  m_kept->addItem(QTexte(IDS_NEW_FORMAT));
  for (const Chaine& name : CsvFormat::Names()) m_kept->addItem(ToQString(name));
  m_separator = new QComboBox(formatPage);
  m_separator->setObjectName(QStringLiteral("ctlSeparator"));
  m_separator->addItem(QTexte(IDS_SEMICOLON), QStringLiteral(";"));
  m_separator->addItem(QTexte(IDS_COMMA), QStringLiteral(","));
  m_header = new QCheckBox(QTexte(IDS_HEADER), formatPage);
  m_header->setObjectName(QStringLiteral("ctlHeader"));
  m_header->setChecked(true);
  m_saveAs = new QLineEdit(formatPage);
  m_saveAs->setObjectName(QStringLiteral("ctlSaveAs"));
  m_saveAs->setMaxLength(CsvFormat::kMaxNameLength);
  m_formatError = ImportWizardErrorLabel(formatPage);
  form->addRow(QTexte(IDS_KEPT_FORMAT), m_kept);
  form->addRow(QTexte(IDS_SEPARATOR), m_separator);
  form->addRow(m_header);
  form->addRow(QTexte(IDS_SAVE_AS), m_saveAs);
  form->addRow(m_formatError);
  connect(m_kept, &QComboBox::currentIndexChanged, this, [this](int index) { OnKeptFormat(index); });
  setPage(FormatPage, formatPage);

  // The columns and the fields.
  auto* columnsPage = new ImportWizardColumnsPage(this);
  columnsPage->setTitle(QTexte(IDS_TITLE_COLUMNS));
  auto* columnsLayout = new QVBoxLayout(columnsPage);
  m_model = new ImportAssociationModel(this);
  m_table = new QTableView(columnsPage);
  m_table->setObjectName(QStringLiteral("ctlAssociations"));
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->horizontalHeader()->setMinimumSectionSize(80);
  auto* choiceRow = new QHBoxLayout;
  auto* choiceLabel = new QLabel(QTexte(IDS_COLUMN_FIELD), columnsPage);
  m_fieldChoice = new QComboBox(columnsPage);
  m_fieldChoice->setObjectName(QStringLiteral("ctlField"));
  m_fieldChoice->setEnabled(false);
  choiceLabel->setBuddy(m_fieldChoice);
  choiceRow->addWidget(choiceLabel);
  choiceRow->addWidget(m_fieldChoice, 1);
  m_columnsError = ImportWizardErrorLabel(columnsPage);
  columnsLayout->addWidget(m_table, 1);
  columnsLayout->addLayout(choiceRow);
  columnsLayout->addWidget(m_columnsError);
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { OnRowChosen(); });
  connect(m_fieldChoice, &QComboBox::activated, this, [this](int index) { OnFieldChosen(index); });
  setPage(ReconciliationPage, columnsPage);

  // The result.
  auto* resultPage = new QWizardPage;
  resultPage->setTitle(QTexte(IDS_TITLE_RESULT));
  auto* resultLayout = new QVBoxLayout(resultPage);
  m_result = new QLabel(resultPage);
  m_result->setObjectName(QStringLiteral("ctlResult"));
  m_result->setWordWrap(true);
  m_resultLog = new QPlainTextEdit(resultPage);
  m_resultLog->setObjectName(QStringLiteral("ctlLog"));
  m_resultLog->setReadOnly(true);
  resultLayout->addWidget(m_result);
  resultLayout->addWidget(m_resultLog, 1);
  setPage(ResultPage, resultPage);

  setStartId(FilePage);
  resize(640, 480);
}

ImportWizard::~ImportWizard() = default;

QAbstractItemModel* ImportWizard::GetAssociationModel() const { return m_model; }

void ImportWizard::SetDestination(ImportDestinationTable* destination, int32_t buildFlags) {
  m_destination = destination;
  m_buildFlags = buildFlags;
  BuildOffered();
}

int ImportWizard::AddUserPage(QWizardPage* page, bool) {
  const int id = FirstUserPage + static_cast<int>(m_userPages.size());
  setPage(id, page);
  m_userPages.push_back(id);
  return id;
}

void ImportWizard::SetActiveUserPage(int id) {
  if (page(id)) {
    // Through the pages before it, as Next would go.
    while (currentId() != id && currentId() != -1 && currentId() != ReconciliationPage) {
      const int before = currentId();
      next();
      if (currentId() == before) break;  // a page refused to be left
    }
  }
}

int ImportWizard::nextId() const {
  const int id = currentId();
  if (id == FilePage) return FormatPage;
  if (id == FormatPage) return m_userPages.empty() ? ReconciliationPage : m_userPages.front();
  if (id >= FirstUserPage) {
    if (const auto* options = dynamic_cast<const ImportOptionPage*>(page(id)))
      if (const int chosen = options->NextImportPage(); chosen != 0) return chosen;
    const size_t next = static_cast<size_t>(id - FirstUserPage) + 1;
    return next < m_userPages.size() ? m_userPages[next] : ReconciliationPage;
  }
  if (id == ReconciliationPage) return ResultPage;
  return -1;
}

void ImportWizard::AddUserField(const Chaine& name, uint32_t id, int, int width) {
  if (name.IsEmpty() || m_userFields.IndexOf(name) >= 0) return;
  // The destination's field of that id gives its kind and width.
  const ErField* model = nullptr;
  if (id != 0 && m_destination) {
    ErFieldComposite& fields = m_destination->GetFields(m_buildFlags);
    const int index = fields.FindField(id);
    if (index >= 0) model = &fields.GetAt(index);
  }
  ErFieldLocal field = model ? ErFieldLocal(*model) : ErFieldLocal(0, width > 0 ? width : 255, 0);
  field.SetFieldName(name);
  field.SetName(name);
  field.SetAccelerator(id);
  m_userFields.AddField(field);
  BuildOffered();
}

void ImportWizard::BuildOffered() {
  m_offered.RemoveAll();
  if (m_destination) {
    ErFieldComposite& fields = m_destination->GetFields(m_buildFlags);
    for (int i = 0; i < fields.GetSize(); ++i) {
      const ErField& field = fields.GetAt(i);
      if (m_removed.count(ToQString(field.GetFieldName()).toLower())) continue;
      if (m_userFields.IndexOf(field.GetFieldName()) >= 0) continue;  // the caller's field of that name
      m_offered.AddField(field);
    }
  }
  for (int i = 0; i < m_userFields.GetSize(); ++i)
    if (!m_removed.count(ToQString(m_userFields.GetAt(i).GetFieldName()).toLower())) m_offered.AddField(m_userFields.GetAt(i));
  // Associations to fields no longer offered go.
  for (int row = 0; row < m_model->rowCount(); ++row) {
    const QString field = m_model->Entries()[static_cast<size_t>(row)].field;
    if (!field.isEmpty() && m_offered.IndexOf(FromQString(field)) < 0) m_model->SetField(row, QString(), QString());
  }
  FillFieldChoice();
}

void ImportWizard::FillFieldChoice() {
  m_fieldChoice->clear();
  m_fieldChoice->addItem(QTexte(IDS_NOT_IMPORTED), QString());
  for (int i = 0; i < m_offered.GetSize(); ++i)
    m_fieldChoice->addItem(ToQString(m_offered.GetAt(i).GetName()), ToQString(m_offered.GetAt(i).GetFieldName()));
  OnRowChosen();
}

bool ImportWizard::IsFieldImported(const Chaine& name) const {
  for (const auto& entry : m_model->Entries())
    if (!entry.field.isEmpty() && entry.field.compare(ToQString(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool ImportWizard::IsFieldImported(uint32_t id) const {
  const int index = m_offered.FindField(id);
  return index >= 0 && IsFieldImported(m_offered.GetAt(index).GetFieldName());
}

void ImportWizard::RemoveField(const Chaine& name) {
  m_removed.insert(ToQString(name).toLower());
  BuildOffered();
}

void ImportWizard::RemoveField(uint32_t id) {
  const int index = m_offered.FindField(id);
  if (index >= 0) RemoveField(m_offered.GetAt(index).GetFieldName());
}

void ImportWizard::ResetFields() {
  m_removed.clear();
  BuildOffered();
}

bool ImportWizard::CheckAssociations() { return true; }

Chaine ImportWizard::GetSource() const { return Chaine("File#") + FromQString(m_path->text().trimmed()); }

void ImportWizard::OnBrowse() {
  const QString path = QFileDialog::getOpenFileName(this, QTexte(IDS_TITLE_FILE), m_path->text(), QTexte(IDS_FILTER));
  if (!path.isEmpty()) m_path->setText(path);
}

bool ImportWizard::ValidateFile() {
  const QFileInfo info(m_path->text().trimmed());
  if (!info.isFile() || !info.isReadable()) {
    m_fileError->setText(QTexte(IDS_NO_FILE).replace(QStringLiteral("%s"), m_path->text().trimmed()));
    return false;
  }
  m_fileError->clear();
  return true;
}

void ImportWizard::OnKeptFormat(int index) {
  if (index <= 0) {
    m_saveAs->clear();
    return;
  }
  CsvFormat format;
  if (!format.Load(FromQString(m_kept->itemText(index)))) {
    m_formatError->setText(QTexte(IDS_BAD_NAME).replace(QStringLiteral("%s"), m_kept->itemText(index)));
    return;
  }
  m_formatError->clear();
  m_format = format;
  m_separator->setCurrentIndex(format.separator == ',' ? 1 : 0);
  m_header->setChecked(format.header);
  m_saveAs->setText(ToQString(format.name));
}

bool ImportWizard::ValidateFormat() {
  const QString name = m_saveAs->text().trimmed();
  if (!name.isEmpty() && !CsvFormat::IsValidName(FromQString(name))) {
    m_formatError->setText(QTexte(IDS_BAD_NAME).replace(QStringLiteral("%s"), name));
    return false;
  }
  m_formatError->clear();
  return true;
}

// The offered field a column's title names: its variable's name, else
// the name it is shown under (the title an export of the table writes).
int ImportWizardTitledField(const ErFieldComposite& offered, const Chaine& title) {
  const int index = offered.IndexOf(title);
  if (index >= 0 || title.IsEmpty()) return index;
  for (int i = 0; i < offered.GetSize(); ++i)
    if (offered.GetAt(i).GetName().EqualsNoCase(title)) return i;
  return -1;
}

void ImportWizard::LoadColumns() {
  // The first record gives the columns (their titles with a header), the
  // next one their example.
  const char separator = m_separator->currentData().toString() == QLatin1String(",") ? ',' : ';';
  const bool header = m_header->isChecked();
  std::vector<ImportAssociationModel::Entry> entries;
  CsvReader reader;
  m_columnsError->clear();
  if (reader.Open(FromQString(m_path->text().trimmed()), separator)) {
    std::vector<Chaine> first, second;
    if (reader.Next(first) && header) reader.Next(second);
    const std::vector<Chaine>& samples = header ? second : first;
    for (size_t i = 0; i < first.size(); ++i) {
      ImportAssociationModel::Entry entry;
      entry.title = header && !ToQString(first[i]).trimmed().isEmpty()
                        ? ToQString(first[i]).trimmed()
                        : QTexte(IDS_COLUMN_N).replace(QStringLiteral("%d"), QString::number(i + 1));
      if (i < samples.size()) entry.sample = ToQString(samples[i]).left(60);
      // The kept format's association, else the field of the column's title.
      const CsvColumn* kept = m_format.FindColumn(static_cast<int>(i));
      int index = -1;
      if (kept)
        index = m_offered.IndexOf(kept->field);
      else if (header && m_format.columns.empty())
        index = ImportWizardTitledField(m_offered, FromQString(ToQString(first[i]).trimmed()));
      if (index >= 0) {
        entry.field = ToQString(m_offered.GetAt(index).GetFieldName());
        entry.shown = ToQString(m_offered.GetAt(index).GetName());
      }
      entries.push_back(entry);
    }
    if (!reader.Error().IsEmpty() && first.empty()) m_columnsError->setText(ToQString(reader.Error()));
  } else {
    m_columnsError->setText(ToQString(reader.Error()));
  }
  m_model->SetEntries(std::move(entries));
  // A field in two columns keeps the first.
  for (int row = 0; row < m_model->rowCount(); ++row)
    if (!m_model->Entries()[static_cast<size_t>(row)].field.isEmpty())
      m_model->SetField(row, m_model->Entries()[static_cast<size_t>(row)].field,
                        m_model->Entries()[static_cast<size_t>(row)].shown);
  m_table->resizeColumnsToContents();
  if (m_model->rowCount() > 0) m_table->selectRow(0);
  FillFieldChoice();
}

void ImportWizard::OnRowChosen() {
  const int row = m_table->currentIndex().row();
  m_fieldChoice->setEnabled(row >= 0);
  if (row < 0) return;
  const QString field = m_model->Entries()[static_cast<size_t>(row)].field;
  const int index = m_fieldChoice->findData(field);
  m_fieldChoice->setCurrentIndex(index >= 0 ? index : 0);
}

void ImportWizard::OnFieldChosen(int index) {
  const int row = m_table->currentIndex().row();
  if (row < 0 || index < 0) return;
  m_model->SetField(row, m_fieldChoice->itemData(index).toString(), index > 0 ? m_fieldChoice->itemText(index) : QString());
}

CsvFormat ImportWizard::CurrentFormat() const {
  CsvFormat format;
  const QString name = m_saveAs->text().trimmed();
  format.name = name.isEmpty() ? Chaine("Import") : FromQString(name);
  format.separator = m_separator->currentData().toString() == QLatin1String(",") ? ',' : ';';
  format.header = m_header->isChecked();
  format.userText = m_format.userText;
  for (int row = 0; row < m_model->rowCount(); ++row) {
    const QString field = m_model->Entries()[static_cast<size_t>(row)].field;
    if (!field.isEmpty()) format.columns.push_back({row, FromQString(field)});
  }
  return format;
}

bool ImportWizard::RunImport() {
  m_columnsError->clear();
  const CsvFormat format = CurrentFormat();
  if (format.columns.empty()) {
    m_columnsError->setText(QTexte(IDS_NO_COLUMN));
    return false;
  }
  if (!CheckAssociations() || !m_destination) return false;
  if (!m_saveAs->text().trimmed().isEmpty() && !format.Save())
    m_log.push_back(FromQString(QTexte(IDS_NOT_SAVED).replace(QStringLiteral("%s"), m_saveAs->text().trimmed())));
  for (int32_t& counter : m_aux->m_nCounters) counter = 0;
  ImportEngine engine;
  engine.SetDestination(m_destination, &m_offered);
  engine.SetInfos(m_aux);
  bool kept = false;
  bool cancelled = false;
  if (engine.SetFormat(format) && engine.SetSource(GetSource()) && engine.InitImport()) {
    QProgressDialog progress(QTexte(IDS_RUNNING), QTexte(IDS_CANCEL), 0, 100, this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    bool failed = false;
    while (!engine.IsFinished()) {
      if (!engine.DoImport(0, 500)) {
        failed = true;
        break;
      }
      progress.setValue(std::min(99, engine.GetSourcePercentage()));
      QCoreApplication::processEvents();
      if (progress.wasCanceled()) {
        cancelled = true;
        break;
      }
    }
    if (cancelled || failed)
      engine.CancelImport();
    else
      kept = engine.EndImport();
    progress.setValue(100);
  }
  for (const Chaine& line : engine.GetLogLines()) m_log.push_back(line);
  m_imported = kept;
  QString text;
  if (kept)
  {
    Chaine result;
    result.Format(static_cast<const char*>(FromQString(QTexte(IDS_RESULT))), m_aux->m_nCounters[0], m_aux->m_nCounters[1],
                  m_aux->m_nCounters[2], m_aux->m_nCounters[3]);
    text = ToQString(result);
  }
  else
    text = QTexte(cancelled ? IDS_CANCELLED : IDS_FAILED);
  m_result->setText(text);
  QString log;
  for (const Chaine& line : m_log) log += ToQString(line) + QLatin1Char('\n');
  m_resultLog->setPlainText(log);
  return true;
}

int ImportWizard::DoModal() {
  m_imported = false;
  exec();
  return m_imported ? ID_WIZFINISH : 2;
}

bool ImportOptionPage::validatePage() {
  LeavePage();
  return true;
}

void ImportOptionPage::cleanupPage() { LeavePage(); }

ImportWizard* ImportOptionPage::GetImportWizard() const { return dynamic_cast<ImportWizard*>(wizard()); }

EAuxImport* ImportOptionPage::GetAuxData() const {
  ImportWizard* owner = GetImportWizard();
  return owner ? owner->GetAuxData() : nullptr;
}
