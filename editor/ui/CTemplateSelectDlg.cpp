#include "editor/ui/CTemplateSelectDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "editor/CPMReportList.h"
#include "editor/CTemplateDoc.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/EditorDialogParts.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"

namespace {
// "Création d'un nouveau modèle", "Quel type de modèle désirez-vous
// créer?", "Nom du nouveau modèle:".
enum : unsigned { kSelectCaption = 44086, kSelectFamilyLabel = 44084, kSelectNameLabel = 44085 };
}  // namespace

CTemplateSelectDlg::CTemplateSelectDlg(const PTableau<Chaine>& families, QWidget* parent)
    : QDialog(parent), m_familyList(families), m_list(std::make_unique<CPMReportList>(true)) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  setWindowTitle(ToQString(PlemoraText(kSelectCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  layout->addLayout(form);
  m_families = new QComboBox(this);
  m_families->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_FAMILLE)));
  for (int i = 0; i < m_familyList.GetSize(); ++i) m_families->addItem(ToQString(m_familyList[i]), i);
  m_families->model()->sort(0);
  m_families->setCurrentIndex(-1);
  auto* familyLabel = new QLabel(ToQString(PlemoraText(kSelectFamilyLabel)), this);
  familyLabel->setBuddy(m_families);
  form->addRow(familyLabel, m_families);
  m_nameEdit = AddEditorEditRow(form, IDC_NOM, kSelectNameLabel, false);
  m_ok = AddEditorButtons(this, layout);
  connect(m_families, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
  connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { OnChange(); });
  OnChange();
}

CTemplateSelectDlg::~CTemplateSelectDlg() = default;

int CTemplateSelectDlg::exec() {
  if (GetZelkOptions() & CTemplateDoc::kSystemOptions)
    m_system = EAppServices::ShowTaskMessage(parentWidget(), PlemoraText(kAskSystem),
                                             EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                             EAppServices::kTaskIconInformation,
                                             EAppServices::kIdNo) == EAppServices::kIdYes;
  return QDialog::exec();
}

void CTemplateSelectDlg::OnChange() {
  const int row = m_families->currentIndex();
  m_familyIndex = row < 0 ? -1 : m_families->itemData(row).toInt();
  m_family = m_familyIndex < 0 ? Chaine() : m_familyList[m_familyIndex];
  m_name = FromQString(m_nameEdit->text());
  m_ok->setEnabled(m_familyIndex >= 0 && !m_name.IsEmpty());
}

void CTemplateSelectDlg::accept() {
  OnChange();
  if (!m_ok->isEnabled()) return;
  if (!m_list->IsModelNameAvailable(m_name, m_family)) {
    EAppServices::ShowTaskMessage(this, PlemoraText(kNameTaken), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return;
  }
  QDialog::accept();
}

void CTemplateSelectDlg::keyPressEvent(QKeyEvent* event) {
  // The dialog has no help of its own.
  if (event->key() == Qt::Key_F1) return event->accept();
  QDialog::keyPressEvent(event);
}
