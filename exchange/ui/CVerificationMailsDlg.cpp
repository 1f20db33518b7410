#include "exchange/ui/CVerificationMailsDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/qt/StandardIcons.h"

CVerificationMailsDlg::CVerificationMailsDlg(const Chaine& title)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QString(u"dlg%1"_qs).arg(IDD));
  setWindowTitle(ToQString(title));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 16, 10);
  layout->setSpacing(12);
  auto* icon = new QLabel;
  icon->setPixmap(StandardIcon(this, QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  layout->addWidget(icon);
  layout->addWidget(new QLabel(QTexte(IDD)), 1);
  // The template's 227 by 36 dialog units.
  setMinimumSize(340, 58);
}

void CVerificationMailsDlg::ShowInactive() {
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect place(QPoint(), size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
  }
  // Above the others by its hint: raising it would ask the window manager
  // to activate it.
  show();
  repaint();
}

bool CVerificationMailsDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == kCloseMessage) {
    message->result = 0;
    close();
    return true;
  }
  return QDialog::event(event);
}
