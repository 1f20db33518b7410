#include "register/payment/CReglerTicket.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/documents/CModeRegl.h"
#include "data/Rounding.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "register/payment/CSaisieReglementsModele.h"
#include "ui/controls/CDateEdit.h"

namespace {

QDialogButtonBox* BoutonsReglerTicket(QDialog* dialogue, const QString& ok) {
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogue);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Ok)->setText(ok);
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
  return boutons;
}

}  // namespace

CReglerTicket::CReglerTicket(CSaisieReglementsModele& vue, QWidget* parent) : GDialog(IDD, parent), m_vue(vue) {
  setWindowTitle(QStringLiteral("R\u00E9gler"));
  auto* principal = new QVBoxLayout(this);
  auto* champs = new QFormLayout;
  m_mode = new QComboBox(this);
  m_mode->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODE));
  m_mode->addItem(QString(), QString());
  CModeRegl modes;
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    const Chaine code(reinterpret_cast<const char*>(m + CModeRegl::kCode), CModeRegl::kTailleCode, true);
    const Chaine libelle(reinterpret_cast<const char*>(m + CModeRegl::kLibelle), CModeRegl::kTailleLibelle, true);
    m_mode->addItem(ToQString(code) + QStringLiteral(" - ") + ToQString(libelle), ToQString(code));
  }
  champs->addRow(QStringLiteral("Mode de r\u00E8glement :"), m_mode);
  m_date = new CDateEdit(IDC_DATE, this);
  champs->addRow(QStringLiteral("&Date du r\u00E8glement :"), m_date);
  m_commentaire = new QLineEdit(this);
  m_commentaire->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMMENTAIRE));
  m_commentaire->setMaxLength(80);
  champs->addRow(QStringLiteral("&Commentaire : "), m_commentaire);
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOTAL));
  champs->addRow(QStringLiteral("Total des tickets \u00E0 r\u00E9gler : "), m_total);
  principal->addLayout(champs);
  principal->addWidget(BoutonsReglerTicket(this, QStringLiteral("OK")));
}

CReglerTicket::~CReglerTicket() = default;

bool CReglerTicket::OnInitDialog() {
  EDate aujourdhui;
  aujourdhui.Today();
  m_date->SetDate(aujourdhui);
  double total = m_vue.GetTotalSelection();
  m_total->setText(ToQString(FormatAmount(total, 2, false)));
  // A refund is paid out in cash.
  if (m_vue.GetTotalSelection() <= 0) {
    const int index = m_mode->findData(ToQString(CSaisieReglementsModele::ModeEspeces()));
    if (index > 0) m_mode->setCurrentIndex(index);
  }
  return GDialog::OnInitDialog();
}

void CReglerTicket::OnOK() {
  bool focusMode = false;
  const Chaine mode = FromQString(m_mode->currentData().toString());
  if (!m_vue.Regler(mode, m_date->GetDate().GetSDate(), FromQString(m_commentaire->text()), focusMode)) {
    if (focusMode) m_mode->setFocus();
    return;
  }
  GDialog::OnOK();
}

CReglerTicketExcedent::CReglerTicketExcedent(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("Montant r\u00E9gl\u00E9 sup\u00E9rieur au montant d\u00FB"));
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(new QLabel(QStringLiteral("Attention ! Le montant r\u00E9gl\u00E9 est sup\u00E9rieur au total des "
                                                 "tickets s\u00E9lectionn\u00E9s !\nQue souhaitez-vous faire ?"),
                                  this));
  m_conserver = new QRadioButton(QStringLiteral("Conserver la monnaie exc\u00E9dentaire"), this);
  m_conserver->setObjectName(QStringLiteral("ctl%1").arg(IDC_CONSERVER));
  m_conserver->setChecked(true);
  m_avoir = new QRadioButton(QStringLiteral("G\u00E9n\u00E9rer un avoir de la diff\u00E9rence"), this);
  m_avoir->setObjectName(QStringLiteral("ctl%1").arg(IDC_AVOIR));
  principal->addWidget(m_conserver);
  principal->addWidget(m_avoir);
  principal->addWidget(new QLabel(
      QStringLiteral("En cliquant sur Annuler, vous retournez sur la saisie des paiements."), this));
  principal->addWidget(BoutonsReglerTicket(this, QStringLiteral("OK")));
}

bool CReglerTicketExcedent::IsAvoir() const { return m_avoir->isChecked(); }
