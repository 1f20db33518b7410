#include "ui/controls/CProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "framework/qt/QtText.h"
#include "framework/qt/WindowText.h"

namespace {

// Dialog units of the templates to pixels.
int Px(int units) { return units * 3 / 2; }

}  // namespace

CProgressDlg::CProgressDlg(unsigned templateId, bool pump) : GDialog(templateId, nullptr), m_pump(pump) {
  setModal(false);
}

CProgressDlg::~CProgressDlg() { DestroyWindow(); }

void CProgressDlg::BuildTemplate() {}

QLabel* CProgressDlg::AddText(int id, int x, int y, int w, int h) {
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("ctl%1").arg(id));
  label->setGeometry(Px(x), Px(y), Px(w), Px(h));
  label->setWordWrap(h > 10);
  return label;
}

void CProgressDlg::SetText(int id, const Chaine& text) {
  if (QWidget* control = GetDlgItemHandle(this, id)) SetWindowText(control, text);
}

bool CProgressDlg::Create(QWidget* parent) {
  QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
  if (owner == this) owner = nullptr;
  if (owner && owner->isEnabled()) {
    owner->setEnabled(false);
    m_owner = owner;
    m_ownerDisabled = true;
  }
  if (!m_bar && !findChild<QLabel*>()) BuildTemplate();
  m_bar = findChild<QProgressBar*>(QStringLiteral("ctl%1").arg(ctlBar));
  if (m_bar) m_bar->setRange(m_lower / m_divisor, m_upper / m_divisor);
  show();
  if (!isVisible()) {
    DestroyWindow();
    return false;
  }
  return true;
}

void CProgressDlg::DestroyWindow() {
  if (m_ownerDisabled && m_owner) m_owner->setEnabled(true);
  m_ownerDisabled = false;
  m_owner = nullptr;
  hide();
}

void CProgressDlg::OnCancel() { m_cancel = true; }

void CProgressDlg::PumpMessages() {
  if (m_pump) QApplication::processEvents();
}

void CProgressDlg::SetCaption(const Chaine& text) { setWindowTitle(ToQString(text)); }

void CProgressDlg::SetStatusText(const Chaine& text) { SetText(ctlStatus, text); }

bool CProgressDlg::IsCancelled() {
  PumpMessages();
  const bool cancel = m_cancel;
  m_cancel = false;
  return cancel;
}

void CProgressDlg::SetRange(int32_t lower, int32_t upper) {
  m_lower = lower;
  m_upper = upper;
  m_divisor = upper < 65536 ? 1 : upper / 65535 + 1;
  if (m_bar) m_bar->setRange(lower / m_divisor, upper / m_divisor);
  ShowPosition();
}

void CProgressDlg::SetStep(int32_t step) { m_step = step; }

void CProgressDlg::ShowPosition() {
  if (!m_bar) return;
  const int value = std::clamp(m_position / m_divisor, m_bar->minimum(), m_bar->maximum());
  m_bar->setValue(value);
}

void CProgressDlg::SetPos(int32_t position) {
  PumpMessages();
  m_position = position;
  ShowPosition();
}

void CProgressDlg::OffsetPos(int32_t delta) {
  PumpMessages();
  m_position += delta;
  ShowPosition();
}

void CProgressDlg::StepIt() {
  PumpMessages();
  // The bar moves one step for every `divisor` steps of the operation; a
  // bar at its end starts again from its lower bound, as a bar's step does.
  m_position += m_step;
  if (m_position > m_upper) m_position = m_lower + (m_position - m_upper - 1);
  ShowPosition();
}

void CProgressDlg::ShowProgress(bool show, int32_t count) {
  PumpMessages();
  if (!show) {
    if (m_bar) m_bar->hide();
    return;
  }
  SetRange(0, count);
  SetStep(1);
  SetPos(0);
  if (m_bar) m_bar->show();
}

// --- variants ------------------------------------------------------------

namespace {

QProgressBar* AddBar(QWidget* dialog, int x, int y, int w, int h) {
  auto* bar = new QProgressBar(dialog);
  bar->setObjectName(QStringLiteral("ctl%1").arg(CProgressDlg::ctlBar));
  bar->setGeometry(Px(x), Px(y), Px(w), Px(h));
  bar->setTextVisible(false);
  return bar;
}

QLabel* AddIcon(QWidget* dialog, int id, int x, int y, QStyle::StandardPixmap pixmap) {
  auto* icon = new QLabel(dialog);
  icon->setObjectName(QStringLiteral("ctl%1").arg(id));
  icon->setGeometry(Px(x), Px(y), 32, 32);
  icon->setPixmap(dialog->style()->standardIcon(pixmap).pixmap(32, 32));
  return icon;
}

}  // namespace

QProgressBar* CProgressDlg::AddProgressBar(int x, int y, int w, int h) { return AddBar(this, x, y, w, h); }

QLabel* CProgressDlg::AddStyleIcon(int id, int x, int y, int standardPixmap) {
  return AddIcon(this, id, x, y, static_cast<QStyle::StandardPixmap>(standardPixmap));
}

int CProgressDlg::DialogPx(int units) { return Px(units); }

CProgressClient::CProgressClient(const Chaine& title) : CProgressDlg(IDD_CLIENT, true), m_title(title) {
  setWindowTitle(QStringLiteral("Vérification en cours..."));
}

void CProgressClient::BuildTemplate() {
  setFixedSize(Px(225), Px(55));
  AddText(ctlDetail, 45, 24, 174, 9);
  AddText(ctlAction, 45, 12, 174, 8);
  m_icon = AddIcon(this, ctlIcon, 10, 14, QStyle::SP_MessageBoxInformation);
  AddBar(this, 45, 39, 174, 8);
}

bool CProgressClient::Create(QWidget* parent) {
  if (!CProgressDlg::Create(parent)) return false;
  SetCaption(m_title);
  return true;
}

void CProgressClient::SetActionText(const Chaine& text, bool pump) {
  SetText(ctlAction, text);
  if (pump) PumpMessages();
}

void CProgressClient::SetDetailText(const Chaine& text, bool pump) {
  SetText(ctlDetail, text);
  if (pump) PumpMessages();
}

void CProgressClient::HideActionText(bool hide) {
  if (QWidget* control = GetDlgItemHandle(this, ctlAction)) control->setVisible(!hide);
}

bool CProgressClientOxatis::Create(QWidget* parent) {
  if (!CProgressClient::Create(parent)) return false;
  if (GetIcon()) GetIcon()->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
  return true;
}

CProgressFacture::CProgressFacture() : CProgressDlg(IDD_FACTURE, true) {
  setWindowTitle(QStringLiteral("Génération des factures en cours..."));
}

void CProgressFacture::BuildTemplate() {
  setFixedSize(Px(204), Px(49));
  AddBar(this, 43, 28, 154, 8);
  AddIcon(this, 25666, 8, 14, QStyle::SP_FileIcon);
}

CProgressPrintDlg::CProgressPrintDlg(bool pump) : CProgressDlg(IDD_PRINT, pump) {
  setWindowTitle(QStringLiteral("Impression des pièces en cours..."));
}

void CProgressPrintDlg::BuildTemplate() {
  setFixedSize(Px(225), Px(65));
  AddIcon(this, ctlIcon, 11, 9, QStyle::SP_DialogSaveButton);
  AddText(ctlAction, 50, 7, 169, 8);
  AddBar(this, 43, 28, 154, 8)->hide();
  AddText(ctlDetail, 50, 19, 172, 27);
  auto* cancel = new QPushButton(QString::fromUtf8("Annuler"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  cancel->setGeometry(Px(90), Px(49), Px(50), Px(14));
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}
