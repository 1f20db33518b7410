#include "device/ui/CTestCOMPrinter.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/AppIdentity.h"
#include "device/serial/CCOMPrinter.h"

CTestCOMPrinter::CTestCOMPrinter(CCOMPrinter* printer, QWidget* parent) : QDialog(parent), m_printer(printer) {
  setObjectName(QStringLiteral("dlg8930"));
  setWindowTitle(QStringLiteral("Test de l'imprimante"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Poste"), this);
  auto* radios = new QVBoxLayout(group);
  m_stations = new QButtonGroup(this);
  struct Station {
    int control;
    QString text;
  } const stations[] = {{25026, QStringLiteral("Ticket")},
                        {25027, QStringLiteral("Bande de contrôle")},
                        {25028, QStringLiteral("Facturette")}};
  for (int index = 0; index < 3; ++index) {
    auto* radio = new QRadioButton(stations[index].text, group);
    radio->setObjectName(QStringLiteral("ctl%1").arg(stations[index].control));
    m_stations->addButton(radio, index);
    radios->addWidget(radio);
  }
  m_stations->button(0)->setChecked(true);
  m_stations->button(1)->setEnabled(printer->HasJournalStation());
  m_stations->button(2)->setEnabled(printer->HasSlipStation());
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout;
  auto* test = new QPushButton(QStringLiteral("Tester"), this);
  test->setObjectName(QStringLiteral("ctl25025"));
  test->setDefault(true);
  auto* quit = new QPushButton(QStringLiteral("Quitter"), this);
  quit->setObjectName(QStringLiteral("ctl2"));
  quit->setAutoDefault(false);
  buttons->addWidget(test);
  buttons->addStretch(1);
  buttons->addWidget(quit);
  layout->addLayout(buttons);
  // Wide enough for the title to show whole.
  setMinimumWidth(300);

  connect(test, &QPushButton::clicked, this, &CTestCOMPrinter::OnTest);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

CTestCOMPrinter::~CTestCOMPrinter() = default;

int CTestCOMPrinter::SelectedStation() const {
  const int index = m_stations->checkedId();
  return 1 << (index < 0 ? 0 : index);
}

void CTestCOMPrinter::OnTest() {
  const Chaine title = GetAppDisplayName() + "\r\n";
  PTableau<unsigned char> bytes;
  for (int i = 0; i < title.GetLength(); ++i) bytes.Add(static_cast<unsigned char>(title[i]));
  m_printer->PrintBytes(bytes, SelectedStation());
}
