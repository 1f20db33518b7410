#include "editor/ui/CAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/PlemoraResources.h"
#include "framework/qt/QtText.h"

namespace {

// "A propos de Plemora", "Plemora version 1.0", "OK".
enum : unsigned { kAboutCaption = 44021, kAboutVersion = 44022, kAboutOk = 44019 };

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ToQString(PlemoraText(kAboutCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  const QIcon program = QApplication::windowIcon();
  icon->setPixmap((program.isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this) : program)
                      .pixmap(side, side));
  row->addWidget(icon);
  row->addWidget(new QLabel(ToQString(PlemoraText(kAboutVersion)), this), 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ToQString(PlemoraText(kAboutOk)), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}
