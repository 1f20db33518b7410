#include "framework/barquel/EWizRestore.h"

#include <QApplication>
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
#include "framework/barquel/ESaveEngine.h"
#include "framework/barquel/ZelkSaveRestoreApp.h"
#include "framework/qt/QtText.h"

namespace {

bool SameFolder(const Chaine& a, const Chaine& b) {
  std::error_code error;
  return std::filesystem::weakly_canonical(ToNativePath(a), error) ==
         std::filesystem::weakly_canonical(ToNativePath(b), error);
}

// Asks the user to replace the dossier of `folder`. Without an application
// nobody can answer: a dossier is never replaced unasked.
bool ConfirmReplace(QWidget* parent, const Chaine& folder) {
  ZelkSaveRestoreApp* app = ZelkSaveRestoreApp::Get();
  return app && app->AskYesNo(parent, FromQString(BarquelText(IDS_RESTORE_REPLACE, folder)));
}

}  // namespace

EWizRestore::EWizRestore(QWidget* parent) : QWizard(parent) {
  setWindowTitle(BarquelText(IDS_RESTORE_TITLE));
  setOptions(options() | QWizard::NoBackButtonOnLastPage);

  auto* choose = new EPathPage;
  choose->setTitle(BarquelText(IDS_RESTORE_TITLE));
  choose->setCommitPage(true);
  m_archive = new QLineEdit(choose);
  m_archive->setObjectName("archive");
  m_folder = new QLineEdit(choose);
  m_folder->setObjectName("dossier");
  auto* form = new QFormLayout(choose);
  form->addRow(BarquelText(IDS_RESTORE_ARCHIVE), MakePathRow(m_archive, [this](const QString& path) {
                 return QFileDialog::getOpenFileName(this, BarquelText(IDS_RESTORE_ARCHIVE), path,
                                                     BarquelText(IDS_ARCHIVE_FILTER));
               }));
  form->addRow(BarquelText(IDS_RESTORE_FOLDER), MakePathRow(m_folder, [this](const QString& path) {
                 return QFileDialog::getExistingDirectory(this, BarquelText(IDS_RESTORE_FOLDER), path);
               }));
  choose->registerField("archive*", m_archive);
  choose->registerField("dossier*", m_folder);
  setPage(pageChoose, choose);

  auto* end = new QWizardPage;
  end->setTitle(BarquelText(IDS_RESTORE_TITLE));
  m_result = new QLabel(end);
  m_result->setObjectName("result");
  m_result->setWordWrap(true);
  (new QVBoxLayout(end))->addWidget(m_result);
  setPage(pageResult, end);
}

void EWizRestore::SetOpenSociety(const Chaine& path) {
  m_openFolder = ESaveEngine::DossierFolder(path);
  m_folder->setText(ToQString(m_openFolder));
}

int EWizRestore::Run() {
  exec();
  return m_restored ? 1 : 0;
}

bool EWizRestore::validateCurrentPage() {
  if (currentId() != pageChoose) return QWizard::validateCurrentPage();
  const Chaine archive = FromQString(m_archive->text());
  const Chaine folder = ESaveEngine::DossierFolder(FromQString(m_folder->text()));
  // A bad archive, and a folder that is neither new, empty nor a dossier,
  // are refused before the open dossier is touched. A dossier is replaced
  // only once the user said so; else the page stays, nothing changed.
  ESaveEngine::Result result = ESaveEngine::CheckArchive(archive);
  if (result == ESaveEngine::resultOk) {
    switch (ESaveEngine::GetDestination(folder)) {
      case ESaveEngine::destinationOther:
        result = ESaveEngine::resultNotEmpty;
        break;
      case ESaveEngine::destinationDossier:
        if (!ConfirmReplace(this, folder)) return false;
        break;
      default:
        break;
    }
  }
  if (result == ESaveEngine::resultOk) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_openFolder.IsEmpty() && SameFolder(folder, m_openFolder) && ZelkSaveRestoreApp::Get())
      ZelkSaveRestoreApp::Get()->CloseSociety();
    result = ESaveEngine::Restore(archive, folder);
    QApplication::restoreOverrideCursor();
  }
  m_restored = result == ESaveEngine::resultOk;
  m_result->setText(BarquelResultText(result, true, folder));
  return true;
}
