#include "ui/controls/CMajTextePieceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/company/CTextes.h"
#include "framework/qt/QtText.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"

CMajTextePieceDlg::CMajTextePieceDlg(const Chaine& texteActuel, QWidget* parent)
    : GDialog(kTemplateId, parent), m_texteActuel(texteActuel) {
  setWindowTitle(ToQString(Chaine("Texte pied de pièce")));
  auto* layout = new QVBoxLayout(this);
  auto* explication = new QLabel(
      ToQString(Chaine("Suite à un nouveau décret dont la mise en application est le 1er janvier 2013, nous vous "
                       "proposons de mettre à jour les mentions légales sur les retards de paiement présentes en pied "
                       "de vos factures.")),
      this);
  explication->setWordWrap(true);
  layout->addWidget(explication);
  layout->addWidget(new QLabel(ToQString(Chaine("Votre texte actuel :")), this));
  m_actuel = new ERichEditCtrl(this);
  m_actuel->setObjectName(QString("ctl%1").arg(kTexteActuel));
  m_actuel->setReadOnly(true);
  layout->addWidget(m_actuel);
  layout->addWidget(
      new QLabel(ToQString(Chaine("Notre proposition (modifiable si vous avez des spécificités dans votre texte) :")),
                 this));
  m_propose = new ERichEditCtrl(this);
  m_propose->setObjectName(QString("ctl%1").arg(kProposition));
  layout->addWidget(m_propose);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ctl1");
  ok->setDefault(true);
  buttons->addButton(ToQString(Chaine("Ignorer")), QDialogButtonBox::RejectRole)->setObjectName("ctl2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CMajTextePieceDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CMajTextePieceDlg::reject);
  layout->addWidget(buttons);
}

bool CMajTextePieceDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_actuel->SetRTF(m_texteActuel);
  Chaine proposition;
  proposition.LoadString(CTextes::kTextePied);
  proposition.PlainTextToRtf();
  m_propose->SetRTF(proposition);
  return true;
}

void CMajTextePieceDlg::OnOK() {
  if (m_propose->toPlainText().trimmed().isEmpty()) return;
  m_proposition = m_propose->GetRTF();
  GDialog::OnOK();
}

long CMajTextePieceDlg::ModifierTextePied(CTextes& textes, QWidget* parent) {
  return textes.ModifierTextePied([parent](const Chaine& actuel, Chaine& nouveau) {
    CMajTextePieceDlg dialog(actuel, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    nouveau = dialog.GetProposition();
    return true;
  });
}
