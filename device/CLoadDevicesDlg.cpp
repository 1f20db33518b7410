#include "device/CLoadDevicesDlg.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "base/AppIdentity.h"
#include "device/CDeviceUI.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "framework/qt/QtText.h"

CLoadDevicesDlg::~CLoadDevicesDlg() {
  // A factory outliving the application (process exit) leaves the window to
  // the end of the process.
  if (QCoreApplication::instance()) delete m_window.data();
}

void CLoadDevicesDlg::Create() {
  if (m_window || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto* window = new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window->setObjectName(QStringLiteral("dlg8931"));
  window->setModal(false);
  window->setWindowTitle(ToQString(GetAppDisplayName()));
  auto* layout = new QHBoxLayout(window);
  layout->setContentsMargins(9, 9, 9, 9);
  layout->setSpacing(18);
  m_iconControl = new QLabel(window);
  m_iconControl->setObjectName(QStringLiteral("ctl25028"));
  m_iconControl->setFixedSize(32, 32);
  m_iconControl->setPixmap(QPixmap::fromImage(CDeviceUI::GetDeviceIcon(kDeviceClassPosPrinter, 32, 32)));
  layout->addWidget(m_iconControl);
  auto* text = new QLabel(ToQString(DeviceText(8977)), window);
  layout->addWidget(text, 1);
  window->adjustSize();
  window->setFixedSize(window->sizeHint().expandedTo(QSize(232, 58)));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  m_window = window;
  if (!m_icon.isNull()) m_iconControl->setPixmap(QPixmap::fromImage(m_icon));
}

void CLoadDevicesDlg::Show() {
  if (m_window) m_window->show();
}

void CLoadDevicesDlg::Hide() {
  if (m_window) m_window->hide();
}

QDialog* CLoadDevicesDlg::GetWindow() const { return m_window.data(); }

bool CLoadDevicesDlg::IsVisible() const { return m_window && m_window->isVisible(); }

void CLoadDevicesDlg::SetIcon(const QImage& icon) {
  if (icon.isNull()) return;
  m_icon = icon;
  if (m_window) m_iconControl->setPixmap(QPixmap::fromImage(m_icon));
}
