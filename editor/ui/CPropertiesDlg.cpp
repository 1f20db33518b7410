#include "editor/ui/CPropertiesDlg.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Path.h"
#include "data/EAppServices.h"
#include "device/CDeviceModele.h"
#include "editor/CPMReportList.h"
#include "editor/CTemplateDoc.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/EditorDialogParts.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"

namespace {
// "Propriétés du modèle", "Famille:", "Modèle:", "Répertoire:", "Fichier:".
enum : unsigned { kPropertiesCaption = 44050, kFamily = 44051, kName = 44052, kFolder = 44053, kFile = 44054 };
}  // namespace

CPropertiesDlg::CPropertiesDlg(CDeviceModele& modele, QWidget* parent) : QDialog(parent), m_modele(modele) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ToQString(PlemoraText(kPropertiesCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  QLineEdit* family = AddEditorEditRow(form, IDC_FAMILLE, kFamily, true);
  m_name = AddEditorEditRow(form, IDC_NOM, kName, false);
  QLineEdit* folder = AddEditorEditRow(form, IDC_REPERTOIRE, kFolder, true);
  m_file = AddEditorEditRow(form, IDC_FICHIER, kFile, false);
  m_ok = AddEditorButtons(this, layout);
  const Chaine path = m_modele.GetFilePath();
  m_openingName = m_modele.GetName();
  m_folder = path.GetDirectory();
  m_openingPath = CombinePath(m_folder, path.GetFileName());
  family->setText(ToQString(m_modele.GetFamilly()));
  m_name->setText(ToQString(m_openingName));
  folder->setText(ToQString(m_folder));
  m_file->setText(ToQString(path.GetFileName()));
  m_file->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Ticket # Standard 0000.krv")) + 24);
  // A system template changes only where the options allow it.
  if (m_modele.IsSystem() && !(GetZelkOptions() & CTemplateDoc::kSystemOptions)) m_ok->setEnabled(false);
}

void CPropertiesDlg::keyPressEvent(QKeyEvent* event) {
  if (!EditorHelpKey(event, kHelpId)) QDialog::keyPressEvent(event);
}

void CPropertiesDlg::accept() {
  if (!m_ok->isEnabled()) return;
  const Chaine name = FromQString(m_name->text());
  Chaine file = FromQString(m_file->text());
  // A name of the template's folder: no separator, no "." nor "..".
  file.MakeValidFileName(false);
  const char* required = m_modele.IsSystem() ? "krd" : "krv";
  if (file.GetExtension().CompareNoCase(required) != 0) file = file.GetFileTitle() + "." + required;
  m_file->setText(ToQString(file));
  const Chaine newPath = CombinePath(m_folder, file);
  if (!(newPath == m_openingPath)) {
    const CPMReportList list(true);
    const Chaine family = m_modele.GetFamilly();
    if (!(name == m_openingName) && !list.IsModelNameAvailable(name, family)) {
      EAppServices::ShowTaskMessage(this, PlemoraText(kNameTaken), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, EAppServices::kIdOk);
      return;
    }
    if (!list.ChangeModelePath(newPath.GetString(), m_openingName, family, m_modele.IsSystem())) {
      EAppServices::ShowTaskMessage(this, PlemoraText(kFileTaken), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, EAppServices::kIdOk);
      return;
    }
  }
  m_newPath = newPath;
  m_modele.SetName(name);
  QDialog::accept();
}
