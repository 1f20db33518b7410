#include "register/ticket/dialogs/CVendeurPasswordDlg.h"

#include <QLabel>

#include "business/parties/CRepresentant.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/TactileControls.h"

using namespace dialogues_vente;

CVendeurPasswordDlg::CVendeurPasswordDlg(const Chaine& code, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_code(code.Left(CRepresentant::kCodeSize - 1)) {
  setWindowTitle(QStringLiteral("Saisie du mot de passe vendeur"));
  resize(TailleDlu(200, 80));
  m_libelle = new QLabel(QStringLiteral("toto:"), this);
  m_libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  m_libelle->setTextFormat(Qt::PlainText);
  m_libelle->setGeometry(Dlu(7, 9, 186, 10));
  m_motDePasse = new CTactileEdit(this);
  m_motDePasse->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOT_DE_PASSE));
  m_motDePasse->setEchoMode(QLineEdit::Password);
  m_motDePasse->setMaxLength(CRepresentant::kMotDePasseSize - 1);
  m_motDePasse->setGeometry(Dlu(7, 24, 186, 16));
  Bouton(this, QStringLiteral("OK"), 1, Dlu(30, 52, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(110, 52, 60, 20));
  connect(m_motDePasse, &QLineEdit::textChanged, this,
          [this](const QString& texte) { if (GetOkButton()) GetOkButton()->setEnabled(!texte.isEmpty()); });
  connect(m_motDePasse, &QLineEdit::returnPressed, this, &QDialog::accept);
}

int CVendeurPasswordDlg::DoModal() {
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, m_code)) return kInconnu;
  return CCaisseDialog::exec();
}

bool CVendeurPasswordDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, m_code)) {
    done(kInconnu);
    return true;
  }
  Chaine texte;
  texte.Format("%s %s:", NomVendeur(vendeurs.Record()).GetString(), PrenomVendeur(vendeurs.Record()).GetString());
  m_libelle->setText(ToQString(texte));
  if (GetOkButton()) GetOkButton()->setEnabled(false);
  m_motDePasse->setFocus();
  return false;
}

void CVendeurPasswordDlg::OnOK() {
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, m_code)) {
    Message(this, CVendeurDlg::kMsgInconnu, iErreur);
    m_motDePasse->clear();
    return;
  }
  if (vendeurs.HasMotDePasseCaisse() && SaisirCodeVendeurOuverture() &&
      !vendeurs.VerifierMotDePasseCaisse(FromQString(m_motDePasse->text()).GetString())) {
    Message(this, CVendeurDlg::kMsgMotDePasse, iAvertissement);
    m_motDePasse->clear();
    return;
  }
  done(Accepted);
}
