#include "editor/ui/CSaveAsDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "device/CDeviceModele.h"
#include "editor/CPMReportList.h"
#include "editor/CTemplateDoc.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/EditorDialogParts.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"

namespace {
// "Enregistrer sous", "Entrez le nouveau nom du modèle:", "Modèle système".
enum : unsigned { kSaveAsCaption = 44055, kNewName = 44056, kSystem = 44057 };
}  // namespace

CSaveAsDlg::CSaveAsDlg(CDeviceModele& modele, QWidget* parent) : QDialog(parent), m_modele(modele) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ToQString(PlemoraText(kSaveAsCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  layout->addLayout(form);
  m_name = AddEditorEditRow(form, IDC_NOM, kNewName, false);
  m_system = new QCheckBox(ToQString(PlemoraText(kSystem)), this);
  m_system->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_SYSTEME)));
  layout->addWidget(m_system);
  m_ok = AddEditorButtons(this, layout);
  m_name->setText(ToQString(m_modele.GetName()));
  m_system->setChecked(m_modele.IsSystem());
  if (!(GetZelkOptions() & CTemplateDoc::kSystemOptions)) {
    m_system->setChecked(false);
    m_system->hide();
  }
  connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  UpdateOk();
}

void CSaveAsDlg::UpdateOk() {
  const Chaine name = FromQString(m_name->text());
  m_ok->setEnabled(!name.IsEmpty() && !(name == m_modele.GetName()));
}

void CSaveAsDlg::keyPressEvent(QKeyEvent* event) {
  if (!EditorHelpKey(event, kHelpId)) QDialog::keyPressEvent(event);
}

void CSaveAsDlg::accept() {
  if (!m_ok->isEnabled()) return;
  const Chaine name = FromQString(m_name->text());
  const Chaine family = m_modele.GetFamilly();
  const CPMReportList list(true);
  Chaine path;
  if (list.IsModelNameAvailable(name, family)) {
    path = list.GenerateModelePath(name, family, m_system->isChecked());
  } else {
    Chaine question;
    question.Format(PlemoraText(kReplace).GetString(), name.GetString());
    const int answer =
        EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdNo);
    if (answer == EAppServices::kIdYes) path = list.GetModelePathName(family, name);
  }
  if (path.IsEmpty()) return;
  m_path = path;
  m_modele.SetName(name);
  QDialog::accept();
}
