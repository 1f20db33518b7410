#include "editor/ui/EditorDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/CPlemoraApp.h"
#include "editor/PlemoraResources.h"
#include "framework/qt/QtText.h"

namespace {
// "OK", "Annuler".
enum : unsigned { kPartsOkText = 44019, kPartsCancelText = 44020 };
}  // namespace

QLineEdit* AddEditorEditRow(QFormLayout* form, int id, unsigned label, bool readOnly) {
  auto* edit = new QLineEdit(form->parentWidget());
  edit->setObjectName(QStringLiteral("ctl%1").arg(id));
  edit->setReadOnly(readOnly);
  auto* caption = new QLabel(ToQString(PlemoraText(label)), form->parentWidget());
  caption->setBuddy(edit);
  form->addRow(caption, edit);
  return edit;
}

QPushButton* AddEditorButtons(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(ToQString(PlemoraText(kPartsOkText)), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(ToQString(PlemoraText(kPartsCancelText)), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("ctl2"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return ok;
}

bool EditorHelpKey(QKeyEvent* event, uint32_t helpId) {
  if (event->key() != Qt::Key_F1) return false;
  if (CPlemoraApp* app = CPlemoraApp::Get()) app->WinHelp(helpId, CPlemoraApp::kHelpContext);
  event->accept();
  return true;
}
