#include "ui/browse/CMajTvaAchatDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/company/CSociete.h"
#include "framework/qt/QtText.h"

CMajTvaAchatDlg::CMajTvaAchatDlg(uint8_t code, QWidget* parent)
    : GDialog(IDD, parent), m_combo(new QComboBox(this)), m_code(code) {
  setWindowTitle(ToQString(Chaine("Mise à jour de la TVA pour vos achats")));
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(int(ctlCode)));
  CSociete societe;
  if (societe.GetFirst(0) >= 0) societe.RemplirComboTVA(m_combo);
  if (m_combo->findData(int(code)) < 0) m_combo->addItem(QString::number(code), int(code));
  m_combo->setCurrentIndex(m_combo->findData(int(code)));
  auto* layout = new QVBoxLayout(this);
  auto* champs = new QFormLayout;
  auto* libelle = new QLabel(ToQString(Chaine("&TVA Achat :")), this);
  libelle->setBuddy(m_combo);
  champs->addRow(libelle, m_combo);
  layout->addLayout(champs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CMajTvaAchatDlg::OnOK() {
  if (m_combo->currentIndex() >= 0) m_code = static_cast<uint8_t>(m_combo->currentData().toInt());
  QDialog::accept();
}
