#include "framework/barquel/EPathRow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "framework/barquel/BarquelText.h"

QWidget* MakePathRow(QLineEdit* edit, std::function<QString(const QString&)> browse) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  auto* button = new QPushButton(BarquelText(IDS_BROWSE), row);
  layout->addWidget(button);
  QObject::connect(button, &QPushButton::clicked, edit, [edit, browse] {
    const QString path = browse(edit->text());
    if (!path.isEmpty()) edit->setText(path);
  });
  return row;
}
