#include "framework/barquel/EWizSave.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWizardPage>
#include <filesystem>

#include "base/NativePath.h"
#include "framework/barquel/BarquelText.h"
#include "framework/barquel/EPathRow.h"
#include "framework/barquel/ESaveData.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/qt/QtText.h"

namespace {

// "<documents>/<dossier>_<yyyyMMdd>.zip".
QString DefaultArchive(const Chaine& folder) {
  Chaine name = folder;
  name.RemoveTrailingSeparator();
  return ToQString(Chaine::GetDocumentsFolder()) + "/" + ToQString(name.GetFileName()) + "_" +
         QDate::currentDate().toString("yyyyMMdd") + ".zip";
}

}  // namespace

EWizSave::EWizSave(ESaveData* data, QWidget* parent) : QWizard(parent), m_data(data) {
  setWindowTitle(BarquelText(IDS_SAVE_TITLE));
  setOptions(options() | QWizard::NoBackButtonOnLastPage);

  auto* choose = new EPathPage;
  choose->setTitle(BarquelText(IDS_SAVE_TITLE));
  choose->setCommitPage(true);
  m_dossier = new QLineEdit(choose);
  m_dossier->setObjectName("dossier");
  m_archive = new QLineEdit(choose);
  m_archive->setObjectName("archive");
  auto* form = new QFormLayout(choose);
  form->addRow(BarquelText(IDS_SAVE_DOSSIER), MakePathRow(m_dossier, [this](const QString& path) {
                 return QFileDialog::getExistingDirectory(this, BarquelText(IDS_SAVE_DOSSIER), path);
               }));
  form->addRow(BarquelText(IDS_SAVE_ARCHIVE), MakePathRow(m_archive, [this](const QString& path) {
                 return QFileDialog::getSaveFileName(this, BarquelText(IDS_SAVE_ARCHIVE), path,
                                                     BarquelText(IDS_ARCHIVE_FILTER));
               }));
  choose->registerField("dossier*", m_dossier);
  choose->registerField("archive*", m_archive);
  setPage(pageChoose, choose);

  auto* end = new QWizardPage;
  end->setTitle(BarquelText(IDS_SAVE_TITLE));
  m_result = new QLabel(end);
  m_result->setObjectName("result");
  m_result->setWordWrap(true);
  (new QVBoxLayout(end))->addWidget(m_result);
  setPage(pageResult, end);

  SetOpenSociety(m_data->GetPathDossier());
  // Closing a dossier saves only that one.
  m_dossier->setReadOnly(m_data->IsNoOpenDossier());
}

void EWizSave::SetOpenSociety(const Chaine& path) {
  if (path.IsEmpty()) return;
  const Chaine folder = ESaveEngine::DossierFolder(path);
  m_dossier->setText(ToQString(folder));
  m_archive->setText(DefaultArchive(folder));
}

int EWizSave::Run() {
  exec();
  return m_data->IsSuccess() ? 1 : 0;
}

bool EWizSave::validateCurrentPage() {
  if (currentId() != pageChoose) return QWizard::validateCurrentPage();
  const Chaine folder = ESaveEngine::DossierFolder(FromQString(m_dossier->text()));
  const Chaine archive = FromQString(m_archive->text());
  m_data->SetArchivePath(archive);
  // The documents folder of a new account may not exist yet: the archive's
  // folder is made when missing.
  const std::filesystem::path target = ToNativePath(archive);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  if (error) {
    m_data->SetSuccess(false);
    m_result->setText(BarquelText(IDS_SAVE_FAILED) + "\n" +
                      BarquelText(IDS_CANNOT_MAKE_FOLDER)
                          .arg(ToQString(FromNativePath(target.parent_path().string())),
                               QString::fromStdString(error.message())));
    return true;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ESaveEngine::Result result = ESaveEngine::Backup(folder, archive, m_data->GetSavedFiles());
  QApplication::restoreOverrideCursor();
  m_data->SetSuccess(result == ESaveEngine::resultOk);
  QString text = BarquelResultText(result, false);
  if (result != ESaveEngine::resultOk) text += "\n" + BarquelText(IDS_ARCHIVE_NAMED).arg(ToQString(archive));
  m_result->setText(text);
  return true;
}
