#include "ui/GDialog.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QString>

#include "framework/qt/DialogLayout.h"
#include "ui/GHelp.h"

GDialog::GDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
  setObjectName(QString("dlg%1").arg(templateId));
}

bool GDialog::UpdateData(bool saveAndValidate) {
  EDataExchange dx;
  dx.dialog = this;
  dx.saveAndValidate = saveAndValidate;
  DoDataExchange(dx);
  return !dx.failed;
}

void GDialog::accept() { OnOK(); }
void GDialog::reject() { OnCancel(); }

bool GDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void GDialog::DoDataExchange(EDataExchange&) {}

void GDialog::OnOK() {
  if (UpdateData(true)) QDialog::accept();
}

void GDialog::OnCancel() { QDialog::reject(); }

void GDialog::OnHelp() { RequestHelp(HelpTopicOfTemplate(m_templateId)); }

void GDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
    OnHelp();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void GDialog::showEvent(QShowEvent* event) {
  // Once, before the first paint, as a dialog is set up once per opening.
  if (!m_initialised && !event->spontaneous()) {
    m_initialised = true;
    SetLabelBuddies(this);
    OnInitDialog();
  }
  QDialog::showEvent(event);
}
