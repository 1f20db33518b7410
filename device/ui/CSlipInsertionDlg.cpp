#include "device/ui/CSlipInsertionDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/ELoc.h"
#include "device/DeviceResources.h"
#include "device/serial/CCOMPrinter.h"
#include "framework/qt/QtText.h"

CSlipInsertionDlg::CSlipInsertionDlg(CCOMPrinter* printer, QWidget* parent) : QDialog(parent), m_printer(printer) {
  setObjectName(QStringLiteral("dlg8952"));
  setWindowTitle(QStringLiteral("Insérez un document"));
  auto* layout = new QVBoxLayout(this);
  auto* state = new QHBoxLayout;
  state->addWidget(new QLabel(QStringLiteral("Etat"), this));
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("ctl25030"));
  m_status->setMinimumWidth(160);
  state->addWidget(m_status, 1);
  layout->addLayout(state);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_ok = new QPushButton(QStringLiteral("Imprimer"), this);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  m_ok->setDefault(true);
  m_ok->setEnabled(false);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  cancel->setAutoDefault(false);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Wide enough for the title to show whole.
  setMinimumWidth(300);

  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &CSlipInsertionDlg::OnTick);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CSlipInsertionDlg::~CSlipInsertionDlg() = default;

void CSlipInsertionDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_timer->start(kPeriodMs);
}

void CSlipInsertionDlg::OnTick() {
  m_timer->stop();
  bool status = true;
  bool present = m_printer->QueryStatus(DeviceText(8953), status) && !status;
  const Chaine end = DeviceText(8954);
  if (present && m_printer->CCOMDevice::IsCommandSupported(end)) {
    status = true;
    present = m_printer->QueryStatus(end, status) && !status;
  }
  m_status->setText(ToQString(present ? ELoc::GetWord(0) : DeviceText(8955)));
  m_ok->setEnabled(present);
  // A click during the query may have ended the dialog.
  if (isVisible()) m_timer->start(kPeriodMs);
}
