#include "reports/framework/ExportWizard.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ExportSource.h"
#include "framework/qt/CsvText.h"
#include "framework/qt/QtText.h"

ExportWizard::ExportWizard(const Chaine& title, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExportWizard"));
  setWindowTitle(ToQString(title));
  auto* layout = new QVBoxLayout(this);
  auto* fieldsLabel = new QLabel(QTexte(IDS_FIELDS), this);
  m_fields = new QListWidget(this);
  m_fields->setObjectName(QStringLiteral("ctlFields"));
  m_fields->setDragDropMode(QAbstractItemView::InternalMove);
  fieldsLabel->setBuddy(m_fields);
  layout->addWidget(fieldsLabel);
  layout->addWidget(m_fields, 1);
  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QTexte(IDS_FILE), this);
  m_path = new QLineEdit(this);
  m_path->setObjectName(QStringLiteral("ctlFile"));
  fileLabel->setBuddy(m_path);
  auto* browse = new QPushButton(QTexte(IDS_BROWSE), this);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(m_path, 1);
  fileRow->addWidget(browse);
  layout->addLayout(fileRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* exporter = buttons->addButton(QTexte(IDS_EXPORT), QDialogButtonBox::AcceptRole);
  exporter->setObjectName(QStringLiteral("ctlExport"));
  layout->addWidget(buttons);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Finish(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(520, 480);
}

ExportWizard::~ExportWizard() = default;

void ExportWizard::SetSourceTable(ExportSourceTable* source) {
  m_source = source;
  m_fields->clear();
  if (!source) return;
  for (int i = 0; i < source->GetFieldCount(); ++i) {
    if (!IsWritable(*source, i)) continue;
    auto* item = new QListWidgetItem(ToQString(source->GetFieldTitle(i)), m_fields);
    item->setData(Qt::UserRole, i);
    item->setToolTip(ToQString(source->GetFields().GetAt(i).GetFieldName()));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

int ExportWizard::DoModal() { return exec() == ID_WIZFINISH ? ID_WIZFINISH : 2; }

Chaine ExportWizard::GetDestination() const { return FromQString(QStringLiteral("File#") + m_written); }

void ExportWizard::OnBrowse() {
  const QString path = QFileDialog::getSaveFileName(this, windowTitle(), m_path->text(),
                                                    QStringLiteral("CSV (*.csv);;* (*)"));
  if (path.isEmpty()) return;
  // The file dialog asked already whether a file there is replaced.
  m_confirmed = path;
  m_path->setText(path);
}

bool ExportWizard::Finish() {
  if (!m_source) return false;
  std::vector<int> fields;
  for (int row = 0; row < m_fields->count(); ++row)
    if (m_fields->item(row)->checkState() == Qt::Checked) fields.push_back(m_fields->item(row)->data(Qt::UserRole).toInt());
  if (fields.empty()) {
    EAppServices::ShowTaskMessage(this, FromQString(QTexte(IDS_NO_FIELD)), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  const QString path = m_path->text().trimmed();
  if (!path.isEmpty() && path != m_confirmed && QFileInfo::exists(path)) {
    Chaine question;
    question.FormatId(IDS_REPLACE, FromQString(path));
    if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, 0) != EAppServices::kIdYes)
      return false;
  }
  QString error;
  if (path.isEmpty() || !WriteFile(*m_source, fields, path, error)) {
    Chaine message;
    message.FormatId(IDS_FAILED, FromQString(path), FromQString(error));
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  m_written = path;
  done(ID_WIZFINISH);
  return true;
}

bool ExportWizard::IsWritable(const ExportSourceTable& source, int field) {
  return IsExportFieldWritable(source, field);
}

bool ExportWizard::WriteFile(ExportSourceTable& source, const std::vector<int>& fields, const QString& path,
                             QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  const std::string titles = ExportTitleLine(source, fields);
  file.write(titles.data(), static_cast<qint64>(titles.size()));
  for (bool more = source.MoveFirst(); more; more = source.MoveNext()) {
    const std::string line = ExportRecordLine(source, fields);
    file.write(line.data(), static_cast<qint64>(line.size()));
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}
