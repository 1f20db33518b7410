#include "management/payments/CSolderEcheancierDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"

CSolderEcheancierDlg::CSolderEcheancierDlg(const Chaine& codeClient, const Chaine& devisePieces, bool ignorer,
                                           QWidget* parent)
    : GDialog(IDD, parent), m_solde(codeClient, devisePieces), m_ignorer(ignorer) {
  setWindowTitle(u"Solder l'échancier"_qs);
  auto* principal = new QVBoxLayout(this);
  auto* dates = new QFormLayout;
  m_paiements = new GDateEdit(IDC_PAIEMENTS, this);
  m_echeances = new GDateEdit(IDC_ECHEANCES, this);
  EDate aujourdhui;
  aujourdhui.Today();
  m_paiements->SetDate(aujourdhui);
  m_echeances->SetDate(aujourdhui);
  dates->addRow(u"&Paiements jusqu'au :"_qs, m_paiements);
  dates->addRow(u"&Echéances jusqu'au :"_qs, m_echeances);
  principal->addLayout(dates);
  m_etat = new QLabel(this);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  principal->addWidget(m_etat);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  QPushButton* annuler = boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole);
  annuler->setObjectName(u"ctl2"_qs);
  annuler->setDefault(true);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
}

void CSolderEcheancierDlg::OnOK() {
  m_etat->setText(m_ignorer ? u"Les lignes sont ignorées..."_qs : u"Les lignes sont rétablies..."_qs);
  m_etat->repaint();
  m_resultat = m_solde.Appliquer(m_ignorer, m_paiements->GetDate(), m_echeances->GetDate());
  if (!m_resultat.ok) {
    m_etat->clear();
    EAppServices::ShowTaskMessage(this, m_resultat.message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  GDialog::OnOK();
}
